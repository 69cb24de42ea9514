// The paint of a whole drawing at the fitted view, as `render` paints a PNG
// but without its load and encoding around it: the file is loaded once the
// way the command-line tool loads it (texts measured with the fonts they are
// drawn with), fitted into 1600 x 1000 pixels with margins of 20, and painted
// in full (no level of detail) on one thread, REPEATS times, and as often
// with the level of detail the viewer paints with. Prints the load time and
// the median paints, so that a drawing and its twin without texts,
// fills or linetypes can be compared paint against paint. The paint is timed
// by the processor time of its thread, which other work on a shared machine
// disturbs far less than the wall time (also printed).
//
//   paint_fit_bench FILE.dxf [REPEATS]
#include "fitted_drawing.h"

#include "entities/entity.h"
#include "platform/prompts.h"
#include "platform/qt/text/text_faces.h"
#include "platform/text_measure.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: paint_fit_bench FILE.dxf [REPEATS]\n");
        return 2;
    }
    const int repeats = repeats_argument(argc, argv, 5);
    Console_prompts prompts;
    install_prompts(&prompts);
    Qt_text_measure measure;
    install_text_measure(&measure);

    Fitted_drawing drawing;
    Message_list messages;
    QElapsedTimer clock;
    clock.start();
    if (!drawing.load("paint_fit_bench", argv[1], &messages))
        return 1;
    const double load_ms = elapsed_ms(clock);

    std::vector<double> times;
    std::vector<double> wall_times;
    std::vector<double> detail_times;
    QImage image;
    for (int i = 0; i < repeats; ++i) {
        const Fitted_drawing::Paint_time time = drawing.paint(false, image);
        times.push_back(time.cpu_ms);
        wall_times.push_back(time.wall_ms);
        detail_times.push_back(drawing.paint(true, image).cpu_ms);
    }
    std::printf("entities %d, lists %zu\n", entities_in_memory, drawing.list_count());
    std::printf("load: %.1f ms\n", load_ms);
    std::printf("paint at fit: %.1f ms\n", median(times));
    std::printf("paint at fit, wall time: %.1f ms\n", median(wall_times));
    std::printf("paint at fit with level of detail: %.1f ms\n", median(detail_times));
    install_text_measure(nullptr);
    install_prompts(nullptr);
    return 0;
}
