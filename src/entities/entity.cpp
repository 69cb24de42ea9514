/*
 * Holds what the entity classes share: the live count, pool memory, colour lookup, pen choice and
 * the writing of DXF pairs, followed by the point entity built on them. Saving runs from an
 * entity's write_to_DXF through the base header and write_layer_pair down to the write_pair
 * overloads, which format on the stack and hand the text to the output. Two variables carry state
 * between calls: the live counter and the linetype waiting for the next entity. The linetype
 * therefore has to be set before the header it belongs to is written.
 */
#include "entities/entity.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "dxf_write/saved_number.h"
#include "entities/insert.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/styles/point_mark.h"
#include "entities/support/entity_pool.h"
#include "entities/text.h"
#include "geometry/number_text.h"

// A plain integer without a lock, so entities have to be created and destroyed on one thread.
// Temporaries count too while they exist.
std::int32_t entities_in_memory = 0;

// Several entries repeat (0 and 7 are both black), so a screen colour cannot be turned back into
// its number; colinx keeps that.
const std::array<Screen_colour, 13> DXF_colour_table = {
    0x000000, // black
    0x0000FF, // red
    0x00FFFF, // yellow
    0x00FF00, // green
    0xFFFF00, // cyan
    0xFF0000, // blue
    0x800080, // purple
    0x000000, // black
    0x008080, // olive
    0xFF00FF, // magenta
    0x808000, // teal
    0x808080, // grey
    0x808080, // grey
};

Screen_colour screen_colour_of(std::int32_t colour_number)
{
    constexpr std::int32_t size = static_cast<std::int32_t>(DXF_colour_table.size());
    // The remainder in C++ takes the sign of the dividend, hence the added size and second
    // remainder: -1 gives (-1 + 13) % 13 = 12, and 256 gives 9.
    const std::int32_t index = (colour_number % size + size) % size;
    return DXF_colour_table[static_cast<std::size_t>(index)];
}

namespace {

constexpr std::string_view line_end = "\r\n";

// "code\r\n" into out; returns the end. The digits stop short of limit by
// the line end's two bytes, so even a failed conversion leaves room for it.
char* put_code_line(char* out, char* limit, int code)
{
    out = std::to_chars(out, limit - line_end.size(), code).ptr;
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

// Adds d to a screen coordinate without leaving the int32 range.
std::int32_t shifted(std::int32_t value, std::int32_t d)
{
    // Summed in 64 bits, because an overflowing int32 addition is undefined. A coordinate of
    // 2147483647 moved by 3 stays at 2147483647.
    const std::int64_t sum = std::int64_t{value} + d;
    if (sum > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (sum < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(sum);
}

Screen_point offset(Screen_point p, std::int32_t dx, std::int32_t dy)
{
    return Screen_point{shifted(p.X, dx), shifted(p.Y, dy)};
}

} // namespace

void write_pair(Text_output& file, int code, int value)
{
    // Two ints of at most 11 characters and two line ends need 26 bytes.
    char buffer[64];
    char* const limit = buffer + sizeof buffer;
    char* out = put_code_line(buffer, limit, code);
    out = std::to_chars(out, limit - line_end.size(), value).ptr;
    *out++ = '\r';
    *out++ = '\n';
    file.write(std::string_view(buffer, static_cast<std::size_t>(out - buffer)));
}

void write_pair(Text_output& file, int code, double value)
{
    char buffer[64];
    char* const limit = buffer + sizeof buffer;
    char* out = put_code_line(buffer, limit, code);
    // write_saved_number takes no limit, so the buffer itself must leave room: 13 bytes for the
    // code line, saved_number_capacity (32) for the value and 2 for the line end make 47 of the
    // 64.
    out = write_saved_number(out, value);
    *out++ = '\r';
    *out++ = '\n';
    file.write(std::string_view(buffer, static_cast<std::size_t>(out - buffer)));
}

void write_pair(Text_output& file, int code, std::string_view value)
{
    // Holds just the code line, at most 13 bytes. The value goes straight to the output, so its
    // length is not bounded here.
    char buffer[16];
    char* const end = put_code_line(buffer, buffer + sizeof buffer, code);
    file.write(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    file.write(value);
    file.write(line_end);
}

// value must not be null: the view measures it up to its terminating zero.
void write_pair(Text_output& file, int code, const char* value)
{
    write_pair(file, code, std::string_view(value));
}

namespace {

// The linetype the next entity header names; empty for none.
std::string next_entity_linetype;

} // namespace

void set_linetype_of_next_entity(std::string_view linetype)
{
    // The name is copied, so the caller's text may go away. A second call before the next header
    // replaces the name, and an empty one cancels it.
    next_entity_linetype.assign(linetype);
}

void write_layer_pair(Text_output& file, std::string_view layer_name)
{
    write_pair(file, 8, layer_name);
    if (next_entity_linetype.empty())
        return;
    // Cleared first: a failed write must not pass the name to another entity.
    const std::string linetype = std::move(next_entity_linetype);
    // A moved-from string has unspecified contents, so it takes this clear to make the empty()
    // test hold for the next entity.
    next_entity_linetype.clear();
    write_pair(file, 6, linetype);
}

void draw_cross(Canvas& canvas, Screen_point pt)
{
    canvas.move_to(offset(pt, -2, -2));
    // The mark's five pixels are those from -2 to 2, so an end at 3 relies on line_to leaving its
    // end pixel undrawn.
    canvas.line_to(offset(pt, 3, 3));
    canvas.move_to(offset(pt, -2, 2));
    canvas.line_to(offset(pt, 3, -3));
}

// DXF_Entity

DXF_Entity::DXF_Entity()
{
    ++entities_in_memory;
}

DXF_Entity::~DXF_Entity()
{
    --entities_in_memory;
}

// The pool's slots are aligned to slot_alignment only.
static_assert(
    alignof(Point_) <= entity_pool::slot_alignment && alignof(Text_) <= entity_pool::slot_alignment &&
    alignof(Attrib_) <= entity_pool::slot_alignment && alignof(Insert_) <= entity_pool::slot_alignment &&
    alignof(Line_) <= entity_pool::slot_alignment && alignof(Circle_) <= entity_pool::slot_alignment &&
    alignof(Arc_) <= entity_pool::slot_alignment && alignof(Polyline_) <= entity_pool::slot_alignment &&
    alignof(Face3D_) <= entity_pool::slot_alignment);

void* DXF_Entity::operator new(std::size_t size)
{
    return entity_pool::allocate(size);
}

// The destructor is virtual, so deleting through a base pointer still passes the size of the real
// class, the same size allocate was given.
void DXF_Entity::operator delete(void* p, std::size_t size) noexcept
{
    entity_pool::release(p, size);
}

int DXF_Entity::count_points() const
{
    return 1;
}

int DXF_Entity::count_lines() const
{
    return 0;
}

std::string DXF_Entity::proper_name() const
{
    std::string name(class_name());
    // An empty name is left alone, since pop_back on an empty string is undefined. "Point_"
    // becomes "POINT".
    if (!name.empty()) {
        name.pop_back();
    }
    for (char& c : name) {
        // toupper is undefined for negative values other than EOF, which a plain char may hold;
        // hence the cast to unsigned char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// Overrides call this before adding their own pairs, because pair 0 is what starts a new entity in
// DXF.
void DXF_Entity::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    write_pair(file, 0, proper_name());
    write_layer_pair(file, layer_name);
    write_pair(file, 62, colinx);
}

bool DXF_Entity::is_point_inside_object2D(const Point3D& /*p*/) const
{
    return false;
}

// Sets both forms of the colour together; changing one field alone would make the drawn and the
// saved colour disagree.
void DXF_Entity::setcolour(std::int32_t col)
{
    colinx = col;
    colour = screen_colour_of(col);
}

void DXF_Entity::resolve_colour(std::int32_t layer_colour)
{
    // The layer's number replaces 256 or 0 in colinx itself: filed in a layer of colour 5, the
    // entity holds 5 from then on, and a later call changes nothing.
    if (colinx == 0 || colinx == 256)
        setcolour(layer_colour);
}

void DXF_Entity::prepare_pen(Canvas& canvas) const
{
    // The pen holds the colour as the canvas shows it, so the comparison has to use that form and
    // not the raw one.
    const Screen_colour shown = canvas.shown_colour(colour);
    if (canvas.pen_colour() != shown) {
        canvas.set_pen_colour(shown);
    }
}

// Point_

Point_::Point_(const Point3D& p, std::int32_t col) : p1(p)
{
    setcolour(col);
}

void Point_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    if (canvas.point_style().classic)
        draw_cross(canvas, map_fn(p1.x, p1.y));
    else
        draw_point_mark(canvas, p1, map_fn);
}

void Point_::DrawVertices(Canvas& canvas, coord_convert map_fn) const
{
    // The vertex mark, whatever marks the point itself.
    prepare_pen(canvas);
    draw_cross(canvas, map_fn(p1.x, p1.y));
}

void Point_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    DXF_Entity::write_to_DXF(file, layer_name);
    write_pair(file, 10, p1.x);
    write_pair(file, 20, p1.y);
    write_pair(file, 30, p1.z);
}

std::string Point_::details() const
{
    std::string text(class_name());
    text += "\r\n";
    text += point_to_str(p1);
    return text;
}

void Point_::max_min_extents(Point3D& emax, Point3D& emin) const
{
    max_bound(emax, p1);
    min_bound(emin, p1);
}

double Point_::closest_vertex_square_distance_2D(const Point3D& p) const
{
    return square_distance_2D(p1, p);
}

void Point_::closest_vertex(const Point3D& /*p*/, Point3D& out) const
{
    // A point has one vertex, so out is set whatever the distance.
    out = p1;
}
