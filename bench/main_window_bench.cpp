// Whole-window figures on a large drawing: the real main window loads the
// file through its Load command (dialog answered by script), lists and
// selects it, and then repaints the drawing area in full: at the fitted view,
// zoomed in 10 and 100 times about the middle. Each paint is also made the
// plain way (every entity visited, every line drawn on its own) on an image
// of the same size, for the ratio, and the fast way on such an image too.
// Paint figures are medians of some repeats, taken in turns.
//
//   main_window_bench FILE.dxf [REPEATS]
#include "bench_window.h"

#include "database/dxf_object.h"
#include "entities/entity.h"
#include "platform/prompts.h"
#include "platform/qt/painter_canvas.h"
#include "view/painting/paint_drawing.h"
#include "view/zoom_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double elapsed_ms(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return elapsed_ms(clock);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: main_window_bench FILE.dxf [REPEATS]\n");
        return 2;
    }
    const int repeats = repeats_argument(argc, argv, 3);
    Console_prompts prompts;
    install_prompts(&prompts);

    Bench_window window;
    Scripted_file_dialogs& dialogs = window.dialogs;
    TCAD_Demo_Form& form = window.form;

    dialogs.open_answers.push_back(File_choice{argv[1], 1});
    QElapsedTimer clock;
    clock.start();
    form.LoadButtonClick();
    const double load_ms = elapsed_ms(clock);

    // The load only asked for a repaint; the first paint is a full one.
    Drawing_area& area = *form.Zoombox->paint_box;
    clock.restart();
    area.redraw();
    area.repaint();
    area.picture(); // painted on worker threads: wait for it
    const double first_paint_ms = elapsed_ms(clock);

    const auto window_paint = [&] {
        area.redraw();
        area.repaint();
        area.picture();
    };
    const auto image_paint = [&](bool fast) {
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        Paint_options options;
        options.pass_over_hidden = fast;
        paint_drawing(canvas, form.selection.entity_lists, options, form.Zoombox->map_fn());
    };

    std::printf("entities %d, lists listed %d, selected lists %zu\n", entities_in_memory,
                form.Files_listbox->count(), form.selection.entity_lists.size());
    std::printf("load command (read, merge, list, select, fit): %.0f ms\n", load_ms);
    std::printf("first full paint: %.0f ms\n", first_paint_ms);
    for (const double zoom : {1.0, 10.0, 100.0}) {
        if (zoom != 1.0)
            form.Zoombox->zoom_by(0.1); // ten times closer each step
        // Taken in turns, so that other work on the machine weighs on both.
        std::vector<double> window_times, fast_times, plain_times;
        for (int i = 0; i < repeats; ++i) {
            window_times.push_back(elapsed_ms(window_paint));
            fast_times.push_back(elapsed_ms([&] { image_paint(true); }));
            plain_times.push_back(elapsed_ms([&] { image_paint(false); }));
        }
        std::printf("paint at zoom %g: %.1f ms, plain paint %.1f ms, same image paint the fast way %.1f ms\n",
                    zoom, median(window_times), median(plain_times), median(fast_times));
    }
    install_prompts(nullptr);
    return 0;
}
