/*
 * Shows a world window on an image-backed drawing area and turns wheel, key, mouse, button and
 * scroll bar input into changes of one shared mapping. Input on the area and the two zoom buttons
 * comes through an event filter, bar moves and timer ticks through signals. A change of view goes
 * to mapping_ first, then the picture is marked stale, and the next paint event renders it, on the
 * GUI thread through on_render or through frames_ when a paint job source is set. Moves that do
 * not come from a bar also write the view back to the bars.
 */
#include "view/zoom_panel.h"

#include "platform/prompts.h"
#include "platform/qt/painter_canvas.h"
#include "view/coordinate_text.h"
#include "view/zoom_glyphs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

namespace {

// An owner's handler that throws must not unwind through Qt: the error is
// reported once the event loop is back in control.
template <class Call> void guarded(Call&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        // Copied, because the exception object is gone by the time the timer runs the lambda.
        const std::string text = error.what();
        QTimer::singleShot(0, [text] { prompts().plain_message_box(text); });
    }
}

std::string decimal_separator()
{
    return QLocale().decimalPoint().toStdString();
}

} // namespace

// ---- Drawing_area ----

Drawing_area::Drawing_area(QWidget* parent)
    : QWidget(parent), frames_(std::make_unique<Frame_painter>([this] { update(); }))
{
    // Without tracking, moves would arrive only while a button is held, and the coordinate label
    // would not follow a free pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

void Drawing_area::redraw()
{
    picture_stale_ = true;
    content_changed_ = true;
    update();
}

void Drawing_area::follow_view()
{
    // Leaves content_changed_ alone: a plain move is passed on as unchanged content, while a
    // redraw() still waiting keeps its mark.
    picture_stale_ = true;
    update();
}

void Drawing_area::abandon_painting()
{
    frames_->abandon();
    picture_stale_ = true;
    content_changed_ = true;
    update();
}

const QImage& Drawing_area::picture() const
{
    if (!painting_off_thread())
        return picture_;
    // Settles what was requested earlier but requests nothing itself, so a redraw() still waiting
    // for its paint event does not show in the returned image.
    frames_->settle();
    return frames_->shown();
}

bool Drawing_area::picture_exact() const
{
    // On the GUI thread a picture is rendered in one go, so there is no preview and the stale mark
    // alone decides.
    if (!painting_off_thread())
        return !picture_stale_;
    return !picture_stale_ && frames_->shown_is_exact();
}

QColor Drawing_area::background_now() const
{
    return background_.isValid() ? background_ : palette().color(QPalette::Window);
}

void Drawing_area::request_frame()
{
    picture_stale_ = false;
    // Taken once, so the frame request and the paint job describe the same view.
    const view_state view = view_now();
    frames_->request(view, size(), background_now(), paint_job_for(view), content_changed_);
    content_changed_ = false;
}

void Drawing_area::set_background(const QColor& colour)
{
    background_ = colour;
    redraw();
}

void Drawing_area::draw_now(const std::function<void(Canvas&)>& draw)
{
    if (painting_off_thread()) {
        // Drawn on the exact picture, which a paint still under way would
        // cover again.
        if (picture_stale_ || frames_->shown().size() != size())
            request_frame();
        frames_->settle();
        // Continues with the settings the settled frame ended with, as the direct branch continues
        // with those left by the last rendering.
        settings_ = frames_->settings();
        QPainter painter(&frames_->shown());
        PainterCanvas painter_canvas(painter);
        Remembering_canvas canvas(painter_canvas, settings_);
        guarded([&] { draw(canvas); });
        update();
        return;
    }
    // A stale picture is rendered before drawing on it. Otherwise the next paint event would
    // render it afresh and wipe out what is drawn here.
    if (picture_stale_ || picture_.size() != size())
        render_picture();
    draw_on_picture(draw);
    update();
}

void Drawing_area::paintEvent(QPaintEvent*)
{
    if (painting_off_thread()) {
        // Unlike draw_now(), this does not settle the frame: it shows what the painter holds at
        // this moment, so the event loop need not wait. The update() callback given to the painter
        // in the constructor lets it ask for another paint event.
        if (picture_stale_ || frames_->shown().size() != size())
            request_frame();
        QPainter painter(this);
        painter.drawImage(0, 0, frames_->shown());
        return;
    }
    if (picture_stale_ || picture_.size() != size())
        render_picture();
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void Drawing_area::resizeEvent(QResizeEvent*)
{
    // Marking is enough here, since Qt follows a resize with a paint event of its own.
    picture_stale_ = true;
}

void Drawing_area::render_picture()
{
    // Cleared before on_render runs, so a redraw() called from inside the owner's handler marks
    // the picture stale again and gets its own later paint.
    picture_stale_ = false;
    if (picture_.size() != size())
        picture_ = QImage(size(), QImage::Format_RGB32);
    // An area without width or height gives a null image, which cannot be painted on.
    if (picture_.isNull())
        return;
    picture_.fill(background_.isValid() ? background_ : palette().color(QPalette::Window));
    if (on_render)
        draw_on_picture(on_render);
}

void Drawing_area::draw_on_picture(const std::function<void(Canvas&)>& draw)
{
    if (picture_.isNull())
        return;
    QPainter painter(&picture_);
    PainterCanvas painter_canvas(painter);
    Remembering_canvas canvas(painter_canvas, settings_);
    guarded([&] { draw(canvas); });
}

// ---- Zoom_panel ----

Zoom_panel::Zoom_panel(QWidget* parent)
    : QWidget(parent), right_strip(new QFrame(this)), bottom_strip(new QFrame(this)),
      v_scroll(new QScrollBar(Qt::Vertical, right_strip)),
      h_scroll(new QScrollBar(Qt::Horizontal, bottom_strip)),
      zoom_out_button(make_zoom_button(zoom_out_glyph())), zoom_in_button(make_zoom_button(zoom_in_glyph())),
      zoom_reset_button(make_zoom_button(zoom_reset_glyph())), coord_label(new QLabel("(0,0)", bottom_strip)),
      repeat_timer(new QTimer(bottom_strip)), paint_box(new Drawing_area(this))
{
    bottom_strip->setFrameShape(QFrame::NoFrame);
    right_strip->setFrameShape(QFrame::NoFrame);

    // These values only serve until the first fit, when show_view_on_bars() derives them from the
    // view. They are set before the signals are connected, so no handler runs.
    for (QScrollBar* bar : {h_scroll, v_scroll}) {
        bar->setRange(0, 100);
        bar->setValue(scroll_middle);
        bar->setSingleStep(1);
        bar->setPageStep(10);
    }
    connect(h_scroll, &QScrollBar::valueChanged, this, &Zoom_panel::h_scroll_moved);
    connect(v_scroll, &QScrollBar::valueChanged, this, &Zoom_panel::v_scroll_moved);
    // Letting go of the thumb is the moment to compute the span anew, as the moved handlers leave
    // it alone during the drag.
    for (QScrollBar* bar : {h_scroll, v_scroll})
        connect(bar, &QScrollBar::sliderReleased, this, &Zoom_panel::show_view_on_bars);

    // The zoom buttons act on the press of any mouse button (see eventFilter);
    // only reset acts on a click.
    zoom_out_button->installEventFilter(this);
    zoom_in_button->installEventFilter(this);
    connect(zoom_reset_button, &QToolButton::clicked, this, [this] { zoom_step(zoom_reset_button); });

    repeat_timer->setInterval(first_repeat_ms);
    connect(repeat_timer, &QTimer::timeout, this, &Zoom_panel::repeat_timerTimer);

    QFont serif("DejaVu Serif");
    serif.setStyleHint(QFont::Serif);
    coord_label->setFont(serif);

    paint_box->installEventFilter(this);
    // With this always set, whether painting leaves the GUI thread depends only on the owner
    // setting paint_job_for.
    paint_box->view_now = [this] { return mapping_.view(); };
    paint_box->on_render = [this](Canvas& canvas) {
        QElapsedTimer painting;
        painting.start();
        if (OnPaint)
            OnPaint(this, canvas);
        // After a paint longer than the repeat interval a held zoom button
        // waits one more interval before it steps, so the input that came
        // meanwhile (its release above all) is handled first and no further
        // paint follows a release.
        if (repeat_timer->isActive() && painting.elapsed() >= repeat_timer->interval())
            repeat_timer->start();
    };

    lay_out();
}

QToolButton* Zoom_panel::make_zoom_button(const QPixmap& glyph)
{
    // Called from the constructor's initialiser list, so bottom_strip must stay declared before
    // the buttons in the class.
    auto* button = new QToolButton(bottom_strip);
    button->setIcon(QIcon(glyph));
    button->setIconSize(QSize(zoom_glyph_size, zoom_glyph_size));
    // Pressing a zoom button must not take the keyboard focus from the drawing area, or its keys
    // would stop working.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    return button;
}

void Zoom_panel::fit_to_extents(int margin_x, int margin_y, double x_min, double x_max, double y_min,
                                double y_max)
{
    // The resulting view is remembered so that resizeEvent() can tell whether anything moved it
    // since. A refused fit leaves the view, the remembered copy and the bars as they were.
    if (mapping_.fit(area_size(), Fit_request{margin_x, margin_y, x_min, x_max, y_min, y_max})) {
        untouched_fit_ = mapping_.view();
        show_view_on_bars();
    }
}

Area_size Zoom_panel::area_size() const
{
    return {paint_box->width(), paint_box->height()};
}

void Zoom_panel::refit()
{
    if (mapping_.refit(area_size())) {
        untouched_fit_ = mapping_.view();
        view_moved();
    }
}

void Zoom_panel::zoom_about(Screen_point p, int steps)
{
    if (!fitted() || steps == 0)
        return;
    const double factor = steps > 0 ? zoom_in_factor : zoom_out_factor;
    // Steps compound: three steps in leave 0.8 * 0.8 * 0.8 = 0.512 of the world span. One step out
    // makes up for one step in, as 0.8 * 1.25 = 1.
    for (int step = 0; step < std::abs(steps); ++step)
        mapping_.zoom_about(p, factor);
    view_moved();
}

void Zoom_panel::pan_by_pixels(double dx, double dy)
{
    if (!fitted())
        return;
    mapping_.pan_by_pixels(dx, dy);
    view_moved();
}

void Zoom_panel::zoom_by(double factor)
{
    if (!fitted())
        return;
    mapping_.zoom_by(factor);
    view_moved();
}

void Zoom_panel::centre_on(Screen_point p)
{
    if (!fitted())
        return;
    mapping_.centre_on(p);
    view_moved();
}

void Zoom_panel::zoom_step(QToolButton* button)
{
    if (!fitted())
        return;
    // The view is changed before the event is raised, so the handler already sees the new one.
    if (button == zoom_out_button) {
        zoom_by(zoom_out_factor);
        raise_notify(OnZoomout);
    } else if (button == zoom_in_button) {
        zoom_by(zoom_in_factor);
        raise_notify(OnZoomin);
    } else if (button == zoom_reset_button) {
        mapping_.reset(area_size());
        view_moved();
        raise_notify(OnZoomreset);
    }
}

// Zooming, centring and the area's own panning redraw and move the bars'
// thumbs to the new view without panning.
void Zoom_panel::view_moved()
{
    paint_box->follow_view();
    show_view_on_bars();
}

void Zoom_panel::show_view_on_bars()
{
    if (!fitted())
        return;
    const Fit_request& box = mapping_.fit_request();
    h_axis_ = horizontal_axis(mapping_.view(), box.x_min, box.x_max);
    v_axis_ = vertical_axis(mapping_.view(), box.y_min, box.y_max);
    // Without the blockers, setRange() could clamp the old value and emit valueChanged, and the
    // moved handlers would pan the view while it is only being shown.
    const QSignalBlocker block_h(h_scroll);
    const QSignalBlocker block_v(v_scroll);
    for (auto [bar, axis] : {std::pair{h_scroll, &h_axis_}, std::pair{v_scroll, &v_axis_}}) {
        // The range comes before the value, because setValue() clamps to the range in force.
        bar->setRange(0, axis->maximum);
        bar->setPageStep(axis->page);
        // A twentieth of the page, but at least 1: a page of 100 gives 5, while a page of 12 would
        // give 0 and leave the arrows dead.
        bar->setSingleStep(std::max(1, axis->page / 20));
        bar->setValue(axis->value);
    }
}

void Zoom_panel::raise_notify(const Notify_event& event)
{
    if (event)
        guarded([&] { event(this); });
}

void Zoom_panel::zoom_button_down(QToolButton* button)
{
    zoom_in_held = button == zoom_in_button;
    zoom_out_held = button == zoom_out_button;
    // Brings back the long first wait, which the ticks of an earlier hold shortened. A hold thus
    // steps at once, again after 500 ms, and then at intervals of 25 ms.
    repeat_timer->start(first_repeat_ms);
    zoom_step(button);
}

void Zoom_panel::zoom_button_up()
{
    zoom_in_held = false;
    zoom_out_held = false;
    repeat_timer->stop();
}

void Zoom_panel::repeat_timerTimer()
{
    repeat_timer->setInterval(repeat_ms);
    if (zoom_in_held)
        zoom_step(zoom_in_button);
    else if (zoom_out_held)
        zoom_step(zoom_out_button);
}

void Zoom_panel::area_mouse_down(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at)
{
    // Centring comes before OnMouseDown, so the owner's handler converts the pixel with the view
    // already moved.
    if (button == Qt::RightButton)
        centre_on({at.x(), at.y()});
    // A second button pressed during a drag does not take it over; its press is still reported to
    // the owner.
    if (drag_ == Drag::none && (button == Qt::MiddleButton || button == Qt::LeftButton)) {
        drag_ = button == Qt::MiddleButton ? Drag::panning : Drag::left_pending;
        drag_button_ = button;
        drag_start_ = at;
        drag_last_ = at;
        if (drag_ == Drag::panning && fitted())
            paint_box->setCursor(Qt::ClosedHandCursor);
    }
    if (OnMouseDown)
        guarded([&] { OnMouseDown(paint_box, button, shift, at.x(), at.y()); });
}

void Zoom_panel::area_mouse_move(Qt::KeyboardModifiers shift, Qt::MouseButtons held, QPoint at)
{
    if (drag_ != Drag::none) {
        // A release that went elsewhere ends the drag too.
        if (held & drag_button_)
            drag_to(at);
        else
            end_drag();
    }
    if (OnMouseMove)
        guarded([&] { OnMouseMove(paint_box, shift, at.x(), at.y()); });
    // The owner hears of moves even before the first fit, but the label waits for one, as there
    // are no world coordinates to show yet.
    if (!fitted())
        return;
    const World_xy world = screen_to_world({at.x(), at.y()});
    coord_label->setText(QString::fromStdString(coordinate_pair_text(world.x, world.y, decimal_separator())));
    coord_label->adjustSize();
}

void Zoom_panel::area_mouse_up(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at)
{
    // Only the button that began the drag ends it; the release of another one is just passed on.
    if (drag_ != Drag::none && button == drag_button_)
        end_drag();
    if (OnMouseUp)
        guarded([&] { OnMouseUp(paint_box, button, shift, at.x(), at.y()); });
}

void Zoom_panel::drag_to(QPoint at)
{
    if (drag_ == Drag::left_pending) {
        // The distance is the sum of both directions. With a limit of 10, a move of (4, 5) is
        // still a click and one of (6, 4) starts the pan.
        if ((at - drag_start_).manhattanLength() < QApplication::startDragDistance())
            return;
        drag_ = Drag::panning;
        if (fitted())
            paint_box->setCursor(Qt::ClosedHandCursor);
    }
    // For a left drag drag_last_ is still the press point when panning begins, so the first pan
    // includes the distance held back until then. From (100, 100) to (106, 104) it moves the
    // picture by (6, 4), and the grabbed point stays under the pointer.
    const QPoint moved = at - drag_last_;
    drag_last_ = at;
    if (!moved.isNull())
        pan_by_pixels(moved.x(), moved.y());
}

void Zoom_panel::end_drag()
{
    paint_box->unsetCursor();
    drag_ = Drag::none;
    drag_button_ = Qt::NoButton;
}

void Zoom_panel::area_wheel(QWheelEvent* wheel)
{
    wheel_rest_ += wheel->angleDelta().y();
    // Division truncates towards zero and the remainder keeps its sign. Three events of 50 add up
    // to 150, which makes one notch and leaves 30; -150 makes -1 and leaves -30. Zero notches
    // leave the view alone.
    const int notches = wheel_rest_ / wheel_notch;
    wheel_rest_ -= notches * wheel_notch;
    const QPoint at = wheel->position().toPoint();
    zoom_about({at.x(), at.y()}, notches);
}

bool Zoom_panel::area_key(int key)
{
    // Dividing by 10.0 keeps the fraction: an area 405 pixels wide pans by 40.5.
    const double tenth_x = paint_box->width() / 10.0;
    const double tenth_y = paint_box->height() / 10.0;
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without shift on many layouts
        zoom_by(zoom_in_factor);
        return true;
    case Qt::Key_Minus:
        zoom_by(zoom_out_factor);
        return true;
    // An arrow moves the window that way, as the scroll bars do: the
    // picture moves the other way.
    case Qt::Key_Left:
        pan_by_pixels(tenth_x, 0);
        return true;
    case Qt::Key_Right:
        pan_by_pixels(-tenth_x, 0);
        return true;
    case Qt::Key_Up:
        pan_by_pixels(0, tenth_y);
        return true;
    case Qt::Key_Down:
        pan_by_pixels(0, -tenth_y);
        return true;
    case Qt::Key_Home:
        refit();
        return true;
    default:
        // Tells eventFilter() to let the key go on to the widget; a handled key stops there.
        return false;
    }
}

// A bar's move pans the view by the world distance it stands for; the span
// stays until the thumb is let go, so a drag follows the pointer evenly.
void Zoom_panel::h_scroll_moved(int position)
{
    // Nothing to pan when the bar already stands where it was last recorded.
    if (!fitted() || position == h_axis_.value)
        return;
    // The window moves one way, so the picture moves the other, hence the minus. A shift of 3
    // world units at 20 pixels per unit pans the picture by -60 pixels.
    mapping_.pan_by_pixels(-scroll_shift(h_axis_, position) * view().scale_x, 0);
    // Recorded so that the next move is measured from here and not counted twice.
    h_axis_.value = position;
    // Not view_moved(), which would set range, page and value of both bars anew under a held
    // thumb.
    paint_box->follow_view();
}

void Zoom_panel::v_scroll_moved(int position)
{
    if (!fitted() || position == v_axis_.value)
        return;
    // A positive shift moves the picture up, as screen Y grows downwards: 2 world units at 10
    // pixels per unit give -20.
    mapping_.pan_by_pixels(0, -scroll_shift(v_axis_, position) * view().scale_y);
    v_axis_.value = position;
    paint_box->follow_view();
}

bool Zoom_panel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == paint_box) {
        if (event->type() == QEvent::Wheel) {
            area_wheel(static_cast<QWheelEvent*>(event));
            return true;
        }
        // The cast is evaluated only after the type check has shown that this is a key event.
        if (event->type() == QEvent::KeyPress && area_key(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    const QEvent::Type type = event->type();
    // Qt reports the second press of a quick pair as a double click. Left out, every other press
    // of fast clicking on a zoom button would do nothing.
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool release = type == QEvent::MouseButtonRelease;
    const bool move = type == QEvent::MouseMove;
    if (!press && !release && !move)
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);

    if (watched == zoom_in_button || watched == zoom_out_button) {
        if (press)
            zoom_button_down(static_cast<QToolButton*>(watched));
        else if (release)
            zoom_button_up();
    } else if (watched == paint_box) {
        const QPoint at = mouse->position().toPoint();
        if (press)
            area_mouse_down(mouse->button(), mouse->modifiers(), at);
        else if (release)
            area_mouse_up(mouse->button(), mouse->modifiers(), at);
        else if (move)
            area_mouse_move(mouse->modifiers(), mouse->buttons(), at);
    }
    // The mouse event still goes on to the widget itself, so a zoom button also shows itself
    // pressed.
    return QWidget::eventFilter(watched, event);
}

void Zoom_panel::resizeEvent(QResizeEvent*)
{
    // The layout comes first, because refit() and keep_centre() need the new size of the drawing
    // area.
    lay_out();
    // All fields are compared exactly, so any pan or zoom that changed the view ends the fitting
    // on resize, and returning to the very same view resumes it.
    if (untouched_fit_ && *untouched_fit_ == mapping_.view()) {
        refit();
    } else if (fitted()) {
        mapping_.keep_centre(area_size());
        view_moved();
    }
}

// The bottom strip spans the whole width; the right strip runs down to it; the
// drawing area takes the rest.
void Zoom_panel::lay_out()
{
    const int bar_height = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, h_scroll);
    const int bar_width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v_scroll);
    const int strip_height = 2 * bar_height;

    bottom_strip->setGeometry(0, height() - strip_height, width(), strip_height);
    right_strip->setGeometry(width() - bar_width, 0, bar_width, std::max(0, height() - strip_height));

    const int h_height = strip_height / 2;
    // Leaves room for three buttons of two bar widths each: with bars 16 pixels wide, 6 * 16 = 96
    // = 3 * 32.
    h_scroll->setGeometry(0, 0, std::max(0, bottom_strip->width() - 6 * bar_width), h_height);

    QFont label_font = coord_label->font();
    // A pixel size must be positive, even where the style has very thin bars.
    label_font.setPixelSize(std::max(1, h_height - 2));
    coord_label->setFont(label_font);
    coord_label->move(8, h_height + 1);
    coord_label->adjustSize();

    v_scroll->setGeometry(0, 0, right_strip->width(), right_strip->height());

    // Sizes are read back from the bars, so these must be placed before the buttons.
    const int button_width = 2 * v_scroll->width();
    const int button_height = 2 * h_scroll->height();
    int left = h_scroll->width();
    for (QToolButton* button : {zoom_out_button, zoom_in_button, zoom_reset_button}) {
        button->setGeometry(left, 0, button_width, button_height);
        left += button_width;
    }

    // Clamped, because a panel smaller than its strips would otherwise give a negative size.
    paint_box->setGeometry(0, 0, std::max(0, width() - bar_width), std::max(0, height() - strip_height));
}
