// Wipeouts and raster images of the extended reading, and what the OBJECTS
// section tells about them: the image files (IMAGEDEF) and whether wipeout
// frames show. Both kinds cover what came before them in the file, so each
// opens a draw stage (see Entity_List::enter_stage).

#include "dxf_read/dxf_reader.h"
#include "dxf_read/extended/later_pairs.h"
#include "entities/later/raster_image.h"
#include "entities/later/wipeout.h"

#include <cmath>
#include <filesystem>

namespace {

// Boundary points of one wipeout or image read at most.
constexpr std::size_t max_boundary_points = static_cast<std::size_t>(Polyline_::max_vertices);

bool finite_point(const Point3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

Point3D along(const Point3D& from, const Point3D& step, double times)
{
    return make_point3D(from.x + step.x * times, from.y + step.y * times, from.z + step.z * times);
}

// The groups of a WIPEOUT or IMAGE.
struct Picture_groups {
    Point3D points[4] = {};         // 10 insertion, 11 u, 12 v, 13 size in pixels
    std::vector<Point3D> boundary;  // 14, in pixels from the top-left corner
    std::int32_t boundary_type = 1; // 71: 1 two opposite corners, 2 a polygon
    bool clipped = false;           // 280
    std::string definition;         // 340
};

// The boundary in the world. Its pixel coordinates run right and down with
// the first pixel's centre at (0, 0): the picture's top-left corner is at
// (-0.5, -0.5).
std::vector<Point3D> world_boundary(const Picture_groups& g, bool use_boundary)
{
    const Point3D& insertion = g.points[0];
    const Point3D& u = g.points[1];
    const Point3D& v = g.points[2];
    const double height = g.points[3].y;
    std::vector<Point3D> pixels = g.boundary;
    if (!use_boundary || pixels.size() < 2) {
        pixels = {make_point3D(-0.5, -0.5, 0), make_point3D(g.points[3].x - 0.5, height - 0.5, 0)};
    }
    if (pixels.size() == 2 || g.boundary_type == 1) {
        const Point3D a = pixels.front();
        const Point3D b = pixels[1];
        pixels = {a, make_point3D(b.x, a.y, 0), b, make_point3D(a.x, b.y, 0)};
    }
    if (pixels.size() > 3 && points_equal(pixels.front(), pixels.back()))
        pixels.pop_back();
    std::vector<Point3D> world;
    for (const Point3D& p : pixels) {
        const Point3D w = along(along(insertion, u, p.x + 0.5), v, height - p.y - 0.5);
        if (finite_point(w))
            world.push_back(w);
    }
    return world;
}

} // namespace

bool DXF_Reader::read_wipeout_or_image(bool image)
{
    Later_common common;
    Picture_groups g;
    const bool read = read_pairs_with([&](std::int32_t code) {
        if (common.take(*this, code))
            return;
        if (take_point_group(*this, code, g.points))
            return;
        switch (code) {
        case 14:
            if (g.boundary.size() < max_boundary_points)
                g.boundary.push_back(make_point3D(value_as_real(), 0, 0));
            break;
        case 24:
            if (!g.boundary.empty())
                g.boundary.back().y = value_as_real();
            break;
        case 71:
            g.boundary_type = value_as_integer();
            break;
        case 280:
            g.clipped = value_as_integer() != 0;
            break;
        case 340:
            g.definition.assign(current_value_view());
            break;
        default:
            break;
        }
    });
    if (!read)
        return false;
    const int index = layer_for_entity(common.layer);
    // A wipeout is its boundary; an image is cut to it only when clipping is on.
    const std::vector<Point3D> boundary = world_boundary(g, !image || g.clipped);
    if (boundary.size() < 3 || !finite_point(g.points[1]) || !finite_point(g.points[2]) ||
        !(g.points[3].x > 0) || !(g.points[3].y > 0) || !std::isfinite(g.points[3].x * g.points[3].y)) {
        report(image ? "IMAGE without a usable frame" : "WIPEOUT without a usable boundary");
        return true;
    }
    const int n = static_cast<int>(boundary.size());
    if (!image) {
        file_entity(index, std::make_unique<Wipeout_>(n, boundary.data(), common.colour));
        return true;
    }
    auto picture = std::make_unique<Image_>(n, boundary.data(), common.colour);
    picture->insertion = g.points[0];
    picture->u = g.points[1];
    picture->v = g.points[2];
    picture->pixels_wide = g.points[3].x;
    picture->pixels_high = g.points[3].y;
    picture->definition_handle = g.definition;
    file_entity(index, std::move(picture));
    return true;
}

std::uint32_t DXF_Reader::draw_stage_for(DXF_Entity& entity)
{
    if (!entity.hides_what_is_below())
        return draw_stage_;
    if (auto* image = dynamic_cast<Image_*>(&entity))
        images_.push_back(image);
    else if (auto* wipeout = dynamic_cast<Wipeout_*>(&entity))
        wipeouts_.push_back(wipeout);
    return ++draw_stage_;
}

bool DXF_Reader::read_objects()
{
    // Each object runs from its 0 pair to the next. Kept: the file of each
    // IMAGEDEF by handle; the frame flag of WIPEOUTVARIABLES; and the
    // variable WIPEOUTFRAME (a dictionary names its handle, the variable
    // gives its value).
    std::string type;
    std::string handle;
    std::string frame_variable_handle;
    bool next_is_frame_variable = false;
    for (;;) {
        if (next_group_code() < 0)
            return false;
        const std::string_view value = current_value_view();
        try {
            switch (group_code_) {
            case 0:
                if (value == "ENDSEC")
                    return true;
                type.assign(value);
                handle.clear();
                break;
            case 5:
                handle.assign(value);
                break;
            case 1:
                if (type == "IMAGEDEF" && !handle.empty())
                    image_files_[handle].assign(value);
                else if (type == "DICTIONARYVAR" && !handle.empty() && handle == frame_variable_handle &&
                         !wipeout_frame_from_object_)
                    wipeout_frame_ = value != "0";
                break;
            case 3:
                next_is_frame_variable = type == "DICTIONARY" && value == "WIPEOUTFRAME";
                break;
            case 350:
                if (next_is_frame_variable)
                    frame_variable_handle.assign(value);
                next_is_frame_variable = false;
                break;
            case 70:
                if (type == "WIPEOUTVARIABLES") {
                    wipeout_frame_ = (value_as_integer() & 1) != 0;
                    wipeout_frame_from_object_ = true;
                }
                break;
            default:
                break;
            }
        } catch (const Unconvertible_value&) {
            // Counted; the flag keeps what it had.
        }
    }
}

std::string DXF_Reader::image_file_path(const std::string& stored) const
{
    namespace fs = std::filesystem;
    if (stored.empty())
        return {};
    std::error_code error;
    const fs::path as_stored(stored);
    if (fs::is_regular_file(as_stored, error))
        return stored;
    // Not where the drawing says: beside the drawing, by the path as
    // stored when relative, then by the file's own name (a path of another
    // machine, with its folders in either kind of slash).
    const fs::path folder = fs::path(file_name_).parent_path();
    std::vector<fs::path> candidates;
    if (as_stored.is_relative())
        candidates.push_back(folder / as_stored);
    const auto slash = stored.find_last_of("/\\");
    candidates.push_back(folder / (slash == std::string::npos ? stored : stored.substr(slash + 1)));
    for (const fs::path& candidate : candidates)
        if (fs::is_regular_file(candidate, error))
            return candidate.string();
    return {};
}

void DXF_Reader::resolve_pictures()
{
    for (Image_* image : images_) {
        const auto found = image_files_.find(image->definition_handle);
        if (found == image_files_.end())
            continue;
        image->file_name = found->second;
        image->file_path = image_file_path(found->second);
    }
    if (wipeout_frame_)
        for (Wipeout_* wipeout : wipeouts_)
            wipeout->framed = *wipeout_frame_;
    images_.clear();
    wipeouts_.clear();
}
