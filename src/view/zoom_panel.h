#pragma once

#include "platform/canvas.h"
#include "view/frames/frame_painter.h"
#include "view/painting/remembering_canvas.h"
#include "view/scroll_bar_mapping.h"
#include "view/view_state.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QScrollBar;
class QTimer;
class QToolButton;
class QWheelEvent;

// The drawing area of a zoom panel. It keeps its picture in an image: a paint
// asked for by redraw() (or a change of size) renders the picture afresh
// through the panel's OnPaint, and every other paint only shows the image, so
// what was drawn on it outside the paint cycle stays until the next redraw.
class Drawing_area : public QWidget {
public:
    explicit Drawing_area(QWidget* parent);

    // Marks the picture out of date and schedules a paint that redraws it.
    // Requests that come before that paint, or while it runs, share one
    // further paint, which shows the view as it is by then.
    void redraw();

    // Draws on the picture at once, outside the paint cycle, with the pen,
    // brush and font the last drawing left, then shows the result.
    void draw_now(const std::function<void(Canvas&)>& draw);

    // The picture as last drawn; with painting off the GUI thread, once the
    // paint under way is done.
    const QImage& picture() const;

    // --- Painting off the GUI thread --------------------------------------
    // Set by an owner whose drawing can be painted on worker threads: the
    // paint of the drawing as it is now, for a view. Without it every paint
    // runs on_render on the GUI thread.
    std::function<Frame_painter::Paint_job(const view_state&)> paint_job_for;
    // The view to paint; the panel sets it.
    std::function<view_state()> view_now;
    // The view moved, the drawing did not: what the last picture shows is
    // reused while the rest is painted.
    void follow_view();
    // Stops any paint under way and waits until no worker reads the drawing:
    // call before changing or freeing what it draws. The next paint starts
    // afresh.
    void abandon_painting();
    // Whether what shows is the exact picture of the present view (not a
    // preview, nothing waiting to be painted).
    bool picture_exact() const;

    // Called with a canvas on the cleared picture whenever it is redrawn.
    std::function<void(Canvas&)> on_render;

    // The colour the picture is cleared to; the window's own colour unless
    // set (an invalid colour goes back to it). Redraws.
    void set_background(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render_picture();
    void draw_on_picture(const std::function<void(Canvas&)>& draw);
    bool painting_off_thread() const { return paint_job_for && view_now; }
    void request_frame();
    QColor background_now() const;

    QImage picture_;
    QColor background_;
    bool picture_stale_ = true;
    // A redraw since the last request: the drawing itself changed.
    bool content_changed_ = true;
    Canvas_settings settings_;
    std::unique_ptr<Frame_painter> frames_;
};

// A panel that shows the world through a zoomable, pannable window: a drawing
// area with a vertical scroll bar on its right and, below both, a horizontal
// scroll bar, three zoom buttons and the world coordinates under the mouse.
//
// It draws no picture itself: whenever the drawing area is redrawn it raises
// OnPaint with a canvas on the area, and the owner draws, converting world
// points through coord_convert. The owner's handlers run inside the event
// loop and must not throw.
//
// Besides its buttons and bars, the drawing area answers the mouse wheel
// (zoom about the pointer), a drag with the middle button or, beyond the drag
// distance, the left button (pan), and keys once it has focus: + and - zoom
// about the centre, the arrows pan by a tenth of the area, Home fits the
// last fitted box to the area's present size. A resize fits again while the
// view is still the one a fit made, and otherwise keeps the world point at
// the area's centre there. Once fitted, the scroll bars span the fitted box
// together with the view, their thumbs show the view, and moving them pans.
class Zoom_panel : public QWidget {
public:
    using Notify_event = std::function<void(QObject* sender)>;
    using Paint_event = std::function<void(QObject* sender, Canvas& canvas)>;
    using Mouse_button_event = std::function<void(QObject* sender, Qt::MouseButton button,
                                                  Qt::KeyboardModifiers shift, int x, int y)>;
    using Mouse_move_event = std::function<void(QObject* sender, Qt::KeyboardModifiers shift, int x, int y)>;

    explicit Zoom_panel(QWidget* parent = nullptr);

    // Fits the world box into the drawing area, shrunk by the margins, and
    // makes that the view the reset button returns to. Does not redraw: the
    // caller redraws the drawing area afterwards. A drawing area too small
    // for the margins keeps the previous view.
    void fit_to_extents(int margin_x, int margin_y, double x_min, double x_max, double y_min, double y_max);

    Screen_point coord_convert(double x, double y) const { return mapping_.coord_convert(x, y); }
    World_xy screen_to_world(Screen_point p) const { return mapping_.screen_to_world(p); }
    // The callback for drawing operations; it follows the view as it changes.
    ::coord_convert map_fn() const { return mapping_; }
    // The mapping itself, for drawing that outlives a call.
    const Zoom_view& mapping() const { return mapping_; }

    void zoom_by(double factor);
    // One wheel notch per step: steps > 0 zoom in, < 0 out, about the pixel.
    void zoom_about(Screen_point p, int steps);
    // Moves the picture with the pointer by (dx, dy) pixels.
    void pan_by_pixels(double dx, double dy);
    // Fits the last fitted box into the drawing area as it is now; the reset
    // button still returns to the view of the last fit.
    void refit();
    // The box Home fits from now on; the view stays.
    void set_fit_box(double x_min, double x_max, double y_min, double y_max)
    {
        mapping_.set_fit_box(x_min, x_max, y_min, y_max);
    }
    void centre_on(Screen_point p);
    // One step of a zoom button: out, in, or back to the last fit.
    void zoom_step(QToolButton* button);

    const view_state& view() const { return mapping_.view(); }
    const view_state& home_view() const { return mapping_.home_view(); }
    bool fitted() const { return mapping_.fitted(); }

    // Each auto-repeat tick of a held zoom button.
    void repeat_timerTimer();

    // Children; owned by the panel through Qt's parent chain.
    QFrame* right_strip;
    QFrame* bottom_strip;
    QScrollBar* v_scroll;
    QScrollBar* h_scroll;
    QToolButton* zoom_out_button;
    QToolButton* zoom_in_button;
    QToolButton* zoom_reset_button;
    QLabel* coord_label;
    QTimer* repeat_timer;
    Drawing_area* paint_box;

    Paint_event OnPaint;
    Mouse_button_event OnMouseDown;
    Mouse_button_event OnMouseUp;
    Mouse_move_event OnMouseMove;
    Notify_event OnZoomin;
    Notify_event OnZoomout;
    Notify_event OnZoomreset;

    bool zoom_in_held = false;
    bool zoom_out_held = false;

    static constexpr int scroll_middle = 50;
    static constexpr int first_repeat_ms = 500;
    static constexpr int repeat_ms = 25;
    static constexpr double zoom_in_factor = 0.8;
    static constexpr double zoom_out_factor = 1.25;
    // Angle of one wheel notch, in eighths of a degree.
    static constexpr int wheel_notch = 120;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* make_zoom_button(const QPixmap& glyph);
    void lay_out();
    void zoom_button_down(QToolButton* button);
    void zoom_button_up();
    void area_mouse_down(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void area_mouse_move(Qt::KeyboardModifiers shift, Qt::MouseButtons held, QPoint at);
    void area_mouse_up(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void area_wheel(QWheelEvent* wheel);
    bool area_key(int key);
    void drag_to(QPoint at);
    void end_drag();
    void h_scroll_moved(int position);
    void v_scroll_moved(int position);
    void view_moved();
    // Sets both bars to show where the view is in the drawing's box.
    void show_view_on_bars();
    Area_size area_size() const;
    void raise_notify(const Notify_event& event);

    Zoom_view mapping_;
    // The view a fit made, while nothing has moved it since: a resize then
    // fits again, so the drawing stays centred as the window grows.
    std::optional<view_state> untouched_fit_;
    // What the bars showed when last set: a bar moved from there pans by
    // the difference. The span stays while the bars are in use.
    Scroll_axis h_axis_;
    Scroll_axis v_axis_;

    // A drag: the button that holds it, where it started and where the
    // picture last followed it. A left drag pans only once it has moved the
    // platform's drag distance; until then it is a click.
    enum class Drag { none, left_pending, panning };
    Drag drag_ = Drag::none;
    Qt::MouseButton drag_button_ = Qt::NoButton;
    QPoint drag_start_;
    QPoint drag_last_;
    // Wheel angle not yet making a whole notch (high-resolution wheels).
    int wheel_rest_ = 0;
};
