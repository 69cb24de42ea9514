#include "view/zoom_panel.h"

#include "platform/prompts.h"
#include "platform/qt/painter_canvas.h"
#include "view/coordinate_text.h"
#include "view/zoom_glyphs.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <string>

namespace {

// An owner's handler that throws must not unwind through Qt: the error is
// reported once the event loop is back in control.
template <class Call> void guarded(Call&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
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

Drawing_area::Drawing_area(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Drawing_area::redraw()
{
    picture_stale_ = true;
    update();
}

void Drawing_area::draw_now(const std::function<void(Canvas&)>& draw)
{
    if (picture_stale_ || picture_.size() != size())
        render_picture();
    draw_on_picture(draw);
    update();
}

void Drawing_area::paintEvent(QPaintEvent*)
{
    if (picture_stale_ || picture_.size() != size())
        render_picture();
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void Drawing_area::resizeEvent(QResizeEvent*)
{
    picture_stale_ = true;
}

void Drawing_area::render_picture()
{
    picture_stale_ = false;
    if (picture_.size() != size())
        picture_ = QImage(size(), QImage::Format_RGB32);
    if (picture_.isNull())
        return;
    picture_.fill(palette().color(QPalette::Window));
    if (on_render)
        draw_on_picture(on_render);
}

void Drawing_area::draw_on_picture(const std::function<void(Canvas&)>& draw)
{
    if (picture_.isNull())
        return;
    QPainter painter(&picture_);
    PainterCanvas painter_canvas(painter, Line_batching::on);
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

    for (QScrollBar* bar : {h_scroll, v_scroll}) {
        bar->setRange(0, 100);
        bar->setValue(scroll_middle);
        bar->setSingleStep(1);
        bar->setPageStep(10);
    }
    connect(h_scroll, &QScrollBar::valueChanged, this, &Zoom_panel::h_scroll_moved);
    connect(v_scroll, &QScrollBar::valueChanged, this, &Zoom_panel::v_scroll_moved);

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
    paint_box->on_render = [this](Canvas& canvas) {
        if (OnPaint)
            OnPaint(this, canvas);
    };

    lay_out();
}

QToolButton* Zoom_panel::make_zoom_button(const QPixmap& glyph)
{
    auto* button = new QToolButton(bottom_strip);
    button->setIcon(QIcon(glyph));
    button->setIconSize(QSize(zoom_glyph_size, zoom_glyph_size));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    return button;
}

void Zoom_panel::fit_to_extents(int margin_x, int margin_y, double x_min, double x_max, double y_min,
                                double y_max, double aspect_ratio)
{
    mapping_.fit_to_extents({paint_box->width(), paint_box->height()}, margin_x, margin_y, x_min, x_max,
                            y_min, y_max, aspect_ratio);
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
    if (button == zoom_out_button) {
        zoom_by(1.25);
        raise_notify(OnZoomout);
    } else if (button == zoom_in_button) {
        zoom_by(0.8);
        raise_notify(OnZoomin);
    } else if (button == zoom_reset_button) {
        mapping_.reset();
        view_moved();
        raise_notify(OnZoomreset);
    }
}

// Zooming and centring redraw and put both bars back in the middle without
// panning, so panning goes on from the new view.
void Zoom_panel::view_moved()
{
    paint_box->redraw();
    const QSignalBlocker block_h(h_scroll);
    const QSignalBlocker block_v(v_scroll);
    h_scroll->setValue(scroll_middle);
    v_scroll->setValue(scroll_middle);
    h_position_ = scroll_middle;
    v_position_ = scroll_middle;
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
    if (button == Qt::RightButton)
        centre_on({at.x(), at.y()});
    if (OnMouseDown)
        guarded([&] { OnMouseDown(paint_box, button, shift, at.x(), at.y()); });
}

void Zoom_panel::area_mouse_move(Qt::KeyboardModifiers shift, QPoint at)
{
    if (OnMouseMove)
        guarded([&] { OnMouseMove(paint_box, shift, at.x(), at.y()); });
    if (!fitted())
        return;
    const World_xy world = screen_to_world({at.x(), at.y()});
    coord_label->setText(QString::fromStdString(coordinate_pair_text(world.x, world.y, decimal_separator())));
    coord_label->adjustSize();
}

void Zoom_panel::h_scroll_moved(int position)
{
    if (position == h_position_)
        return;
    mapping_.pan_horizontal(h_position_, position);
    h_position_ = position;
    paint_box->redraw();
}

void Zoom_panel::v_scroll_moved(int position)
{
    if (position == v_position_)
        return;
    mapping_.pan_vertical(v_position_, position);
    v_position_ = position;
    paint_box->redraw();
}

bool Zoom_panel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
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
        else if (release && OnMouseUp)
            guarded([&] { OnMouseUp(paint_box, mouse->button(), mouse->modifiers(), at.x(), at.y()); });
        else if (move)
            area_mouse_move(mouse->modifiers(), at);
    }
    return QWidget::eventFilter(watched, event);
}

void Zoom_panel::resizeEvent(QResizeEvent*)
{
    lay_out();
}

// The bottom strip spans the whole width; the right strip runs down to it; the
// drawing area takes the rest. A resize keeps the view: the picture keeps its
// scale and its top left world point while more or less of it shows.
void Zoom_panel::lay_out()
{
    const int bar_height = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, h_scroll);
    const int bar_width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v_scroll);
    const int strip_height = 2 * bar_height;

    bottom_strip->setGeometry(0, height() - strip_height, width(), strip_height);
    right_strip->setGeometry(width() - bar_width, 0, bar_width, std::max(0, height() - strip_height));

    const int h_height = strip_height / 2;
    h_scroll->setGeometry(0, 0, std::max(0, bottom_strip->width() - 6 * bar_width), h_height);

    QFont label_font = coord_label->font();
    label_font.setPixelSize(std::max(1, h_height - 2));
    coord_label->setFont(label_font);
    coord_label->move(8, h_height + 1);
    coord_label->adjustSize();

    v_scroll->setGeometry(0, 0, right_strip->width(), right_strip->height());

    const int button_width = 2 * v_scroll->width();
    const int button_height = 2 * h_scroll->height();
    int left = h_scroll->width();
    for (QToolButton* button : {zoom_out_button, zoom_in_button, zoom_reset_button}) {
        button->setGeometry(left, 0, button_width, button_height);
        left += button_width;
    }

    paint_box->setGeometry(0, 0, std::max(0, width() - bar_width), std::max(0, height() - strip_height));
}
