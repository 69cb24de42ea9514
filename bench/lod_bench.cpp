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
#include "fitted_drawing.h"

#include "platform/qt/text/text_faces.h"
#include "platform/text_measure.h"
#include "view/painting/picture_difference.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int measure_one(const char* file_name, int repeats, const char* prefix)
{
    Fitted_drawing drawing;
    if (!drawing.load("lod_bench", file_name))
        return 1;
    QImage full, lod;
    std::vector<double> full_times, lod_times;
    for (int i = 0; i < repeats; ++i) {
        full_times.push_back(drawing.paint(false, full).cpu_ms);
        lod_times.push_back(drawing.paint(true, lod).cpu_ms);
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
        if (!drawing.load("lod_bench", file_name))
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
        status = measure_one(argv[1], repeats_argument(argc, argv, 3), argc == 4 ? argv[3] : nullptr);
    install_text_measure(nullptr);
    return status;
}
