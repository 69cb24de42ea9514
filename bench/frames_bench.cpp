// Navigation frames inside the real main window, on the offscreen platform:
// each figure runs from the input event to the frame on screen (the end of
// the drawing area's paint that shows it). The window loads the file through
// its Load command; the drawing area is sized 1600 x 1000.
//
//   frames_bench FILE.dxf [REPEATS]
//
// Prints one "name: value ms" line per figure (medians of the repeats):
//   load_to_first_picture       Load command to the first exact picture
//   <step>_first / <step>_exact the first updated frame after one step, and
//                               the exact frame, at the fitted view and 10 x
//   burst_exact                 five wheel notches at once to the exact frame
//   answer_during_paint         a key handled while a full paint is under way
//   thin_frame / thick_frame    a full paint with "Thick lines" off and on
//   clipboard                   the Copy to Clipboard command
//
//   frames_bench --diff A.png B.png
//
// prints the share of pixels in which two pictures differ (the level of
// detail against the full paint), as lod_bench measures it.
#include "bench_window.h"

#include "platform/prompts.h"
#include "view/painting/picture_difference.h"
#include "view/zoom_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Counts the drawing area's paints and notes when the last one ended.
class Paint_watch : public QObject {
public:
    explicit Paint_watch(QElapsedTimer& clock) : clock_(clock) {}
    int paints = 0;
    double last_end_ms = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        watched->removeEventFilter(this);
        watched->event(event); // QObject::event is public; the widget paints
        watched->installEventFilter(this);
        ++paints;
        last_end_ms = elapsed_ms(clock_);
        return true;
    }

private:
    QElapsedTimer& clock_;
};

struct Bench {
    TCAD_Demo_Form& form;
    Drawing_area& area;
    Paint_watch& watch;
    QElapsedTimer& clock;

    double now() const { return elapsed_ms(clock); }

    // Runs the event loop until a paint after `since` has shown a frame.
    void wait_for_frame(int paints_before)
    {
        while (watch.paints == paints_before) {
            QApplication::processEvents(QEventLoop::AllEvents);
            if (watch.paints == paints_before)
                QThread::usleep(200);
        }
    }
    // Runs the event loop until the exact picture of the view is on screen.
    void wait_for_exact()
    {
        for (;;) {
            QApplication::processEvents(QEventLoop::AllEvents);
            if (area.picture_exact()) {
                const int paints = watch.paints;
                area.update();
                wait_for_frame(paints);
                if (area.picture_exact())
                    return;
            }
            QThread::usleep(200);
        }
    }

    // Sends the step, then times the first frame and the exact frame.
    void step(const std::function<void()>& send, double& first, double& exact)
    {
        wait_for_exact();
        const int paints = watch.paints;
        const double start = now();
        send();
        wait_for_frame(paints);
        first = watch.last_end_ms - start;
        wait_for_exact();
        exact = watch.last_end_ms - start;
    }

    void wheel(int notches)
    {
        const QPointF at(area.width() / 2.0 + 37, area.height() / 2.0 - 21);
        QWheelEvent event(at, area.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&area, &event);
    }
    void key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&area, &event);
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, area.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&area, &event);
    }
};

} // namespace

int picture_difference(const char* a_name, const char* b_name)
{
    const QImage a(a_name);
    const QImage b(b_name);
    if (a.isNull() || a.size() != b.size()) {
        std::fprintf(stderr, "frames_bench: two pictures of one size needed\n");
        return 1;
    }
    std::printf("differing pixels: %.3f %%\n", 100.0 * differing_share(a, b));
    std::printf("pixels not identical: %.3f %%\n", 100.0 * differing_share(a, b, 0));
    return 0;
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--diff")
        return picture_difference(argv[2], argv[3]);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: frames_bench FILE.dxf [REPEATS]\n");
        return 2;
    }
    const int repeats = repeats_argument(argc, argv, 3);
    Console_prompts prompts;
    install_prompts(&prompts);

    Bench_window window;
    Scripted_file_dialogs& dialogs = window.dialogs;
    TCAD_Demo_Form& form = window.form;
    Drawing_area& area = *form.Zoombox->paint_box;
    // The drawing area itself 1600 x 1000.
    form.resize(form.size() + (QSize(bench_picture_width, bench_picture_height) - area.size()));
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    Paint_watch watch(clock);
    area.installEventFilter(&watch);
    Bench bench{form, area, watch, clock};

    dialogs.open_answers.push_back(File_choice{argv[1], 1});
    const double load_start = bench.now();
    form.LoadButtonClick();
    bench.wait_for_exact();
    std::printf("drawing area: %d x %d, threads %d\n", area.width(), area.height(),
                QThread::idealThreadCount());
    std::printf("load_to_first_picture: %.1f ms\n", watch.last_end_ms - load_start);

    struct Step {
        const char* name;
        std::function<void()> send;
    };
    const QPointF middle(area.width() / 2.0, area.height() / 2.0);
    const std::vector<Step> steps{
        {"wheel_in", [&] { bench.wheel(1); }},
        {"wheel_out", [&] { bench.wheel(-1); }},
        {"key_plus", [&] { bench.key(Qt::Key_Plus); }},
        {"key_minus", [&] { bench.key(Qt::Key_Minus); }},
        {"key_right", [&] { bench.key(Qt::Key_Right); }},
        {"key_left", [&] { bench.key(Qt::Key_Left); }},
        {"drag_step",
         [&] {
             bench.mouse(QEvent::MouseButtonPress, middle, Qt::MiddleButton, Qt::MiddleButton);
             bench.mouse(QEvent::MouseMove, middle + QPointF(23, 17), Qt::NoButton, Qt::MiddleButton);
             bench.mouse(QEvent::MouseButtonRelease, middle + QPointF(23, 17), Qt::MiddleButton,
                         Qt::NoButton);
         }},
    };
    for (const double zoom : {1.0, 10.0}) {
        if (zoom != 1.0) {
            form.Zoombox->zoom_by(1 / zoom);
            bench.wait_for_exact();
        }
        std::vector<double> firsts_all;
        double exact_worst = 0;
        for (const Step& step : steps) {
            std::vector<double> firsts, exacts;
            for (int i = 0; i < repeats; ++i) {
                double first = 0, exact = 0;
                bench.step(step.send, first, exact);
                firsts.push_back(first);
                exacts.push_back(exact);
            }
            std::printf("zoom %g %s_first: %.1f ms\nzoom %g %s_exact: %.1f ms\n", zoom, step.name,
                        median(firsts), zoom, step.name, median(exacts));
            firsts_all.insert(firsts_all.end(), firsts.begin(), firsts.end());
            exact_worst = std::max(exact_worst, median(exacts));
        }
        std::printf("zoom %g first_frame_worst: %.1f ms\nzoom %g exact_frame_worst: %.1f ms\n", zoom,
                    *std::max_element(firsts_all.begin(), firsts_all.end()), zoom, exact_worst);
    }
    form.Zoombox->refit();
    bench.wait_for_exact();

    std::vector<double> bursts;
    for (int i = 0; i < repeats; ++i) {
        double first = 0, exact = 0;
        bench.step(
            [&] {
                for (int notch = 0; notch < 5; ++notch) {
                    bench.wheel(notch % 2 == 0 ? 1 : -1);
                    QApplication::processEvents();
                }
            },
            first, exact);
        bursts.push_back(exact);
    }
    std::printf("burst_exact: %.1f ms\n", median(bursts));

    // A key while a full paint runs: handled at once, not after the paint.
    std::vector<double> answers;
    for (int i = 0; i < repeats; ++i) {
        bench.wait_for_exact();
        form.Repaint_button->click();
        QApplication::processEvents();
        const double start = bench.now();
        bench.key(Qt::Key_Right);
        QApplication::processEvents();
        answers.push_back(bench.now() - start);
    }
    bench.wait_for_exact();
    std::printf("answer_during_paint: %.1f ms\n", median(answers));

    std::vector<double> thin, thick;
    for (int i = 0; i < repeats; ++i) {
        double first = 0, exact = 0;
        bench.step([&] { form.Repaint_button->click(); }, first, exact);
        thin.push_back(exact);
        form.Thick_lines->setChecked(true);
        bench.wait_for_exact();
        bench.step([&] { form.Repaint_button->click(); }, first, exact);
        thick.push_back(exact);
        form.Thick_lines->setChecked(false);
        bench.wait_for_exact();
    }
    std::printf("thin_frame: %.1f ms\nthick_frame: %.1f ms\n", median(thin), median(thick));

    std::vector<double> copies;
    for (int i = 0; i < repeats; ++i) {
        const double start = bench.now();
        form.CopyClipButtonClick();
        copies.push_back(bench.now() - start);
    }
    std::printf("clipboard: %.1f ms\n", median(copies));
    install_prompts(nullptr);
    return 0;
}
