#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entities/entity.h"

// A chain of vertices, open (drawn as lines) or closed (drawn as a polygon,
// the closing edge implied). Holds at most max_vertices points: drawing maps
// them into one shared buffer of that size.
class Polyline_ : public DXF_Entity {
public:
    static constexpr int max_vertices = 1024;
    static constexpr int max_attribs = 4;

    // An open polyline whose last point repeats the first becomes closed
    // without the repeat. More than max_vertices points (or a negative count)
    // raise Exception.
    Polyline_(int n, const Point3D* points, std::int32_t col, bool closed_flag);
    // The same, with one bulge per point (null: none). A non-zero bulge makes
    // the segment from its vertex to the next a circular arc; bulges that are
    // zero or not finite keep the segment straight.
    Polyline_(int n, const Point3D* points, const double* bulges, std::int32_t col, bool closed_flag);
    ~Polyline_() override;

    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    void DrawVertices(Canvas& canvas, coord_convert map_fn) const override;
    int count_points() const override;
    // One line per vertex, open or closed alike.
    int count_lines() const override;
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    std::string details() const override;
    void max_min_extents(Point3D& emax, Point3D& emin) const override;
    // 1e10 when there is no vertex or none is nearer.
    double closest_vertex_square_distance_2D(const Point3D& p) const override;
    // The first of equally near vertices; out unchanged when none is nearer
    // than the squared distance 1e10.
    void closest_vertex(const Point3D& p, Point3D& out) const override;
    // Even-odd rule; left and bottom edges count as inside.
    bool is_point_inside_object2D(const Point3D& p) const override;
    const char* class_name() const override { return "Polyline_"; }
    bool keeps_only_numbers() const override;

    // Signed area in the x-y plane: positive counter-clockwise, 0 when open.
    double area2d() const;
    // Index 0 to 3; others are ignored. Raises numattrs() to i + 1 if lower.
    void set_attrib(int i, double value);
    // dest receives numattrs() and the first numattrs() values.
    void copy_attribs(Polyline_& dest) const;
    int numattrs() const { return attribs_ ? attribs_->count : 0; }
    // Value i (0 to 3) as last set; 0 when never set.
    double attrib(int i) const;

    int numvertices() const { return numvertices_; }
    // Vertex i (0 to numvertices() - 1) exactly as given to the constructor.
    Point3D vertex(int i) const
    {
        const auto at = static_cast<std::size_t>(i);
        const double* slots = coordinates_;
        switch (layout_) {
        case Vertex_layout::thousandths: {
            std::int32_t xy[2];
            std::memcpy(xy, slots + at, sizeof xy);
            return {xy[0] / thousandths_per_unit, xy[1] / thousandths_per_unit, slots[numvertices_]};
        }
        case Vertex_layout::flat:
            return {slots[2 * at], slots[2 * at + 1], slots[2 * static_cast<std::size_t>(numvertices_)]};
        case Vertex_layout::full:
            break;
        }
        return {slots[3 * at], slots[3 * at + 1], slots[3 * at + 2]};
    }

    // The bulge of the segment starting at vertex i; 0 when straight.
    double bulge(int i) const { return bulges_ ? bulges_[static_cast<std::size_t>(i)] : 0.0; }
    bool has_bulges() const { return bulges_ != nullptr; }
    // The vertices with every arc as chords within tolerance of it; vertex 0
    // first, and for a closed polyline not repeated at the end.
    std::vector<Point3D> outline_points(double tolerance) const;

    bool closed = false;

private:
    void store_bulges(const double* bulges);
    void draw_with_arcs(Canvas& canvas, coord_convert map_fn) const;
    bool inside_with_arcs(const Point3D& p) const;

    // Copies the first numvertices_ points in the smallest layout below that
    // gives each of them back exactly.
    void store_vertices(const Point3D* points);

    // Most polylines lie at one z (a 2D polyline has a single elevation), so
    // when every vertex has the same z the array ends with that z once,
    // after x and y of each vertex: x0 y0 x1 y1 ... z (flat); otherwise it
    // holds x, y and z of each vertex (full). Most drawings give coordinates
    // to a few decimals, so when every x and y is a whole number of
    // thousandths that fits 32 bits, and dividing it by 1000 gives back the
    // very same double, each vertex keeps x and y as two such integers in one
    // 8-byte slot, followed by z (thousandths): half the memory of flat.
    // vertex() hides the difference.
    enum class Vertex_layout : std::uint8_t { thousandths, flat, full };
    static constexpr double thousandths_per_unit = 1000.0;
    // Fills the thousandths layout; false when some vertex has none.
    bool fill_thousandths(double* slots, const Point3D* points) const;
    // The doubles the layout takes. The array comes from the entity pool,
    // which spends no bytes per array and whose pages come present, and goes
    // back there with that size.
    std::size_t coordinate_count() const;

    Vertex_layout layout_ = Vertex_layout::flat;
    std::int32_t numvertices_ = 0;
    double* coordinates_ = nullptr;

    // Attribute values are rare, so a polyline without them keeps only a
    // null pointer instead of four unused numbers.
    struct Attrib_values {
        int count = 0;
        std::array<double, max_attribs> values = {};
    };
    std::unique_ptr<Attrib_values> attribs_;
    // One bulge per vertex, kept only when some segment is an arc.
    std::unique_ptr<double[]> bulges_;
};

// A 3D face: a closed polyline of three or four corners.
class Face3D_ : public Polyline_ {
public:
    // n other than 3 or 4 raises Exception.
    Face3D_(int n, const Point3D* points, std::int32_t col);

    std::string proper_name() const override;
    void write_to_DXF(Text_output& file, std::string_view layer_name) const override;
    const char* class_name() const override { return "Face3D_"; }

    // Set by the extended reading only (filled_face.cpp): a SOLID or TRACE
    // is filled in its colour, and a 3DFACE leaves out each edge whose bit
    // is set (bit i: the edge from corner i to the next).
    void Draw(Canvas& canvas, coord_convert map_fn) const override;
    bool filled = false;
    std::uint8_t hidden_edges = 0;
};
