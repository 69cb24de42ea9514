#pragma once

#include "geometry/point3d.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class Entity_List;
class Text_;

// The text as the view shows it (UTF-8): codes replaced, bytes decoded.
std::string shown_text(const Text_& text);

// Text folded for a search that ignores letter case: every code point of
// valid UTF-8 lower-cased where Latin, Greek and Cyrillic have a lower case.
std::u32string folded_text(std::string_view utf8);

// One text the search found: a TEXT, a line of an MTEXT or an attribute
// value (the Text_ is owned by its list or by its insert).
struct Text_hit {
    const Text_* text = nullptr;
    std::string shown;
    std::array<Point3D, 4> box; // the letters' box, as text_box gives it
    Point3D centre;
};

// Every shown text of the lists (attribute values of inserts included,
// invisible ones left out) holding the query, letter case ignored, in
// reading order: top to bottom, then left to right. An empty query finds
// nothing.
std::vector<Text_hit> find_texts(const std::vector<Entity_List*>& lists, std::string_view query);

// Steps through the hits of one search, round and round.
class Text_search {
public:
    void start(std::vector<Text_hit> hits);
    void clear() { start({}); }

    // The next hit (the first after start), or the previous one; null when
    // there is none.
    const Text_hit* next();
    const Text_hit* previous();

    const Text_hit* current() const;
    // 1-based place of the current hit; 0 before the first step.
    int position() const { return current_ + 1; }
    int count() const { return static_cast<int>(hits_.size()); }

private:
    std::vector<Text_hit> hits_;
    int current_ = -1;
};
