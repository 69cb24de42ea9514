// libFuzzer target: every input is read from memory as a whole DXF file, the
// way the viewer loads one; the drawing read is then listed, saved as
// `convert` and the viewer save it (the selection of every list, through the
// writer) and painted with every option on through the Qt canvas on a small
// offscreen image. Any crash, sanitizer report, leaked entity or slow input is
// a fault of the code on that path.

#include "database/dxf_object.h"
#include "database/selection_lists.h"
#include "dxf_read/read_options.h"
#include "entities/entity.h"
#include "platform/errors.h"
#include "platform/prompts.h"
#include "platform/qt/painter_canvas.h"
#include "platform/text_output.h"
#include "view/paint_drawing.h"
#include "view/view_state.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// Takes the written text and forgets it.
class Discarding_output : public Text_output {
public:
    void write(std::string_view text) override { written += text.size(); }
    std::size_t written = 0;
};

constexpr int image_width = 64;
constexpr int image_height = 48;
constexpr int fit_margin = 4;
// Nested block arrays multiply: an 8 KB input could ask for the reader's ten
// million copies and take seconds under the sanitizers. A few thousand reach
// every expansion path, the cut included.
constexpr long long fuzz_block_copies = 2000;

std::vector<Entity_List*> every_list(const DXF_Object& drawing)
{
    std::vector<Listing_entry> listing;
    drawing.copy_to_strings(listing);
    std::vector<Entity_List*> lists;
    for (const Listing_entry& entry : listing)
        if (entry.list != nullptr)
            lists.push_back(entry.list);
    return lists;
}

// Painted as the viewer paints after a load, fitted to the drawing's extents.
void paint_on_image(const DXF_Object& drawing, const std::vector<Entity_List*>& lists)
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
    paint_drawing(canvas, lists, {.thick_lines = true, .fill_closed = true, .draw_vertices = true}, view);
}

void read_save_and_paint(std::span<const char> bytes)
{
    Message_list messages;
    std::unique_ptr<DXF_Object> drawing =
        DXF_Object::create_from_bytes("fuzz.dxf", bytes, &messages, {.max_block_copies = fuzz_block_copies});
    drawing->remove_empty_layers_and_lists();
    selection_lists selection;
    selection.entity_lists = every_list(*drawing);
    paint_on_image(*drawing, selection.entity_lists);
    Discarding_output output;
    try {
        selection.save_to(output);
    } catch (const Exception&) {
        // Two lists of one name under one layer name: refused before writing,
        // as convert refuses it.
    }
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
char app_name[] = "reader_fuzz";
char* app_argv[] = {app_name, nullptr};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(quiet_qt_messages);
    // Lives as long as the process: painting needs it for every input.
    static QGuiApplication application(app_argc, app_argv);
    load_fonts();
    static Silent_prompts silent;
    install_prompts(&silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::int32_t entities_before = entities_in_memory;
    read_save_and_paint(std::span<const char>(reinterpret_cast<const char*>(data), size));
    if (entities_in_memory != entities_before) {
        std::fprintf(stderr, "reader_fuzz: %d entities leaked\n", entities_in_memory - entities_before);
        std::abort();
    }
    return 0;
}
