#include "entities/text_layout/shared_name.h"

#include <array>
#include <ostream>

Shared_name::Shared_name(std::string_view name)
{
    if (name.empty())
        return;
    // A drawing uses a handful of names over and over: the last few made on
    // this thread are handed out again.
    constexpr std::size_t remembered = 8;
    thread_local std::array<std::shared_ptr<const std::string>, remembered> recent;
    thread_local std::size_t next = 0;
    for (const auto& known : recent) {
        if (known && *known == name) {
            text_ = known;
            return;
        }
    }
    text_ = std::make_shared<const std::string>(name);
    recent[next] = text_;
    next = (next + 1) % remembered;
}

const std::string& Shared_name::no_text()
{
    static const std::string empty;
    return empty;
}

std::ostream& operator<<(std::ostream& out, const Shared_name& name)
{
    return out << name.str();
}
