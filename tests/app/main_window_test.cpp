/*
 * Drives the whole main window as a user would, by clicks, keys, drops and menu entries, and
 * checks what it then shows, writes and keeps. A fixture builds the window and its tracking window
 * around scripted dialogs and message boxes, so a test queues the answers a dialog will give
 * before it clicks. Loads go through the form into one drawing, whose listing, selection, counts
 * and painted picture the tests read back. Colours are compared as pixels of that picture, which
 * therefore has to be painted before it is read. A few tests without the fixture check window
 * placement by plain arithmetic.
 */
#include "app/cad_demo_form.h"
#include "app/files/drawing_output.h"
#include "app/files/recent_files_menu.h"
#include "app/layer_panel.h"
#include "app/tracking/tracking_form.h"
#include "app/window_placement.h"
#include "database/dxf_layer.h"
#include "database/dxf_object.h"
#include "database/entity_list.h"
#include "entities/entity.h"
#include "platform/errors.h"
#include "support/dxf_text.h"
#include "support/recording_progress_box.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"
#include "support/temp_file.h"
#include "view/zoom_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QPrinter>
#include <QFile>
#include <QAction>
#include <QTest>
#include <QTimer>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Layer 0 holds two lines (red along y = 0, green along y = 50), layer
// WALLS a closed square and an arc; a 3DSOLID is passed over. Extents
// (0, 0) to (100, 50), aspect ratio 1.
const char* const first_file =
    "0\nSECTION\n2\nHEADER\n"
    "9\n$EXTMIN\n10\n0\n20\n0\n30\n0\n9\n$EXTMAX\n10\n100\n20\n50\n30\n0\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nVPORT\n0\nVPORT\n2\n*ACTIVE\n41\n1.0\n0\nENDTAB\n"
    "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n62\n7\n0\nLAYER\n2\nWALLS\n62\n5\n0\nENDTAB\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n62\n1\n10\n0\n20\n0\n11\n100\n21\n0\n"
    "0\nLINE\n8\n0\n62\n3\n10\n0\n20\n50\n11\n100\n21\n50\n"
    "0\nPOLYLINE\n8\nWALLS\n66\n1\n70\n1\n"
    "0\nVERTEX\n10\n60\n20\n10\n0\nVERTEX\n10\n90\n20\n10\n"
    "0\nVERTEX\n10\n90\n20\n40\n0\nVERTEX\n10\n60\n20\n40\n0\nSEQEND\n"
    "0\n3DSOLID\n8\n0\n"
    "0\nARC\n8\nWALLS\n10\n20\n20\n25\n40\n10\n50\n0\n51\n90\n"
    "0\nENDSEC\n0\nEOF\n";

// Layer WALLS again and a new layer ROOF, one line each; a HATCH is passed
// over. Extents (-50, -20) to (200, 80), aspect ratio 2.
const char* const second_file =
    "0\nSECTION\n2\nHEADER\n"
    "9\n$EXTMIN\n10\n-50\n20\n-20\n30\n0\n9\n$EXTMAX\n10\n200\n20\n80\n30\n0\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nVPORT\n0\nVPORT\n2\n*ACTIVE\n41\n2.0\n0\nENDTAB\n"
    "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nWALLS\n62\n2\n0\nLAYER\n2\nROOF\n62\n4\n0\nENDTAB\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nWALLS\n10\n-50\n20\n-20\n11\n0\n21\n0\n"
    "0\nHATCH\n8\nROOF\n"
    "0\nLINE\n8\nROOF\n10\n150\n20\n80\n11\n200\n21\n80\n"
    "0\nENDSEC\n0\nEOF\n";

// Tests address these rows by number: 0 is the drawing, 1 layer 0 with its Line_ list at 2, 3
// layer WALLS with Polyline_ at 4 and Arc_ at 5. Two spaces mark a layer and four a list. Both
// lines share one list, and the 3DSOLID leaves no row, so a change to first_file moves the
// numbers.
const std::vector<std::string> first_listing = {"first.dxf", "  0",           "    Line_",
                                                "  WALLS",   "    Polyline_", "    Arc_"};

// A Screen_colour has red in its lowest byte and blue in its third, while QRgb has them the other
// way round: 0x0000FF becomes 0xFF0000. qRgb also sets the alpha byte to 255, which the mask
// clears so that the result compares with pixel_at.
constexpr QRgb rgb_of(Screen_colour colour)
{
    return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF)) &
           0xFFFFFF;
}
constexpr QRgb red = 0xFF0000;
constexpr QRgb cyan = 0x00FFFF; // red's complement

// The real main window with its tracking window, shown on the offscreen
// platform, with scripted dialogs and message boxes.
class Main_window : public ::testing::Test {
protected:
    Main_window() : first(first_file, "first.dxf"), second(second_file, "second.dxf")
    {
        // Settings (recent files, the background) go to a test place, and
        // each test starts without recent files.
        QStandardPaths::setTestModeEnabled(true);
        // Test mode has to be on by now, or this would overwrite the user's own list. It also has
        // to come before the form is built, since a new form starts with the list that was saved.
        save_recent_files(Recent_files{});
        form = std::make_unique<TCAD_Demo_Form>(dialogs);
        tracking = std::make_unique<TTrackingForm>(form.get());
        form->set_tracking_form(tracking.get());
        form->resize(800, 600);
        form->show();
        settle();
    }

    // The tracking window was built on the form, so it goes first. The default locale belongs to
    // the whole process; one test makes it German, and without the reset the number formats of
    // later tests would change.
    ~Main_window() override
    {
        tracking.reset();
        form.reset();
        QLocale::setDefault(QLocale::c());
    }

    // The second pass takes up events that handling the first ones gave rise to, such as painting
    // after a change of layout.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The answer has to be queued before the click, because the dialog takes it while the click is
    // being handled; a click with no answer queued counts as cancelled. Filter 1 is the DXF type,
    // and with filter 2 the command runs but reads nothing.
    void load(const Temp_file& file, int filter_index = 1)
    {
        dialogs.open_answers.push_back(File_choice{file.path_string(), filter_index});
        form->LoadButton->click();
        settle();
    }

    std::vector<std::string> listing_texts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < form->Files_listbox->count(); ++i)
            texts.push_back(form->Files_listbox->item(i)->text().toStdString());
        return texts;
    }

    // Goes from the top of the listing to the bottom, the opposite of
    // form->selection.entity_lists, so the two can't be compared index by index.
    std::vector<std::string> selected_texts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < form->Files_listbox->count(); ++i)
            if (form->Files_listbox->item(i)->isSelected())
                texts.push_back(form->Files_listbox->item(i)->text().toStdString());
        return texts;
    }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < form->Messages->count(); ++i)
            texts.push_back(form->Messages->item(i)->text().toStdString());
        return texts;
    }

    // Clicks an entry of the listing as a user does, control held to add to
    // or take from the selection.
    void click_entry(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QListWidget* box = form->Files_listbox;
        // visualItemRect gives viewport coordinates, which is why the click goes to the viewport
        // and not to the list box around it. The row has to be scrolled into view for the click to
        // reach it.
        const QPoint at = box->visualItemRect(box->item(row)).center();
        QTest::mouseClick(box->viewport(), Qt::LeftButton, modifiers, at);
        settle();
    }

    // Rows of the list box and entries of form->listing share their numbering. A row of the
    // drawing or of a layer has no list and gives null; a row past the end throws.
    Entity_List* list_at(int row) const { return form->listing.at(static_cast<std::size_t>(row)).list; }

    Screen_point screen_of(double x, double y) const { return form->Zoombox->coord_convert(x, y); }

    // Reads the picture as last painted, so after a change of selection or options a repaint has
    // to come first. The point has to lie within the picture. The mask drops the alpha byte, so
    // results compare with plain 0xRRGGBB values.
    QRgb pixel_at(double x, double y) const
    {
        const Screen_point p = screen_of(x, y);
        return form->Zoombox->paint_box->picture().pixel(p.X, p.Y) & 0xFFFFFF;
    }

    // The pointer moves to a world point and the tracking timer fires.
    void track_at(double x, double y)
    {
        const Screen_point p = screen_of(x, y);
        // The move has to come first, as the timer handler takes no position and works with the
        // one noted here. Calling the handler directly spares the tests the 100 ms wait.
        form->ZoomboxMouseMove(p.X, p.Y);
        form->Track_timerTimer();
    }

    // Repaints the drawing area, as the Repaint button does, and waits for it.
    void repaint_drawing()
    {
        form->Repaint_button->click();
        // QWidget::repaint paints before it returns, where update would only schedule it, so the
        // pixels can be read straight afterwards.
        form->Zoombox->paint_box->repaint();
        settle();
    }

    QString label(const QLabel* l) const { return l->text(); }

    // What a user sees of a load: listing, selection, notes, counts, view.
    std::vector<std::string> what_is_shown() const
    {
        // The words put in front keep the parts apart in one flat list, so a text that moved from
        // the listing to the messages still makes two results differ.
        std::vector<std::string> shown = listing_texts();
        for (const std::string& text : selected_texts())
            shown.push_back("selected " + text);
        for (const std::string& text : messages())
            shown.push_back("message " + text);
        for (const QLabel* count : {form->vert_lab, form->line_lab, form->polyo_lab, form->polyc_lab,
                                    form->T_entities, form->T_Lists, form->T_Layers, form->T_Objs})
            shown.push_back("count " + count->text().toStdString());
        const view_state& view = form->Zoombox->view();
        // std::to_string gives six decimals, so views that differ by less than that compare as
        // equal.
        for (double value : {view.scale_x, view.scale_y, view.x_min, view.y_max})
            shown.push_back("view " + std::to_string(value));
        return shown;
    }

    // A fresh window in place of the old one, as at the next start.
    void new_window()
    {
        // The tracking window goes before the form it belongs to and is not made again, so a test
        // that calls new_window can't use tracking afterwards.
        tracking.reset();
        // The new form is built before the assignment destroys the old one, so for a moment both
        // exist.
        form = std::make_unique<TCAD_Demo_Form>(dialogs);
        form->resize(800, 600);
        form->show();
        settle();
    }

    // Drags the data over the window and drops it; returns whether the
    // window took it.
    bool drop(QMimeData& data)
    {
        const QPoint at(400, 300);
        // Qt sends a drop only to a widget that took the drag, so a refusal at this first step
        // ends the attempt, as it does for a user.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &dropped);
        settle();
        return dropped.isAccepted();
    }

    // Members are destroyed in reverse order, so the scripted prompts, progress box and dialogs
    // outlive the form, which goes on asking dialogs for answers as long as it lives. Keep the
    // windows declared last.
    Scripted_prompts prompts;
    Recording_progress_box progress;
    Scripted_file_dialogs dialogs;
    Temp_file first;
    Temp_file second;
    std::unique_ptr<TCAD_Demo_Form> form;
    std::unique_ptr<TTrackingForm> tracking;
};

} // namespace

TEST_F(Main_window, StartsEmptyWithItsControlsAndNote)
{
    EXPECT_EQ(form->windowTitle(), "CAD_Demo_Form");
    EXPECT_TRUE(form->C_remove_layers->isChecked());
    EXPECT_EQ(form->C_remove_layers->text(), "Bin empty layers");
    for (const QCheckBox* box :
         {form->Thick_lines, form->draw_vertices, form->Fill_closed, form->Track_mouse})
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
    EXPECT_EQ(form->LoadButton->text(), "Load Data");
    EXPECT_EQ(form->SaveButton->text(), "Save Data");
    EXPECT_EQ(form->CopyClipButton->text(), "Copy to Clipboard");
    EXPECT_EQ(form->delete_->text(), "Delete");
    EXPECT_EQ(form->Files_listbox->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(form->Memo1->toPlainText().split('\n').size(), 17);
    EXPECT_TRUE(form->Memo1->toPlainText().startsWith("Some \nGroupcodes \nare skipped "));
    EXPECT_TRUE(form->Memo1->toPlainText().endsWith("know what \nisn't read."));
    EXPECT_EQ(form->Messages->count(), 0);
    for (const QLabel* count : {form->vert_lab, form->line_lab, form->polyo_lab, form->polyc_lab,
                                form->T_entities, form->T_Lists, form->T_Layers, form->T_Objs})
        EXPECT_EQ(count->text(), "0");
    // The timer runs only while a mouse move waits to be handled, so an idle window leaves it
    // stopped.
    EXPECT_FALSE(form->Track_timer->isActive());
    EXPECT_EQ(form->Track_timer->interval(), 100);
    EXPECT_FALSE(tracking->isVisible());
    EXPECT_EQ(tracking->windowTitle(), "TrackingForm");
    // At least the form's size, wider where the captions or the title need it.
    EXPECT_GE(tracking->width(), 128);
    EXPECT_EQ(tracking->height(), 140);
    // Font widths differ between platforms, so the captions are measured against the panel that
    // holds them instead of against a fixed number.
    for (const QWidget* option :
         std::initializer_list<const QWidget*>{tracking->R_nearest, tracking->R_inside, tracking->T_extended})
        EXPECT_LE(option->sizeHint().width(), tracking->Panel2->width());
    EXPECT_TRUE(tracking->R_nearest->isChecked());
    // These starting texts stand until something is hit; NothingIsTrackedBeforeALoad looks for the
    // same zeros to show that no read-out took place.
    EXPECT_EQ(tracking->Tr_X->text(), "000000.000");
    EXPECT_EQ(tracking->Tr_P->text(), "0");
    EXPECT_TRUE(tracking->Tr_units->isHidden());
}

TEST_F(Main_window, FirstLoadListsTheDrawingSelectsEveryListAndFitsTheView)
{
    load(first);

    EXPECT_EQ(listing_texts(), first_listing);
    // Everything was selected, then the drawing and layer entries dropped out.
    EXPECT_EQ(selected_texts(), (std::vector<std::string>{"    Line_", "    Polyline_", "    Arc_"}));
    // The selection runs from the bottom of the listing to the top.
    EXPECT_EQ(form->selection.entity_lists, (std::vector<Entity_List*>{list_at(5), list_at(4), list_at(2)}));
    EXPECT_EQ(messages(), std::vector<std::string>{"3DSOLID"});
    EXPECT_TRUE(form->data_loaded);

    // The expected numbers are summed from the selected lists themselves, so this checks that the
    // labels follow the selection, whatever number of vertices an arc is counted with.
    int vertices = 0, lines = 0, open_polys = 0;
    for (const Entity_List* list : form->selection.entity_lists) {
        vertices += list->num_vertices();
        lines += list->num_lines();
        open_polys += list->num_open_polylines();
    }
    EXPECT_EQ(form->vert_lab->text(), QString::number(vertices));
    EXPECT_EQ(form->line_lab->text(), QString::number(lines));
    EXPECT_EQ(form->polyo_lab->text(), QString::number(open_polys));
    // The square is the one closed polyline.
    EXPECT_EQ(form->polyc_lab->text(), "1");
    // entities_in_memory counts for the whole process, so it equals this drawing's number only if
    // earlier tests left no entities alive.
    EXPECT_EQ(form->T_entities->text(), QString::number(entities_in_memory));
    // Two lines, the square and the arc make four; the square's VERTEX records don't count as
    // entities of their own. They sit in three lists on two layers of one drawing.
    EXPECT_EQ(form->T_entities->text(), "4");
    EXPECT_EQ(form->T_Lists->text(), "3");
    EXPECT_EQ(form->T_Layers->text(), "2");
    EXPECT_EQ(form->T_Objs->text(), "1");

    // The box sits centred in the drawing area, within the margins.
    const Screen_point low = screen_of(0, 0);
    // Screen y grows downwards, so this corner has the larger X but the smaller Y. The middle of
    // the two corners is the same either way.
    const Screen_point high = screen_of(100, 50);
    const QSize area = form->Zoombox->paint_box->size();
    EXPECT_NEAR((low.X + high.X) / 2.0, area.width() / 2.0, 1.0);
    EXPECT_NEAR((low.Y + high.Y) / 2.0, area.height() / 2.0, 1.0);
    // The margin is 20 pixels; 19 allows for rounding a corner to a whole pixel.
    EXPECT_GE(low.X, 19);
    EXPECT_LE(high.X, area.width() - 19);

    // Painted: the red line along y = 0 is on the screen.
    form->Zoombox->paint_box->repaint();
    EXPECT_EQ(pixel_at(50, 0), red);
}

TEST_F(Main_window, SecondLoadMergesRefitsToBothAndKeepsTheFirstAspectRatio)
{
    load(first);
    load(second);

    // The second file's line on WALLS gets a list of its own at the end of the existing layer, at
    // row 6, and ROOF follows as a new layer. The drawing keeps the name of the first file.
    EXPECT_EQ(listing_texts(),
              (std::vector<std::string>{"first.dxf", "  0", "    Line_", "  WALLS", "    Polyline_",
                                        "    Arc_", "    Line_", "  ROOF", "    Line_"}));
    // Five lists: the three from before, the new one on WALLS and the one on ROOF. A load selects
    // the lists already there along with the new ones.
    EXPECT_EQ(selected_texts().size(), 5u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"3DSOLID", "HATCH"}));
    // Still one drawing object, since the second file is merged into the first.
    EXPECT_EQ(form->T_Objs->text(), "1");
    EXPECT_EQ(form->loaded.aspect_ratio, 1.0);

    // Fitted to the union of both boxes, (-50, -20) to (200, 80).
    const QSize area = form->Zoombox->paint_box->size();
    Zoom_view expected;
    // The box goes in as left, right, bottom, top, after the two margins of 20. The form has to do
    // the same arithmetic, as the views are then compared exactly, without a tolerance.
    ASSERT_TRUE(expected.fit_to_extents(Area_size{area.width(), area.height()}, 20, 20, -50, 200, -20, 80));
    EXPECT_EQ(form->Zoombox->view(), expected.view());
}

TEST_F(Main_window, ClickingALayerOrTheDrawingSelectsTheListsItNames)
{
    load(first);
    click_entry(3); // "  WALLS": its lists, the layer's row itself unselected
    EXPECT_EQ(selected_texts(), (std::vector<std::string>{"    Polyline_", "    Arc_"}));
    // The selected lists run from the bottom row up, hence 5 before 4.
    EXPECT_EQ(form->selection.entity_lists, (std::vector<Entity_List*>{list_at(5), list_at(4)}));
    EXPECT_EQ(form->polyc_lab->text(), QString::number(list_at(4)->num_closed_polylines()));
    repaint_drawing();
    EXPECT_NE(pixel_at(50, 0), red); // layer 0's red line is not among them

    click_entry(4);                      // "    Polyline_" alone, as list boxes do
    // Control adds layer 0's row to the selection; the row then gives way to row 2, its list,
    // while row 4 stays selected.
    click_entry(1, Qt::ControlModifier); // "  0" adds its Line_
    EXPECT_EQ(selected_texts(), (std::vector<std::string>{"    Line_", "    Polyline_"}));
    EXPECT_EQ(form->line_lab->text(), QString::number(list_at(2)->num_lines() + list_at(4)->num_lines()));
    repaint_drawing();
    EXPECT_EQ(pixel_at(50, 0), red);

    // Shift extends from there as list boxes do; the drawing's row names all.
    click_entry(2);
    // The range covers rows 2 and 3. Row 3 is WALLS and stands for rows 4 and 5, so the three
    // lists end up selected though row 5 was outside the range.
    click_entry(3, Qt::ShiftModifier);
    EXPECT_EQ(selected_texts(), (std::vector<std::string>{"    Line_", "    Polyline_", "    Arc_"}));
    // Narrows the selection to one list, so that the click on the drawing's row has something to
    // change.
    click_entry(5);
    click_entry(0);
    EXPECT_EQ(selected_texts(), (std::vector<std::string>{"    Line_", "    Polyline_", "    Arc_"}));
}

TEST_F(Main_window, DeletingEveryListWithBinEmptyLayersDestroysTheDrawing)
{
    load(first);
    // This count belongs to the process, so the test notes where it stands and expects one less
    // rather than a fixed number.
    const int objects = DXF_Objects_in_memory;
    // A load leaves the lists selected, so Delete takes them all. With the box ticked, as it is at
    // the start, the emptied layers go too, and a drawing without layers is destroyed.
    form->delete_->click();

    EXPECT_TRUE(listing_texts().empty());
    // Code that runs after a delete has to allow for a null drawing.
    EXPECT_EQ(form->loaded.drawing, nullptr);
    EXPECT_EQ(DXF_Objects_in_memory, objects - 1);
    EXPECT_EQ(form->T_Objs->text(), "0");
    EXPECT_EQ(form->T_entities->text(), "0");
    EXPECT_EQ(form->vert_lab->text(), "0");

    // The next load starts afresh, with that file's aspect ratio, which is
    // kept but stretches nothing.
    load(second);
    EXPECT_EQ(listing_texts().front(), "second.dxf");
    EXPECT_EQ(form->loaded.aspect_ratio, 2.0);
    EXPECT_EQ(form->Zoombox->view().scale_x, form->Zoombox->view().scale_y);
}

TEST_F(Main_window, DeletingWithoutBinEmptyLayersKeepsTheEmptiedLayer)
{
    load(first);
    // Now a layer may stay without lists: layer 0 keeps its row and its place in the layer count
    // of two, though its two lines are gone and two entities remain.
    form->C_remove_layers->setChecked(false);
    click_entry(2); // layer 0's Line_ list only
    form->delete_->click();

    EXPECT_EQ(listing_texts(),
              (std::vector<std::string>{"first.dxf", "  0", "  WALLS", "    Polyline_", "    Arc_"}));
    // The deleted list was the whole selection, and no neighbour is selected in its place.
    EXPECT_TRUE(selected_texts().empty());
    EXPECT_EQ(form->T_entities->text(), "2");
    EXPECT_EQ(form->T_Layers->text(), "2");
}

TEST_F(Main_window, TheDeleteKeyInTheListingDeletesLikeTheButton)
{
    load(first);
    click_entry(4); // WALLS' Polyline_
    // The key is sent to the list box itself, since it is there that it means delete.
    QTest::keyClick(form->Files_listbox, Qt::Key_Delete);
    settle();
    EXPECT_EQ(listing_texts(),
              (std::vector<std::string>{"first.dxf", "  0", "    Line_", "  WALLS", "    Arc_"}));
    // The square was one entity, so three of the four remain.
    EXPECT_EQ(form->T_entities->text(), "3");
}

TEST_F(Main_window, LoadCommandsThatReadNothing)
{
    // No answer has been queued yet, which the scripted dialog treats as the user cancelling; that
    // gives no message.
    form->LoadButton->click(); // cancelled
    EXPECT_FALSE(form->data_loaded);
    EXPECT_TRUE(prompts.shown.empty());

    // A missing file in the form's words; any other cause with the name and
    // the system's reason.
    const std::string missing = (first.folder() / "missing.dxf").string();
    dialogs.open_answers.push_back(File_choice{missing, 1});
    // The file type is right but the path is a folder, so the file system refuses it with a reason
    // other than a missing file.
    dialogs.open_answers.push_back(File_choice{first.folder().string(), 1});
    form->LoadButton->click();
    form->LoadButton->click();
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"File not found",
                                        "Cannot open " + first.folder().string() + ": Is a directory"}));
    EXPECT_EQ(prompts.shown.at(0).kind, Scripted_prompts::Kind::plain);
    EXPECT_FALSE(form->data_loaded);

    // Another file type: nothing read, but the command goes on.
    load(first, 2);
    // data_loaded says that a load command went through, not that there is a drawing: here it is
    // true with an empty listing and no drawing object. Code that needs the drawing has to look at
    // loaded.drawing.
    EXPECT_TRUE(form->data_loaded);
    EXPECT_TRUE(listing_texts().empty());
    EXPECT_EQ(form->T_Objs->text(), "0");
}

TEST_F(Main_window, ClassicEntitiesOnlyAppliesToTheNextLoad)
{
    EXPECT_FALSE(form->Classic_entities->isChecked());
    EXPECT_EQ(form->Classic_entities->text(), "Classic entities only");
    // One polyline of two vertices, of a kind that the box decides about: with it ticked the
    // reader passes the entity over and notes its name, without it the entity is read.
    const Temp_file later(dxf_text({{0, "SECTION"},
                                    {2, "ENTITIES"},
                                    {0, "LWPOLYLINE"},
                                    {8, "0"},
                                    {10, "0"},
                                    {20, "0"},
                                    {10, "1"},
                                    {20, "1"},
                                    {0, "ENDSEC"},
                                    {0, "EOF"}}),
                          "later.dxf");
    form->Classic_entities->setChecked(true);
    load(later);
    EXPECT_EQ(form->Messages->item(form->Messages->count() - 1)->text(), "LWPOLYLINE");
    EXPECT_EQ(form->T_entities->text(), "0");
    // The box is looked at when a file is read, so what was passed over earlier stays out until
    // the file is loaded again.
    form->Classic_entities->setChecked(false);
    load(later);
    EXPECT_EQ(form->T_entities->text(), "1");
}

TEST_F(Main_window, SaveNamesTheFileAndWritesTheSelection)
{
    load(first);
    click_entry(4); // WALLS' Polyline_
    const std::filesystem::path folder = first.folder();
    // Three answers for four clicks; the last click finds none and counts as cancelled. The first
    // name gains .dxf, the second gains it too because the extension has to match in lower case,
    // and the third picks another file type, for which nothing is written.
    dialogs.save_answers.push_back(File_choice{(folder / "plan").string(), 1});
    dialogs.save_answers.push_back(File_choice{(folder / "upper.DXF").string(), 1});
    dialogs.save_answers.push_back(File_choice{(folder / "other.off").string(), 2});
    // Drops what was recorded up to here, so that the list below holds the saves alone.
    progress.events.clear();

    form->SaveButton->click();
    form->SaveButton->click();
    form->SaveButton->click();
    form->SaveButton->click(); // cancelled

    EXPECT_TRUE(std::filesystem::exists(folder / "plan.dxf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "upper.DXF.dxf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "upper.DXF"));
    EXPECT_FALSE(std::filesystem::exists(folder / "other.off"));
    EXPECT_FALSE(std::filesystem::exists(folder / "other.off.dxf"));
    // The dialogs are told the name as written, with the added extension, and just for the two
    // saves that wrote a file.
    EXPECT_EQ(dialogs.kept_save_names, (std::vector<std::string>{(folder / "plan.dxf").string(),
                                                                 (folder / "upper.DXF.dxf").string()}));
    // Three pairs for four clicks: the save of another type still shows and hides the box, the
    // cancelled one doesn't show it.
    EXPECT_EQ(progress.events, (std::vector<std::string>{"show:Saving data", "hide", "show:Saving data",
                                                         "hide", "show:Saving data", "hide"}));

    // The file holds the selected list under its own layer.
    Message_list notes;
    // Read back by the program's own reader, so the check is on what a later load would find and
    // not on the text of the file.
    const auto saved = DXF_Object::create_from_file((folder / "plan.dxf").string(), &notes);
    std::vector<Listing_entry> entries;
    saved->copy_to_strings(entries);
    // The drawing, WALLS and its list. Layer 0 is left out, as none of its lists was selected.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].text, "  WALLS");
    EXPECT_EQ(entries[2].text, "    Polyline_");
    EXPECT_EQ(entries[2].list->num_entities(), 1);
    EXPECT_EQ(entries[2].list->num_closed_polylines(), 1);
    // The drawing shown is as before.
    EXPECT_EQ(listing_texts(), first_listing);
    EXPECT_EQ(selected_texts(), std::vector<std::string>{"    Polyline_"});
}

TEST_F(Main_window, AFailedSaveIsReportedAndTakesTheProgressBoxDown)
{
    load(first);
    // The folder doesn't exist, so the file can't be created.
    const std::filesystem::path target = first.folder() / "no such folder" / "plan";
    dialogs.save_answers.push_back(File_choice{target.string(), 1});
    progress.events.clear();

    form->SaveButton->click();

    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].text.find("no such folder"), std::string::npos) << prompts.shown[0].text;
    // The box is taken down on the way out of a failure as well; otherwise it would stay up over
    // the window.
    EXPECT_EQ(progress.events, (std::vector<std::string>{"show:Saving data", "hide"}));
    // A save makes no folders, so the failure leaves nothing behind.
    EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
    EXPECT_EQ(listing_texts(), first_listing);
}

TEST_F(Main_window, CopyToClipboardPutsTheDrawingAsSvgAndImageWithoutBackground)
{
    load(first);
    form->Zoombox->paint_box->repaint();
    // QImage shares its pixels until one side is painted on, so this copy keeps the old picture
    // even if the widget's own picture is drawn over later.
    const QImage screen_before = form->Zoombox->paint_box->picture();

    form->CopyClipButton->click();

    const QMimeData* picture = QApplication::clipboard()->mimeData();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->hasFormat("image/svg+xml"));
    EXPECT_TRUE(picture->hasImage());
    const QByteArray svg = picture->data("image/svg+xml");
    EXPECT_TRUE(svg.contains("<svg"));
    // Which element a line becomes is up to the SVG writer, so one of the three is enough.
    EXPECT_TRUE(svg.contains("polygon") || svg.contains("polyline") || svg.contains("path"));

    const QImage image = qvariant_cast<QImage>(picture->imageData());
    const QSize area = form->Zoombox->paint_box->size();
    EXPECT_EQ(image.size(), area);
    // The SVG's own coordinates are the drawing area's pixels, so both forms on the clipboard have
    // the same size and layout.
    EXPECT_TRUE(QString::fromUtf8(svg).contains(
        QString("viewBox=\"0 0 %1 %2\"").arg(area.width()).arg(area.height())))
        << svg.left(400).toStdString();
    // No background: a corner stays transparent, the red line is there.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // The image has the size of the drawing area, so a screen position can be looked up in it
    // directly.
    const Screen_point on_line = screen_of(50, 0);
    EXPECT_EQ(image.pixel(on_line.X, on_line.Y) & 0xFFFFFF, red);
    EXPECT_EQ(qAlpha(image.pixel(on_line.X, on_line.Y)), 255);

    // The copy is painted apart from the screen, so the picture shown has to be the same, pixel
    // for pixel.
    EXPECT_EQ(form->Zoombox->paint_box->picture(), screen_before);
}

TEST_F(Main_window, TrackingNearestHighlightsTheEntityAndReadsOutItsVertex)
{
    load(first);
    form->Track_mouse->setChecked(true);
    EXPECT_TRUE(tracking->isVisible());
    // The highlight is drawn into the picture already there, so the picture has to exist before
    // tracking starts.
    form->Zoombox->paint_box->repaint();
    settle();

    // One unit left of and above the end at (100, 0), so the read-out should give that end and not
    // the pointer's own position.
    const Screen_point near_end = screen_of(99, 1);
    form->ZoomboxMouseMove(near_end.X, near_end.Y);
    // A move merely arms the timer; the search is done when it fires, and the handler then stops
    // it. A run of moves thus leads to fewer searches than moves.
    EXPECT_TRUE(form->Track_timer->isActive());
    form->Track_timerTimer();
    EXPECT_FALSE(form->Track_timer->isActive());

    EXPECT_EQ(tracking->Tr_X->text(), "100");
    EXPECT_EQ(tracking->Tr_Y->text(), "0");
    EXPECT_EQ(tracking->Tr_Z->text(), "0");
    // 2 for a line and, in the test of tracking inside, 4 for the square: in step with the number
    // of points each has.
    EXPECT_EQ(tracking->Tr_P->text(), "2");
    // The drawing's header names no unit.
    EXPECT_EQ(tracking->Tr_units->text(), "unitless");
    EXPECT_FALSE(tracking->Tr_units->isHidden());
    // The highlight is the entity's colour with each channel inverted, so red 0xFF0000 shows as
    // 0x00FFFF. It is there without a repaint, because the timer handler draws it into the
    // picture.
    EXPECT_EQ(pixel_at(50, 0), cyan);
    EXPECT_EQ(form->hit_entity, list_at(2)->entities()[0].get());

    // On to the other line: the first in its own colour again, the second
    // in the complement of green.
    track_at(1, 49);
    EXPECT_EQ(tracking->Tr_Y->text(), "50");
    EXPECT_EQ(pixel_at(50, 0), red);
    // Flipping the three channels turns green, 0x00FF00, into 0xFF00FF. rgb_of then changes the
    // byte order, as the entity holds a Screen_colour.
    EXPECT_EQ(pixel_at(50, 50), rgb_of(list_at(2)->entities()[1]->colour ^ 0xFFFFFFu));

    // Nothing near enough: nothing changes.
    const QImage before = form->Zoombox->paint_box->picture();
    track_at(1.0e6, 1.0e6);
    EXPECT_EQ(tracking->Tr_Y->text(), "50");
    EXPECT_EQ(form->Zoombox->paint_box->picture(), before);
}

TEST_F(Main_window, AClickInTheListingResetsTheHit)
{
    load(first);
    form->Track_mouse->setChecked(true);
    track_at(99, 1);
    ASSERT_EQ(pixel_at(50, 0), cyan);

    // Painting afresh draws the entities in their own colours, but hit_entity still names the
    // line. The highlight is drawn when the hit changes, so the next move to the same place leaves
    // the line red.
    repaint_drawing();
    ASSERT_EQ(pixel_at(50, 0), red);
    // The same place again finds the same entity: no new highlight.
    track_at(99, 1);
    EXPECT_EQ(pixel_at(50, 0), red);

    // After a click in the listing it is highlighted again.
    click_entry(2);
    // With the hit forgotten, the same line counts as a new one on the next move and is drawn
    // highlighted.
    EXPECT_EQ(form->hit_entity, nullptr);
    track_at(99, 1);
    EXPECT_EQ(pixel_at(50, 0), cyan);
}

TEST_F(Main_window, TrackingInsideKeepsTheFigureAndZeroesThePointOutsideIt)
{
    load(first);
    form->Track_mouse->setChecked(true);
    tracking->R_inside->setChecked(true);

    // The square spans x 60 to 90 and y 10 to 40, so the point is within it. Its nearest corner is
    // (60, 10), about 14 units off against 22 or more for the others, and that corner is read out.
    track_at(70, 20);
    Entity_List* squares = list_at(4);
    EXPECT_EQ(form->hit_entity, squares->entities()[0].get());
    EXPECT_EQ(tracking->Tr_X->text(), "60");
    EXPECT_EQ(tracking->Tr_Y->text(), "10");
    EXPECT_EQ(tracking->Tr_P->text(), "4");

    // Above both the square and the arc, which reaches y = 35. The coordinates go to zero, while
    // the point count and hit_entity stay, so the last figure remains the one that is hit.
    track_at(30, 45); // inside nothing
    EXPECT_EQ(tracking->Tr_X->text(), "0");
    EXPECT_EQ(tracking->Tr_Y->text(), "0");
    EXPECT_EQ(tracking->Tr_P->text(), "4");
    EXPECT_EQ(form->hit_entity, squares->entities()[0].get());
}

TEST_F(Main_window, ExtendedInfoWidensTheWindowAndShowsTheDescription)
{
    load(first);
    form->Track_mouse->setChecked(true);
    const QSize small = tracking->size();
    tracking->T_extended->click();
    // The window grows by 312 - 128 = 184 pixels from the width it had, which may be more than 128
    // where the captions needed it. A fixed total would fail with wider fonts.
    EXPECT_EQ(tracking->width(), small.width() + 312 - 128);
    EXPECT_TRUE(tracking->T_info_box->isVisible());
    EXPECT_TRUE(tracking->T_info_box->toPlainText().isEmpty());

    track_at(99, 1);
    const DXF_Entity* line = list_at(2)->entities()[0].get();
    QString details = QString::fromStdString(line->details());
    // The description's lines end in a carriage return and a line feed, but the text box gives
    // back plain line feeds, so the returns go before the comparison.
    details.remove('\r');
    EXPECT_EQ(tracking->T_info_box->toPlainText(), details);
    EXPECT_TRUE(details.startsWith("Line_"));

    // The second click has to restore the size exactly, including a width that the captions had
    // stretched.
    tracking->T_extended->click();
    EXPECT_EQ(tracking->size(), small);
    EXPECT_FALSE(tracking->T_info_box->isVisible());
}

TEST_F(Main_window, TheReadOutUsesTheUsersDecimalSeparator)
{
    // Has to come before the read-out, as QLocale objects made from now on take this default. The
    // fixture's destructor puts the C locale back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* const small_file = "0\nSECTION\n2\nENTITIES\n"
                                   "0\nLINE\n8\n0\n10\n0.25\n20\n12345678\n11\n3\n21\n4\n"
                                   "0\nENDSEC\n0\nEOF\n";
    Temp_file file(small_file, "small.dxf");
    load(file);
    form->Track_mouse->setChecked(true);
    form->ZoomboxMouseMove(0, 0);
    // Point the mouse exactly at the first end, wherever the fit put it.
    track_at(0.25, 12345678);
    EXPECT_EQ(tracking->Tr_X->text(), "0,25");
    // The read-out keeps seven significant digits: 12345678 is 1.2345678E7, rounded to 1.234568E7
    // and written with a comma. The short value 0.25 stays in plain notation.
    EXPECT_EQ(tracking->Tr_Y->text(), "1,234568E7");
}

TEST_F(Main_window, ClosingTheTrackingWindowStopsTracking)
{
    load(first);
    form->Track_mouse->setChecked(true);
    form->ZoomboxMouseMove(10, 10);
    // Makes sure that the timer is running, or the check that closing stops it would prove
    // nothing.
    ASSERT_TRUE(form->Track_timer->isActive());

    // Closing the window does the same as unticking the box: the two stay in step, so the box
    // can't claim to track while the window is gone.
    tracking->close();
    EXPECT_FALSE(form->Track_mouse->isChecked());
    EXPECT_FALSE(form->Track_timer->isActive());
    EXPECT_FALSE(tracking->isVisible());

    // Moving the mouse no longer arms the timer.
    form->ZoomboxMouseMove(20, 20);
    EXPECT_FALSE(form->Track_timer->isActive());
}

TEST_F(Main_window, NothingIsTrackedBeforeALoad)
{
    form->Track_mouse->setChecked(true);
    form->ZoomboxMouseMove(10, 10);
    // The timer was not armed, so the handler is called by hand to check that it too does nothing
    // without a drawing.
    form->Track_timerTimer();
    EXPECT_FALSE(form->Track_timer->isActive());
    EXPECT_EQ(tracking->Tr_X->text(), "000000.000");
}

TEST_F(Main_window, FilesFromTheCommandLineOrADropLoadLikeLoadData)
{
    load(first);
    load(second);
    // The state after two ordinary loads is the measure for the other ways in. It covers counts
    // and view as well, so a file read twice or in another order would show up.
    const std::vector<std::string> by_load_data = what_is_shown();

    new_window();
    const std::string missing = (first.folder() / "missing.dxf").string();
    // The missing name stands between two good ones: it is reported, and the files after it are
    // still loaded.
    form->open_files({first.path_string(), missing, second.path_string()});
    settle();
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"File not found"});
    EXPECT_EQ(what_is_shown(), by_load_data);
    // The loop below expects no prompts, so the message about the missing file has to go first.
    prompts.shown.clear();

    // A name that is not valid UTF-8 opens by its bytes, from the command
    // line and from a drop (whose URL keeps the bytes percent-encoded).
    const std::string odd = (first.folder() / "plan\xFF\xFE.dxf").string();
    write_whole_file(odd, read_whole_file(first.path()));
    // The slashes stay as they are and the odd bytes become %FF%FE, so the URL carries the name
    // without loss.
    const QByteArray odd_url = "file://" + QByteArray::fromStdString(odd).toPercentEncoding("/");
    for (int by_drop = 0; by_drop < 2; ++by_drop) {
        new_window();
        if (by_drop == 1) {
            QMimeData odd_file;
            odd_file.setUrls({QUrl::fromEncoded(odd_url)});
            EXPECT_TRUE(drop(odd_file));
        } else {
            form->open_files({odd});
            settle();
        }
        // The text after the check is evaluated only if the check fails, and then there is at
        // least one prompt, so at(0) finds it.
        EXPECT_TRUE(prompts.shown.empty()) << prompts.texts().at(0);
        EXPECT_TRUE(form->data_loaded) << by_drop;
    }
    // This file was written by hand next to the temporary one, so it is removed by hand too.
    std::filesystem::remove(odd);

    new_window();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(first.path_string())),
                   QUrl::fromLocalFile(QString::fromStdString(second.path_string()))});
    EXPECT_TRUE(drop(files));
    EXPECT_EQ(what_is_shown(), by_load_data);

    // Dropped URL text works too; anything but local DXF files is refused.
    new_window();
    QMimeData url_text;
    // Two URLs on lines of their own, parted by a carriage return and a line feed as in a list of
    // URLs.
    url_text.setText(QUrl::fromLocalFile(QString::fromStdString(first.path_string())).toString() + "\r\n" +
                     QUrl::fromLocalFile(QString::fromStdString(second.path_string())).toString());
    EXPECT_TRUE(drop(url_text));
    EXPECT_EQ(what_is_shown(), by_load_data);

    QMimeData with_other_file, remote, plain_text;
    // One file of another type refuses the whole drop, so the DXF file beside it isn't loaded
    // either.
    with_other_file.setUrls({QUrl::fromLocalFile(QString::fromStdString(first.path_string())),
                             QUrl::fromLocalFile("/tmp/notes.txt")});
    remote.setUrls({QUrl("https://example.org/plan.dxf")});
    // A bare name is no URL, so plain text isn't taken for a file even when it ends in .dxf.
    plain_text.setText("plan.dxf");
    for (QMimeData* refused : {&with_other_file, &remote, &plain_text})
        EXPECT_FALSE(drop(*refused));
    // A refused drop leaves the window as it was, with no part of its files loaded.
    EXPECT_EQ(what_is_shown(), by_load_data);
}

TEST_F(Main_window, ShortcutsRunTheCommandsAndTheZoomButtonsExplainThemselves)
{
    form->activateWindow();
    // Shortcuts work in the active window only, and activation comes later than the request, so
    // the test waits for it and stops here if it doesn't come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    dialogs.open_answers.push_back(File_choice{first.path_string(), 1});
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    settle();
    EXPECT_EQ(listing_texts(), first_listing);

    const std::filesystem::path saved = first.folder() / "saved.dxf";
    dialogs.save_answers.push_back(File_choice{saved.string(), 1});
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(std::filesystem::exists(saved));

    // Empties the clipboard first, so that the SVG found below can only come from this shortcut.
    QApplication::clipboard()->clear();
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_NE(QApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("image/svg+xml"));

    // F5 repaints: with nothing selected the red line goes.
    form->Zoombox->paint_box->repaint();
    ASSERT_EQ(pixel_at(50, 0), red);
    form->Files_listbox->clearSelection();
    // clearSelection changes the list box alone; this call takes the empty selection over to the
    // form, from which the drawing is painted.
    form->update_selection();
    QTest::keyClick(form.get(), Qt::Key_F5);
    form->Zoombox->paint_box->repaint();
    EXPECT_NE(pixel_at(50, 0), red);

    for (const QToolButton* button :
         {form->Zoombox->zoom_out_button, form->Zoombox->zoom_in_button, form->Zoombox->zoom_reset_button})
        EXPECT_FALSE(button->toolTip().isEmpty());

    // The window is closed but the object stays, owned by the fixture, so it can still be asked
    // whether it is visible.
    QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
}

namespace {

// Layer ON (red) holds a line along y = 0, layer OFF (off in the file, green)
// one along y = 50 and layer INK (colour 7) one along y = 25.
const char* const layered_file =
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nON\n70\n0\n62\n1\n0\nLAYER\n2\nOFF\n70\n0\n62\n-3\n"
    "0\nLAYER\n2\nINK\n70\n0\n62\n7\n0\nENDTAB\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nON\n10\n0\n20\n0\n11\n100\n21\n0\n"
    "0\nLINE\n8\nOFF\n10\n0\n20\n50\n11\n100\n21\n50\n"
    "0\nLINE\n8\nINK\n10\n0\n20\n25\n11\n100\n21\n25\n"
    "0\nENDSEC\n0\nEOF\n";

constexpr QRgb green = 0x00FF00;

} // namespace

TEST_F(Main_window, TheLayerListShowsAndHidesLayersAndTheBackground)
{
    QStandardPaths::setTestModeEnabled(true);
    const Temp_file layered(layered_file, "layered.dxf");
    load(layered);
    Layer_panel& panel = *form->Layers;
    QListWidget& list = *panel.layer_list;
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), "ON");
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list.item(1)->text(), "OFF");
    EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked); // as the file left it
    // The file gives this layer the colour -3: in DXF the minus sign says that the layer is off,
    // and the number is still its colour. The swatch therefore shows green even while the box is
    // unticked.
    EXPECT_EQ(Layer_panel::layer_swatch_colour(*form->loaded.drawing->layer("OFF"), false),
              QColor(0, 255, 0));

    // Fitted to what is shown: the lines at y = 0 and 25.
    EXPECT_NEAR(form->Zoombox->view().centre_y, 12.5, 1e-9);
    repaint_drawing();
    EXPECT_EQ(pixel_at(50, 0), red);
    EXPECT_NE(pixel_at(50, 50), green);

    // Ticking OFF draws it at once; unticking ON hides it, and Home fits the rest.
    list.item(1)->setCheckState(Qt::Checked);
    list.item(0)->setCheckState(Qt::Unchecked);
    settle();
    form->Zoombox->paint_box->repaint();
    EXPECT_EQ(pixel_at(50, 50), green);
    EXPECT_NE(pixel_at(50, 0), red);
    form->Zoombox->refit();
    // With ON hidden and OFF shown, the lines at y = 25 and 50 are left, and their middle is 37.5.
    EXPECT_NEAR(form->Zoombox->view().centre_y, 37.5, 1e-9);

    // Tracking passes over what is hidden.
    form->Track_mouse->setChecked(true);
    track_at(10, 0.5);
    ASSERT_NE(form->hit_entity, nullptr);
    // The pointer is half a unit from the hidden line, so a search that forgot about hidden layers
    // would return that one. The hit has to be an entity of another colour.
    EXPECT_NE(form->hit_entity->colour,
              form->loaded.drawing->layer("ON")->entity_lists()[0]->entities()[0]->colour);
    form->Track_mouse->setChecked(false);

    // Show all ticks every box.
    panel.show_all_button->click();
    settle();
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(list.item(i)->checkState(), Qt::Checked) << i;
    form->Zoombox->paint_box->repaint();
    EXPECT_EQ(pixel_at(50, 0), red);

    // The dark background: colour 7 turns white, and the choice is kept.
    EXPECT_EQ(pixel_at(50, 25), 0x000000u);
    panel.dark_background_box->setChecked(true);
    settle();
    form->Zoombox->paint_box->repaint();
    EXPECT_EQ(pixel_at(50, 25), 0xFFFFFFu);
    // The pixel at (1, 1) lies within the margin around the fitted drawing, so it shows nothing
    // but background.
    EXPECT_EQ(form->Zoombox->paint_box->picture().pixel(1, 1) & 0xFFFFFF,
              Layer_panel::background_colour(true).rgb() & 0xFFFFFF);
    new_window();
    EXPECT_TRUE(form->Layers->dark_background());
    // Puts the stored choice back. The fixture clears the recent files but not this setting, so a
    // dark background would carry over into later tests.
    form->Layers->dark_background_box->setChecked(false);
}

// "Lineweights" is off at each start; ticked, the drawing shows each line as
// wide as its lineweight (2.11 mm: 8 pixels), at once.
TEST_F(Main_window, TheLineweightsBoxWidensLinesAtOnce)
{
    // Group 370 gives the width in hundredths of a millimetre, so 211 is 2.11 mm. At 96 dots an
    // inch that is 2.11 / 25.4 * 96, about 8 pixels. The second line has no weight and gives the
    // drawing some height.
    const Temp_file weighted("0\nSECTION\n2\nENTITIES\n"
                             "0\nLINE\n8\n0\n370\n211\n10\n0\n20\n0\n11\n100\n21\n0\n"
                             "0\nLINE\n8\n0\n10\n0\n20\n50\n11\n100\n21\n50\n"
                             "0\nENDSEC\n0\nEOF\n",
                             "weighted.dxf");
    load(weighted);
    EXPECT_FALSE(form->Layers->lineweights_box->isChecked());
    repaint_drawing();
    const Screen_point centre = screen_of(50, 0);
    // Against the background a little above the line.
    const auto inked = [&](int dy) {
        // Takes the pixel 15 above the line as background, well beyond half the line's width, so
        // the test needs no fixed background colour. A positive dy goes down the screen.
        const QImage& picture = form->Zoombox->paint_box->picture();
        return picture.pixel(centre.X, centre.Y + dy) != picture.pixel(centre.X, centre.Y - 15);
    };
    EXPECT_TRUE(inked(0));
    EXPECT_FALSE(inked(3));
    form->Layers->lineweights_box->setChecked(true);
    settle();
    form->Zoombox->paint_box->repaint();
    // Eight pixels reach about four to each side of the centre, so the pixel at 3 is covered and
    // the one at 6 is not.
    EXPECT_TRUE(inked(3));
    EXPECT_FALSE(inked(6));
    form->Layers->lineweights_box->setChecked(false);
}

TEST_F(Main_window, OptionsShowAtOnceAndTheTitleNamesTheDrawing)
{
    load(first);
    EXPECT_TRUE(form->windowTitle().startsWith("CAD_Demo_Form - first.dxf"))
        << form->windowTitle().toStdString();

    // No Repaint: ticking an option paints the picture anew.
    form->Zoombox->paint_box->repaint();
    for (QCheckBox* option : {form->Thick_lines, form->draw_vertices}) {
        const QImage before = form->Zoombox->paint_box->picture();
        option->setChecked(true);
        // Paints straight away, without a click on Repaint, so that a difference in the picture
        // comes from the tick alone.
        form->Zoombox->paint_box->repaint();
        EXPECT_NE(form->Zoombox->paint_box->picture(), before) << option->text().toStdString();
        option->setChecked(false);
    }
}

TEST(Window_placement, TheFirstWindowTakesFourFifthsOfTheScreenCentred)
{
    // Four fifths of 1600 by 1000 is 1280 by 800, and half of what is left gives the margins of
    // 160 and 100. The second screen's area starts 30 down: 840 of its 1050 are used, so the top
    // is 30 + 105 = 135.
    EXPECT_EQ(first_window_rect(QRect(0, 0, 1600, 1000)), QRect(160, 100, 1280, 800));
    EXPECT_EQ(first_window_rect(QRect(0, 30, 1920, 1050)), QRect(192, 135, 1536, 840));
}

TEST(Window_placement, TheToolWindowGoesBesideTheMainWindowWhollyOnScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize tool(140, 170);
    // The tool is 140 wide and 170 high. Beside a window that ends at 1440 it reaches 1580 and
    // fits; beside one that ends at 1550 it would reach 1690, so it goes to 300 - 140 = 160. When
    // neither side has room it lies over the main window, 48 pixels from the top and from the last
    // column, 1599. The lowest top that keeps it on the screen is 1000 - 170 = 830.
    const struct {
        QRect main;
        QPoint expected;
    } cases[] = {
        {QRect(160, 100, 1280, 800), QPoint(1440, 100)}, // right of it
        {QRect(300, 100, 1250, 800), QPoint(160, 100)},  // no room right: left of it
        {QRect(0, 0, 1600, 1000), QPoint(1411, 48)},     // maximised: over its top right
        {QRect(160, -40, 1280, 800), QPoint(1440, 0)},   // never above the screen's top
        {QRect(160, 900, 1280, 800), QPoint(1440, 830)}, // nor below its bottom
    };
    for (const auto& c : cases)
        EXPECT_EQ(place_beside(c.main, tool, screen), c.expected) << c.main.x() << "," << c.main.y();
}

TEST_F(Main_window, AfterAResizeTheCentreStaysAndHomeRefitsWithoutAClickFirst)
{
    load(first);
    // Zooming about a point away from the middle gives a view that differs from the fitted one in
    // scale and centre, so a resize that simply fitted the drawing again would fail the checks.
    form->Zoombox->zoom_about({40, 60}, 3);
    QSize area = form->Zoombox->paint_box->size();
    const World_xy centre = form->Zoombox->screen_to_world({area.width() / 2, area.height() / 2});
    form->resize(1100, 800);
    settle();
    // The drawing area has a new size after the resize, so the old middle in pixels no longer
    // holds; the world point noted before has to appear at the new one.
    area = form->Zoombox->paint_box->size();
    const Screen_point at = screen_of(centre.x, centre.y);
    EXPECT_NEAR(at.X, area.width() / 2, 1);
    EXPECT_NEAR(at.Y, area.height() / 2, 1);

    // The drawing has the keys after a load: Home fits the drawing, 20
    // pixels from the sides that limit it, equal on opposite sides.
    ASSERT_EQ(form->focusWidget(), form->Zoombox->paint_box);
    QTest::keyClick(form->focusWidget(), Qt::Key_Home);
    const Screen_point low = screen_of(0, 0);
    const Screen_point high = screen_of(100, 50);
    EXPECT_NEAR(low.X, area.width() - high.X, 1);
    EXPECT_NEAR(high.Y, area.height() - low.Y, 1);
    // Screen y grows downwards, so high.Y is the gap at the top and low.X the one at the left. The
    // tighter side has the margin of 20, and the other has more, depending on the shape of the
    // area.
    EXPECT_NEAR(std::min(low.X, high.Y), 20, 1);
}

TEST_F(Main_window, ReadingNoticesAreListedWithoutAPauseUnlessClassic)
{
    // No header and no tables: three notices, a line on layer 0.
    const Temp_file bare(
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n",
        "bare.dxf");
    const std::vector<std::string> notices = {"No Header or invalid Header section in DXF file",
                                              "No Layers or invalid Tables section in DXF file",
                                              "File contained no Max/Min extents. Scanning..."};
    load(bare);
    EXPECT_EQ(messages(), notices);
    // The status bar has room for one text, so the last notice is the one that stays.
    EXPECT_EQ(form->statusBar()->currentMessage().toStdString(), notices.back());
    EXPECT_TRUE(prompts.pauses.empty());

    // Later names passed over are listed after them.
    load(first);
    EXPECT_EQ(messages().size(), notices.size() + 1);
    EXPECT_EQ(messages().back(), "3DSOLID");

    form->Classic_entities->setChecked(true);
    load(bare);
    // With the classic box ticked each of the three notices holds the load up for 1500 ms. The
    // scripted prompts record the pauses instead of waiting.
    EXPECT_EQ(prompts.pauses, (std::vector<int>{1500, 1500, 1500}));
    // The list keeps its four rows, the three notices and 3DSOLID; loading the bare file again
    // adds none.
    EXPECT_EQ(messages().size(), notices.size() + 1);
}

TEST_F(Main_window, LoadedFilesAreRecentAndTheDialogsStartInTheirFolder)
{
    const std::string first_name = first.path_string();
    const std::string second_name = second.path_string();
    load(first);
    load(second);
    EXPECT_EQ(form->Recent_menu->files().names(), (std::vector<std::string>{second_name, first_name}));
    EXPECT_EQ(dialogs.start_folders.back(), second.folder().string());
    ASSERT_EQ(form->Recent_menu->actions().size(), 2);
    EXPECT_TRUE(form->Recent_menu->actions().at(0)->text().endsWith("second.dxf"));

    // Choosing an entry loads it again (merged, as Load Data would) and moves it up.
    form->Recent_menu->actions().at(1)->trigger();
    settle();
    EXPECT_EQ(form->Recent_menu->files().names().front(), first_name);
    EXPECT_EQ(form->T_Objs->text(), "1");

    // Remembered for the next window; a file gone is told and dropped.
    std::filesystem::remove(first.path_string());
    // A second window made while the first is still open, so the list has to be stored when it
    // changes and not when a window closes.
    TCAD_Demo_Form next(dialogs);
    // The removed file is still listed, since nothing looks for it until it is chosen. Choosing it
    // gives the message and takes it off the list, leaving the other.
    EXPECT_EQ(next.Recent_menu->files().names(), (std::vector<std::string>{first_name, second_name}));
    next.Recent_menu->actions().at(0)->trigger();
    EXPECT_EQ(prompts.texts().back(), "File not found");
    EXPECT_EQ(next.Recent_menu->files().names(), std::vector<std::string>{second_name});
}

TEST_F(Main_window, PicturesOfTheViewOrTheDrawingAndThePrintedPage)
{
    load(first);
    form->Zoombox->zoom_by(0.5); // the view shows the middle of the drawing only
    const QSize area = form->Zoombox->paint_box->size();
    const std::filesystem::path folder = first.folder();

    const std::string view_png = (folder / "view.png").string();
    form->Output->write_picture(view_png, Picture_extent::view);
    const QImage view_picture(QString::fromStdString(view_png));
    ASSERT_EQ(view_picture.size(), area);
    // The view's picture is the screen's: the red line's pixel is where it is shown.
    form->Zoombox->paint_box->repaint();
    const Screen_point on_line = screen_of(50, 0);
    // The two pixels are compared with each other and not with red, so the check holds for what
    // the screen shows at that place.
    EXPECT_EQ(view_picture.pixel(on_line.X, on_line.Y) & 0xFFFFFF,
              form->Zoombox->paint_box->picture().pixel(on_line.X, on_line.Y) & 0xFFFFFF);

    // The drawing's picture fits the whole drawing with margins: the red line
    // along y = 0 runs along its bottom margin.
    const std::string drawing_png = (folder / "drawing.png").string();
    form->Output->write_picture(drawing_png, Picture_extent::drawing);
    const QImage drawing_picture(QString::fromStdString(drawing_png));
    Zoom_view fitted;
    // Works out where the written picture has the line: the same size, the drawing's box from (0,
    // 0) to (100, 50) and a margin of 20. The zoom on the screen plays no part in it.
    ASSERT_TRUE(picture_view(fitted, {area.width(), area.height()}, {0, 0}, {100, 50}, 20));
    const Screen_point red_middle = fitted.coord_convert(50, 0);
    EXPECT_EQ(drawing_picture.pixel(red_middle.X, red_middle.Y) & 0xFFFFFF, red);

    // The extension picks the format. The first 200 bytes are enough to tell them apart, as a PDF
    // names itself at the very start and an SVG has its tag after a short XML heading.
    for (const char* name : {"drawing.svg", "drawing.pdf"}) {
        const std::string path = (folder / name).string();
        form->Output->write_picture(path, Picture_extent::drawing);
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray start = file.read(200);
        EXPECT_TRUE(start.contains("<svg") || start.startsWith("%PDF")) << name;
    }
    EXPECT_THROW(form->Output->write_picture((folder / "drawing.bmp").string(), Picture_extent::view),
                 Exception);
    // The unknown type is refused before the file is opened, so no empty file stays behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "drawing.bmp"));

    // The printed page: the view, on a printer that writes a PDF file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = QString::fromStdString((folder / "printed.pdf").string());
    printer.setOutputFileName(printed);
    form->Output->paint_page(printer);
    // The file is read while the printer object still exists, so paint_page has to end its
    // painting before it returns, or the PDF would not be complete.
    QFile page(printed);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.read(4).startsWith("%PDF"));
    EXPECT_GT(page.size(), 500);
}
