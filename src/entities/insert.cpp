/*
 * Handles an insert together with the attributes it owns: colour, drawing, box, output and text.
 * The constructor checks the whole span before it moves a pointer out, then fills the first
 * num_attribs slots. The other methods loop to that count and dereference without a null test, so
 * count and slots must stay in step. block_drawn takes the insert's own cross and point out of
 * drawing and box.
 */
#include "entities/insert.h"

#include "platform/errors.h"

namespace {

// Runs before the base constructors, so a refused insert never exists and
// the live counter never moves.
const Point3D& checked_attributes(const Point3D& p, std::span<std::unique_ptr<Attrib_>> attributes)
{
    if (attributes.size() > static_cast<std::size_t>(Insert_::max_attribs)) {
        throw Exception("This version only handles 3 ATTRIBs");
    }
    for (const auto& attribute : attributes) {
        if (attribute == nullptr) {
            throw Exception("An insert was given a missing attribute");
        }
    }
    // Handed back unchanged so the check can sit inside the base initialiser.
    return p;
}

} // namespace

Insert_::Insert_(const Point3D& p, std::int32_t col, std::span<std::unique_ptr<Attrib_>> attributes)
    : Point_(checked_attributes(p, attributes), col), num_attribs(static_cast<int>(attributes.size()))
{
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        attribs[i] = std::move(attributes[i]);
    }
}

Insert_::~Insert_()
{
    // In order, first to last.
    for (auto& attribute : attribs) {
        // Left alone, the array would destroy its elements last to first.
        attribute.reset();
    }
}

void Insert_::resolve_colour(std::int32_t layer_colour)
{
    DXF_Entity::resolve_colour(layer_colour);
    for (int i = 0; i < num_attribs; ++i) {
        Attrib_& attribute = *attribs[static_cast<std::size_t>(i)];
        // Other colour numbers stay as they are: with layer_colour 3 and colinx 5, attributes
        // numbered 256, 0 and 1 get 3, 5 and no change.
        if (attribute.colinx == 256)
            attribute.setcolour(layer_colour);
        else if (attribute.colinx == 0)
            attribute.setcolour(colinx);
    }
}

void Insert_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    if (!block_drawn) {
        prepare_pen(canvas);
        draw_cross(canvas, map_fn(p1.x, p1.y));
    }
    for (int i = 0; i < num_attribs; ++i) {
        attribs[static_cast<std::size_t>(i)]->Draw(canvas, map_fn);
    }
}

void Insert_::max_min_extents(Point3D& emax, Point3D& emin) const
{
    if (!block_drawn) {
        Point_::max_min_extents(emax, emin);
        return;
    }
    // Without attributes this leaves emax and emin untouched.
    for (int i = 0; i < num_attribs; ++i) {
        attribs[static_cast<std::size_t>(i)]->max_min_extents(emax, emin);
    }
}

void Insert_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    Point_::write_to_DXF(file, layer_name);
    if (num_attribs == 0) {
        write_pair(file, 66, 0);
        return;
    }
    // Group 66 set to 1 announces attributes after the insert, and SEQEND must then close the
    // list.
    write_pair(file, 66, 1);
    for (int i = 0; i < num_attribs; ++i) {
        attribs[static_cast<std::size_t>(i)]->write_to_DXF(file, layer_name);
    }
    write_pair(file, 0, "SEQEND");
}

std::string Insert_::details() const
{
    std::string text = Point_::details();
    text += "\r\nAttribs : ";
    text += std::to_string(num_attribs);
    text += "\r\n";
    for (int i = 0; i < num_attribs; ++i) {
        text += "Attrib ";
        text += std::to_string(i + 1);
        text += "\r\n";
        text += attribs[static_cast<std::size_t>(i)]->details();
        text += "\r\n";
    }
    return text;
}
