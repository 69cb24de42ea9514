// Meshes stored as POLYLINE: a polyface mesh's faces and a polygon mesh's
// grid, instead of one chain through every vertex record.

#include "dxf_read/abstract_entity.h"
#include "dxf_read/dxf_reader.h"
#include "entities/polyline.h"

#include <cstdlib>

namespace {

constexpr std::int32_t polygon_mesh = 16;
constexpr std::int32_t polyface_mesh = 64;
constexpr std::int32_t closed_in_m = 1;
constexpr std::int32_t closed_in_n = 32;
// A face record: flag 128 without 64.
constexpr std::int32_t face_record = 128;
constexpr std::int32_t mesh_vertex = 64;

} // namespace

// Returns true once the header's flags mark a mesh that was handled here, even if no face came out
// of it, and false to leave the vertices to the caller. The polyface bit is tested first, so a
// header with both bits is read as faces.
bool DXF_Reader::file_mesh(int layer_index, const abstract_entity& header,
                           const std::vector<Mesh_vertex>& vertices)
{
    if ((header.flag_70 & polyface_mesh) != 0) {
        std::vector<Point3D> places;
        for (const Mesh_vertex& v : vertices)
            if ((v.flags & face_record) == 0 || (v.flags & mesh_vertex) != 0)
                places.push_back(v.at);
        // A second pass, because a face may name a vertex that stands after it in the list.
        // Numbers count only the records kept in places, not the face records between them.
        for (const Mesh_vertex& v : vertices) {
            if ((v.flags & face_record) == 0 || (v.flags & mesh_vertex) != 0)
                continue;
            // Vertex numbers count from 1; a negative one hides the edge
            // that starts there; 0 ends the face.
            Point3D corners[4];
            std::uint8_t hidden = 0;
            int count = 0;
            bool valid = true;
            for (const std::int32_t number : v.numbers) {
                if (number == 0)
                    break;
                // Widened before abs, since the lowest 32-bit value has no positive counterpart.
                // For example -3 gives index 2.
                const auto at = static_cast<std::size_t>(std::abs(static_cast<long long>(number)) - 1);
                if (at >= places.size()) {
                    valid = false;
                    break;
                }
                // The bit is the corner's position before count moves on: a negative third number
                // sets 1 << 2, which is 4.
                if (number < 0)
                    hidden |= static_cast<std::uint8_t>(1u << count);
                corners[count++] = places[at];
            }
            // One number out of range drops the whole face, and a single corner has nothing to
            // draw.
            if (!valid || count < 2)
                continue;
            if (count == 2) {
                file_entity(layer_index, std::make_unique<Polyline_>(2, corners, header.colour, false));
                continue;
            }
            auto face = std::make_unique<Face3D_>(count, corners, header.colour);
            face->hidden_edges = hidden;
            file_entity(layer_index, std::move(face));
        }
        return true;
    }
    if ((header.flag_70 & polygon_mesh) != 0) {
        const std::int32_t m = header.mesh_numbers[0];
        const std::int32_t n = header.mesh_numbers[1];
        // The product is taken in 64 bits so that it cannot overflow. Spare vertices are accepted
        // and ignored: 3 by 4 needs at least 12.
        if (m < 1 || n < 1 || m > max_polyline_vertices || n > max_polyline_vertices ||
            static_cast<long long>(m) * n > static_cast<long long>(vertices.size()))
            return false; // not the grid it claims: drawn as the plain chain
        // Vertices are stored with j running fastest: with n = 4, (2, 1) is vertex 9.
        const auto at = [&](std::int32_t i, std::int32_t j) {
            return vertices[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) +
                            static_cast<std::size_t>(j)]
                .at;
        };
        std::vector<Point3D> line;
        for (std::int32_t i = 0; i < m; ++i) {
            line.clear();
            for (std::int32_t j = 0; j < n; ++j)
                line.push_back(at(i, j));
            // This line runs along n, so the n flag closes it. With two points, closing would only
            // retrace the same segment.
            file_polyline(layer_index, line, {}, header.colour, (header.flag_70 & closed_in_n) != 0 && n > 2);
        }
        for (std::int32_t j = 0; j < n; ++j) {
            line.clear();
            for (std::int32_t i = 0; i < m; ++i)
                line.push_back(at(i, j));
            // The crossing lines run along m and take the other flag.
            file_polyline(layer_index, line, {}, header.colour, (header.flag_70 & closed_in_m) != 0 && m > 2);
        }
        return true;
    }
    return false;
}
