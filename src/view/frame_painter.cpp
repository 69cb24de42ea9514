#include "view/frame_painter.h"

#include "platform/prompts.h"
#include "platform/qt/painter_canvas.h"

#include <QPainter>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <string>
#include <vector>

namespace {

// A canvas for one tile: it stops the drawing loops once the paint is no
// longer wanted.
class Tile_canvas final : public PainterCanvas {
public:
    Tile_canvas(QPainter& painter, const std::atomic<bool>& abandoned)
        : PainterCanvas(painter), abandoned_(abandoned)
    {
    }
    bool paint_abandoned() const override { return abandoned_.load(std::memory_order_relaxed); }

private:
    const std::atomic<bool>& abandoned_;
};

// Tiles per thread: more than one, so a thread that drew an empty part of the
// drawing takes over some of the work of one that drew a crowded part.
constexpr int tiles_per_thread = 2;

} // namespace

struct Frame_painter::Run {
    std::atomic<bool> abandoned{false};
    std::atomic<int> remaining{0};
    view_state view;
    QColor background;
    Paint_job job;
    QImage base; // the part of the old picture kept, or the background
    std::vector<Pixel_rect> tiles;
    std::vector<QImage> tile_images;
    std::vector<Canvas_settings> tile_settings;
    std::vector<std::string> errors;
};

Frame_painter::Frame_painter(std::function<void()> new_picture) : new_picture_(std::move(new_picture))
{
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

Frame_painter::~Frame_painter()
{
    abandon();
}

void Frame_painter::request(const view_state& view, QSize size, const QColor& background, Paint_job job,
                            bool content_changed)
{
    if (running_) {
        running_->abandoned = true;
        running_.reset();
    }
    auto run = std::make_shared<Run>();
    run->view = view;
    run->background = background;
    run->job = std::move(job);
    run->base = QImage(size, QImage::Format_RGB32);
    if (run->base.isNull()) {
        shown_ = QImage();
        return;
    }
    run->base.fill(background);

    const Area_size area{size.width(), size.height()};
    std::vector<Pixel_rect> parts{{0, 0, area.width, area.height}};
    if (content_changed && !painted_.empty()) {
        // The latest picture stays as the preview only.
        painted_.resize(1);
        painted_.front().current = false;
    }
    QImage preview = run->base;
    Picture_reuse reuse;
    if (const Painted* kept = best_to_move(view, size, reuse)) {
        {
            QPainter painter(&run->base);
            painter.drawImage(static_cast<int>(reuse.dx), static_cast<int>(reuse.dy), kept->picture);
        }
        parts = uncovered_parts(area, {kept->picture.width(), kept->picture.height()},
                                static_cast<int>(reuse.dx), static_cast<int>(reuse.dy));
        preview = run->base;
    } else if (!painted_.empty()) {
        const Painted& latest = painted_.front();
        reuse = reuse_for(latest.view, view);
        if (reuse.kind != Picture_reuse::Kind::none) {
            preview = run->base.copy();
            QPainter painter(&preview);
            painter.translate(reuse.dx, reuse.dy);
            painter.scale(reuse.scale, reuse.scale);
            painter.drawImage(0, 0, latest.picture);
        }
    }
    shown_ = preview;
    if (parts.empty()) {
        // A view kept whole: its picture is the exact one.
        keep(run->base, view);
        shown_ = run->base;
        return;
    }
    run->tiles = split_for_threads(parts, threads() * tiles_per_thread);
    start(run);
}

const Frame_painter::Painted* Frame_painter::best_to_move(const view_state& view, QSize size,
                                                          Picture_reuse& reuse) const
{
    const Painted* best = nullptr;
    long long least_left = 0;
    for (const Painted& kept : painted_) {
        if (!kept.current)
            continue;
        const Picture_reuse moved = reuse_for(kept.view, view);
        if (moved.kind != Picture_reuse::Kind::shifted)
            continue;
        long long left = 0;
        for (const Pixel_rect& part :
             uncovered_parts({size.width(), size.height()}, {kept.picture.width(), kept.picture.height()},
                             static_cast<int>(moved.dx), static_cast<int>(moved.dy)))
            left += static_cast<long long>(part.width) * part.height;
        if (best == nullptr || left < least_left) {
            best = &kept;
            least_left = left;
            reuse = moved;
        }
    }
    return best;
}

void Frame_painter::keep(QImage picture, const view_state& view)
{
    // A picture of the same view and size is replaced, not kept twice.
    std::erase_if(painted_, [&](const Painted& kept) {
        const Picture_reuse same = reuse_for(kept.view, view);
        return !kept.current || (same.kind == Picture_reuse::Kind::shifted && same.dx == 0 && same.dy == 0 &&
                                 kept.picture.size() == picture.size());
    });
    painted_.insert(painted_.begin(), Painted{std::move(picture), view, true});
    if (painted_.size() > kept_pictures)
        painted_.resize(kept_pictures);
}

void Frame_painter::start(const std::shared_ptr<Run>& run)
{
    running_ = run;
    const std::size_t count = run->tiles.size();
    run->tile_images.resize(count);
    run->tile_settings.resize(count);
    run->errors.resize(count);
    run->remaining = static_cast<int>(count);
    for (std::size_t tile = 0; tile < count; ++tile) {
        pool_.start([this, run, tile] {
            paint_tile(*run, tile);
            if (run->remaining.fetch_sub(1) == 1 && !run->abandoned)
                QMetaObject::invokeMethod(
                    this, [this, run] { finish(run); }, Qt::QueuedConnection);
        });
    }
}

void Frame_painter::paint_tile(Run& run, std::size_t tile)
{
    if (run.abandoned)
        return;
    // A tile is painted on an image of the whole area, cut to the tile: the
    // lines that cross its edges then take the very pixels they take in one
    // paint of the whole, which a smaller image would not guarantee.
    const Pixel_rect& part = run.tiles[tile];
    QImage image(run.base.size(), QImage::Format_RGB32);
    if (image.isNull())
        return;
    const QRect rect(part.left, part.top, part.width, part.height);
    try {
        QPainter painter(&image);
        painter.fillRect(rect, run.background);
        painter.setClipRect(rect);
        Tile_canvas tile_canvas(painter, run.abandoned);
        Remembering_canvas canvas(tile_canvas, run.tile_settings[tile]);
        run.job(canvas);
    } catch (const std::exception& error) {
        run.errors[tile] = error.what();
    }
    run.tile_images[tile] = std::move(image);
}

void Frame_painter::finish(const std::shared_ptr<Run>& run)
{
    if (run != running_ || run->abandoned)
        return;
    running_.reset();
    QImage picture = run->base;
    {
        QPainter painter(&picture);
        for (std::size_t tile = 0; tile < run->tiles.size(); ++tile)
            painter.drawImage(run->tiles[tile].left, run->tiles[tile].top, run->tile_images[tile],
                              run->tiles[tile].left, run->tiles[tile].top, run->tiles[tile].width,
                              run->tiles[tile].height);
    }
    keep(picture, run->view);
    shown_ = picture;
    if (!run->tile_settings.empty())
        settings_ = run->tile_settings.front();
    for (const std::string& error : run->errors)
        if (!error.empty()) {
            // Reported once the event loop is back in control, as the
            // panel's own handlers report theirs.
            QTimer::singleShot(0, [error] { prompts().plain_message_box(error); });
            break;
        }
    if (new_picture_)
        new_picture_();
}

void Frame_painter::settle()
{
    if (!running_)
        return;
    pool_.waitForDone();
    const std::shared_ptr<Run> run = running_; // finish() lets go of running_
    finish(run);
}

void Frame_painter::abandon()
{
    if (running_) {
        running_->abandoned = true;
        running_.reset();
    }
    pool_.waitForDone();
}
