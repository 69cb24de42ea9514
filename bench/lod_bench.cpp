// Level of detail against the full paint. On one drawing, the fitted view
// painted in full and with level of detail on an image of 1600 x 1000: the
// paint times (the painting thread's processor time, medians of some repeats
// taken in turns) and how far the two pictures are apart: the share of pixels
// that differ beyond the shades of anti-aliasing (picture_difference.h), and
// for reference the share not identical to the bit.
//
//   lod_bench FILE.dxf [REPEATS [PREFIX]]
//
// With PREFIX, the two pictures are saved as PREFIX-full.png and
// PREFIX-lod.png. With --each, every drawing named is painted once each way
// and its shares printed on a line of its own, the largest last:
//
//   lod_bench --each FILE.dxf...
#include "database/dxf_object.h"
#include "database/loaded_drawing.h"
#include "platform/qt/painter_canvas.h"
#include "platform/qt/text_faces.h"
#include "platform/text_measure.h"
#include "view/painting/paint_drawing.h"
#include "view/painting/picture_difference.h"
#include "view/view_state.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int width = 1600;
constexpr int height = 1000;
constexpr int fit_margin = 20;

// The processor time of the calling thread: the paint runs on it alone, so
// other work on the machine weighs less on this than on the clock.
double thread_ms()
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

// A drawing loaded and fitted as render fits it.
class Fitted_drawing {
public:
    // False, with a message, when the drawing cannot be read or gives no view.
    bool load(const char* file_name)
    {
        try {
            loaded_.load_file(file_name, nullptr);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "lod_bench: %s: %s\n", file_name, error.what());
            return false;
        }
        if (loaded_.drawing) {
            std::vector<Listing_entry> entries;
            loaded_.drawing->copy_to_strings(entries);
            for (const Listing_entry& entry : entries)
                if (entry.list != nullptr)
                    lists_.push_back(entry.list);
        }
        if (!view_.fit_to_extents({width, height}, fit_margin, fit_margin, loaded_.min_extent.x,
                                  loaded_.max_extent.x, loaded_.min_extent.y, loaded_.max_extent.y)) {
            std::fprintf(stderr, "lod_bench: %s: the drawing's extents give no view\n", file_name);
            return false;
        }
        return true;
    }

    // Paints the view on a new white image; returns the processor time.
    double paint(bool level_of_detail, QImage& image) const
    {
        Paint_options options;
        options.nested_fill = !loaded_.classic;
        if (loaded_.drawing)
            options.point_style = loaded_.drawing->point_style;
        options.point_style.view_height = height;
        options.pixels_per_unit = view_.view().scale_x;
        options.level_of_detail = level_of_detail;
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        const double start = thread_ms();
        paint_drawing(canvas, lists_, options, view_);
        return thread_ms() - start;
    }

private:
    Loaded_drawing loaded_;
    std::vector<Entity_List*> lists_;
    Zoom_view view_;
};

int measure_one(const char* file_name, int repeats, const char* prefix)
{
    Fitted_drawing drawing;
    if (!drawing.load(file_name))
        return 1;
    QImage full, lod;
    std::vector<double> full_times, lod_times;
    for (int i = 0; i < repeats; ++i) {
        full_times.push_back(drawing.paint(false, full));
        lod_times.push_back(drawing.paint(true, lod));
    }
    std::printf("full paint at fit: %.1f ms\n", median(full_times));
    std::printf("level of detail paint at fit: %.1f ms\n", median(lod_times));
    std::printf("differing pixels: %.3f %%\n", 100.0 * differing_share(lod, full));
    std::printf("pixels not identical: %.3f %%\n", 100.0 * differing_share(lod, full, 0));
    if (prefix != nullptr) {
        full.save(QString::fromLocal8Bit(prefix) + "-full.png");
        lod.save(QString::fromLocal8Bit(prefix) + "-lod.png");
    }
    return 0;
}

int measure_each(const std::vector<const char*>& file_names)
{
    double largest = 0;
    std::string largest_name;
    for (const char* file_name : file_names) {
        Fitted_drawing drawing;
        if (!drawing.load(file_name))
            continue;
        QImage full, lod;
        drawing.paint(false, full);
        drawing.paint(true, lod);
        const double share = 100.0 * differing_share(lod, full);
        std::printf("%.3f %% (%.3f %% not identical) %s\n", share, 100.0 * differing_share(lod, full, 0),
                    file_name);
        if (share >= largest) {
            largest = share;
            largest_name = file_name;
        }
    }
    std::printf("largest: %.3f %% %s\n", largest, largest_name.c_str());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2 || (std::string(argv[1]) != "--each" && argc > 4)) {
        std::fprintf(stderr,
                     "usage: lod_bench FILE.dxf [REPEATS [PREFIX]]\n       lod_bench --each FILE.dxf...\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Qt_text_measure measure;
    install_text_measure(&measure);
    int status = 0;
    if (std::string(argv[1]) == "--each")
        status = measure_each(std::vector<const char*>(argv + 2, argv + argc));
    else
        status = measure_one(argv[1], argc >= 3 ? std::max(1, std::atoi(argv[2])) : 3,
                             argc == 4 ? argv[3] : nullptr);
    install_text_measure(nullptr);
    return status;
}
