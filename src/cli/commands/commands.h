#pragma once

#include "view/pictures/pdf_page.h"

#include "dxf_read/read_options.h"
#include "entities/hatch/hatch.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which layers a command takes (extended options): only the named ones when
// any are named (names compared exactly, as the reader compares them), and
// with all_layers those that are off or frozen too.
struct Layer_choice {
    std::vector<std::string> names;
    bool all_layers = false;
};

struct Info_options {
    std::vector<std::string> files;
    bool json = false;
    bool strict = false;
    Read_options read;
    Layer_choice layers;
};

struct Convert_options {
    std::vector<std::string> files;
    std::string output;
    bool strict = false;
    Read_options read;
    Layer_choice layers;
    // How hatches are written for readers without them.
    Hatch_output hatch = Hatch_output::outline;
};

struct Image_size {
    int width = 1600;
    int height = 1200;
};

enum class Picture_format { png, svg, pdf };

struct Render_options {
    std::vector<std::string> files;
    std::string output;
    Picture_format format = Picture_format::png;
    Image_size size;
    bool thick_lines = false;
    bool fill_closed = false;
    bool draw_vertices = false;
    bool dark_background = false;
    // Lines as wide as their lineweight, at 96 dots per inch.
    bool lineweights = false;
    // Every detail drawn in full, however far below a pixel (the default),
    // or PNG details below a pixel the viewer's cheap way (fast).
    bool exact = false;
    bool fast = false;
    bool strict = false;
    Read_options read;
    Layer_choice layers;
    // PDF only: the sheet, its orientation, and a true scale (1:N) instead of
    // the fit.
    Paper_size paper;
    bool landscape = false;
    std::optional<double> print_scale;
};

// "WxH" with both sides from 1 to max_image_side pixels; nothing otherwise.
inline constexpr int max_image_side = 10000;
std::optional<Image_size> parse_image_size(std::string_view text);
// The picture format named by the file's extension (.png, .svg or .pdf, any letter
// case); nothing for any other name.
std::optional<Picture_format> picture_format_of(std::string_view file_name);
// The picture format named by --format ("png", "svg" or "pdf").
std::optional<Picture_format> picture_format_named(std::string_view name);

// Each returns the process's exit status.
int run_info(const Info_options& options);
int run_convert(const Convert_options& options);
int run_render(const Render_options& options);
