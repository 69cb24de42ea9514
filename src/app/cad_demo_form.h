#pragma once

#include "app/tracking_tick.h"
#include "database/loaded_drawing.h"
#include "database/selection_lists.h"
#include "geometry/point3d.h"
#include "view/frame_painter.h"
#include "view/paint_drawing.h"

#include <QListWidget>
#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

class Canvas;
class Drawing_output;
class QMenu;
class Recent_files_menu;
class Zoom_view;
struct Area_size;
class Layer_panel;
class QDockWidget;
class DXF_Entity;
class File_dialogs;
class QCheckBox;
class QFrame;
class QLabel;
class QTextEdit;
class QPushButton;
class QTimer;
class TTrackingForm;
class Viewer_tools;
class Zoom_panel;

// The listing's list box: raises the key and mouse-up events of the main
// window after the box has handled them itself, and the key-down event
// before.
class Listing_box : public QListWidget {
public:
    using QListWidget::QListWidget;

    std::function<void(int key)> OnKeyDown;
    std::function<void(int key)> OnKeyUp;
    std::function<void()> OnMouseUp;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The main window: loads and merges DXF files into one drawing, lists its
// layers and entity lists, draws the selected lists, copies the picture to
// the clipboard, deletes and saves the selected lists, shows the counts and
// runs mouse tracking with the tracking window.
//
// Every command catches what goes wrong, shows its text in a message box,
// stops there and hides the progress box: nothing is thrown into the event
// loop.
class TCAD_Demo_Form : public QMainWindow {
public:
    // dialogs is borrowed and must outlive the window.
    explicit TCAD_Demo_Form(File_dialogs& dialogs);
    ~TCAD_Demo_Form() override;

    // The tracking window this window shows and hides; borrowed.
    void set_tracking_form(TTrackingForm* tracking_form);

    // Commands and handlers.
    void LoadButtonClick();
    void SaveButtonClick();
    void CopyClipButtonClick();
    void deleteClick();
    void Repaint_buttonClick();
    void Track_mouseClick();
    void ZoomboxMouseMove(int x, int y);
    void Track_timerTimer();

    // Loads the files in order as repeated Load Data commands with the DXF
    // type chosen would: a missing one is reported and the rest still load.
    void open_files(const std::vector<std::string>& file_names);

    // Operations of the window.
    void load_file(const std::string& file_name);
    void refresh_listing(bool select_all);
    void update_selection();

    // Controls; owned through Qt's parent chain.
    QFrame* Panel1;
    QPushButton* LoadButton;
    QPushButton* SaveButton;
    QPushButton* CopyClipButton;
    QCheckBox* Classic_entities;
    QFrame* Panel10;
    QFrame* Panel5;
    QFrame* Panel3;
    QCheckBox* Thick_lines;
    QCheckBox* draw_vertices;
    QCheckBox* Fill_closed;
    QCheckBox* Track_mouse;
    QPushButton* Repaint_button;
    Listing_box* Files_listbox;
    QFrame* Panel15;
    QCheckBox* C_remove_layers;
    QPushButton* delete_; // the "Delete" button
    QFrame* Panel6;
    QFrame* Panel9;
    QLabel* vert_lab;
    QLabel* line_lab;
    QLabel* polyo_lab;
    QLabel* polyc_lab;
    QFrame* Panel7;
    QLabel* T_entities;
    QLabel* T_Lists;
    QLabel* T_Layers;
    QLabel* T_Objs;
    QFrame* Panel2;
    QTextEdit* Memo1;
    QListWidget* Messages;
    Zoom_panel* Zoombox;
    QTimer* Track_timer;
    // The layer list beside the drawing, in a dock of its own.
    QDockWidget* Layer_dock;
    Layer_panel* Layers;
    // Measure, window zoom, properties and find (viewer_tools.h).
    Viewer_tools* Tools = nullptr;
    // The File menu: the commands of the buttons, the files loaded last,
    // printing and pictures.
    QMenu* File_menu;
    Recent_files_menu* Recent_menu;
    std::unique_ptr<Drawing_output> Output;

    // Everything loaded so far: the drawing (or none), the extents of all
    // files loaded and the first file's viewport aspect ratio (kept and
    // reported; the view always uses one scale for both axes).
    Loaded_drawing loaded;
    bool data_loaded = false;
    int mouse_x = 0;
    int mouse_y = 0;
    selection_lists selection;
    DXF_Entity* hit_entity = nullptr; // not owned
    Point3D hit_point{};

    // The reader's notes on skipped content; the Messages list shows them.
    Message_list message_list;

    // The listing's entries, one per item of Files_listbox, in order.
    std::vector<Listing_entry> listing;

protected:
    // DXF files dropped on the window load as open_files() does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build_tool_bar();
    void add_shortcuts();
    void load_command(const std::string& file_name, int filter_index);
    QFrame* build_side_bar();
    QFrame* build_options();
    QFrame* build_delete_panel();
    QFrame* build_counts();
    QFrame* build_notes();

    void ZoomboxPaint(Canvas& canvas);
    void layers_shown_changed();
    void background_changed(bool dark);
    // The drawing's point style and the background, for a canvas about to
    // draw entities.
    void prepare_canvas(Canvas& canvas) const;
    void draw_selected_lists(Canvas& canvas);
    // The same through any view onto an area of that size.
    void draw_selected_lists(Canvas& canvas, const Zoom_view& view, Area_size area, bool dark);
    void build_file_menu();
    // The selected lists, in listing order, and the view options as the
    // window's controls set them (or for another view and area); and the
    // two as a paint for worker threads.
    std::vector<Entity_List*> selected_lists() const;
    Paint_options paint_options() const;
    Paint_options paint_options(const Zoom_view& view, Area_size area, bool dark) const;
    Paint_options pixel_paint_options() const;
    Frame_painter::Paint_job paint_job_for(const view_state& view);
    void Files_listboxKeyDown(int key);
    void show_new_messages();
    // A notice of the reading: in the message list and the status line.
    void show_notice(const std::string& notice);
    void highlight(DXF_Entity* previous);
    void show_readout();
    Tracking_mode tracking_mode() const;

    File_dialogs& dialogs_;
    TTrackingForm* TrackingForm = nullptr;
    // How many of message_list's entries the Messages list shows; notices
    // are listed between them.
    std::size_t messages_listed_ = 0;
    bool tracking_placed_ = false;
};
