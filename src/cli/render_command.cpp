#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/qt_platform.h"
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
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <functional>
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

// The picture goes to the file as it is drawn, so a drawing of any size needs
// no more memory than the drawing itself; the target is replaced only once
// every byte is written.
void write_svg(const std::string& path, Image_size size, std::string_view title, const Paint_job& paint)
{
    Replacing_file_output file(path);
    Qt_svg_fonts fonts;
    Svg_canvas canvas(file, size.width, size.height, title, fonts);
    paint(canvas);
    canvas.finish();
    file.commit();
}

} // namespace

std::optional<Image_size> parse_image_size(std::string_view text)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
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

    // Fitted as the main window fits after a load: the extents of every file
    // loaded, margins of 20 pixels.
    const Loaded_drawing& loaded = session.loaded();
    const std::vector<Entity_List*> lists = session.all_lists();
    Zoom_view view;
    const bool fitted =
        !lists.empty() && view.fit_to_extents({options.size.width, options.size.height}, fit_margin,
                                              fit_margin, loaded.min_extent.x, loaded.max_extent.x,
                                              loaded.min_extent.y, loaded.max_extent.y);
    if (!lists.empty() && !fitted)
        std::fprintf(stderr, "The drawing's extents give no view; nothing is drawn\n");

    Paint_options paint_options;
    paint_options.thick_lines = options.thick_lines;
    paint_options.fill_closed = options.fill_closed;
    paint_options.nested_fill = !loaded.classic;
    paint_options.draw_vertices = options.draw_vertices;
    if (loaded.drawing)
        paint_options.point_style = loaded.drawing->point_style;
    paint_options.point_style.view_height = options.size.height;
    paint_options.dark_background = options.dark_background;
    const Paint_job paint = [&](Canvas& canvas) {
        if (fitted)
            paint_drawing(canvas, lists, paint_options, view);
    };

    try {
        const std::string title = loaded.drawing ? display_text(loaded.drawing->name) : std::string();
        if (options.format == Picture_format::png)
            write_png(options.output, options.size, options.dark_background, paint);
        else
            write_svg(options.output, options.size, title, paint);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return exit_file_failed;
    }
    return exit_done;
}
