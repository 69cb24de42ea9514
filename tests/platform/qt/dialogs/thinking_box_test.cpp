/*
 * Shows the real progress box, directly or through the free progress functions, and checks its
 * size, place, focus behaviour and bar. The fixture owns one box per test, and a test that goes
 * through the free functions installs it first. Expected sizes are built from the measured
 * character cell, so they hold for whatever fixed-pitch font the system supplies. The bar's
 * maximum and position are shared by the tests in a process, so the tests that check bar values
 * set both before showing it.
 */
#include "platform/qt/dialogs/thinking_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace {

class Thinking_box_test : public ::testing::Test {
protected:
    // The destructor body runs before the member box is destroyed, so the progress functions lose
    // their pointer while the box still exists. This also covers a test that stops early at a
    // failed ASSERT.
    ~Thinking_box_test() override { install_progress_box(nullptr); }

    int cw() const { return box.thinking_char_size().width(); }
    int ch() const { return box.thinking_char_size().height(); }

    TThinking_box box;
};

} // namespace

TEST_F(Thinking_box_test, MeasuresAFixedPitchCell)
{
    const QFontMetrics metrics(box.think_msg->font());
    EXPECT_TRUE(QFontInfo(box.think_msg->font()).fixedPitch());
    EXPECT_GT(cw(), 0);
    EXPECT_GT(ch(), 0);
    // The text has 19 characters. The equality holds only if each of them advances by one cell.
    EXPECT_EQ(metrics.horizontalAdvance("Reading DXF file..."), 19 * cw());
}

TEST_F(Thinking_box_test, SizesFollowTheMessageLengthAndTheBar)
{
    install_progress_box(&box);
    // The width is the character count times the cell width plus 12, and the height is one cell
    // plus 6, with 24 more for the bar. An empty message therefore leaves a box 12 wide.
    const struct {
        std::string message;
        bool with_bar;
        int width;
        int height;
    } cases[] = {
        {"", false, 12, ch() + 6},
        {"", true, 12, ch() + 30},
        {"Saving data", false, 11 * cw() + 12, ch() + 6},
        {"Reading DXF file...", true, 19 * cw() + 12, ch() + 30},
    };
    for (const auto& c : cases) {
        if (c.with_bar)
            show_thinking_bar(nullptr, c.message);
        else
            show_thinking(nullptr, c.message);
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(box.size(), QSize(c.width, c.height)) << c.message;
        EXPECT_EQ(box.think_msg->text().toStdString(), c.message);
        // The message keeps its height whether the bar shows or not.
        EXPECT_EQ(box.think_msg->height(), ch() + 6);
        EXPECT_EQ(box.barpanel->isVisible(), c.with_bar);
        if (c.with_bar) {
            // The bar keeps 8 pixels free on each side. For the empty message that would be 12 -
            // 16 = -4, so the expected width stops at 0.
            EXPECT_EQ(box.bar->width(), std::max(0, c.width - 16));
            EXPECT_EQ(box.bar->x(), 8);
            EXPECT_EQ(box.barpanel->geometry(), QRect(0, ch() + 6, c.width, 24));
        }
    }
}

TEST_F(Thinking_box_test, ShowWithoutBarAfterBarShrinksBy24AndHideHidesBoth)
{
    install_progress_box(&box);
    show_thinking_bar(nullptr, "Reading DXF file...");
    const QRect with_bar = box.geometry();
    show_thinking(nullptr, "No Layers or invalid Tables section in DXF file");
    // Just the heights are compared, because the longer message makes the box wider.
    EXPECT_EQ(box.height(), with_bar.height() - 24);
    EXPECT_FALSE(box.barpanel->isVisible());

    show_thinking_bar(nullptr, "Reading DXF file...");
    EXPECT_EQ(box.geometry(), with_bar);
    hide_thinking();
    EXPECT_FALSE(box.isVisible());
    // isVisible() would be false for any child of a hidden box. isHidden() shows that the panel
    // itself was hidden.
    EXPECT_TRUE(box.barpanel->isHidden());
    hide_thinking(); // already hidden: nothing happens
    EXPECT_FALSE(box.isVisible());
}

TEST_F(Thinking_box_test, CentresOnTheScreenWithoutAnAnchor)
{
    box.show(nullptr, "Saving data", false);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(box.x(), screen.x() + (screen.width() - box.width()) / 2);
    EXPECT_EQ(box.y(), screen.y() + (screen.height() - box.height()) / 2);
}

TEST_F(Thinking_box_test, OverhangsASmallAnchorEvenly)
{
    QWidget window;
    window.setGeometry(100, 80, 300, 200);
    auto* anchor = new QWidget(&window);
    // The anchor is smaller than the box in both directions, so the offsets from anchor to box
    // come out negative.
    anchor->setGeometry(40, 30, 21, 5);
    window.show();
    // Global positions are dependable once the window system has placed and exposed the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    box.show(anchor, "Saving data", true);
    const QPoint anchor_origin = anchor->mapToGlobal(QPoint(0, 0));
    const int left = anchor_origin.x() - box.x();
    const int right = box.x() + box.width() - (anchor_origin.x() + anchor->width());
    const int top = anchor_origin.y() - box.y();
    const int bottom = box.y() + box.height() - (anchor_origin.y() + anchor->height());
    EXPECT_GT(left, 0);
    EXPECT_GT(top, 0);
    // An odd difference cannot be split evenly. With a box 100 wide, (21 - 100) / 2 gives -39,
    // which leaves 39 pixels on the left and 40 on the right.
    EXPECT_LE(std::abs(left - right), 1);
    EXPECT_LE(std::abs(top - bottom), 1);
    // Truncation towards zero: the odd pixel goes to the right or bottom.
    EXPECT_EQ(box.x() - anchor_origin.x(), (anchor->width() - box.width()) / 2);
    EXPECT_EQ(box.y() - anchor_origin.y(), (anchor->height() - box.height()) / 2);
}

TEST_F(Thinking_box_test, NeverTakesTheFocusAndIgnoresClicks)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    layout->addWidget(edit);
    window.show();
    window.activateWindow();
    // Keyboard focus exists only in an active window, so the checks below would mean nothing
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    box.show(&window, "Saving data", true);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(box.bar, Qt::LeftButton);
    // Lets any activation or focus change caused by the clicks arrive before the state is checked.
    QApplication::processEvents();

    EXPECT_TRUE(box.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(box.isActiveWindow());
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(box.focusPolicy(), Qt::NoFocus);
    box.hide();
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(Thinking_box_test, BarShowsPositionOverMaxAndStopsFull)
{
    install_progress_box(&box);
    bar().set_Max(40);
    bar().set_Position(0);
    show_thinking_bar(nullptr, "Reading DXF file...");
    EXPECT_EQ(box.bar->maximum(), 40);
    EXPECT_EQ(box.bar->value(), 0);
    bar().set_Position(10);
    EXPECT_EQ(box.bar->value(), 10);
    bar().set_Position(45); // passes Max
    EXPECT_EQ(box.bar->value(), 40);
    // QProgressBar shows a moving busy bar for the range 0 to 0. The box uses 1 of 1 instead,
    // which paints a full bar.
    bar().set_Max(0); // a file smaller than one block
    EXPECT_EQ(box.bar->maximum(), 1);
    EXPECT_EQ(box.bar->value(), 1);
    hide_thinking(); // hiding keeps the values
    EXPECT_EQ(bar().Position(), 45);
    EXPECT_EQ(bar().Max(), 0);
}

TEST_F(Thinking_box_test, BarTouchesTheWidgetOnlyWhenTheFilledPartChanges)
{
    install_progress_box(&box);
    bar().set_Max(3);
    bar().set_Position(0);
    show_thinking_bar(nullptr, "Reading DXF file...");
    int changes = 0;
    // Connected after the box is shown, so the updates made while showing it are not counted.
    QObject::connect(box.bar, &QProgressBar::valueChanged, [&changes] { ++changes; });
    for (int position = 0; position < 2000; ++position)
        bar().set_Position(static_cast<std::uint16_t>(position));
    EXPECT_EQ(changes, 3); // 1, 2, 3; every later position shows a full bar

    // A file of many blocks: at most one widget update per pixel of the bar.
    bar().set_Max(60000);
    // Reset after the new maximum is set, so a change caused by the new scale is not counted.
    changes = 0;
    // 60000 fits into 16 bits, whose largest value is 65535, so the cast does not wrap.
    for (int position = 0; position <= 60000; ++position)
        bar().set_Position(static_cast<std::uint16_t>(position));
    EXPECT_LE(changes, box.bar->width() + 1);
    // The lower bound makes sure that the bar still moves smoothly and does not save updates by
    // jumping.
    EXPECT_GE(changes, box.bar->width() / 2);
    // The last position has to be shown exactly, even if it fills no further pixel.
    EXPECT_EQ(box.bar->value(), 60000);
}
