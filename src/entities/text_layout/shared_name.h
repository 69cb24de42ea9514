#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

// A name that many objects carry alike (a text's style, font or code page):
// each holds a pointer to one shared copy instead of a string of its own,
// which counts with hundreds of thousands of texts. Immutable: assigning
// another name points elsewhere.
class Shared_name {
public:
    Shared_name() = default;
    Shared_name(std::string_view name);
    Shared_name(const std::string& name) : Shared_name(std::string_view(name)) {}
    Shared_name(const char* name) : Shared_name(std::string_view(name)) {}

    const std::string& str() const { return text_ ? *text_ : no_text(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    bool empty() const { return str().empty(); }
    std::size_t size() const { return str().size(); }

    friend bool operator==(const Shared_name& a, const Shared_name& b) { return a.str() == b.str(); }
    friend bool operator==(const Shared_name& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const Shared_name& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const Shared_name& a, const char* b) { return a.str() == b; }

private:
    static const std::string& no_text();

    std::shared_ptr<const std::string> text_;
};

std::ostream& operator<<(std::ostream& out, const Shared_name& name);
