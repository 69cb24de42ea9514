/*
 * Turns the window's current drawing into printed pages and picture files. Printing and preview
 * share paint_page, while export goes through write_picture. Both of these ask source_ for a fresh
 * snapshot, fit a Zoom_view to a world box and pass it with a canvas to the snapshot's paint
 * function. They report trouble by throwing, and the dialog commands around them catch it and show
 * its text in a message box.
 */
#include "app/files/drawing_output.h"

#include "platform/errors.h"
#include "platform/prompts.h"
#include "platform/qt/painter_canvas.h"
#include "view/pictures/pdf_page.h"
#include "view/pictures/picture_files.h"

#include <QFileDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cctype>
#include <exception>

namespace {

// In pixels, for PNG and SVG pictures of the whole drawing; the PDF branch fits its page without
// it.
constexpr int picture_margin = 20;
constexpr double print_dots_per_inch = 150;

// The last ending with its dot, in lower case: "plan.v2.PNG" gives ".png". A dot before the last
// slash belongs to a folder, so "/a.b/plan" gives an empty string.
std::string lower_case_ending(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ending = path.substr(dot);
    // tolower is undefined for negative values, so each byte goes in as unsigned char; bytes of
    // non-ASCII names may be negative as plain char.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending;
}

} // namespace

bool picture_view(Zoom_view& view, Area_size area, World_xy box_min, World_xy box_max, int margin)
{
    return view.fit_to_extents(area, margin, margin, box_min.x, box_max.x, box_min.y, box_max.y);
}

Drawing_output::Drawing_output(QWidget* parent, std::function<Drawing_source()> source)
    : parent_(parent), source_(std::move(source))
{
}

void Drawing_output::write_picture(const std::string& path, Picture_extent extent) const
{
    // Asked once, so that the box, the size, the background and the paint function all come from
    // the same moment.
    const Drawing_source source = source_();
    const bool whole = extent == Picture_extent::drawing;
    const World_xy box_min = whole ? source.drawing_min : source.view_min;
    const World_xy box_max = whole ? source.drawing_max : source.view_max;
    const int margin = whole ? picture_margin : 0;
    // Without a usable view nothing is painted, and no exception is raised for it.
    const auto paint_in = [&](Canvas& canvas, Area_size area, int area_margin) {
        Zoom_view view;
        if (picture_view(view, area, box_min, box_max, area_margin))
            source.paint(canvas, view, area, source.dark);
    };
    const std::string ending = lower_case_ending(path);
    if (ending == ".png") {
        write_png(path, source.view_size, source.dark,
                  [&](Canvas& canvas) { paint_in(canvas, source.view_size, margin); });
    } else if (ending == ".svg") {
        write_svg(path, source.view_size, source.dark, source.title,
                  [&](Canvas& canvas) { paint_in(canvas, source.view_size, margin); });
    } else if (ending == ".pdf") {
        // A box 200 wide and 100 high turns the page to landscape; a square one stays portrait.
        const bool wide = box_max.x - box_min.x > box_max.y - box_min.y;
        write_pdf(path, Pdf_page_setup{Paper_size{}, wide, source.dark}, source.title,
                  [&](Canvas& canvas, Area_size page) {
                      Zoom_view view;
                      if (pdf_page_view(view, page, box_min, box_max, std::nullopt, 1.0))
                          source.paint(canvas, view, page, source.dark);
                  });
    } else {
        throw Exception("Pictures are written as .png, .svg or .pdf files");
    }
}

// The view as shown, as large as the printable area allows.
void Drawing_output::paint_page(QPrinter& printer) const
{
    const Drawing_source source = source_();
    QPainter painter(&printer);
    if (!painter.isActive())
        throw Exception("Cannot print on this printer");
    // Drawn at a lower resolution than the printer's, scaled up: a line one
    // pixel wide prints about as wide as a CAD program's thinnest, instead of
    // one printer dot.
    const double scale = std::max(1.0, printer.resolution() / print_dots_per_inch);
    // At 600 dots per inch the scale is 4, so a page 4800 dots wide is drawn as 1200 units.
    // Printers below 150 keep scale 1.
    painter.scale(scale, scale);
    // The viewport is in device dots whatever the painter's scale, so the area has to be divided
    // by it to cover the page exactly once.
    const QRect page = painter.viewport();
    const Area_size area{static_cast<int>(page.width() / scale), static_cast<int>(page.height() / scale)};
    Zoom_view view;
    if (!picture_view(view, area, source.view_min, source.view_max, 0))
        return;
    PainterCanvas canvas(painter);
    source.paint(canvas, view, area, false); // paper is white
}

void Drawing_output::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // The source is asked here for the title alone; paint_page asks again once the dialog has been
    // accepted.
    printer.setDocName(QString::fromStdString(source_().title));
    QPrintDialog dialog(&printer, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        paint_page(printer);
    } catch (const std::exception& error) {
        prompts().plain_message_box(error.what());
    }
}

void Drawing_output::print_preview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(source_().title));
    const Drawing_source shown = source_();
    // The starting orientation follows the drawing area's shape, with a square one giving
    // portrait.
    printer.setPageOrientation(shown.view_size.width > shown.view_size.height ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
    QPrintPreviewDialog preview(&printer, parent_);
    preview.setWindowTitle("Print Preview");
    // Emitted whenever the preview needs its pages again, so paint_page fits the view anew to the
    // printer's current page. Exceptions are caught inside the handler because they must not pass
    // through Qt's signal code.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this](QPrinter* target) {
        try {
            paint_page(*target);
        } catch (const std::exception& error) {
            prompts().plain_message_box(error.what());
        }
    });
    preview.exec();
}

void Drawing_output::export_picture(Picture_extent extent, const std::string& folder)
{
    // The two lists run in parallel: the chosen type's index picks the ending, so their order must
    // match. With SVG chosen, "plan.v2" becomes "plan.v2.svg", as ".v2" is not a known ending. A
    // type not found gives -1, raised to 0, hence ".png".
    const QStringList types = {"PNG picture (*.png)", "SVG picture (*.svg)", "PDF page (*.pdf)"};
    const QStringList endings = {".png", ".svg", ".pdf"};
    QString type = types.front();
    QString name = QFileDialog::getSaveFileName(
        parent_,
        extent == Picture_extent::view ? "Export Picture of the View" : "Export Picture of the Drawing",
        QString::fromStdString(folder), types.join(";;"), &type);
    if (name.isEmpty())
        return;
    // A name without one of the endings gets the chosen type's.
    if (lower_case_ending(name.toStdString()).empty() ||
        !endings.contains(QString::fromStdString(lower_case_ending(name.toStdString()))))
        name += endings.value(std::max<qsizetype>(0, types.indexOf(type)));
    try {
        write_picture(name.toStdString(), extent);
    } catch (const std::exception& error) {
        prompts().plain_message_box(error.what());
    }
}
