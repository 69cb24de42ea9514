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

// Paints the pictures of a view on worker threads while the window goes on
// answering. It keeps the last exact picture and the view it shows: a pan
// shows it moved at once and paints only what came into sight; a zoom shows
// it scaled (a preview) until the exact picture is painted. Each paint is cut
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
    // drawing or the way it is drawn changed) nothing of the last picture is
    // exact any more: it stays shown, unmoved, until the new one comes.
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

private:
    struct Run;
    void start(const std::shared_ptr<Run>& run);
    static void paint_tile(Run& run, std::size_t tile);
    void finish(const std::shared_ptr<Run>& run);

    std::function<void()> new_picture_;
    QThreadPool pool_;
    std::shared_ptr<Run> running_;

    QImage exact_;
    view_state exact_view_;
    QImage shown_;
    Canvas_settings settings_;
};
