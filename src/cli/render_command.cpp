#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/pdf_page.h"
#include "cli/qt_platform.h"
#include "dxf_read/extended/drawing_units.h"
#include "geometry/display_text.h"
#include "platform/errors.h"
#include "platform/file_output.h"
#include "platform/qt/painter_canvas.h"
#include "platform/qt/qt_svg_fonts.h"
#include "platform/svg_canvas.h"
#include "view/paint_drawing.h"
#include "view/view_state.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPainter>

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

// Paints the drawing, if there is one to paint, on a canvas.
using Paint_job = std::function<void(Canvas&)>;

// The dark background of CAD programs' model space.
const QColor dark_background_colour(0x21, 0x28, 0x30);

QByteArray png_picture(Image_size size, bool dark, const Paint_job& paint)
{
    QImage image(size.width, size.height, QImage::Format_RGB32);
    if (image.isNull())
        throw Exception("Cannot make a picture of " + std::to_string(size.width) + "x" +
                        std::to_string(size.height) + " pixels");
    if (dark)
        image.fill(dark_background_colour);
    else
        image.fill(Qt::white);
    QPainter painter(&image);
    {
        PainterCanvas canvas(painter);
        paint(canvas);
    }
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw Exception("Cannot encode the picture as PNG");
    return bytes;
}

// Replaces the target only once every byte is written.
void write_png(const std::string& path, Image_size size, bool dark, const Paint_job& paint)
{
    const QByteArray bytes = png_picture(size, dark, paint);
    Replacing_file_output file(path);
    file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    file.commit();
}

// Screen colours are 0x00BBGGRR.
Screen_colour screen_colour_of(const QColor& colour)
{
    return static_cast<Screen_colour>(colour.red()) | static_cast<Screen_colour>(colour.green()) << 8 |
           static_cast<Screen_colour>(colour.blue()) << 16;
}

// The picture goes to the file as it is drawn, so a drawing of any size needs
// no more memory than the drawing itself; the target is replaced only once
// every byte is written. The light picture has no background of its own (it
// takes the page's); the dark one carries its colour, which its white lines
// need.
void write_svg(const std::string& path, Image_size size, bool dark, std::string_view title,
               const Paint_job& paint)
{
    Replacing_file_output file(path);
    Qt_svg_fonts fonts;
    const std::optional<Screen_colour> background =
        dark ? std::optional<Screen_colour>(screen_colour_of(dark_background_colour)) : std::nullopt;
    Svg_canvas canvas(file, size.width, size.height, title, fonts, background);
    paint(canvas);
    canvas.finish();
    file.commit();
}

// A vector page: lines stay lines and texts stay text. The page is made in
// memory and the target replaced once it is whole.
void write_pdf(const std::string& path, const Render_options& options, std::string_view title,
               const std::function<void(Canvas&, Area_size)>& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(
            QPageSize(QSizeF(options.paper.width_mm, options.paper.height_mm), QPageSize::Millimeter));
        writer.setPageOrientation(options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(static_cast<int>(pdf_dots_per_inch));
        writer.setTitle(QString::fromStdString(std::string(title)));
        writer.setCreator("dxfscope");
        QPainter painter(&writer);
        if (!painter.isActive())
            throw Exception("Cannot make a PDF page");
        if (options.dark_background)
            painter.fillRect(QRect(0, 0, writer.width(), writer.height()), dark_background_colour);
        {
            PainterCanvas canvas(painter);
            paint(canvas, {writer.width(), writer.height()});
        }
        painter.end();
    }
    Replacing_file_output file(path);
    file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    file.commit();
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

    try {
        const std::string title = loaded.drawing ? display_text(loaded.drawing->name) : std::string();
        if (options.format == Picture_format::png)
            write_png(options.output, options.size, options.dark_background, paint_picture);
        else if (options.format == Picture_format::svg)
            write_svg(options.output, options.size, options.dark_background, title, paint_picture);
        else
            write_pdf(options.output, options, title, paint_page);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return exit_file_failed;
    }
    return exit_done;
}
