// The viewer's tools in the real window: measure, window zoom, properties and
// find, driven by the mouse and keys as a user drives them.

#include "app/cad_demo_form.h"
#include "app/tools/tool_docks.h"
#include "app/tools/viewer_tools.h"
#include "entities/entity.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"
#include "support/temp_file.h"
#include "view/zoom_panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Millimetres; a line (0,0)-(100,0) on layer 0, a closed square (60,10) to
// (90,40) on WALLS, a text "Kitchen" and an MTEXT "Main\Pkitchen door".
const char* const drawing_file =
    "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n62\n7\n0\nLAYER\n2\nWALLS\n62\n5\n0\nENDTAB\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n"
    "0\nLWPOLYLINE\n8\nWALLS\n90\n4\n70\n1\n10\n60\n20\n10\n10\n90\n20\n10\n10\n90\n20\n40\n10\n60\n20\n40\n"
    "0\nTEXT\n8\n0\n10\n10\n20\n30\n40\n2\n1\nKitchen\n"
    "0\nMTEXT\n8\n0\n10\n10\n20\n60\n40\n2\n1\nMain\\Pkitchen door\n"
    "0\nENDSEC\n0\nEOF\n";

// GoogleTest builds a fresh fixture for each test, so every test starts with the drawing loaded at
// its home view, with no measured path, pick or zoom left over from another.
class Viewer_tools_window : public ::testing::Test {
protected:
    Viewer_tools_window() : file(drawing_file, "plan.dxf")
    {
        form = std::make_unique<TCAD_Demo_Form>(dialogs);
        form->resize(900, 700);
        form->show();
        settle();
        // The answer is queued before the click because the load asks for its file while the click
        // is being handled. The form was built earlier, so it has to be using this same dialogs
        // object.
        dialogs.open_answers.push_back(File_choice{file.path_string(), 1});
        form->LoadButton->click();
        settle();
        tools = form->Tools;
    }

    // The second pass handles events that handlers queued during the first, such as a repaint or
    // layout that follows a resize or load.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The result holds only for the view at the moment of the call: after a pan or zoom the same
    // drawing point lies on another pixel, so convert again.
    QPoint pixel_of(double x, double y) const
    {
        const Screen_point p = form->Zoombox->coord_convert(x, y);
        return {p.X, p.Y};
    }

    QWidget* area() const { return form->Zoombox->paint_box; }

    void click_at(double x, double y, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mouseMove(area(), pixel_of(x, y));
        QTest::mouseClick(area(), Qt::LeftButton, keys, pixel_of(x, y));
        settle();
    }

    // Keys the table's rows by their first column, with the second as the value. A repeated name
    // keeps the last row, and looking up a missing name with [] gives an empty string, so the
    // comparison fails instead of throwing.
    std::map<std::string, std::string> properties() const
    {
        std::map<std::string, std::string> rows;
        const QTableWidget* table = tools->Properties->table;
        for (int i = 0; i < table->rowCount(); ++i)
            rows[table->item(i, 0)->text().toStdString()] = table->item(i, 1)->text().toStdString();
        return rows;
    }

    Scripted_prompts prompts;
    Scripted_file_dialogs dialogs;
    Temp_file file;
    // Declared after prompts, dialogs and file, so it is destroyed before them; the window never
    // outlives the objects it was set up with.
    std::unique_ptr<TCAD_Demo_Form> form;
    // Not owned: it points at the form's own tools and is good only while form lives.
    Viewer_tools* tools = nullptr;
};

} // namespace

TEST_F(Viewer_tools_window, MeasureSnapsClicksAndReadsOutInTheDrawingsUnit)
{
    form->activateWindow();
    // Keyboard shortcuts reach the form only while its window is active, so the test stops here if
    // activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_M);
    EXPECT_EQ(tools->mode(), Viewer_tools::Mode::measure);
    EXPECT_TRUE(tools->Measure_action->isChecked());
    EXPECT_TRUE(tools->Measure->isVisible());

    // Near the line's start, then near its middle: both snap.
    click_at(0.4, 0.3);
    // Off by 0.3 and 0.2 units, yet the stored point must be exactly the line's midpoint (50,0),
    // which makes the distance from (0,0) a clean 50.
    click_at(50.3, -0.2);
    ASSERT_EQ(tools->path.points().size(), 2U);
    EXPECT_TRUE(points_equal(tools->path.points()[0], make_point3D(0, 0, 0)));
    EXPECT_TRUE(points_equal(tools->path.points()[1], make_point3D(50, 0, 0)));
    const QString readout = tools->Measure->text();
    EXPECT_TRUE(readout.startsWith("Distance: 50.00 millimeters\n")) << readout.toStdString();
    EXPECT_TRUE(readout.contains("Angle: 0.00 degrees"));

    // Round the square's corner and back to the start: closed, with an area.
    click_at(60, 40);
    click_at(0, 0);
    EXPECT_TRUE(tools->path.closed());
    // The triangle (0,0), (50,0), (60,40) has half of 50 x 40 as its area, which is 1000.
    EXPECT_TRUE(tools->Measure->text().contains("Area: 1000.00 square millimeters"))
        << tools->Measure->text().toStdString();
    tools->Measure->copy_button->click();
    EXPECT_EQ(QApplication::clipboard()->text(), tools->Measure->text());

    // A drag still pans in measure mode, and adds no point.
    const view_state before = form->Zoombox->view();
    // The drag covers 60 by 30 pixels, far enough to count as a pan and not as a click. The
    // earlier view was copied by value so that it can still be compared afterwards.
    QTest::mousePress(area(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QTest::mouseMove(area(), QPoint(260, 230));
    QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier, QPoint(260, 230));
    settle();
    EXPECT_NE(form->Zoombox->view().x_min, before.x_min);
    EXPECT_TRUE(tools->path.closed());

    // Backspace takes the closing click back.
    QTest::keyClick(form.get(), Qt::Key_Backspace);
    EXPECT_FALSE(tools->path.closed());
    // Only the closing step is undone; (0,0), (50,0) and (60,40) stay.
    EXPECT_EQ(tools->path.points().size(), 3U);

    // Escape ends the mode and also discards the path and hides the readout.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(tools->mode(), Viewer_tools::Mode::select);
    EXPECT_TRUE(tools->path.empty());
    EXPECT_FALSE(tools->Measure->isVisible());
}

TEST_F(Viewer_tools_window, ShiftDragZoomsToTheRectangle)
{
    // These are opposite corners of the square, taken at the home view. Both drags below use the
    // same pixels, which works because the reset in between restores that view.
    const QPoint from = pixel_of(60, 40);
    const QPoint to = pixel_of(90, 10);
    QTest::mousePress(area(), Qt::LeftButton, Qt::ShiftModifier, from);
    QTest::mouseMove(area(), (from + to) / 2);
    QTest::mouseMove(area(), to);
    QTest::mouseRelease(area(), Qt::LeftButton, Qt::ShiftModifier, to);
    settle();
    // The square now fills the area's narrower side, centred.
    const view_state& view = form->Zoombox->view();
    // The square is 30 by 30 around (75,25). The drawing area is not square, so one direction
    // shows more than 30 and only the smaller extent is checked; half a unit allows for pixel
    // rounding.
    EXPECT_NEAR(std::min(view.x_max - view.x_min, view.y_max - view.y_min), 30, 0.5);
    EXPECT_NEAR((view.x_min + view.x_max) / 2, 75, 0.5);
    EXPECT_NEAR((view.y_min + view.y_max) / 2, 25, 0.5);
    // The reset button still goes back to the load's scale and centre.
    form->Zoombox->zoom_reset_button->click();
    const view_state& reset = form->Zoombox->view();
    const view_state& home = form->Zoombox->home_view();
    // Compared without tolerance: the reset has to bring back the stored values themselves, since
    // undoing the zoom by arithmetic could leave a rounding error.
    EXPECT_EQ(reset.scale_x, home.scale_x);
    EXPECT_EQ(reset.scale_y, home.scale_y);
    EXPECT_EQ(reset.centre_x, home.centre_x);
    EXPECT_EQ(reset.centre_y, home.centre_y);

    // The tool bar's mode takes one rectangle without Shift.
    tools->Window_zoom_action->trigger();
    EXPECT_EQ(tools->mode(), Viewer_tools::Mode::window_zoom);
    QTest::mousePress(area(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(area(), to);
    QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier, to);
    settle();
    // view is a reference to the panel's live state, so it already shows the second zoom.
    EXPECT_NEAR(std::min(view.x_max - view.x_min, view.y_max - view.y_min), 30, 0.5);
    EXPECT_EQ(tools->mode(), Viewer_tools::Mode::select);
}

TEST_F(Viewer_tools_window, AClickShowsThePropertiesOfTheEntityUnderThePointer)
{
    click_at(75, 25); // inside the square
    ASSERT_NE(tools->picked.entity, nullptr);
    EXPECT_TRUE(tools->Properties->isVisible());
    auto rows = properties();
    EXPECT_EQ(rows["Type"], "POLYLINE");
    EXPECT_EQ(rows["Layer"], "WALLS");
    // The polyline carries no colour of its own, so the 5 comes from the WALLS layer.
    EXPECT_EQ(rows["Colour"], "5 (blue), as its layer");
    EXPECT_EQ(rows["Area"], "900.00 square millimeters");

    // A tenth of a unit off the line still picks it, and the point is outside the square, so the
    // two entities don't compete.
    click_at(20, 0.1); // on the line
    EXPECT_EQ(properties()["Type"], "LINE");
    EXPECT_EQ(properties()["Length"], "100.00 millimeters");
    tools->Properties->copy_button->click();
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Type\tLINE\n"));

    click_at(300, 300); // nothing there
    EXPECT_EQ(tools->picked.entity, nullptr);
    EXPECT_EQ(tools->Properties->table->rowCount(), 0);

    // A new selection in the listing forgets what was picked.
    click_at(20, 0);
    // Something must be picked first, or the check after update_selection would pass without
    // proving anything.
    ASSERT_NE(tools->picked.entity, nullptr);
    form->update_selection();
    EXPECT_EQ(tools->picked.entity, nullptr);
}

TEST_F(Viewer_tools_window, CtrlFFindsTextsAndEnterStepsThroughThemCentred)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(tools->Find_tool_bar->isVisible());
    EXPECT_TRUE(tools->Find->query->hasFocus());
    // Typed in capitals to show that the search ignores case.
    QTest::keyClicks(tools->Find->query, "KITCHEN");
    std::vector<std::string> found;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(tools->Find->query, Qt::Key_Return);
        ASSERT_NE(tools->search.current(), nullptr);
        found.push_back(tools->search.current()->shown);
        // Each hit is brought to the middle of the view.
        const Point3D centre = tools->search.current()->centre;
        const view_state& view = form->Zoombox->view();
        // The hit may be off centre by one percent of the view's width, plus a tiny amount for
        // rounding.
        EXPECT_NEAR((view.x_min + view.x_max) / 2, centre.x, 1e-6 + (view.x_max - view.x_min) / 100);
        EXPECT_NEAR((view.y_min + view.y_max) / 2, centre.y, 1e-6 + (view.y_max - view.y_min) / 100);
    }
    // Two hits and three steps, so the third wraps to the first. The MTEXT at y 60 comes before
    // the TEXT at y 30 although the file lists it later, and only its matching line is shown,
    // without "Main".
    EXPECT_EQ(found, (std::vector<std::string>{"kitchen door", "Kitchen", "kitchen door"}));
    EXPECT_EQ(tools->Find->count_label->text(), "1 of 2");
    QTest::keyClick(tools->Find->query, Qt::Key_Return, Qt::ShiftModifier);
    // Stepping back from the first hit wraps to the last.
    EXPECT_EQ(tools->Find->count_label->text(), "2 of 2");

    // Selects the old query so that typing replaces it; otherwise the text would become
    // "KITCHENcellar", which is not found either, and the check would say nothing about "cellar".
    QTest::keyClick(tools->Find->query, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(tools->Find->query, "cellar");
    QTest::keyClick(tools->Find->query, Qt::Key_Return);
    EXPECT_EQ(tools->Find->count_label->text(), "not found");

    QTest::keyClick(tools->Find->query, Qt::Key_Escape);
    EXPECT_FALSE(tools->Find_tool_bar->isVisible());
}

TEST_F(Viewer_tools_window, TheFormsOwnControlsStayAsTheyWere)
{
    // The tools sit in a tool bar and docks of their own.
    EXPECT_EQ(form->LoadButton->text(), "Load Data");
    EXPECT_EQ(form->Panel1->findChildren<QPushButton*>().size(), 3);
    EXPECT_EQ(tools->Tools_bar->objectName(), "Tools_bar");
    EXPECT_EQ(tools->Select_action->text(), "Select");
    EXPECT_TRUE(tools->Select_action->isChecked());
}

// Doesn't use the fixture, whose constructor loads the drawing before a test could tick the
// classic box.
TEST(Viewer_tools_classic, TheToolsWorkOnTheClassicReadingToo)
{
    Scripted_prompts prompts;
    Scripted_file_dialogs dialogs;
    const Temp_file file(drawing_file, "plan.dxf");
    TCAD_Demo_Form form(dialogs);
    form.resize(900, 700);
    form.show();
    // Must come before the load, which is when the file is read into entities.
    form.Classic_entities->setChecked(true);
    dialogs.open_answers.push_back(File_choice{file.path_string(), 1});
    form.LoadButton->click();
    QCoreApplication::processEvents();
    // No MTEXT and no unit in the classic reading: the TEXT alone is found.
    form.Tools->Find->query->setText("kitchen");
    // Calls the tool directly instead of sending keys, so the window needn't be active.
    form.Tools->find_step(true);
    EXPECT_EQ(form.Tools->search.count(), 1);
    const Screen_point on_line = form.Zoombox->coord_convert(20, 0);
    form.Tools->click({on_line.X, on_line.Y});
    ASSERT_NE(form.Tools->picked.entity, nullptr);
    // The classic entity has a different class name, yet the properties table still shows the type
    // as LINE.
    EXPECT_STREQ(form.Tools->picked.entity->class_name(), "Line_");
    EXPECT_EQ(form.Tools->Properties->table->item(0, 1)->text(), "LINE");
}
