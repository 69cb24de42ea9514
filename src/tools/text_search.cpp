/*
 * Finds texts by what the view shows rather than by what is stored, and steps through the results.
 * Query and text are both decoded to code points and lower-cased in the same way, then compared as
 * plain substrings. The hits are sorted into reading order and handed to a cursor that wraps at
 * both ends.
 */
#include "tools/text_search.h"

#include "database/entity_list.h"
#include "entities/insert.h"
#include "entities/text.h"
#include "geometry/display_text.h"
#include "tools/shape_geometry.h"

#include <algorithm>

namespace {

// Decodes UTF-8 (display texts are valid UTF-8); a byte that starts no
// complete sequence stands for itself.
std::u32string code_points(std::string_view utf8)
{
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0xC0 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // A sequence cut off by the end of the string would be read past it; taking one byte and
        // moving on by one avoids that.
        if (i + length > utf8.size()) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The mask strips the length marker from the lead byte, and each following byte adds six
        // bits. For 0xC3 0xA9 the lead leaves 3, and 3 * 64 + 0x29 gives 0xE9.
        char32_t code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        out.push_back(code);
        i += length;
    }
    return out;
}

char32_t lower_case(char32_t c)
{
    // 0xD7 is the multiplication sign in the middle of the capital letters and has no lower case.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    if (c >= 0x100 && c <= 0x17E && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178) {
        // Latin Extended-A pairs its letters, upper case first; the run
        // from 0x139 to 0x148 and from 0x179 on starts one later.
        const bool shifted = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        // In the regular runs capitals are even, so 0x100 becomes 0x101; in the shifted ones they
        // are odd, so 0x139 becomes 0x13A.
        const bool upper = shifted ? c % 2 == 1 : c % 2 == 0;
        return upper ? c + 1 : c;
    }
    if (c == 0x178)
        return 0xFF;
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

bool visible(const Text_& text)
{
    return !(text.placement && text.placement->invisible);
}

// The query must already be folded, since only the text is folded here; a capital letter in it
// would never match.
void consider(std::vector<Text_hit>& hits, const Text_& text, const std::u32string& query)
{
    if (!visible(text))
        return;
    std::string shown = shown_text(text);
    if (folded_text(shown).find(query) == std::u32string::npos)
        return;
    Text_hit hit;
    // Only a pointer is kept, so a hit must not be used after its entity is gone.
    hit.text = &text;
    hit.shown = std::move(shown);
    hit.box = text_box(text);
    // The middle of two opposite corners is the centre of the box even when the text is rotated.
    hit.centre =
        make_point3D((hit.box[0].x + hit.box[2].x) / 2, (hit.box[0].y + hit.box[2].y) / 2, text.p1.z);
    hits.push_back(std::move(hit));
}

} // namespace

std::string shown_text(const Text_& text)
{
    if (text.placement)
        return text_with_codes_shown(text.textstr, text.placement->code_page);
    if (dynamic_cast<const Coded_text_*>(&text))
        return text_with_codes_shown(text.textstr);
    return display_text(text.textstr);
}

std::u32string folded_text(std::string_view utf8)
{
    std::u32string text = code_points(utf8);
    for (char32_t& c : text)
        c = lower_case(c);
    return text;
}

std::vector<Text_hit> find_texts(const std::vector<Entity_List*>& lists, std::string_view query)
{
    std::vector<Text_hit> hits;
    const std::u32string wanted = folded_text(query);
    // An empty string is found in every text, so without this check all of them would be hits.
    if (wanted.empty())
        return hits;
    for (const Entity_List* list : lists) {
        for (const auto& entity : list->entities()) {
            // Attributes are reached through their insert, and empty slots are skipped.
            if (const auto* insert = dynamic_cast<const Insert_*>(entity.get())) {
                for (int i = 0; i < insert->num_attribs; ++i)
                    if (const Attrib_* attrib = insert->attribs[static_cast<std::size_t>(i)].get())
                        consider(hits, *attrib, wanted);
            } else if (const auto* text = dynamic_cast<const Text_*>(entity.get())) {
                consider(hits, *text, wanted);
            }
        }
    }
    // World y grows upwards, so the larger y comes first. Hits with equal centres keep the order
    // of the lists.
    std::stable_sort(hits.begin(), hits.end(), [](const Text_hit& a, const Text_hit& b) {
        if (a.centre.y != b.centre.y)
            return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    return hits;
}

void Text_search::start(std::vector<Text_hit> hits)
{
    hits_ = std::move(hits);
    // -1 means before the first step: next() then goes to hit 0 and previous() to the last one.
    current_ = -1;
}

const Text_hit* Text_search::next()
{
    if (hits_.empty())
        return nullptr;
    // Wraps after the last hit: with three hits, 2 is followed by 0. The pointer returned leads
    // into hits_ and is valid only until the next start().
    current_ = (current_ + 1) % count();
    return &hits_[static_cast<std::size_t>(current_)];
}

const Text_hit* Text_search::previous()
{
    if (hits_.empty())
        return nullptr;
    current_ = current_ <= 0 ? count() - 1 : current_ - 1;
    return &hits_[static_cast<std::size_t>(current_)];
}

const Text_hit* Text_search::current() const
{
    return current_ < 0 ? nullptr : &hits_[static_cast<std::size_t>(current_)];
}
