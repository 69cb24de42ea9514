/*
 * Runs the main window of a DXF viewer: it loads drawings, lists their layers and entity lists,
 * paints the selected ones, and saves, deletes, copies, exports and tracks them. Row i of the list
 * box and entry i of `listing` belong together, and painting, counting and deleting find their
 * lists through that pairing. A load goes from the file check through the reader to
 * `refresh_listing`, `update_selection` and the fit of the view. Worker threads may be painting
 * from the same lists, so a command that changes the drawing first calls `abandon_painting`.
 * Pointers to entities are dropped whenever the selection is rebuilt.
 */
#include "app/cad_demo_form.h"

#include "app/files/drawing_output.h"
#include "app/files/dropped_files.h"
#include "app/files/file_to_load.h"
#include "app/files/recent_files_menu.h"
#include "app/files/save_name.h"
#include "app/layer_panel.h"
#include "app/listing_rows.h"
#include "app/tools/viewer_tools.h"
#include "app/tracking/readout_number.h"
#include "app/tracking/tracking_form.h"
#include "app/window_placement.h"
#include "database/dxf_layer.h"
#include "database/dxf_object.h"
#include "database/entity_list.h"
#include "entities/entity.h"
#include "geometry/display_text.h"
#include "platform/file_dialogs.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/qt/painter_canvas.h"
#include "view/frames/band_paint.h"
#include "view/painting/highlight_colour.h"
#include "view/painting/paint_drawing.h"
#include "view/zoom_panel.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDockWidget>
#include <QClipboard>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>
#include <new>

namespace {

// Passed to `fit_to_extents` for both margins of a freshly loaded drawing.
constexpr int fit_margin = 20;
// Caps the search under the mouse at 1000 / 100 = 10 ticks a second, however fast move events
// arrive.
constexpr int tracking_interval_ms = 100;

// Each entry becomes a paragraph of its own in `Memo1`. That box neither wraps nor shows a
// horizontal scroll bar, so the text is broken by hand to suit the narrow column.
const char* const memo_lines[] = {
    "Some ",         "Groupcodes ",      "are skipped ",  "by this DXF ",  "reader code. ",
    "Mostly these ", "will be part of ", "the 'Blocks' ", "section. The ", "skipped ",
    "codes are ",    "displayed in ",    "the listbox ",  "below - so ",   "that you ",
    "know what ",    "isn't read.",
};

// Text out of a drawing goes through `display_text` before it reaches a widget.
// `QString::fromStdString` reads its input as UTF-8, so raw bytes of another encoding would come
// out garbled.
QString shown(const std::string& bytes)
{
    return QString::fromStdString(display_text(bytes));
}

// The most entities a vector copy of the view holds: beyond it the SVG would
// run to tens of megabytes that few programs open, and take long to make.
constexpr std::size_t largest_vector_copy = 100000;

// A command that fails stops where it failed: its text goes to a message box
// and the progress box is taken down, so nothing unwinds through Qt.
template <class Command> void run_command(Command&& command)
{
    // `std::bad_alloc` derives from `std::exception` and the first matching handler wins, so it
    // has to be caught first to get its own text.
    try {
        command();
    } catch (const std::bad_alloc&) {
        // Taken down before the message box opens, because that box waits for the user and the
        // progress box would stay up behind it.
        hide_thinking();
        prompts().plain_message_box("Out of memory");
    } catch (const std::exception& error) {
        hide_thinking();
        prompts().plain_message_box(error.what());
    }
}

// The new frame belongs to `parent`, which deletes it. Callers that only want a container switch
// the frame off again with `QFrame::NoFrame`.
QFrame* make_panel(QWidget* parent, QFrame::Shadow shadow = QFrame::Raised)
{
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(shadow);
    return panel;
}

// Only the value label is returned, since the title never changes afterwards. It reads 0 until
// `update_selection` writes the first real count.
QLabel* add_count_row(QGridLayout* grid, int row, const char* title, QWidget* parent)
{
    grid->addWidget(new QLabel(title, parent), row, 0);
    auto* value = new QLabel("0", parent);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(value, row, 1);
    return value;
}

} // namespace

// ---- Listing_box ----

void Listing_box::keyPressEvent(QKeyEvent* event)
{
    // The hook runs before the list widget handles the key, so a Delete has already emptied and
    // refilled the rows when the base class sees the event.
    if (OnKeyDown)
        OnKeyDown(event->key());
    QListWidget::keyPressEvent(event);
}

// The base class goes first so that the hook reads a settled selection. A held key sends a release
// with each repeat; these are passed over, and the counts are worked out once, when the key is
// really let go.
void Listing_box::keyReleaseEvent(QKeyEvent* event)
{
    QListWidget::keyReleaseEvent(event);
    if (OnKeyUp && !event->isAutoRepeat())
        OnKeyUp(event->key());
}

// As with the keys, the list widget finishes its own selection work before `update_selection`
// reads which rows are marked.
void Listing_box::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (OnMouseUp)
        OnMouseUp();
}

// ---- TCAD_Demo_Form ----

TCAD_Demo_Form::TCAD_Demo_Form(File_dialogs& dialogs) : dialogs_(dialogs)
{
    setObjectName("CAD_Demo_Form");
    setWindowTitle("CAD_Demo_Form");
    // The side bar has fixed pixel widths, so the font is sized in pixels too. A size in points
    // would grow with the screen's resolution and push captions out of their panels.
    QFont form_font = font();
    form_font.setPixelSize(11);
    setFont(form_font);
    resize(564, 483);

    auto* client = new QWidget(this);
    setCentralWidget(client);
    auto* rows = new QVBoxLayout(client);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    // The bars are built before the connections below, which need the buttons, check boxes and
    // list box that these builders create.
    build_tool_bar();
    rows->addWidget(Panel1);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    rows->addLayout(columns, 1);
    columns->addWidget(build_side_bar());
    Zoombox = new Zoom_panel(client);
    Zoombox->setObjectName("Zoombox");
    columns->addWidget(Zoombox, 1);

    // The timer is only set up here. `Track_mouseClick` and `ZoomboxMouseMove` start it, and each
    // finished tick stops it again.
    Track_timer = new QTimer(this);
    Track_timer->setInterval(tracking_interval_ms);
    connect(Track_timer, &QTimer::timeout, this, [this] { Track_timerTimer(); });

    connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(CopyClipButton, &QPushButton::clicked, this, [this] { CopyClipButtonClick(); });
    connect(Repaint_button, &QPushButton::clicked, this, [this] { Repaint_buttonClick(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteClick(); });
    connect(Track_mouse, &QCheckBox::toggled, this, [this] { Track_mouseClick(); });
    // A display option shows at once; Repaint stays.
    for (QCheckBox* option : {Thick_lines, draw_vertices, Fill_closed})
        connect(option, &QCheckBox::toggled, this, [this] { Zoombox->paint_box->redraw(); });
    Files_listbox->OnKeyDown = [this](int key) { Files_listboxKeyDown(key); };
    Files_listbox->OnKeyUp = [this](int) { update_selection(); };
    Files_listbox->OnMouseUp = [this] { update_selection(); };

    Layers = new Layer_panel;
    Layer_dock = new QDockWidget("Layers", this);
    Layer_dock->setObjectName("Layer_dock");
    // With no `DockWidgetClosable` among the features, the layer panel can be moved or floated but
    // offers no close button.
    Layer_dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    Layer_dock->setWidget(Layers);
    addDockWidget(Qt::RightDockWidgetArea, Layer_dock);
    connect(Layers, &Layer_panel::visibility_changed, this, [this] { layers_shown_changed(); });
    connect(Layers, &Layer_panel::background_changed, this, [this](bool dark) { background_changed(dark); });
    connect(Layers, &Layer_panel::lineweights_changed, this, [this] { Zoombox->paint_box->redraw(); });
    // The panel chose its background while it was constructed, before `background_changed` was
    // connected, so a dark start has to be handed to the drawing area by hand.
    if (Layers->dark_background())
        Zoombox->paint_box->set_background(Layer_panel::background_colour(true));

    Zoombox->OnPaint = [this](QObject*, Canvas& canvas) { ZoomboxPaint(canvas); };
    // The drawing area asks for its picture through this callback, giving the view it wants
    // painted. `OnPaint` above draws straight onto a canvas with the current view instead.
    Zoombox->paint_box->paint_job_for = [this](const view_state& view) { return paint_job_for(view); };
    Zoombox->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int x, int y) { ZoomboxMouseMove(x, y); };

    add_shortcuts();
    Tools = new Viewer_tools(*this);
    build_file_menu();
    setAcceptDrops(true);
}

// Needs `LoadButton` and `SaveButton`, whose clicks the menu entries trigger. Load and save thus
// take the same path from the menu, the button and the keyboard.
void TCAD_Demo_Form::build_file_menu()
{
    File_menu = menuBar()->addMenu("&File");
    File_menu->setObjectName("File_menu");
    // The buttons' own shortcuts stay theirs: the menu names them only.
    File_menu->addAction("&Load Data...\tCtrl+O", LoadButton, &QPushButton::click);
    Recent_menu = new Recent_files_menu(File_menu);
    Recent_menu->on_open = [this](const std::string& name) { open_files({name}); };
    File_menu->addMenu(Recent_menu);
    File_menu->addAction("&Save Data...\tCtrl+S", SaveButton, &QPushButton::click);
    File_menu->addSeparator();

    // The source is put together when the lambda is called, not here, so it carries the view,
    // extents, background and title of that moment. The `paint` function inside it also reads the
    // selection and the display options only when it runs.
    Output = std::make_unique<Drawing_output>(this, [this] {
        Drawing_source source;
        // The view, area and background come from the caller, so a page or a picture of another
        // size is painted with its own scale and not with that of the window.
        source.paint = [this](Canvas& canvas, const Zoom_view& view, Area_size area, bool dark) {
            draw_selected_lists(canvas, view, area, dark);
        };
        const view_state& view = Zoombox->view();
        source.view_min = {view.x_min, view.y_min};
        source.view_max = {view.x_max, view.y_max};
        source.drawing_min = {loaded.min_extent.x, loaded.min_extent.y};
        source.drawing_max = {loaded.max_extent.x, loaded.max_extent.y};
        source.view_size = {Zoombox->paint_box->width(), Zoombox->paint_box->height()};
        source.dark = Layers->dark_background();
        source.title = loaded.drawing ? display_text(loaded.drawing->name) : std::string();
        return source;
    });
    QAction* print = File_menu->addAction("&Print...", this, [this] {
        // Before the first load there is nothing to put on paper, and the command does nothing.
        // The preview and the two exports hold to the same rule.
        if (data_loaded)
            Output->print();
    });
    // Printing has no button in the tool bar and no entry in `add_shortcuts`, so here the menu
    // action carries a working shortcut itself.
    print->setShortcut(QKeySequence::Print);
    File_menu->addAction("Print Pre&view...", this, [this] {
        if (data_loaded)
            Output->print_preview();
    });
    File_menu->addAction("&Export Picture of the View...", this, [this] {
        if (data_loaded)
            Output->export_picture(Picture_extent::view, Recent_menu->files().last_folder());
    });
    File_menu->addAction("Export Picture of the &Drawing...", this, [this] {
        if (data_loaded)
            Output->export_picture(Picture_extent::drawing, Recent_menu->files().last_folder());
    });
    File_menu->addSeparator();
    File_menu->addAction("&Quit\tCtrl+Q", this, &QWidget::close);

    // Both file dialogs open where the last file came from.
    const std::string folder = Recent_menu->files().last_folder();
    // An empty name means that no folder is remembered yet, and the dialogs keep their own
    // starting place.
    if (!folder.empty())
        dialogs_.start_in(folder);
}

// Each key sequence is registered once in the window. Qt fires neither of two shortcuts that share
// a sequence in the same scope, so giving a menu action one of these keys as well would silence
// both.
void TCAD_Demo_Form::add_shortcuts()
{
    const struct {
        const char* keys;
        QPushButton* button; // or none: quit
    } shortcuts[] = {
        {"Ctrl+O", LoadButton}, {"Ctrl+S", SaveButton}, {"Ctrl+Shift+C", CopyClipButton},
        {"F5", Repaint_button}, {"Ctrl+Q", nullptr},
    };
    for (const auto& shortcut : shortcuts) {
        const QKeySequence keys(shortcut.keys);
        QPushButton* button = shortcut.button;
        if (button) {
            // The shortcut clicks the button and does not call the handler, so a disabled button
            // also disables its key.
            connect(new QShortcut(keys, this), &QShortcut::activated, button, &QPushButton::click);
            button->setToolTip(keys.toString(QKeySequence::NativeText));
        } else {
            connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
        }
    }
    Zoombox->zoom_out_button->setToolTip("Zoom out (hold to repeat; or the wheel, or -)");
    Zoombox->zoom_in_button->setToolTip("Zoom in (hold to repeat; or the wheel, or +)");
    Zoombox->zoom_reset_button->setToolTip("Back to the view of the last load (Home fits the present size)");
}

// Qt deletes the child widgets in the base class destructor, after the members of the form are
// gone. Callbacks that capture `this` would then reach a destroyed selection or drawing, so they
// are cut here while the form is still whole.
TCAD_Demo_Form::~TCAD_Demo_Form()
{
    // The picture must not be redrawn from a drawing that is going away.
    Zoombox->paint_box->abandon_painting();
    Zoombox->paint_box->paint_job_for = nullptr;
    Zoombox->OnPaint = nullptr;
    Zoombox->OnMouseMove = nullptr;
    // The tools look at the form through events the closing window still
    // sends to the drawing area.
    if (Tools)
        Zoombox->paint_box->removeEventFilter(Tools);
}

// Closing the tracking window unticks `Track_mouse`. The check box then emits `toggled`, and
// `Track_mouseClick` stops the timer and clears the highlight, so both ways of ending the tracking
// share one path.
void TCAD_Demo_Form::set_tracking_form(TTrackingForm* tracking_form)
{
    TrackingForm = tracking_form;
    if (TrackingForm)
        TrackingForm->OnClose = [this] { Track_mouse->setChecked(false); };
}

// Only creates and places the widgets; the constructor connects them. Ticking `Classic_entities`
// does not alter the drawing on screen, because painting goes by `loaded.classic`, which tells how
// that drawing was read.
void TCAD_Demo_Form::build_tool_bar()
{
    Panel1 = make_panel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(33);
    LoadButton = new QPushButton("Load Data", Panel1);
    SaveButton = new QPushButton("Save Data", Panel1);
    CopyClipButton = new QPushButton("Copy to Clipboard", Panel1);
    // Read by the next load: only the entity types of the oldest drawings.
    Classic_entities = new QCheckBox("Classic entities only", Panel1);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->addWidget(LoadButton);
    buttons->addWidget(SaveButton);
    buttons->addWidget(CopyClipButton);
    buttons->addWidget(Classic_entities);
    buttons->addStretch(1);
}

// `Panel5` takes 117 of the 203 pixels, which leaves 203 - 117 = 86 for the notes. It must exist
// before the options, delete and counts panels are built, since they take it as their parent.
QFrame* TCAD_Demo_Form::build_side_bar()
{
    Panel10 = make_panel(this);
    Panel10->setObjectName("Panel10");
    Panel10->setFrameShape(QFrame::NoFrame);
    Panel10->setFixedWidth(203);

    Panel5 = make_panel(Panel10);
    Panel5->setObjectName("Panel5");
    Panel5->setFrameShape(QFrame::NoFrame);
    Panel5->setFixedWidth(117);
    Files_listbox = new Listing_box(Panel5);
    Files_listbox->setObjectName("Files_listbox");
    Files_listbox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* stack = new QVBoxLayout(Panel5);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(build_options());
    stack->addWidget(Files_listbox, 1);
    stack->addWidget(build_delete_panel());
    stack->addWidget(build_counts());

    auto* columns = new QHBoxLayout(Panel10);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(Panel5);
    columns->addWidget(build_notes(), 1);
    return Panel10;
}

// The first three boxes are read anew by `paint_options` at each paint, so no copy of their state
// has to be kept in step. `Track_mouse` is wired apart from them, because it starts and stops the
// tracking.
QFrame* TCAD_Demo_Form::build_options()
{
    Panel3 = make_panel(Panel5);
    Panel3->setObjectName("Panel3");
    Panel3->setFixedHeight(118);
    Thick_lines = new QCheckBox("Thick lines", Panel3);
    draw_vertices = new QCheckBox("Draw vertices", Panel3);
    Fill_closed = new QCheckBox("Fill closed", Panel3);
    Track_mouse = new QCheckBox("Track mouse", Panel3);
    Repaint_button = new QPushButton("Repaint", Panel3);
    auto* options = new QVBoxLayout(Panel3);
    options->setContentsMargins(3, 3, 3, 3);
    options->setSpacing(1);
    for (QWidget* option : {static_cast<QWidget*>(Thick_lines), static_cast<QWidget*>(draw_vertices),
                            static_cast<QWidget*>(Fill_closed), static_cast<QWidget*>(Track_mouse)})
        options->addWidget(option);
    options->addStretch(1);
    options->addWidget(Repaint_button);
    return Panel3;
}

// `C_remove_layers` is read in `refresh_listing`, which runs after a load as well as after a
// delete. While it is ticked, empty layers of a newly loaded file are dropped too.
QFrame* TCAD_Demo_Form::build_delete_panel()
{
    Panel15 = make_panel(Panel5);
    Panel15->setObjectName("Panel15");
    Panel15->setFixedHeight(63);
    C_remove_layers = new QCheckBox("Bin empty layers", Panel15);
    C_remove_layers->setChecked(true);
    // The caption only just fits the panel's width.
    C_remove_layers->setStyleSheet("QCheckBox { spacing: 2px; }");
    delete_ = new QPushButton("Delete", Panel15);
    delete_->setObjectName("delete");
    auto* rows = new QVBoxLayout(Panel15);
    rows->setContentsMargins(3, 3, 3, 3);
    rows->addWidget(C_remove_layers);
    rows->addWidget(delete_);
    return Panel15;
}

// The upper counts cover the selected lists, the lower ones everything held in memory.
// `update_selection` writes both groups, so they change together.
QFrame* TCAD_Demo_Form::build_counts()
{
    Panel6 = make_panel(Panel5);
    Panel6->setObjectName("Panel6");
    Panel6->setFixedHeight(163);

    Panel9 = make_panel(Panel6);
    Panel9->setObjectName("Panel9");
    auto* selection_rows = new QGridLayout(Panel9);
    selection_rows->setContentsMargins(6, 2, 6, 2);
    selection_rows->setVerticalSpacing(0);
    selection_rows->addWidget(new QLabel("Selection", Panel9), 0, 0, 1, 2, Qt::AlignHCenter);
    vert_lab = add_count_row(selection_rows, 1, "Vertices", Panel9);
    line_lab = add_count_row(selection_rows, 2, "Lines", Panel9);
    polyo_lab = add_count_row(selection_rows, 3, "Polys(open)", Panel9);
    polyc_lab = add_count_row(selection_rows, 4, "Polys(closed)", Panel9);

    Panel7 = make_panel(Panel6);
    Panel7->setObjectName("Panel7");
    Panel7->setFixedHeight(73);
    auto* memory_rows = new QGridLayout(Panel7);
    memory_rows->setContentsMargins(6, 1, 6, 1);
    memory_rows->setVerticalSpacing(0);
    memory_rows->addWidget(new QLabel("Memory", Panel7), 0, 0, 1, 2, Qt::AlignHCenter);
    T_entities = add_count_row(memory_rows, 1, "Entities", Panel7);
    T_Lists = add_count_row(memory_rows, 2, "E_Lists", Panel7);
    T_Layers = add_count_row(memory_rows, 3, "Layers", Panel7);
    T_Objs = add_count_row(memory_rows, 4, "File_objs", Panel7);

    auto* stack = new QVBoxLayout(Panel6);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(Panel9, 1);
    stack->addWidget(Panel7);
    return Panel6;
}

QFrame* TCAD_Demo_Form::build_notes()
{
    Panel2 = make_panel(Panel10);
    Panel2->setObjectName("Panel2");
    Memo1 = new QTextEdit(Panel2);
    Memo1->setObjectName("Memo1");
    Memo1->setFixedHeight(229);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->document()->setDocumentMargin(2);
    for (const char* line : memo_lines) {
        Memo1->append(line);
        Memo1->setAlignment(Qt::AlignHCenter);
    }

    Messages = new QListWidget(Panel2);
    Messages->setObjectName("Messages");
    Messages->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* stack = new QVBoxLayout(Panel2);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(Memo1);
    stack->addWidget(Messages, 1);
    return Panel2;
}

// ---- Commands ----

void TCAD_Demo_Form::LoadButtonClick()
{
    run_command([this] {
        // An empty choice means that the dialog was cancelled, and the present drawing stays as it
        // is.
        const std::optional<File_choice> choice = dialogs_.open_file();
        if (choice)
            load_command(choice->file_name, choice->filter_index);
    });
}

// Each file gets a `run_command` of its own, so one that fails shows its message and the next is
// still loaded. The filter index 1 is the one for which `load_command` reads the file.
void TCAD_Demo_Form::open_files(const std::vector<std::string>& file_names)
{
    for (const std::string& file_name : file_names)
        run_command([&] { load_command(file_name, 1); });
}

// The load command once a file is chosen.
void TCAD_Demo_Form::load_command(const std::string& file_name, int filter_index)
{
    // The overload with an error code does not throw. If no absolute name can be made, only the
    // recent files and the starting folder are left alone; the load goes on with the name as
    // given.
    std::error_code error;
    const std::filesystem::path full_name = std::filesystem::absolute(file_name, error).lexically_normal();
    // Checked before anything is given up, so a refused file leaves the present drawing, its
    // picture and the view untouched. The recent files menu is told that the name did not work.
    if (const auto problem = file_load_problem(file_name)) {
        if (!error)
            Recent_menu->file_missing(full_name.string());
        prompts().plain_message_box(*problem);
        return;
    }
    if (!error) {
        // Recorded before the read, so a file whose read fails part way is still offered in the
        // recent files.
        Recent_menu->file_loaded(full_name.string());
        dialogs_.start_in(full_name.parent_path().string());
    }
    // The drawing changes: no worker may be reading it.
    Zoombox->paint_box->abandon_painting();
    repaint();
    if (filter_index == 1)
        load_file(file_name);
    data_loaded = true;
    refresh_listing(true);
    // The box is passed as both x limits and then both y limits, not corner by corner. It is taken
    // after the load, which sets the extents.
    Zoombox->fit_to_extents(fit_margin, fit_margin, loaded.min_extent.x, loaded.max_extent.x,
                            loaded.min_extent.y, loaded.max_extent.y);
    Zoombox->paint_box->redraw();
    // The keys of the drawing (Home, +, -, the arrows) work without a click in it first.
    Zoombox->paint_box->setFocus();
}

void TCAD_Demo_Form::dragEnterEvent(QDragEnterEvent* event)
{
    if (!dropped_dxf_files(*event->mimeData()).empty())
        event->acceptProposedAction();
}

void TCAD_Demo_Form::dragMoveEvent(QDragMoveEvent* event)
{
    if (!dropped_dxf_files(*event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

// The files load once the drop is over, so the program they came from is not
// kept waiting through the reader's message boxes.
void TCAD_Demo_Form::dropEvent(QDropEvent* event)
{
    std::vector<std::string> files = dropped_dxf_files(*event->mimeData());
    if (files.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The form is the context object, so the call is dropped if the form is destroyed before the
    // event loop gets to it. The names are moved into the lambda because the event and its data do
    // not outlive this handler.
    QTimer::singleShot(0, this, [this, files = std::move(files)] { open_files(files); });
}

// The local object lists new messages from its destructor, which runs on a normal return and while
// an exception passes through. After an exception the title keeps its old text, and `run_command`
// reports the error.
void TCAD_Demo_Form::load_file(const std::string& file_name)
{
    // The notes of a read that failed half way are kept too.
    struct Show_messages_after {
        TCAD_Demo_Form& form;
        ~Show_messages_after() { form.show_new_messages(); }
    } show_messages{*this};
    Read_options options{.classic = Classic_entities->isChecked()};
    // The extended reading's notices are listed, not waited on.
    options.notice = [this](const std::string& notice) { show_notice(notice); };
    loaded.load_file(file_name, &message_list, options);
    // The title names the drawing after the form's caption.
    setWindowTitle(loaded.drawing
                       ? "CAD_Demo_Form - " + QString::fromStdString(display_text(loaded.drawing->name))
                       : "CAD_Demo_Form");
}

// `messages_listed_` counts entries of `message_list`, not rows of the box, which also holds
// notices. With 5 already listed and 3 added by a load, the loop takes entries 5, 6 and 7 and the
// mark moves to 8.
void TCAD_Demo_Form::show_new_messages()
{
    QStringList lines;
    for (std::size_t i = messages_listed_; i < message_list.size(); ++i)
        lines << shown(message_list[i]);
    messages_listed_ = message_list.size();
    Messages->addItems(lines);
}

// Called from within the read, so nothing here may wait for the user. The list keeps the notice
// after the status bar has moved on to another.
void TCAD_Demo_Form::show_notice(const std::string& notice)
{
    Messages->addItem(shown(notice));
    statusBar()->showMessage(shown(notice));
}

void TCAD_Demo_Form::refresh_listing(bool select_all)
{
    // After a delete the selection may name destroyed lists; a message box
    // below runs the event loop, so nothing may find them there.
    selection.entity_lists.clear();
    hit_entity = nullptr;
    // Rows and `listing` are emptied together and refilled in the same order below. Adding or
    // sorting rows in the widget alone would make each later lookup by row number reach the wrong
    // list.
    Files_listbox->clear();
    listing.clear();
    if (loaded.drawing) {
        if (C_remove_layers->isChecked())
            loaded.drawing->remove_empty_layers_and_lists();
        // A drawing that has lost its last layer is released altogether, and `listing` stays
        // empty. The code that reads `loaded.drawing` therefore tests it for null first.
        if (loaded.drawing->num_layers() == 0)
            loaded.drawing.reset();
        else
            loaded.drawing->copy_to_strings(listing);
    }
    QStringList texts;
    for (const Listing_entry& entry : listing)
        texts << shown(entry.text);
    Files_listbox->addItems(texts);
    if (select_all)
        Files_listbox->selectAll();
    // Called directly, because filling or selecting rows from code does not go through the key and
    // mouse hooks that call it otherwise.
    update_selection();
    Layers->show_layers(loaded.drawing.get());
}

void TCAD_Demo_Form::layers_shown_changed()
{
    // What is hidden is neither drawn, nor tracked, nor fitted by Home.
    hit_entity = nullptr;
    // The extents must be worked out again before they are handed on as the fit box. The present
    // view stays where it is; only a later fit uses the new box.
    loaded.refresh_extents();
    Zoombox->set_fit_box(loaded.min_extent.x, loaded.max_extent.x, loaded.min_extent.y, loaded.max_extent.y);
    Zoombox->paint_box->redraw();
}

void TCAD_Demo_Form::background_changed(bool dark)
{
    Zoombox->paint_box->set_background(Layer_panel::background_colour(dark));
}

// For drawing that does not go through `paint_drawing`, such as the highlight. That function
// receives the point style and background in its options; here they have to be set on the canvas
// by hand.
void TCAD_Demo_Form::prepare_canvas(Canvas& canvas) const
{
    Point_style style = loaded.drawing ? loaded.drawing->point_style : Point_style{};
    style.view_height = Zoombox->paint_box->height();
    canvas.set_point_style(style);
    canvas.set_dark_background(Layers->dark_background());
}

// Turns the marked rows into `selection.entity_lists` and refreshes the counts. If row 1 is a
// layer naming the lists in rows 2 and 3, a click on it marks both; the second pass then takes row
// 3, row 2, and unmarks row 1. Rows without a list never stay selected.
void TCAD_Demo_Form::update_selection()
{
    // A selected drawing or layer row stands for the lists it names: they are
    // selected in its place, so a click on it shows them.
    for (int i = 0; i < Files_listbox->count(); ++i)
        if (Files_listbox->item(i)->isSelected() && !listing[static_cast<std::size_t>(i)].list)
            for (std::size_t row : list_rows_named_by(listing, static_cast<std::size_t>(i)))
                Files_listbox->item(static_cast<int>(row))->setSelected(true);
    selection.entity_lists.clear();
    // Runs from the last row to the first, so `selection.entity_lists` is in the reverse of the
    // order that `selected_lists` returns for painting.
    for (int i = Files_listbox->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = Files_listbox->item(i);
        if (!item->isSelected())
            continue;
        if (Entity_List* list = listing[static_cast<std::size_t>(i)].list)
            selection.entity_lists.push_back(list);
        else
            item->setSelected(false);
    }

    std::int64_t vertices = 0, lines = 0, open_polys = 0, closed_polys = 0;
    for (const Entity_List* list : selection.entity_lists) {
        vertices += list->num_vertices();
        lines += list->num_lines();
        open_polys += list->num_open_polylines();
        closed_polys += list->num_closed_polylines();
    }
    vert_lab->setText(QString::number(vertices));
    line_lab->setText(QString::number(lines));
    polyo_lab->setText(QString::number(open_polys));
    polyc_lab->setText(QString::number(closed_polys));
    T_entities->setText(QString::number(entities_in_memory));
    T_Lists->setText(QString::number(entity_lists_in_memory));
    T_Layers->setText(QString::number(layers_in_memory));
    T_Objs->setText(QString::number(DXF_Objects_in_memory));

    // The last entity found may lie in a list that is no longer selected or no longer exists, so
    // tracking starts afresh and the tools let go of their entities too.
    hit_entity = nullptr;
    hit_point = Point3D{};
    if (Tools)
        Tools->forget_entities();
}

void TCAD_Demo_Form::Repaint_buttonClick()
{
    Zoombox->paint_box->redraw();
}

void TCAD_Demo_Form::ZoomboxPaint(Canvas& canvas)
{
    draw_selected_lists(canvas);
}

void TCAD_Demo_Form::draw_selected_lists(Canvas& canvas)
{
    paint_drawing(canvas, selected_lists(), paint_options(), Zoombox->map_fn());
}

void TCAD_Demo_Form::draw_selected_lists(Canvas& canvas, const Zoom_view& view, Area_size area, bool dark)
{
    paint_drawing(canvas, selected_lists(), paint_options(view, area, dark), view);
}

// The check boxes and rows are read here, while the job is made, and their values go into it. The
// lists go in as pointers, which is why they must stay unchanged and alive until the painting is
// finished or abandoned.
Frame_painter::Paint_job TCAD_Demo_Form::paint_job_for(const view_state& view)
{
    return paint_drawing_job(selected_lists(), pixel_paint_options(), view);
}

// The window's frames and the copied image are pixels only: details below a
// pixel may take the cheap way that looks the same. The classic reading's
// pictures stay as they always were.
Paint_options TCAD_Demo_Form::pixel_paint_options() const
{
    Paint_options options = paint_options();
    options.level_of_detail = !loaded.classic;
    return options;
}

// Reads the row marks directly, from top to bottom, and leaves out rows that stand for a drawing
// or a layer. The lists still belong to the loaded drawing; the pointers are good only until it
// changes.
std::vector<Entity_List*> TCAD_Demo_Form::selected_lists() const
{
    std::vector<Entity_List*> lists;
    for (int i = 0; i < Files_listbox->count(); ++i) {
        Entity_List* list = listing[static_cast<std::size_t>(i)].list;
        if (list && Files_listbox->item(i)->isSelected())
            lists.push_back(list);
    }
    return lists;
}

Paint_options TCAD_Demo_Form::paint_options() const
{
    return paint_options(Zoombox->mapping(), {Zoombox->paint_box->width(), Zoombox->paint_box->height()},
                         Layers->dark_background());
}

// Everything that depends on size comes from the arguments and the rest from the form, so the
// window, a page and an exported picture share the same display options at different scales.
Paint_options TCAD_Demo_Form::paint_options(const Zoom_view& view, Area_size area, bool dark) const
{
    Paint_options options;
    options.thick_lines = Thick_lines->isChecked();
    options.fill_closed = Fill_closed->isChecked();
    // Goes by how the drawing was read, not by the check box, which may since have been changed
    // for the next load.
    options.nested_fill = !loaded.classic;
    options.quick_wide_lines = !loaded.classic;
    options.draw_vertices = draw_vertices->isChecked();
    options.point_style = loaded.drawing ? loaded.drawing->point_style : Point_style{};
    // The point style kept in the drawing knows nothing of the area painted on, so its view height
    // is set for each target. A page 2000 high gets 2000 here, whatever the window's height.
    options.point_style.view_height = area.height;
    options.dark_background = dark;
    options.pixels_per_unit = view.view().scale_x;
    options.lineweights = Layers->lineweights();
    return options;
}

// One picture of the drawing area's size, drawn as the screen is but without
// a background: as SVG for programs that take vector pictures and as an
// image for the rest. The screen is not touched. A view showing more
// entities than a vector picture can reasonably carry goes as the image alone.
void TCAD_Demo_Form::CopyClipButtonClick()
{
    run_command([this] {
        const QSize size = Zoombox->paint_box->size();
        const std::vector<Entity_List*> lists = selected_lists();

        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        bool vector_copy = false;
        {
            // The block ends this painter before the band painting below writes to the same image.
            // The canvas is needed in both cases, as the entities in view are counted through it.
            QPainter painter(&image);
            PainterCanvas canvas(painter);
            // Exactly 100000 entities in view still give an SVG; 100001 leave the image alone.
            vector_copy = entities_in_view(canvas, lists, Zoombox->map_fn()) <= largest_vector_copy;
            if (loaded.classic)
                paint_drawing(canvas, lists, paint_options(), Zoombox->map_fn());
        }
        // Later drawings can be huge: their image is painted on every core.
        if (!loaded.classic)
            paint_in_bands(image, paint_drawing_job(lists, pixel_paint_options(), Zoombox->view()),
                           hardware_threads());

        auto* picture = new QMimeData;
        if (vector_copy) {
            QBuffer svg_bytes;
            svg_bytes.open(QIODevice::WriteOnly);
            QSvgGenerator generator;
            generator.setOutputDevice(&svg_bytes);
            generator.setSize(size);
            generator.setViewBox(QRect(QPoint(0, 0), size));
            generator.setTitle("CAD_Demo_Form");
            {
                // `QSvgGenerator` completes the document when its painter ends, so the block has
                // to close before the bytes are taken from the buffer.
                QPainter painter(&generator);
                PainterCanvas canvas(painter);
                // Uses the plain options without level of detail. A vector picture can be enlarged
                // later, and shortcuts taken for details below a pixel would then show.
                draw_selected_lists(canvas);
            }
            picture->setData("image/svg+xml", svg_bytes.data());
        }
        picture->setImageData(image);
        // The clipboard takes ownership of `picture`, so it is not deleted here.
        QApplication::clipboard()->setMimeData(picture);
    });
}

// A held Delete key arrives here repeatedly. The first call leaves no row selected, so the repeats
// find no lists to delete.
void TCAD_Demo_Form::Files_listboxKeyDown(int key)
{
    if (key == Qt::Key_Delete)
        deleteClick();
}

void TCAD_Demo_Form::deleteClick()
{
    run_command([this] {
        // Workers may still be reading the lists that are about to be destroyed.
        Zoombox->paint_box->abandon_painting();
        const std::size_t n = selection.entity_lists.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entity_List* list = selection.entity_lists[i];
            // Copied: the lookup goes on while the list is destroyed.
            const std::string list_name = list->name;
            // The pointers in `selection.entity_lists` are stale from here on. They stay in place
            // so that the loop can count through them, and `refresh_listing` clears them before
            // anything else uses them.
            list->parent_layer->delete_list(list_name, true);
        }
        refresh_listing(false);
    });
}

void TCAD_Demo_Form::SaveButtonClick()
{
    run_command([this] {
        const std::optional<File_choice> choice = dialogs_.save_file();
        if (!choice)
            return;
        // The save lends the lists to a drawing of its own for a while.
        Zoombox->paint_box->abandon_painting();
        show_thinking(static_cast<QWidget*>(this), "Saving data");
        // Only the first filter writes a file. The name goes back to the dialog in the form that
        // `dxf_save_name` gave it, so the two agree.
        if (choice->filter_index == 1) {
            const std::string file_name = dxf_save_name(choice->file_name);
            dialogs_.set_save_file_name(file_name);
            selection.keep_layer_colours = !loaded.classic;
            selection.save_to_DXF_file(file_name);
        }
        // Reached when the save succeeds; after an exception `run_command` takes the progress box
        // down instead.
        hide_thinking();
    });
}

// ---- Mouse tracking ----

void TCAD_Demo_Form::Track_mouseClick()
{
    if (Track_mouse->isChecked()) {
        if (TrackingForm) {
            // First shown beside the window, wholly on screen; later where it was left.
            if (!tracking_placed_)
                move_beside(*TrackingForm, *this);
            tracking_placed_ = true;
            TrackingForm->show();
            TrackingForm->raise();
        }
        Track_timer->start();
    } else {
        if (TrackingForm)
            TrackingForm->hide();
        Track_timer->stop();
        // The highlight was drawn on the picture: a fresh one has none.
        Zoombox->paint_box->redraw();
    }
}

void TCAD_Demo_Form::ZoomboxMouseMove(int x, int y)
{
    // Kept even while tracking is off, so that the first tick after the box is ticked has the
    // latest position to work with.
    mouse_x = x;
    mouse_y = y;
    // Arming a running timer does not restart it: while the mouse keeps
    // moving, a tick still comes every interval.
    if (Track_mouse->isChecked() && !Track_timer->isActive())
        Track_timer->start();
}

// Without a tracking window there is no choice to read, and the nearest entity is looked for.
Tracking_mode TCAD_Demo_Form::tracking_mode() const
{
    const bool nearest = TrackingForm == nullptr || TrackingForm->R_nearest->isChecked();
    return nearest ? Tracking_mode::nearest : Tracking_mode::inside;
}

// One tick does one search at the latest mouse position and then stops the timer, so a mouse at
// rest costs nothing. Moves at 0, 30 and 60 ms lead to a single search at 100 ms, for the position
// of the last one.
void TCAD_Demo_Form::Track_timerTimer()
{
    run_command([this] {
        if (!Track_mouse->isChecked() || !data_loaded) {
            Track_timer->stop();
            return;
        }
        const World_xy world = Zoombox->screen_to_world(Screen_point{mouse_x, mouse_y});
        // Only what is shown can be found.
        selection_lists shown_lists;
        // A list without a parent layer has nothing that could hide it and counts as shown. The
        // filtered copy leaves `selection` itself alone, so layers shown again later are found
        // without a new selection.
        for (Entity_List* list : selection.entity_lists)
            if (list->parent_layer == nullptr || list->parent_layer->shown)
                shown_lists.entity_lists.push_back(list);
        const Tick_outcome outcome = tracking_tick(shown_lists, tracking_mode(),
                                                   make_point3D(world.x, world.y, 0), hit_entity, hit_point);
        if (outcome.highlight_changed)
            highlight(outcome.previous);
        if (outcome.readout_changed)
            show_readout();
        Track_timer->stop();
    });
}

// Drawn on the picture at once, with the pen width and brush the last paint
// left: the previous entity in its own colour over its highlight, then the
// new one in its highlight colour (the complement of its colour, where that
// stands out). The next repaint draws every
// entity in its own colour again.
void TCAD_Demo_Form::highlight(DXF_Entity* previous)
{
    DXF_Entity* current = hit_entity;
    const ::coord_convert map_fn = Zoombox->map_fn();
    Zoombox->paint_box->draw_now([&](Canvas& canvas) {
        prepare_canvas(canvas);
        // Drawn before the new entity, so that where the two cross the highlight lies on top.
        if (previous)
            previous->Draw(canvas, map_fn);
        // The entity keeps its own colour whatever the drawing does.
        struct Restore_colour {
            DXF_Entity& entity;
            Screen_colour own;
            ~Restore_colour() { entity.colour = own; }
        } restore{*current, current->colour};
        const QColor background = Layer_panel::background_colour(Layers->dark_background());
        // `Screen_colour` holds red in the lowest byte, then green, then blue. A background of red
        // 0x10, green 0x20 and blue 0x30 is packed as 0x302010. The entity's own colour comes from
        // `restore`, and its destructor puts it back even if the drawing throws.
        current->colour = highlight_colour(
            restore.own, Layers->dark_background(),
            static_cast<Screen_colour>(background.blue() << 16 | background.green() << 8 | background.red()));
        current->Draw(canvas, map_fn);
    });
}

void TCAD_Demo_Form::show_readout()
{
    if (!TrackingForm)
        return;
    // The numbers are written with the decimal sign of the user's locale, looked up at each
    // readout.
    const std::string separator = QLocale().decimalPoint().toStdString();
    TrackingForm->Tr_X->setText(QString::fromStdString(readout_number_text(hit_point.x, separator)));
    TrackingForm->Tr_Y->setText(QString::fromStdString(readout_number_text(hit_point.y, separator)));
    TrackingForm->Tr_Z->setText(QString::fromStdString(readout_number_text(hit_point.z, separator)));
    TrackingForm->Tr_P->setText(QString::number(hit_entity->count_points()));
    TrackingForm->show_units(loaded.drawing ? QString::fromStdString(loaded.drawing->units) : QString());
    // The full description is put together only while its box is ticked, as this runs during mouse
    // movement. Removing the carriage returns turns line ends of "\r\n" into plain "\n".
    if (TrackingForm->T_extended->isChecked()) {
        QString details = shown(hit_entity->details());
        details.remove('\r');
        TrackingForm->T_info_box->setPlainText(details);
    }
}
