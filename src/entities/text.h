#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entities/entity.h"
#include "entities/text_layout/text_placement.h"

// A single-line text, drawn horizontally with the top-left corner of its
// first character at p1. textstr holds the file's bytes unchanged.
//
// A text of the extended reading carries its placement: it is then drawn as
// CAD draws it (baseline, rotation, alignment, width, slant, mirror, font),
// its drawn box counts in the extents, and it is written with the groups an
// R12 TEXT carries for that.
class Text_ : public Point_ {
public:
    Text_(const Point3D& p, std::string s, double height, std::int32_t col);

    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    void max_min_extents(Point3D& emax, Point3D& emin) const override;
    const char* class_name() const override { return "Text_"; }
    bool keeps_only_numbers() const override;

    double height;
    std::string textstr;
    // Null for a text of the classic reading.
    std::unique_ptr<const Text_placement> placement;

protected:
    // Puts the text on the canvas once pen and font are set.
    virtual void put_text(Canvas& canvas, Screen_point top_left) const;
    // The group giving the vertical alignment.
    virtual int vertical_alignment_code() const { return 73; }

private:
    void draw_placed(Canvas& canvas, coord_convert map_fn) const;
    void write_placement(Text_output& file) const;
};

// A text whose control codes %%c, %%d and %%p show as the diameter, degree
// and plus-minus signs (and %%% as a percent sign). textstr keeps the bytes
// as read, so the codes are written back unchanged.
class Coded_text_ : public Text_ {
public:
    using Text_::Text_;

protected:
    void put_text(Canvas& canvas, Screen_point top_left) const override;
};

// The text as shown: valid UTF-8 with the %% codes above replaced, %%u,
// %%o and %%k (line switches) left out, %%nnn the character of that number,
// \U+XXXX escapes as their character, and the caret codes ^I, ^J (a space
// each) and "^ " (a caret). Anything else, a cut code too, shows as written.
// With a code page (as Text_placement names it) the bytes are read in it.
std::string text_with_codes_shown(std::string_view bytes, const std::string& code_page = std::string());

// A name (a layer's, a block's) as shown: valid UTF-8, its bytes read in the
// code page, its \U+XXXX and \M+nXXXX escapes (how files before R2007 write
// characters their code page lacks) as their characters; nothing else.
std::string name_with_escapes_shown(std::string_view bytes, const std::string& code_page);

// The text as shown in parts, between the switches %%u, %%o and %%k, each
// with the lines switched on for it.
struct Shown_part {
    std::string text;
    bool underline = false;
    bool overline = false;
    bool strike = false;
};
std::vector<Shown_part> text_parts_with_lines(std::string_view bytes,
                                              const std::string& code_page = std::string());
// True when the text has any of those switches.
bool has_line_switches(std::string_view bytes);

// The tagged text value of a block insert; owned by its Insert_.
class Attrib_ : public Text_ {
public:
    Attrib_(const Point3D& p, std::string s, std::string tag, double height, std::int32_t col);

    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    const char* class_name() const override { return "Attrib_"; }

    std::string tagstr;

protected:
    int vertical_alignment_code() const override { return 74; }
};
