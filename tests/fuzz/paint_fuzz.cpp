// libFuzzer target for painting: every input is read from memory as a whole
// DXF file and painted as the viewer paints it after a load, with every
// option on, through the Qt canvas on a small offscreen image. Any crash,
// sanitizer report, leaked entity or slow input is a fault of the code on
// that path. Painting through Qt takes about half the time of an input, so it
// has a target of its own and reader_fuzz.cpp reads and saves at full speed.

#include "fuzz_input.h"
#include "platform/qt/painter_canvas.h"
#include "view/painting/paint_drawing.h"
#include "view/view_state.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int image_width = 64;
constexpr int image_height = 48;
constexpr int fit_margin = 4;

// Fitted to the drawing's extents, as the viewer paints after a load.
void paint_on_image(const DXF_Object& drawing)
{
    const Point3D low = drawing.get_min_extent();
    const Point3D high = drawing.get_max_extent();
    Zoom_view view;
    if (!view.fit_to_extents({image_width, image_height}, fit_margin, fit_margin, low.x, high.x, low.y,
                             high.y))
        return;
    static QImage image(image_width, image_height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    paint_drawing(canvas, every_list(drawing),
                  {.thick_lines = true, .fill_closed = true, .draw_vertices = true}, view);
}

// Loads the font database once, before the first input: it takes seconds,
// which would count as a slow input otherwise.
void load_fonts()
{
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    for (const Font_face face : {Font_face::serif, Font_face::fixed}) {
        canvas.set_font_face(face);
        canvas.text_out({0, 0}, "x");
    }
}

// Qt's notes about the offscreen platform would flood the fuzzer's output.
void quiet_qt_messages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int app_argc = 1;
char app_name[] = "paint_fuzz";
char* app_argv[] = {app_name, nullptr};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(quiet_qt_messages);
    // Lives as long as the process: painting needs it for every input.
    static QGuiApplication application(app_argc, app_argv);
    load_fonts();
    install_fuzz_prompts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Entity_leak_check leak_check;
    const std::unique_ptr<DXF_Object> drawing = read_fuzz_input(data, size);
    paint_on_image(*drawing);
    return 0;
}
