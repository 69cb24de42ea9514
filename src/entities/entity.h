#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/point3d.h"
#include "platform/canvas.h"
#include "platform/text_output.h"

// Live objects of every entity class; raised by each construction, lowered by
// each destruction.
extern std::int32_t entities_in_memory;

// Screen colours of the DXF colour numbers, indexed by the number modulo 13.
extern const std::array<Screen_colour, 13> DXF_colour_table;

// The table entry a DXF colour number shows. A negative number shows the
// entry of its non-negative remainder.
Screen_colour screen_colour_of(std::int32_t colour_number);

// One DXF pair: the group code line, then the value line, each ending in
// CR LF. A real value goes through the 3-decimal number text; a text value
// is written unchanged. Failures surface as Io_error from the output.
void write_pair(Text_output& file, int code, int value);
void write_pair(Text_output& file, int code, double value);
void write_pair(Text_output& file, int code, std::string_view value);
void write_pair(Text_output& file, int code, const char* value);

// The layer pair (8) of an entity's header, followed by the linetype pair (6)
// when the writer has named one for this entity: the extended reading's
// entities whose linetype is not their layer's. The name is used once.
void write_layer_pair(Text_output& file, std::string_view layer_name);
void set_linetype_of_next_entity(std::string_view linetype);

// The vertex mark: two 5-pixel diagonals crossing at pt.
void draw_cross(Canvas& canvas, Screen_point pt);

// The base of every drawable thing read from a DXF file. Not copyable: the
// live counter counts objects, and lists own their entities.
class DXF_Entity {
public:
    DXF_Entity();
    virtual ~DXF_Entity();
    DXF_Entity(const DXF_Entity&) = delete;
    DXF_Entity& operator=(const DXF_Entity&) = delete;

    // Every entity object lives in the entity pool (entities/entity_pool.h):
    // drawings hold millions of them, and the pool spends no bytes per object.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    virtual void Draw(Canvas& canvas, coord_convert map_fn) const = 0;
    virtual void DrawVertices(Canvas& canvas, coord_convert map_fn) const = 0;
    virtual int count_points() const;
    virtual int count_lines() const;
    // The DXF type name: the class name upper-cased without its last letter.
    virtual std::string proper_name() const;
    // The three common pairs: 0 type name, 8 layer, 62 colour number.
    virtual void write_to_DXF(Text_output& file, std::string_view layer_name) const;
    virtual std::string details() const = 0;
    // Grows the box (upper bound first) to hold the entity.
    virtual void max_min_extents(Point3D& emax, Point3D& emin) const = 0;
    // The extended reading's box of what the entity shows, grown as
    // max_min_extents grows it; the same box unless the class measures it
    // itself (measures_drawn_extents).
    virtual void drawn_extents(Point3D& emax, Point3D& emin) const { max_min_extents(emax, emin); }
    virtual bool measures_drawn_extents() const { return false; }
    virtual double closest_vertex_square_distance_2D(const Point3D& p) const = 0;
    virtual void closest_vertex(const Point3D& p, Point3D& out) const = 0;
    virtual bool is_point_inside_object2D(const Point3D& p) const;
    // The class's own name ("Point_", "Face3D_", ...): the first line of
    // details and the name of the list that holds it within a layer.
    virtual const char* class_name() const = 0;

    // True for an entity that covers what was drawn before it (a wipeout,
    // an image): the reader starts a new draw stage with it.
    virtual bool hides_what_is_below() const { return false; }

    // Whether every number the entity keeps (and writes) is a number
    // (entities/readable_numbers.cpp).
    virtual bool keeps_only_numbers() const { return true; }

    void setcolour(std::int32_t col);
    // Filing in a layer: 256 (by layer) and 0 (by block) take the layer's
    // colour, once.
    virtual void resolve_colour(std::int32_t layer_colour);

    // 0x00BBGGRR; drawing always uses the current value.
    Screen_colour colour = 0;
    // The DXF colour number as read, written back unchanged.
    std::int32_t colinx = 0;

protected:
    // Sets the pen colour only when it differs, so a run of equally coloured
    // entities costs one pen change.
    void prepare_pen(Canvas& canvas) const;
};

class Point_ : public DXF_Entity {
public:
    Point_(const Point3D& p, std::int32_t col);

    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    void DrawVertices(Canvas& canvas, coord_convert map_fn) const override;
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    void max_min_extents(Point3D& emax, Point3D& emin) const override;
    double closest_vertex_square_distance_2D(const Point3D& p) const override;
    void closest_vertex(const Point3D& p, Point3D& out) const override;
    const char* class_name() const override { return "Point_"; }
    bool keeps_only_numbers() const override;

    Point3D p1;
};
