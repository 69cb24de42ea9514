#pragma once

#include "database/dxf_object.h"
#include "geometry/point3d.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

// Everything loaded so far: the first file read becomes the drawing, every
// later file is read on its own and merged into it. The box grows to cover
// every file loaded; the aspect ratio stays the first file's.
struct Loaded_drawing {
    // Reads one file and merges it in. Io_error when the file cannot be opened
    // (nothing changes then).
    void load_file(const std::string& file_name, Message_list* message_list,
                   const Read_options& options = {});
    // Reads bytes in memory (standard input, say) the way a file of them is
    // read; the drawing is named name.
    void load_bytes(const std::string& name, std::span<const char> bytes, Message_list* message_list,
                    const Read_options& options = {});

    // The box of what is drawn now (extended reading): the shown layers', or
    // the header's when they draw nothing. Call after a layer is shown or
    // hidden. The classic reading keeps the box it was read with.
    void refresh_extents();

    std::unique_ptr<DXF_Object> drawing;
    Point3D max_extent = make_point3D(-1.0e10, -1.0e10, 0);
    Point3D min_extent = make_point3D(1.0e10, 1.0e10, 0);
    double aspect_ratio = 0;
    // Every file's header box together, when any gave one.
    std::optional<World_box> header_extents;
    // Read by the classic rules (as the first file was).
    bool classic = false;
    // The file loaded last had its block references cut.
    bool last_blocks_cut = false;

private:
    void take(std::unique_ptr<DXF_Object> read, bool read_classic);
};
