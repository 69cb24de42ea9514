// The paint of a whole drawing at the fitted view, as `render` paints a PNG
// but without its load and encoding around it: the file is loaded once the
// way the command-line tool loads it (texts measured with the fonts they are
// drawn with), fitted into 1600 x 1000 pixels with margins of 20, and painted
// in full (no level of detail) on one thread, REPEATS times. Prints the load
// time and the median paint, so that a drawing and its twin without texts,
// fills or linetypes can be compared paint against paint. The paint is timed
// by the processor time of its thread, which other work on a shared machine
// disturbs far less than the wall time (also printed).
//
//   paint_fit_bench FILE.dxf [REPEATS]
#include "database/dxf_object.h"
#include "database/loaded_drawing.h"
#include "entities/entity.h"
#include "platform/prompts.h"
#include "platform/qt/painter_canvas.h"
#include "platform/qt/text_faces.h"
#include "platform/text_measure.h"
#include "view/painting/paint_drawing.h"
#include "view/view_state.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

constexpr Area_size picture_area{1600, 1000};
constexpr int fit_margin = 20;

double thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::vector<Entity_List*> listed_lists(const DXF_Object& drawing)
{
    std::vector<Listing_entry> entries;
    drawing.copy_to_strings(entries);
    std::vector<Entity_List*> lists;
    for (const Listing_entry& entry : entries)
        if (entry.list != nullptr)
            lists.push_back(entry.list);
    return lists;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: paint_fit_bench FILE.dxf [REPEATS]\n");
        return 2;
    }
    const int repeats = argc == 3 ? std::max(1, std::atoi(argv[2])) : 5;
    Console_prompts prompts;
    install_prompts(&prompts);
    Qt_text_measure measure;
    install_text_measure(&measure);

    Loaded_drawing loaded;
    Message_list messages;
    QElapsedTimer clock;
    clock.start();
    try {
        loaded.load_file(argv[1], &messages);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paint_fit_bench: %s\n", e.what());
        return 1;
    }
    if (!loaded.drawing) {
        std::fprintf(stderr, "paint_fit_bench: nothing read\n");
        return 1;
    }
    loaded.drawing->remove_empty_layers_and_lists();
    const double load_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const std::vector<Entity_List*> lists = listed_lists(*loaded.drawing);

    Zoom_view view;
    if (!view.fit_to_extents(picture_area, fit_margin, fit_margin, loaded.min_extent.x, loaded.max_extent.x,
                             loaded.min_extent.y, loaded.max_extent.y)) {
        std::fprintf(stderr, "paint_fit_bench: the extents give no view\n");
        return 1;
    }
    Paint_options options;
    options.nested_fill = !loaded.classic;
    options.point_style = loaded.drawing->point_style;
    options.point_style.view_height = picture_area.height;
    options.pixels_per_unit = view.view().scale_x;

    std::vector<double> times;
    std::vector<double> wall_times;
    QImage image(picture_area.width, picture_area.height, QImage::Format_RGB32);
    for (int i = 0; i < repeats; ++i) {
        image.fill(Qt::white);
        clock.restart();
        const double start = thread_cpu_ms();
        {
            QPainter painter(&image);
            PainterCanvas canvas(painter);
            paint_drawing(canvas, lists, options, view);
        }
        times.push_back(thread_cpu_ms() - start);
        wall_times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("entities %d, lists %zu\n", entities_in_memory, lists.size());
    std::printf("load: %.1f ms\n", load_ms);
    std::printf("paint at fit: %.1f ms\n", median(times));
    std::printf("paint at fit, wall time: %.1f ms\n", median(wall_times));
    install_text_measure(nullptr);
    install_prompts(nullptr);
    return 0;
}
