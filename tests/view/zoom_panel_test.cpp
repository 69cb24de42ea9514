/*
 * Drives a real, shown panel with synthetic mouse, wheel and key events and with direct calls,
 * then reads back its view, its scroll bars, its picture and the calls its owner received. The
 * fixture installs recording handlers and waits for the window before each test. Most tests then
 * fit the box 0..200 x 0..100, since the panel ignores zooming and panning until it has a fit.
 * Repaints are queued, so a test that looks at the picture or counts paints runs the event loop
 * first. Layout sizes are derived from the style, never assumed.
 */
#include "view/zoom_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Google Test builds a new fixture for each test, so the panel, the recorded events and the paint
// count start fresh. A QApplication must exist by then, because the panel is a widget.
class Zoom_panel_test : public ::testing::Test {
protected:
    Zoom_panel_test()
    {
        // The size is set before the window is shown, so the first layout already has the 600 x
        // 500 pixels that the layout test counts on.
        panel.resize(600, 500);
        panel.OnZoomin = [this](QObject* sender) { record("zoomin", sender); };
        panel.OnZoomout = [this](QObject* sender) { record("zoomout", sender); };
        panel.OnZoomreset = [this](QObject* sender) { record("zoomreset", sender); };
        panel.OnPaint = [this](QObject* sender, Canvas& canvas) {
            ++paints;
            paint_sender = sender;
            canvas.set_pen_width(paint_pen_width);
            canvas.set_brush(Brush_style::solid, 0);
            // The low byte of a colour is red: 0x0000FF is drawn as QColor(255, 0, 0), which the
            // paint test looks for.
            canvas.set_pen_colour(0x0000FF);
            canvas.move_to(panel.coord_convert(0, 0));
            canvas.line_to(panel.coord_convert(200, 100));
        };
    }

    void SetUp() override
    {
        panel.show();
        // A window not yet exposed gets no paint events, so nothing about drawing could be tested.
        // A fatal failure here keeps the test body from running. The events still queued are then
        // handled, so that the tests begin with a settled panel.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        QApplication::processEvents();
    }

    // The box 0..200 x 0..100 fitted with margins 20, as after a load.
    void fit() { panel.fit_to_extents(20, 20, 0, 200, 0, 100); }

    // The bars show where the view is in the fitted box.
    void expect_bars_show_the_view()
    {
        // The expected values are worked out again from the panel's present view and the fitted
        // box, so this holds after any zoom, pan or resize, but only while the last fit was of
        // that box.
        const Scroll_axis h = horizontal_axis(panel.view(), 0, 200);
        const Scroll_axis v = vertical_axis(panel.view(), 0, 100);
        EXPECT_EQ(panel.h_scroll->maximum(), h.maximum);
        EXPECT_EQ(panel.h_scroll->pageStep(), h.page);
        EXPECT_EQ(panel.h_scroll->value(), h.value);
        EXPECT_EQ(panel.v_scroll->maximum(), v.maximum);
        EXPECT_EQ(panel.v_scroll->pageStep(), v.page);
        EXPECT_EQ(panel.v_scroll->value(), v.value);
    }

    // Both lists grow together: the sender at an index belongs to the event at the same index.
    void record(const std::string& what, QObject* sender)
    {
        events.push_back(what);
        senders.push_back(sender);
    }

    // A wheel turned by the angle (eighths of a degree; one notch is 120)
    // with the pointer at the pixel.
    QWheelEvent* wheel(QPoint at, int angle)
    {
        // The event carries its position twice, relative to the drawing area and on the screen,
        // and the two have to agree. The pixel delta stays empty, so the angle alone says how far
        // the wheel turned. The caller owns the event returned.
        const QPointF global = panel.paint_box->mapToGlobal(QPointF(at));
        return new QWheelEvent(QPointF(at), global, QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
    }
    void turn_wheel(QPoint at, int angle)
    {
        // sendEvent handles the event at once and does not delete it, so the pointer must. An
        // event given to postEvent instead belongs to Qt and must not be freed here.
        std::unique_ptr<QWheelEvent> event(wheel(at, angle));
        QApplication::sendEvent(panel.paint_box, event.get());
    }

    int count(const std::string& what) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), what));
    }

    Zoom_panel panel;
    std::vector<std::string> events;
    std::vector<QObject*> senders;
    // The paint handler reads this at each paint, so a test can set it and have it take effect
    // from the next repaint.
    int paint_pen_width = 1;
    int paints = 0;
    QObject* paint_sender = nullptr;
};

} // namespace

TEST_F(Zoom_panel_test, LaysOutStripsBarsButtonsAndTheDrawingArea)
{
    // The thickness of a scroll bar depends on the platform's style, so all places are counted in
    // it. With 16 pixels the horizontal bar is 600 - 96 = 504 wide, and the three buttons of 32
    // start at 504, 536 and 568 and end at the panel's edge.
    const int bar = panel.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, panel.h_scroll);
    EXPECT_EQ(panel.bottom_strip->geometry(), QRect(0, 500 - 2 * bar, 600, 2 * bar));
    EXPECT_EQ(panel.right_strip->geometry(), QRect(600 - bar, 0, bar, 500 - 2 * bar));
    EXPECT_EQ(panel.paint_box->geometry(), QRect(0, 0, 600 - bar, 500 - 2 * bar));
    EXPECT_EQ(panel.h_scroll->geometry(), QRect(0, 0, 600 - 6 * bar, bar));
    EXPECT_EQ(panel.v_scroll->geometry(), QRect(0, 0, bar, 500 - 2 * bar));
    int left = 600 - 6 * bar;
    for (QToolButton* button : {panel.zoom_out_button, panel.zoom_in_button, panel.zoom_reset_button}) {
        EXPECT_EQ(button->geometry(), QRect(left, 0, 2 * bar, 2 * bar));
        EXPECT_EQ(button->iconSize(), QSize(20, 20));
        EXPECT_FALSE(button->icon().isNull());
        left += 2 * bar;
    }
    EXPECT_EQ(left, 600);
    // Until a fit gives them a box to map, both bars hold a neutral range of 0 to 100 with the
    // thumb at 50.
    for (QScrollBar* scroll : {panel.h_scroll, panel.v_scroll}) {
        EXPECT_EQ(scroll->minimum(), 0);
        EXPECT_EQ(scroll->maximum(), 100);
        EXPECT_EQ(scroll->value(), 50);
        EXPECT_EQ(scroll->singleStep(), 1);
        EXPECT_EQ(scroll->pageStep(), 10);
    }
    EXPECT_EQ(panel.coord_label->text(), "(0,0)");
    EXPECT_EQ(panel.coord_label->pos(), QPoint(8, bar + 1));
    EXPECT_FALSE(panel.repeat_timer->isActive());
    EXPECT_FALSE(panel.fitted());
    EXPECT_EQ(panel.view(), view_state{});
}

TEST_F(Zoom_panel_test, ZoomButtonPressStepsOnceAndArmsTheRepeat)
{
    fit();
    const view_state home = panel.view();
    // The zoom step belongs to the press, not to the click, so that holding the button can go on
    // from it. The press also starts the timer with its long first interval, and the release stops
    // it.
    QTest::mousePress(panel.zoom_in_button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(panel.view().scale_x, home.scale_x / 0.8);
    EXPECT_EQ(events, std::vector<std::string>{"zoomin"});
    EXPECT_EQ(senders.back(), &panel);
    EXPECT_TRUE(panel.zoom_in_held);
    EXPECT_FALSE(panel.zoom_out_held);
    EXPECT_TRUE(panel.repeat_timer->isActive());
    EXPECT_EQ(panel.repeat_timer->interval(), 500);

    QTest::mouseRelease(panel.zoom_in_button, Qt::LeftButton);
    EXPECT_FALSE(panel.zoom_in_held);
    EXPECT_FALSE(panel.repeat_timer->isActive());
    EXPECT_EQ(events.size(), 1u); // a click adds no step of its own

    // Any mouse button presses a zoom button.
    QTest::mousePress(panel.zoom_out_button, Qt::RightButton);
    QTest::mouseRelease(panel.zoom_out_button, Qt::RightButton);
    EXPECT_EQ(events, (std::vector<std::string>{"zoomin", "zoomout"}));
    // Zooming out multiplies the window by 1.25 and so cancels the earlier 0.8.
    EXPECT_DOUBLE_EQ(panel.view().scale_x, home.scale_x);
    // The whole box shows again: the thumbs fill the bars.
    EXPECT_EQ(panel.h_scroll->maximum(), 0);
    EXPECT_EQ(panel.v_scroll->maximum(), 0);
}

TEST_F(Zoom_panel_test, HeldButtonRepeatsAfter500msThenEvery25ms)
{
    fit();
    QTest::mousePress(panel.zoom_out_button, Qt::LeftButton);
    ASSERT_EQ(count("zoomout"), 1);
    // Each tick switches to the fast interval and steps the held button.
    panel.repeat_timerTimer();
    EXPECT_EQ(panel.repeat_timer->interval(), 25);
    EXPECT_EQ(count("zoomout"), 2);
    panel.repeat_timerTimer();
    EXPECT_EQ(count("zoomout"), 3);
    QTest::mouseRelease(panel.zoom_out_button, Qt::LeftButton);
    panel.repeat_timerTimer(); // a stray tick after release steps nothing
    EXPECT_EQ(count("zoomout"), 3);

    // The real timer: the first repeat comes after the long interval.
    events.clear();
    QTest::mousePress(panel.zoom_in_button, Qt::LeftButton);
    EXPECT_EQ(panel.repeat_timer->interval(), 500);
    // 100 ms is well short of the first interval, so only the press itself may have stepped. The
    // wait that follows ends as soon as two repeats have come and allows three seconds for a slow
    // machine.
    QTest::qWait(100);
    EXPECT_EQ(count("zoomin"), 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return count("zoomin") >= 3; }, 3000));
    EXPECT_EQ(panel.repeat_timer->interval(), 25);
    QTest::mouseRelease(panel.zoom_in_button, Qt::LeftButton);
    const int steps = count("zoomin");
    // 60 ms is longer than two fast intervals, so a timer still running after the release would
    // add to the count.
    QTest::qWait(60);
    EXPECT_EQ(count("zoomin"), steps);
}

TEST_F(Zoom_panel_test, NothingZoomsOrCentresBeforeTheFirstFit)
{
    int downs = 0;
    // Only the drawing area reports here. The right click and the middle press are the two downs
    // expected below; presses on the zoom buttons do not count.
    panel.OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++downs; };
    QTest::mousePress(panel.zoom_in_button, Qt::LeftButton);
    QTest::mouseRelease(panel.zoom_in_button, Qt::LeftButton);
    QTest::mouseClick(panel.zoom_reset_button, Qt::LeftButton);
    QTest::mouseClick(panel.paint_box, Qt::RightButton, {}, QPoint(30, 40));
    QTest::mouseMove(panel.paint_box, QPoint(50, 60));
    turn_wheel(QPoint(50, 60), 120);
    QTest::mousePress(panel.paint_box, Qt::MiddleButton, {}, QPoint(50, 60));
    QTest::mouseMove(panel.paint_box, QPoint(90, 90));
    QTest::mouseRelease(panel.paint_box, Qt::MiddleButton, {}, QPoint(90, 90));
    for (Qt::Key key : {Qt::Key_Plus, Qt::Key_Left, Qt::Key_Home})
        QTest::keyClick(panel.paint_box, key);
    EXPECT_EQ(count("zoomin") + count("zoomreset"), 0);
    EXPECT_EQ(downs, 2); // the owner still hears the mouse
    EXPECT_EQ(panel.view(), view_state{});
    EXPECT_EQ(panel.coord_label->text(), "(0,0)");
}

TEST_F(Zoom_panel_test, ResetClickReturnsToTheFitAndTheBarsFollow)
{
    fit();
    const view_state home = panel.view();
    // Right after a fit both bars have a maximum of 0 and cannot move. Zooming in first gives them
    // a range, so that setting them really pans the view away from the fit.
    panel.zoom_by(0.5);
    panel.h_scroll->setValue(panel.h_scroll->maximum());
    panel.v_scroll->setValue(0);
    QTest::mouseClick(panel.zoom_reset_button, Qt::LeftButton);
    EXPECT_EQ(count("zoomreset"), 1);
    EXPECT_NEAR(panel.view().x_min, home.x_min, 1e-9);
    EXPECT_NEAR(panel.view().y_max, home.y_max, 1e-9);
    EXPECT_DOUBLE_EQ(panel.view().scale_x, home.scale_x);
    expect_bars_show_the_view();
    // Setting the bars did not pan.
    EXPECT_NEAR(panel.view().x_min, home.x_min, 1e-9);
}

TEST_F(Zoom_panel_test, BarsShowTheViewAndMovingThemPans)
{
    fit();
    expect_bars_show_the_view();
    EXPECT_EQ(panel.h_scroll->maximum(), 0); // the fit shows the whole box

    // Zoomed in four times about the centre: each thumb is a quarter of the
    // box's span, in the middle.
    panel.zoom_by(0.5);
    panel.zoom_by(0.5);
    expect_bars_show_the_view();
    // The maximum is the last position of the thumb's near end, so the whole span is the maximum
    // plus one page.
    const int h_span = panel.h_scroll->maximum() + panel.h_scroll->pageStep();
    const int v_span = panel.v_scroll->maximum() + panel.v_scroll->pageStep();
    const double world_width = panel.view().x_max - panel.view().x_min;
    // The page's share of the bar must equal the window's share of the box. With scroll bars of 16
    // pixels the fit's scale is 2.72 and the window is 584 / 10.88 = 53.7 units wide after the
    // zoom, a share of about 0.27.
    EXPECT_NEAR(static_cast<double>(panel.h_scroll->pageStep()) / h_span, world_width / 200, 0.01);
    EXPECT_NEAR(panel.h_scroll->value(), panel.h_scroll->maximum() / 2.0, 1);
    EXPECT_NEAR(panel.v_scroll->value(), panel.v_scroll->maximum() / 2.0, 1);
    EXPECT_LT(panel.v_scroll->pageStep(), v_span);

    // A thumb moved to the left end shows the box's left edge; to the bottom
    // end, its lowest y. The thumb stays where it was put.
    panel.h_scroll->setValue(0);
    EXPECT_NEAR(panel.view().x_min, 0, 1);
    panel.v_scroll->setValue(panel.v_scroll->maximum());
    EXPECT_NEAR(panel.view().y_min, 0, 1);
    EXPECT_EQ(panel.h_scroll->value(), 0);
    const double scale = panel.view().scale_x;
    // Acts like a click in the trough beside the thumb. The bar counts in pixels of the drawing,
    // so a page divided by the scale is the distance in world units.
    panel.h_scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_NEAR(panel.view().x_min, panel.h_scroll->pageStep() / scale, 1);
    EXPECT_EQ(panel.view().scale_x, scale);

    // A release of the thumb, and any other move, sets the bars afresh.
    emit panel.h_scroll->sliderReleased();
    expect_bars_show_the_view();
    // Negative pixels carry the picture left, so the window goes right, far beyond the box. The
    // bar's span grows to take the view in, which puts the thumb at the very end.
    panel.pan_by_pixels(-5000, 0);
    expect_bars_show_the_view();
    EXPECT_EQ(panel.h_scroll->value(), panel.h_scroll->maximum()); // the view is past the box's right end
}

TEST_F(Zoom_panel_test, MouseMovesReachTheOwnerAndUpdateTheReadOutOnlyWhenFitted)
{
    std::vector<QString> label_seen_by_owner;
    std::vector<QPoint> moves;
    panel.OnMouseMove = [&](QObject* sender, Qt::KeyboardModifiers, int x, int y) {
        EXPECT_EQ(sender, panel.paint_box);
        moves.emplace_back(x, y);
        // Keeping the label's text at the time of each call is what reveals the order of the two:
        // afterwards the label shows the new position either way.
        label_seen_by_owner.push_back(panel.coord_label->text());
    };
    QTest::mouseMove(panel.paint_box, QPoint(10, 20));
    EXPECT_EQ(panel.coord_label->text(), "(0,0)");

    fit();
    QTest::mouseMove(panel.paint_box, QPoint(40, 30));
    const World_xy world = panel.screen_to_world({40, 30});
    // The read-out has two decimals and a space after the comma, unlike the text shown at the
    // start, so the two cannot be mistaken for each other.
    const QString expected = QString("(%1, %2)").arg(world.x, 0, 'f', 2).arg(world.y, 0, 'f', 2);
    EXPECT_EQ(panel.coord_label->text(), expected);
    EXPECT_EQ(panel.coord_label->width(), panel.coord_label->sizeHint().width());
    ASSERT_EQ(moves, (std::vector<QPoint>{{10, 20}, {40, 30}}));
    // The owner hears of the move before the read-out changes.
    EXPECT_EQ(label_seen_by_owner.back(), "(0,0)");
}

TEST_F(Zoom_panel_test, RightButtonCentresBeforeTheOwnerHearsOfIt)
{
    fit();
    const view_state home = panel.view();
    std::vector<std::string> buttons;
    panel.OnMouseDown = [&](QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        EXPECT_EQ(sender, panel.paint_box);
        // Each entry holds the button, the pixel and whether the view still equalled the fit when
        // the owner was called, so one comparison covers both the order of calls and their
        // contents.
        buttons.push_back((button == Qt::RightButton ? "right " : "left ") + std::to_string(x) + "," +
                          std::to_string(y) + (panel.view() == home ? " home" : " moved"));
    };
    panel.OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        buttons.push_back("up");
    };

    QTest::mouseClick(panel.paint_box, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(panel.view(), home);
    const World_xy clicked = panel.screen_to_world({30, 40});
    // A fifth of the window in units times the scale gives the pixels to pan. The window moves
    // right by that much, so the pixel (30, 40) now stands for an x larger by a fifth of the
    // window's width, with the same y.
    panel.pan_by_pixels(-0.2 * (home.x_max - home.x_min) * home.scale_x, 0);
    QTest::mouseClick(panel.paint_box, Qt::RightButton, {}, QPoint(30, 40));
    const World_xy clicked_after_pan = {clicked.x + 0.2 * (home.x_max - home.x_min), clicked.y};
    EXPECT_EQ(buttons, (std::vector<std::string>{"left 30,40 home", "up", "right 30,40 moved", "up"}));
    EXPECT_DOUBLE_EQ(panel.view().centre_x, clicked_after_pan.x);
    EXPECT_DOUBLE_EQ(panel.view().centre_y, clicked_after_pan.y);
    EXPECT_EQ(panel.view().scale_x, home.scale_x);
    expect_bars_show_the_view();
}

TEST_F(Zoom_panel_test, PaintsThroughTheOwnerAndKeepsOutOfCycleDrawing)
{
    paint_pen_width = 3;
    fit();
    panel.paint_box->redraw();
    QApplication::processEvents();
    const int paints_before = paints;
    ASSERT_GE(paints_before, 1);
    EXPECT_EQ(paint_sender, &panel);
    const QImage& picture = panel.paint_box->picture();
    EXPECT_EQ(picture.size(), panel.paint_box->size());
    // (100, 50) lies halfway along the line that the paint handler draws from (0, 0) to (200,
    // 100). The pen is 3 pixels wide, so a point rounded to the next pixel is still covered.
    const Screen_point middle = panel.coord_convert(100, 50);
    EXPECT_EQ(picture.pixelColor(middle.X, middle.Y), QColor(255, 0, 0));
    const QColor background = panel.palette().color(QPalette::Window);
    EXPECT_EQ(picture.pixelColor(5, 5), background);

    // Drawing outside the paint cycle starts from what the last paint left.
    const Screen_point spot = panel.coord_convert(20, 80);
    panel.paint_box->draw_now([&](Canvas& canvas) {
        EXPECT_EQ(canvas.pen_width(), 3);
        EXPECT_EQ(canvas.pen_colour(), 0x0000FFu);
        canvas.set_pixel(spot, 0x00FF00);
    });
    QApplication::processEvents();
    EXPECT_EQ(picture.pixelColor(spot.X, spot.Y), QColor(0, 255, 0));
    // Showing that drawing did not redraw the picture: it is still there.
    panel.paint_box->update();
    QApplication::processEvents();
    EXPECT_EQ(paints, paints_before);
    EXPECT_EQ(panel.paint_box->picture().pixelColor(spot.X, spot.Y), QColor(0, 255, 0));

    // A zoom redraws the whole picture.
    panel.zoom_by(0.8);
    QApplication::processEvents();
    // Exactly one more paint is due, and the green pixel must be gone: the owner draws the picture
    // again from the start and knows nothing of what was added in between.
    EXPECT_EQ(paints, paints_before + 1);
    EXPECT_EQ(panel.paint_box->picture().pixelColor(spot.X, spot.Y), background);
}

TEST_F(Zoom_panel_test, FitIntoAnAreaTooSmallForTheMarginsKeepsThePreviousView)
{
    fit();
    const view_state good = panel.view();
    // A panel 30 pixels wide has less room than the two margins of 20 need, so the fit below is
    // refused. Both the view and the home view must stay as they were.
    panel.resize(30, 30);
    QApplication::processEvents();
    panel.fit_to_extents(20, 20, -5, 5, -5, 5);
    EXPECT_EQ(panel.view(), good);
    EXPECT_EQ(panel.home_view(), good);
}

TEST_F(Zoom_panel_test, PaintingPointsFarOutsideTheAreaFinishes)
{
    // This handler replaces the fixture's and so has to count the paints itself. Its points go far
    // beyond the range of pixels and are clamped to the ends of the 32-bit range, and the NaN goes
    // to the low end. The test is that drawing lines and an ellipse of such a size comes to an
    // end.
    panel.OnPaint = [this](QObject*, Canvas& canvas) {
        ++paints;
        canvas.set_pen_width(3);
        canvas.move_to(panel.coord_convert(-1e30, -1e30));
        canvas.line_to(panel.coord_convert(1e30, 1e30));
        canvas.line_to(panel.coord_convert(100, 50));
        canvas.ellipse(panel.coord_convert(-1e9, 1e9), panel.coord_convert(1e9, -1e9));
        canvas.line_to(panel.coord_convert(std::nan(""), 0));
    };
    fit();
    // Forty halvings of the window ask for a scale 2^40 times as large, about 1.1e12, so that even
    // points inside the box fall far outside the area.
    for (int step = 0; step < 40; ++step)
        panel.zoom_by(0.5);
    panel.paint_box->redraw();
    QApplication::processEvents();
    EXPECT_GE(paints, 1);
}

TEST_F(Zoom_panel_test, WheelNotchZoomsAboutThePointerToThePixel)
{
    fit();
    const view_state home = panel.view();
    for (QPoint at : {QPoint(0, 0), QPoint(123, 77), QPoint(401, 299)}) {
        // The world point is read once, before either turn, and must stay under the pointer
        // through both. One notch in and two out leave the scale at home / 0.8 / 1.25 / 1.25,
        // which is 0.8 of the fit; the reset then gives the next position the same start.
        const World_xy under = panel.screen_to_world({at.x(), at.y()});
        turn_wheel(at, 120); // away from the user: in
        EXPECT_DOUBLE_EQ(panel.view().scale_x, home.scale_x / 0.8);
        EXPECT_EQ(panel.coord_convert(under.x, under.y), (Screen_point{at.x(), at.y()}));
        turn_wheel(at, -240); // two notches out
        EXPECT_DOUBLE_EQ(panel.view().scale_x, home.scale_x / 0.8 / 1.25 / 1.25);
        EXPECT_EQ(panel.coord_convert(under.x, under.y), (Screen_point{at.x(), at.y()}));
        panel.zoom_step(panel.zoom_reset_button);
    }
    expect_bars_show_the_view();

    // A high-resolution wheel zooms once its small steps make a notch.
    const double before = panel.view().scale_x;
    // Three turns of 40 add up to 120, one notch, and zoom once. The 60 that follows is half a
    // notch and is not enough by itself, which also shows that the first notch was used up.
    for (int step = 0; step < 3; ++step)
        turn_wheel(QPoint(50, 50), 40);
    EXPECT_DOUBLE_EQ(panel.view().scale_x, before / 0.8);
    turn_wheel(QPoint(50, 50), 60);
    EXPECT_DOUBLE_EQ(panel.view().scale_x, before / 0.8);
    // The buttons' own events stay theirs.
    EXPECT_EQ(count("zoomin") + count("zoomout"), 0);
}

TEST_F(Zoom_panel_test, MiddleOrLeftDragMovesThePictureWithThePointer)
{
    fit();
    std::vector<std::string> heard;
    panel.OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        heard.push_back("down");
    };
    panel.OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        heard.push_back("up");
    };
    for (Qt::MouseButton button : {Qt::MiddleButton, Qt::LeftButton}) {
        // Both buttons start from the fit, so the second drag does not build on the first.
        panel.zoom_step(panel.zoom_reset_button);
        const Screen_point known = panel.coord_convert(37.3, 61.9);
        QTest::mousePress(panel.paint_box, button, {}, QPoint(100, 100));
        QTest::mouseMove(panel.paint_box, QPoint(110, 95));
        QTest::mouseMove(panel.paint_box, QPoint(140, 70));
        QTest::mouseRelease(panel.paint_box, button, {}, QPoint(140, 70));
        // The picture moves by the whole way from the press at (100, 100) to (140, 70), which is
        // 40 right and 30 up. The pixels passed before the movement counted as a drag are not
        // lost.
        EXPECT_EQ(panel.coord_convert(37.3, 61.9), (Screen_point{known.X + 40, known.Y - 30})) << button;
        EXPECT_EQ(panel.view().scale_x, panel.home_view().scale_x);
        expect_bars_show_the_view();
        // The pointer is free again: a move pans no more.
        QTest::mouseMove(panel.paint_box, QPoint(10, 10));
        EXPECT_EQ(panel.coord_convert(37.3, 61.9), (Screen_point{known.X + 40, known.Y - 30}));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "down", "up"}));

    // A left click, or a move shorter than the drag distance, leaves the view.
    panel.zoom_step(panel.zoom_reset_button);
    const view_state home = panel.view();
    QTest::mouseClick(panel.paint_box, Qt::LeftButton, {}, QPoint(60, 60));
    QTest::mousePress(panel.paint_box, Qt::LeftButton, {}, QPoint(60, 60));
    // One pixel less than Qt's drag distance still counts as a click with an unsteady hand, so the
    // view must stay exactly equal.
    QTest::mouseMove(panel.paint_box, QPoint(60 + QApplication::startDragDistance() - 1, 60));
    QTest::mouseRelease(panel.paint_box, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(panel.view(), home);
}

TEST_F(Zoom_panel_test, KeysZoomPanAndRefitOnceTheAreaHasFocus)
{
    fit();
    const view_state home = panel.view();
    // Keys reach the drawing area only when it has the focus, and a widget gets the focus only in
    // an active window. The click then gives it the focus and, being no drag, leaves the view at
    // the fit.
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QTest::mouseClick(panel.paint_box, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(panel.paint_box->hasFocus());

    const Screen_point centre = panel.coord_convert(home.centre_x, home.centre_y);
    QTest::keyClick(panel.paint_box, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(panel.view().scale_x, home.scale_x / 0.8);
    EXPECT_EQ(panel.coord_convert(home.centre_x, home.centre_y), centre);
    QTest::keyClick(panel.paint_box, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(panel.view().scale_x, home.scale_x);

    // The arrows move the window a tenth of the area: the picture goes the
    // other way.
    const QSize area = panel.paint_box->size();
    const struct {
        Qt::Key key;
        QPoint picture_moves;
    } arrows[] = {{Qt::Key_Right, {-area.width() / 10, 0}},
                  {Qt::Key_Left, {area.width() / 10, 0}},
                  {Qt::Key_Down, {0, -area.height() / 10}},
                  {Qt::Key_Up, {0, area.height() / 10}}};
    for (const auto& arrow : arrows) {
        // The point is measured anew before each key, so each arrow is judged by its own step. One
        // pixel is allowed because a tenth of the area need not be whole: 584 / 10 gives 58 in
        // integers.
        const Screen_point before = panel.coord_convert(50, 50);
        QTest::keyClick(panel.paint_box, arrow.key);
        const Screen_point after = panel.coord_convert(50, 50);
        EXPECT_NEAR(after.X - before.X, arrow.picture_moves.x(), 1) << arrow.key;
        EXPECT_NEAR(after.Y - before.Y, arrow.picture_moves.y(), 1) << arrow.key;
    }

    // Home fits the box to the new size; the reset button still returns to
    // the view of the last fit.
    panel.resize(900, 300);
    QApplication::processEvents();
    QTest::keyClick(panel.paint_box, Qt::Key_Home);
    // A separate view fitted to the present drawing area, with the same margins and box, gives the
    // result that the Home key has to match exactly.
    Zoom_view fresh;
    ASSERT_TRUE(
        fresh.fit_to_extents({panel.paint_box->width(), panel.paint_box->height()}, 20, 20, 0, 200, 0, 100));
    EXPECT_EQ(panel.view(), fresh.view());
    EXPECT_EQ(panel.home_view(), home);
    QTest::mouseClick(panel.zoom_reset_button, Qt::LeftButton);
    // Only the scale is compared. The area has changed since the fit, so a reset centres the box
    // in the new size and the window's edges differ from the home view's.
    EXPECT_EQ(panel.view().scale_x, home.scale_x);
}

TEST_F(Zoom_panel_test, ZoomRequestsDuringASlowPaintShareOneRepaintOfTheLatestView)
{
    fit();
    std::vector<view_state> painted;
    panel.OnPaint = [&](QObject*, Canvas&) {
        painted.push_back(panel.view());
        // Only the first paint makes requests. If each paint made more, there would always be
        // another repaint to come and the test could not settle.
        if (painted.size() > 1)
            return;
        // While this paint runs: ten steps of a held zoom button, and ten
        // wheel notches waiting in the queue.
        for (int step = 0; step < 10; ++step) {
            // These steps change the view at once, while the wheel events wait until the paint has
            // returned. Both kinds must end up in the same single repaint. Posting hands each
            // wheel event over to Qt, which deletes it.
            panel.zoom_step(panel.zoom_in_button);
            QCoreApplication::postEvent(panel.paint_box, wheel(QPoint(70, 80), 120));
        }
        QThread::msleep(100);
    };
    panel.paint_box->redraw();
    // Runs the event loop, so that the queued wheel events are handled and the repaint they share
    // takes place.
    QTest::qWait(300);
    ASSERT_FALSE(painted.empty());
    EXPECT_LE(painted.size(), 2u);
    EXPECT_EQ(painted.back(), panel.view());
    // No request may be dropped for the sake of fewer repaints: ten steps and ten notches, each a
    // factor of 1 / 0.8 = 1.25, make about 86.7 times the fit's scale.
    EXPECT_NEAR(panel.view().scale_x / panel.home_view().scale_x, std::pow(1.25, 20), 1e-6);
}

TEST_F(Zoom_panel_test, AHeldButtonWaitsOutASlowPaintBeforeItsNextStep)
{
    fit();
    QTest::mousePress(panel.zoom_in_button, Qt::LeftButton);
    panel.repeat_timerTimer(); // now stepping every 25 ms
    // The paint takes 60 ms, more than two fast intervals, so a step certainly falls due while it
    // runs.
    panel.OnPaint = [](QObject*, Canvas&) { QThread::msleep(60); };
    panel.paint_box->redraw();
    // repaint paints before it returns, so the timer is read straight after the slow paint with no
    // event loop in between. An overdue timer would show 0 left and an inactive one -1; a value
    // above 0 means that the wait began again.
    panel.paint_box->repaint();
    // The step that fell due during the paint waits a whole interval.
    EXPECT_GT(panel.repeat_timer->remainingTime(), 0);
    QTest::mouseRelease(panel.zoom_in_button, Qt::LeftButton);
    // One step came from the press and one from the tick called by hand; the slow paint added
    // none.
    EXPECT_EQ(count("zoomin"), 2);
}

TEST_F(Zoom_panel_test, AResizeKeepsTheDrawingPointAtTheCentre)
{
    fit();
    // A factor of 2 zooms out about a pixel away from the middle, so the view differs from the fit
    // in both scale and centre. A resize that merely fitted the box again would be noticed.
    panel.zoom_about({150, 100}, 2);
    const QSize before = panel.paint_box->size();
    const World_xy centre = panel.screen_to_world({before.width() / 2, before.height() / 2});
    const double scale = panel.view().scale_x;
    // The centre is measured once, before the first resize, so an error made at one size would
    // carry over to the next. The sizes go up, down and back to the first.
    for (QSize size : {QSize(1000, 800), QSize(300, 250), QSize(600, 500)}) {
        panel.resize(size);
        QApplication::processEvents();
        const QSize area = panel.paint_box->size();
        const Screen_point at = panel.coord_convert(centre.x, centre.y);
        EXPECT_NEAR(at.X, area.width() / 2, 1) << size.width();
        EXPECT_NEAR(at.Y, area.height() / 2, 1) << size.width();
        EXPECT_EQ(panel.view().scale_x, scale);
        EXPECT_EQ(panel.paint_box->picture().size(), panel.paint_box->size());
        expect_bars_show_the_view();
    }
    // The reset button centres the fit in the present area.
    panel.resize(1000, 400);
    QApplication::processEvents();
    panel.zoom_step(panel.zoom_reset_button);
    const QSize area = panel.paint_box->size();
    const Screen_point low_left = panel.coord_convert(0, 0);
    const Screen_point high_right = panel.coord_convert(200, 100);
    // With scroll bars of 16 pixels the area is 984 x 368 and the box at the fit's scale of 2.72
    // is 544 x 272, which leaves 220 at each side and 48 above and below. The pixel of allowance
    // is for rounding the two corners.
    EXPECT_NEAR(low_left.X, area.width() - high_right.X, 1);
    EXPECT_NEAR(high_right.Y, area.height() - low_left.Y, 1);
}
