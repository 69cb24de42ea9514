#include "cli/cli_session.h"
#include "cli/commands/commands.h"
#include "cli/qt_platform.h"
#include "database/entity_list.h"
#include "dxf_read/extended/drawing_units.h"
#include "geometry/display_text.h"
#include "platform/errors.h"
#include "view/frames/band_paint.h"
#include "view/painting/paint_drawing.h"
#include "view/pictures/pdf_page.h"
#include "view/pictures/picture_files.h"
#include "view/view_state.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int fit_margin = 20;

std::optional<int> image_side(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 1 || value > max_image_side)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Image_size> parse_image_size(std::string_view text)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        // One number: a square, as thumbnail makers ask for.
        const std::optional<int> side = image_side(text);
        if (!side)
            return std::nullopt;
        return Image_size{*side, *side};
    }
    const std::optional<int> width = image_side(text.substr(0, x));
    const std::optional<int> height = image_side(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    return Image_size{*width, *height};
}

std::optional<Picture_format> picture_format_of(std::string_view file_name)
{
    const std::size_t dot = file_name.rfind('.');
    const std::size_t slash = file_name.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension(file_name.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png")
        return Picture_format::png;
    if (extension == ".svg")
        return Picture_format::svg;
    if (extension == ".pdf")
        return Picture_format::pdf;
    return std::nullopt;
}

std::optional<Picture_format> picture_format_named(std::string_view name)
{
    if (name == "png")
        return Picture_format::png;
    if (name == "svg")
        return Picture_format::svg;
    if (name == "pdf")
        return Picture_format::pdf;
    return std::nullopt;
}

int run_render(const Render_options& options)
{
    Cli_session session(options.strict, options.read);
    if (!session.load(options.files))
        return exit_file_failed;
    session.choose_layers(options.layers.names, options.layers.all_layers);

    // Painting needs fonts and a platform; the offscreen one needs no display.
    ensure_qt_platform();

    const Loaded_drawing& loaded = session.loaded();
    const std::vector<Entity_List*> lists = session.all_lists();
    Paint_options paint_options;
    paint_options.thick_lines = options.thick_lines;
    paint_options.fill_closed = options.fill_closed;
    paint_options.nested_fill = !loaded.classic;
    paint_options.draw_vertices = options.draw_vertices;
    if (loaded.drawing)
        paint_options.point_style = loaded.drawing->point_style;
    paint_options.dark_background = options.dark_background;
    paint_options.lineweights = options.lineweights;
    // Only pixels may take the cheap way (a vector picture is looked at
    // closer), and the classic reading's pictures stay as they always were.
    paint_options.level_of_detail =
        options.fast && !options.exact && options.format == Picture_format::png && !loaded.classic;
    paint_options.quick_wide_lines = paint_options.level_of_detail;

    // Draws the lists in the view, when the view could be made.
    const auto paint_in = [&](Canvas& canvas, const Zoom_view& view, bool made, Area_size area) {
        if (!lists.empty() && !made)
            std::fprintf(stderr, "The drawing's extents give no view; nothing is drawn\n");
        if (lists.empty() || !made)
            return;
        Paint_options area_options = paint_options;
        area_options.point_style.view_height = area.height;
        area_options.pixels_per_unit = view.view().scale_x;
        paint_drawing(canvas, lists, area_options, view);
    };
    // Pictures are fitted as the main window fits after a load: the extents
    // of every file loaded, margins of 20 pixels.
    const Area_size picture_area{options.size.width, options.size.height};
    const Paint_job paint_picture = [&](Canvas& canvas) {
        Zoom_view view;
        const bool made = view.fit_to_extents(picture_area, fit_margin, fit_margin, loaded.min_extent.x,
                                              loaded.max_extent.x, loaded.min_extent.y, loaded.max_extent.y);
        paint_in(canvas, view, made, picture_area);
    };
    // A page is fitted inside its margins, or printed at the scale asked for
    // in the drawing's unit (millimetres when the drawing names none).
    const auto paint_page = [&](Canvas& canvas, Area_size page) {
        const double unit_mm =
            loaded.drawing ? millimetres_per_unit(loaded.drawing->units).value_or(1.0) : 1.0;
        Zoom_view view;
        const bool made =
            pdf_page_view(view, page, {loaded.min_extent.x, loaded.min_extent.y},
                          {loaded.max_extent.x, loaded.max_extent.y}, options.print_scale, unit_mm);
        paint_in(canvas, view, made, page);
    };

    // Pixels are painted on every core, in bands; the bands look up their
    // entities in the lists' indexes, built here first (a band must not build
    // one while another reads it), and packed quickly. The classic reading's
    // pictures are painted and packed as they always were.
    int threads = 1;
    if (options.format == Picture_format::png && !loaded.classic) {
        threads = hardware_threads();
        run_in_parallel(threads, lists.size(), [&](std::size_t i) { lists[i]->build_index(); });
    }

    try {
        const std::string title = loaded.drawing ? display_text(loaded.drawing->name) : std::string();
        if (options.format == Picture_format::png)
            write_png(options.output, picture_area, options.dark_background, paint_picture, threads,
                      loaded.classic ? Png_packing::smallest : Png_packing::quick);
        else if (options.format == Picture_format::svg)
            write_svg(options.output, picture_area, options.dark_background, title, paint_picture);
        else
            write_pdf(options.output, {options.paper, options.landscape, options.dark_background}, title,
                      paint_page);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return exit_file_failed;
    }
    return exit_done;
}
