#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entities/text_layout/shared_name.h"
#include "geometry/affine_transform.h"
#include "geometry/point3d.h"

// The values of a text style (a STYLE table entry) that texts of that style
// take where they give none of their own.
struct Text_style {
    double fixed_height = 0;     // 40; 0: each text gives its height
    double width_factor = 1;     // 41
    double oblique_degrees = 0;  // 50
    std::int32_t generation = 0; // 71: 2 backward, 4 upside down
    std::string font = "txt";    // 3
    std::string bigfont;         // 4
};

// Horizontal alignment (group 72) and vertical alignment (73; 74 in an
// attribute), as DXF numbers them.
enum Text_horizontal : std::int32_t {
    text_left = 0,
    text_center = 1,
    text_right = 2,
    text_aligned = 3,
    text_middle = 4,
    text_fit = 5
};
enum Text_vertical : std::int32_t { text_baseline = 0, text_bottom = 1, text_vmiddle = 2, text_top = 3 };

// The groups of a single-line text beyond its insertion point, height and
// string, as they apply (the style's values filled in).
struct Text_groups {
    double rotation_degrees = 0;   // 50
    double width_factor = 1;       // 41
    double oblique_degrees = 0;    // 51
    std::int32_t mirror_flags = 0; // 71: 2 backward, 4 upside down
    std::int32_t horizontal = 0;   // 72
    std::int32_t vertical = 0;     // 73
    Point3D alignment_point;       // 11/21/31, in the text's plane
    Point3D extrusion{0, 0, 1};    // 210/220/230
    std::string style = "STANDARD";
    std::string font = "txt";
};

// What an MTEXT draws with a text beyond its letters, in world
// coordinates: the background of its column (drawn first, behind the
// letters), and the bar of a stacked fraction.
struct Text_decor {
    std::vector<Point3D> background; // a ring, or empty
    bool fill = true;                // the ring filled
    bool frame = false;              // its outline drawn in the text's colour
    // The view's own background colour (the file asks for the window's),
    // or background_colour.
    bool background_is_window = false;
    std::uint32_t background_colour = 0; // a screen colour
    bool has_bar = false;
    Point3D bar_from;
    Point3D bar_to;
};

// A text as drawn: an image of the text set with capital letters one unit
// high, its baseline starting at the origin. `along` and `up` are the world
// vectors of one such unit along the baseline and up the letters; they carry
// height, rotation, width factor, slant and any mirror image.
//
// Every text of the extended reading carries one, so it is kept small: the
// names are shared among the texts that use them, and it lives in the
// entities' own memory.
struct Text_placement {
    Point3D origin;
    Point3D along{1, 0, 0};
    Point3D up{0, 1, 0};
    // The alignment point in the world, where the alignment uses one.
    Point3D alignment_point;
    double advance = 0; // the text's length, in units of `along`
    double width_factor = 1;
    double oblique_degrees = 0;
    // Letter spacing: 1 as the font sets it (MTEXT \T).
    double tracking = 1;
    Shared_name style;
    Shared_name font;
    // The code page the text's bytes are in (a conversion library name), or
    // empty for the default display rule.
    Shared_name code_page;
    // Null for all but the few MTEXT texts that draw more than letters;
    // shared by copies, which never change it.
    std::shared_ptr<const Text_decor> decor;
    std::int32_t horizontal = 0;
    std::int32_t vertical = 0;
    // An attribute flagged invisible: kept, listed and saved, not drawn.
    bool invisible = false;

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};

// Lays out a text of cap height `height` showing `shown` (UTF-8) at its
// insertion point (in its plane, as read) by the groups.
Text_placement place_text(const Text_groups& groups, const Point3D& insertion, double height,
                          std::string_view shown);

// The same text moved by a block placement.
Text_placement transformed_placement(const Text_placement& placement, const Affine_transform& transform);

// Below the baseline, the part of the cap height that descenders reach.
double descender_per_cap(std::string_view font_name);

// The values R12 TEXT writes for a placement (groups 50 and 71): the
// direction of the baseline in degrees, and 2 when the text is a mirror image.
double placement_rotation_degrees(const Text_placement& placement);
bool placement_mirrored(const Text_placement& placement);
// True for the style every reader knows: STANDARD with the basic shape font.
bool is_plain_style(const Text_placement& placement);
