#pragma once

#include "entities/entity.h"
#include "entities/hatch/hatch_pattern.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How a hatch is written for readers of the oldest format, which has no
// hatch: its boundary loops as closed polylines (outline), those and the
// pattern's lines cut to the fill (lines), or not at all (none).
enum class Hatch_output { outline, lines, none };

// A filled area: boundary loops in world coordinates (curves already
// chords) and how the area inside them is filled. The loops that take part
// in the fill do so by the odd-even rule, so a loop inside another is a hole.
class Hatch_ : public DXF_Entity {
public:
    enum class Fill { solid, pattern, gradient };

    struct Loop {
        std::vector<Point3D> points; // closed, the first point not repeated
        bool in_fill = true;         // false: a boundary the hatch style leaves out
    };

    Hatch_(std::vector<Loop> loops, std::int32_t col);

    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    void DrawVertices(Canvas& canvas, coord_convert map_fn) const override;
    int count_points() const override;
    int count_lines() const override;
    std::string proper_name() const override { return "HATCH"; }
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    void max_min_extents(Point3D& emax, Point3D& emin) const override;
    double closest_vertex_square_distance_2D(const Point3D& p) const override;
    void closest_vertex(const Point3D& p, Point3D& out) const override;
    // Inside the fill: odd-even over the loops that take part.
    bool is_point_inside_object2D(const Point3D& p) const override;
    const char* class_name() const override { return "Hatch_"; }
    bool keeps_only_numbers() const override;

    // The loops that take part in the fill.
    std::vector<std::vector<Point3D>> fill_rings() const;

    std::vector<Loop> loops;
    Fill fill = Fill::solid;
    std::string pattern_name;
    // The pattern's line families in world coordinates (Fill::pattern).
    std::vector<Hatch_line_family> pattern;
    // Fill::gradient: from gradient_from to gradient_to along gradient_axis
    // (a world direction) across the fill, or outward from its centre.
    Screen_colour gradient_from = 0;
    Screen_colour gradient_to = 0;
    Point3D gradient_axis{1, 0, 0};
    bool gradient_radial = false;

    // Pattern pieces drawn or written per hatch at most; a denser pattern
    // is cut there.
    static constexpr std::size_t max_pattern_segments = 50000;
    // What write_to_DXF writes; the convert command sets it.
    static Hatch_output output;

private:
    void draw_pattern(Canvas& canvas, coord_convert map_fn) const;
    void draw_gradient(Canvas& canvas, coord_convert map_fn) const;
};

// A screen colour halfway to white: how a pattern too dense to draw line by
// line looks from afar.
Screen_colour tinted(Screen_colour colour);
