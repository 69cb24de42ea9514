#include "view/pictures/picture_files.h"

#include "platform/errors.h"
#include "platform/file_output.h"
#include "platform/qt/painter_canvas.h"
#include "platform/qt/text/qt_svg_fonts.h"
#include "platform/svg_canvas.h"
#include "view/frames/band_paint.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

QColor dark_background_colour()
{
    return QColor(0x21, 0x28, 0x30);
}

namespace {

// Pictures up to this many pixels are painted in bands on several threads;
// each band needs an image of the whole picture.
constexpr long long largest_banded_picture = 8LL * 1024 * 1024;

// Qt's PNG writer packs qualities 80 to 89 at zlib's level 1 (90 and up
// store unpacked).
constexpr int quick_png_quality = 85;

QByteArray png_picture(Area_size size, bool dark, const Paint_job& paint, int threads, Png_packing packing)
{
    QImage image(size.width, size.height, QImage::Format_RGB32);
    if (image.isNull())
        throw Exception("Cannot make a picture of " + std::to_string(size.width) + "x" +
                        std::to_string(size.height) + " pixels");
    if (dark)
        image.fill(dark_background_colour());
    else
        image.fill(Qt::white);
    if (threads > 1 && static_cast<long long>(size.width) * size.height <= largest_banded_picture) {
        paint_in_bands(image, paint, threads);
    } else {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        paint(canvas);
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", packing == Png_packing::quick ? quick_png_quality : -1))
        throw Exception("Cannot encode the picture as PNG");
    return bytes;
}

// Screen colours are 0x00BBGGRR.
Screen_colour screen_colour_of(const QColor& colour)
{
    return static_cast<Screen_colour>(colour.red()) | static_cast<Screen_colour>(colour.green()) << 8 |
           static_cast<Screen_colour>(colour.blue()) << 16;
}

} // namespace

// Replaces the target only once every byte is written.
void write_png(const std::string& path, Area_size size, bool dark, const Paint_job& paint, int threads,
               Png_packing packing)
{
    const QByteArray bytes = png_picture(size, dark, paint, threads, packing);
    Replacing_file_output file(path);
    file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    file.commit();
}

// The picture goes to the file as it is drawn, so a drawing of any size needs
// no more memory than the drawing itself; the target is replaced only once
// every byte is written. The light picture has no background of its own (it
// takes the page's); the dark one carries its colour, which its white lines
// need.
void write_svg(const std::string& path, Area_size size, bool dark, std::string_view title,
               const Paint_job& paint)
{
    Replacing_file_output file(path);
    Qt_svg_fonts fonts;
    const std::optional<Screen_colour> background =
        dark ? std::optional<Screen_colour>(screen_colour_of(dark_background_colour())) : std::nullopt;
    Svg_canvas canvas(file, size.width, size.height, title, fonts, background);
    paint(canvas);
    canvas.finish();
    file.commit();
}

// A vector page: lines stay lines and texts stay text. The page is made in
// memory and the target replaced once it is whole.
void write_pdf(const std::string& path, const Pdf_page_setup& setup, std::string_view title,
               const Page_job& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(
            QPageSize(QSizeF(setup.paper.width_mm, setup.paper.height_mm), QPageSize::Millimeter));
        writer.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(static_cast<int>(pdf_dots_per_inch));
        writer.setTitle(QString::fromStdString(std::string(title)));
        writer.setCreator("dxfscope");
        QPainter painter(&writer);
        if (!painter.isActive())
            throw Exception("Cannot make a PDF page");
        if (setup.dark)
            painter.fillRect(QRect(0, 0, writer.width(), writer.height()), dark_background_colour());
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
