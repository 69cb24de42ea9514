// Pictures painted in bands on several threads are the very picture one
// paint of the whole gives: polylines and texts across every band's edge.
// The entities first: Qt's headers define a macro named as a member of theirs.
#include "entities/polyline.h"
#include "entities/text.h"

#include "platform/qt/painter_canvas.h"
#include "platform/qt/text/text_faces.h"
#include "view/frames/band_paint.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Installed_measure {
    Installed_measure() { install_text_measure(&measure); }
    ~Installed_measure() { install_text_measure(nullptr); }
    Qt_text_measure measure;
};

// Zigzag polylines over the whole height and rows of small texts, many
// times over, so that the threads draw polylines at the same moments.
std::vector<std::unique_ptr<DXF_Entity>> crowded_drawing()
{
    std::vector<std::unique_ptr<DXF_Entity>> entities;
    for (int i = 0; i < 400; ++i) {
        std::vector<Point3D> points;
        for (int k = 0; k < 30; ++k)
            points.push_back(make_point3D(i * 0.5 + (k % 2) * 7, k * 8.0 + (i % 5), 0));
        entities.push_back(std::make_unique<Polyline_>(static_cast<int>(points.size()), points.data(),
                                                       i % 7 + 1, i % 3 == 0));
    }
    Text_groups groups;
    groups.font = "txt";
    for (int i = 0; i < 300; ++i) {
        const Point3D at = make_point3D((i % 15) * 13.0, (i / 15) * 11.7 + 0.3, 0);
        const double height = 3 + i % 4;
        const std::string shown = "Thd " + std::to_string(i);
        auto text = std::make_unique<Text_>(at, shown, height, i % 9 + 1);
        text->placement = std::make_unique<const Text_placement>(place_text(groups, at, height, shown));
        entities.push_back(std::move(text));
    }
    return entities;
}

} // namespace

TEST(Band_paint, Bands_give_the_picture_of_one_paint)
{
    const Installed_measure installed;
    const std::vector<std::unique_ptr<DXF_Entity>> entities = crowded_drawing();
    const auto paint = [&](Canvas& canvas) {
        const auto map = [](double x, double y) {
            return Screen_point{static_cast<std::int32_t>(std::lround(x * 2)),
                                static_cast<std::int32_t>(std::lround(480 - y * 2))};
        };
        for (const auto& entity : entities)
            entity->Draw(canvas, map);
    };
    QImage whole(400, 480, QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
        QPainter painter(&whole);
        PainterCanvas canvas(painter);
        paint(canvas);
    }
    for (int threads : {2, 4}) {
        SCOPED_TRACE(threads);
        QImage banded(400, 480, QImage::Format_RGB32);
        banded.fill(Qt::white);
        paint_in_bands(banded, paint, threads);
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                differing += whole.pixel(x, y) != banded.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST(Band_paint, A_failing_task_is_reported_once_all_have_stopped)
{
    std::atomic<int> done{0};
    EXPECT_THROW(run_in_parallel(2, 10,
                                 [&](std::size_t i) {
                                     if (i == 3)
                                         throw std::runtime_error("no room");
                                     ++done;
                                 }),
                 std::runtime_error);
    EXPECT_EQ(done, 9);
}
