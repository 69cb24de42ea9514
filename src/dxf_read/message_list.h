#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The reader's messages in the order they came. A file can pass over millions
// of unknown names, mostly the same few, so each distinct text is kept once
// and every message costs one index.
class Message_list {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        const_iterator() = default;
        const_iterator(const Message_list* list, std::size_t at) : list_(list), at_(at) {}
        reference operator*() const { return (*list_)[at_]; }
        pointer operator->() const { return &(*list_)[at_]; }
        const_iterator& operator++()
        {
            ++at_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

    private:
        const Message_list* list_ = nullptr;
        std::size_t at_ = 0;
    };

    using iterator = const_iterator;
    using value_type = std::string;

    void push_back(std::string_view text);
    void emplace_back(std::string_view text) { push_back(text); }

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    const std::string& operator[](std::size_t i) const { return texts_[order_[i]]; }
    const std::string& back() const { return texts_[order_.back()]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, order_.size()}; }

    // How many different texts are kept.
    std::size_t distinct() const { return texts_.size(); }
    std::vector<std::string> to_vector() const { return {begin(), end()}; }
    friend bool operator==(const Message_list& list, const std::vector<std::string>& texts)
    {
        return list.to_vector() == texts;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    // A deque never moves what it holds, so the map's views stay valid.
    std::deque<std::string> texts_;
    std::unordered_map<std::string_view, std::uint32_t, Hash, std::equal_to<>> index_of_;
    std::vector<std::uint32_t> order_;
};
