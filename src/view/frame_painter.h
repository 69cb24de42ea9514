#pragma once

#include "platform/canvas.h"
#include "view/frame_plan.h"
#include "view/remembering_canvas.h"
#include "view/view_state.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <vector>

// Paints the pictures of a view on worker threads while the window goes on
// answering. It keeps the last exact pictures and the views they show: a pan
// shows the latest moved at once and paints only what came into sight; a
// zoom shows it scaled (a preview) until the exact picture is painted; a view
// that comes back (a zoom in and out again, a pan there and back) shows its
// kept picture at once. Each paint is cut
// into tiles painted on all cores into images of their own and then put
// together. A paint asked for while another is under way abandons that one:
// its tiles stop early and its picture is never shown.
//
// The paint job only reads the drawing; the owner must call abandon() before
// it changes or frees anything the job reads.
class Frame_painter : public QObject {
public:
    // Draws the drawing, for the view it was made for, on a canvas over the
    // whole area (a tile's canvas passes over what cannot reach it). Runs on
    // worker threads, several at once.
    using Paint_job = std::function<void(Canvas&)>;

    // new_picture is called on the GUI thread whenever shown() changes
    // outside request() (an exact picture has come).
    explicit Frame_painter(std::function<void()> new_picture);
    ~Frame_painter() override;
    Frame_painter(const Frame_painter&) = delete;
    Frame_painter& operator=(const Frame_painter&) = delete;

    // Asks for the picture of `view` at `size`. With content_changed (the
    // drawing or the way it is drawn changed) nothing kept is exact any more:
    // the last picture stays shown as a preview until the new one comes.
    void request(const view_state& view, QSize size, const QColor& background, Paint_job job,
                 bool content_changed);

    // What to show now: the exact picture, or a preview while one is painted.
    const QImage& shown() const { return shown_; }
    QImage& shown() { return shown_; }
    bool shown_is_exact() const { return !running_; }

    // Waits for the paint under way and shows its picture.
    void settle();
    // Stops the paint under way and waits until no thread reads the drawing;
    // the preview stays shown.
    void abandon();

    // The pen, brush and font the last exact paint left.
    const Canvas_settings& settings() const { return settings_; }

    // Threads that paint at once.
    int threads() const { return pool_.maxThreadCount(); }

    // Exact pictures kept for views that come back.
    static constexpr std::size_t kept_pictures = 3;

private:
    struct Run;
    // A picture painted for a view; no longer current once the content changed.
    struct Painted {
        QImage picture;
        view_state view;
        bool current = true;
    };
    // The kept current picture that leaves least to paint for `view` at
    // `size`, as a move by whole pixels, or null.
    const Painted* best_to_move(const view_state& view, QSize size, Picture_reuse& reuse) const;
    void keep(QImage picture, const view_state& view);
    void start(const std::shared_ptr<Run>& run);
    static void paint_tile(Run& run, std::size_t tile);
    void finish(const std::shared_ptr<Run>& run);

    std::function<void()> new_picture_;
    QThreadPool pool_;
    std::shared_ptr<Run> running_;

    std::vector<Painted> painted_; // the latest first
    QImage shown_;
    Canvas_settings settings_;
};
