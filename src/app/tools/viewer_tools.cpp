/*
 * Turns mouse and keyboard input on the drawing area into selecting, measuring, window zooming and
 * text search, and shows the results in docks, a bottom bar and an overlay. Mouse events enter
 * through eventFilter, which tells a click from a drag; the current mode then decides whether a
 * click picks an entity or adds a measuring point. The pick, the search and the overlay refer to
 * entities in the form's lists, so forget_entities must run whenever those lists change. Pixel
 * tolerances become world distances at the current scale, so picking, snapping and zooming wait
 * until the panel is fitted.
 */
#include "app/tools/viewer_tools.h"

#include "app/cad_demo_form.h"
#include "app/layer_panel.h"
#include "app/tools/tool_docks.h"
#include "app/tools/tool_overlay.h"
#include "database/dxf_layer.h"
#include "database/dxf_object.h"
#include "database/entity_list.h"
#include "entities/entity.h"
#include "entities/text.h"
#include "platform/qt/painter_canvas.h"
#include "tools/entity_properties.h"
#include "tools/nearby_entities.h"
#include "tools/window_zoom.h"
#include "view/zoom_panel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// How near, in pixels, a click must come to snap or to pick.
constexpr int snap_pixels = 8;
constexpr int pick_pixels = 4;
// A text found is zoomed to at least this height, in pixels, and at most
// this share of the drawing area's width.
constexpr double found_text_pixels = 14;
constexpr double found_text_share = 0.8;

// Asks the default locale on each call. The result is a string, not a char, because a separator
// may take several bytes in UTF-8.
std::string decimal_separator()
{
    return QLocale().decimalPoint().toStdString();
}

// Packs red into the lowest byte, then green, then blue, and drops alpha: (255, 128, 0) gives 255
// + 128 * 256 = 33023.
Screen_colour screen_colour(const QColor& colour)
{
    return static_cast<Screen_colour>(colour.red()) | static_cast<Screen_colour>(colour.green()) << 8 |
           static_cast<Screen_colour>(colour.blue()) << 16;
}

// A tool's handler must not throw into the event loop; a failure of the
// tools leaves the drawing as it was.
template <class Call> void guarded(Call&& call)
{
    // Steps finished before the throw are not undone, so a call that changes something for a while
    // must restore it by destructor, as draw_entity does with the colour. Exceptions not derived
    // from std::exception still pass through.
    try {
        call();
    } catch (const std::exception&) {
    }
}

} // namespace

// The docks, the bars and this object are children of the form, so Qt deletes them with it. The
// overlay must exist before the layer panel's signals are connected, as their handlers use it.
Viewer_tools::Viewer_tools(TCAD_Demo_Form& form) : QObject(&form), form_(form), modes_(new QActionGroup(this))
{
    Measure = new Measure_dock(&form);
    Measure->hide();
    form.addDockWidget(Qt::RightDockWidgetArea, Measure);
    Properties = new Properties_dock(&form);
    Properties->hide();
    form.addDockWidget(Qt::RightDockWidgetArea, Properties);

    Find = new Find_bar(&form);
    Find_tool_bar = new QToolBar("Find", &form);
    // QMainWindow tells tool bars apart by object name when it saves and restores its state.
    Find_tool_bar->setObjectName("Find_tool_bar");
    Find_tool_bar->setMovable(false);
    Find_tool_bar->addWidget(Find);
    form.addToolBar(Qt::BottomToolBarArea, Find_tool_bar);
    Find_tool_bar->hide();
    Find->OnStep = [this](bool forward) { find_step(forward); };
    // Also called by escape. Handing the focus to the paint box is what lets a second Esc reach
    // the tools instead of the query field.
    Find->OnClose = [this] {
        Find_tool_bar->hide();
        Overlay->set_found(nullptr, std::nullopt);
        form_.Zoombox->paint_box->setFocus();
    };

    Overlay = new Tool_overlay(form.Zoombox->paint_box);
    // Converts with the view as it is at the moment of the call, so no pixel position has to be
    // kept up to date after a pan or zoom.
    Overlay->map = [this](const Point3D& p) { return form_.Zoombox->coord_convert(p.x, p.y); };
    Overlay->draw_entity = [this](QPainter& painter, const DXF_Entity& entity, QColor colour) {
        PainterCanvas canvas(painter);
        Point_style style = form_.loaded.drawing ? form_.loaded.drawing->point_style : Point_style{};
        style.view_height = form_.Zoombox->paint_box->height();
        canvas.set_point_style(style);
        canvas.set_pen_width(3);
        canvas.set_brush(Brush_style::hollow, 0);
        // Drawn in the highlight colour; the entity keeps its own.
        auto& shown = const_cast<DXF_Entity&>(entity);
        // The entity is drawn from the live drawing, so its colour is saved before the change and
        // put back by the destructor, however this scope ends.
        struct Restore_colour {
            DXF_Entity& entity;
            Screen_colour own;
            ~Restore_colour() { entity.colour = own; }
        } restore{shown, shown.colour};
        shown.colour = screen_colour(colour);
        guarded([&] { shown.Draw(canvas, form_.Zoombox->map_fn()); });
    };
    // The signal below reports only later changes, so the present background is read once here.
    Overlay->set_dark(form.Layers->dark_background());
    connect(form.Layers, &Layer_panel::background_changed, this,
            [this](bool dark) { Overlay->set_dark(dark); });
    // Hidden layers take what the tools found on them away.
    connect(form.Layers, &Layer_panel::visibility_changed, this, [this] { forget_entities(); });

    build_actions();
    // Installed last: the filter uses the overlay, the measure dock and the mode actions, which
    // are all built by now.
    form.Zoombox->paint_box->installEventFilter(this);
}

void Viewer_tools::build_actions()
{
    Tools_bar = new QToolBar("Tools", &form_);
    Tools_bar->setObjectName("Tools_bar");
    Tools_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    form_.addToolBar(Qt::TopToolBarArea, Tools_bar);

    const auto mode_action = [this](const char* text, const char* tip, Mode mode) {
        QAction* action = Tools_bar->addAction(text);
        action->setCheckable(true);
        action->setToolTip(tip);
        modes_->addAction(action);
        // Listens to triggered, which setChecked does not emit. So set_mode can check the action
        // itself without being called again.
        connect(action, &QAction::triggered, this, [this, mode] { set_mode(mode); });
        return action;
    };
    Select_action = mode_action("Select", "Click an entity to see its properties (Esc)", Mode::select);
    Measure_action = mode_action(
        "Measure",
        "Click points to measure; click the first again to close, Backspace takes a click back (M)",
        Mode::measure);
    Window_zoom_action =
        mode_action("Window zoom", "Drag a rectangle to zoom to it (W, or Shift+drag)", Mode::window_zoom);
    // Only sets the check mark; mode_ already starts as select.
    Select_action->setChecked(true);
    Tools_bar->addSeparator();
    Find_action = Tools_bar->addAction("Find");
    Find_action->setToolTip("Find text (Ctrl+F)");
    // Find is not in the modes_ group, so opening the search leaves the current mode and its
    // checked button alone.
    connect(Find_action, &QAction::triggered, this, [this] {
        Find_tool_bar->show();
        Find->open();
    });

    // The shortcuts belong to the form, so they work wherever the focus is in its window. A line
    // edit with the focus still keeps plain letters and Backspace for typing.
    const auto shortcut = [this](QKeySequence keys, auto&& handler) {
        connect(new QShortcut(keys, &form_), &QShortcut::activated, this, handler);
    };
    // M switches measuring on and off, while W only switches window zoom on; that mode ends by
    // itself after one rectangle.
    shortcut(QKeySequence(Qt::Key_M),
             [this] { set_mode(mode_ == Mode::measure ? Mode::select : Mode::measure); });
    shortcut(QKeySequence(Qt::Key_W), [this] { set_mode(Mode::window_zoom); });
    shortcut(QKeySequence::Find, [this] { Find_action->trigger(); });
    shortcut(QKeySequence(Qt::Key_Escape), [this] { escape(); });
    shortcut(QKeySequence(Qt::Key_Backspace), [this] {
        if (mode_ != Mode::measure)
            return;
        // After the undo the figures are shown without a pending point; the next pointer move
        // brings one back.
        path.undo();
        show_measure(std::nullopt);
    });
}

// Every change of mode goes through here, so that mode_, the checked action, the cursor and the
// measuring display stay in step. Setting measure while already measuring keeps the points clicked
// so far.
void Viewer_tools::set_mode(Mode mode)
{
    // The read-out can be copied while measuring; leaving the mode ends it.
    if (mode_ == Mode::measure && mode != Mode::measure) {
        path.clear();
        Overlay->set_path({}, false, std::nullopt, {});
        Overlay->set_snap({});
        Measure->hide();
    }
    mode_ = mode;
    QAction* action = mode == Mode::measure       ? Measure_action
                      : mode == Mode::window_zoom ? Window_zoom_action
                                                  : Select_action;
    // The action group is exclusive, so checking this one unchecks the others.
    action->setChecked(true);
    show_cursor();
    if (mode == Mode::measure) {
        give_room(Measure);
        show_measure(std::nullopt);
    }
}

void Viewer_tools::show_cursor()
{
    // Without a cursor of its own the paint box shows its parent's.
    if (mode_ == Mode::select)
        form_.Zoombox->paint_box->unsetCursor();
    else
        form_.Zoombox->paint_box->setCursor(Qt::CrossCursor);
}

// A dock shown beside the layer list takes the larger share of the side:
// its rows matter more than the list's empty room.
void Viewer_tools::give_room(QDockWidget* dock)
{
    // A dock already on view keeps the size the user gave it.
    if (dock->isVisible())
        return;
    dock->show();
    // Sizes are shared out only when both docks are on the same side and this one is not floating.
    // A form 900 pixels high gives the layer list 300 and the dock 600.
    if (form_.dockWidgetArea(dock) == form_.dockWidgetArea(form_.Layer_dock) && !dock->isFloating())
        form_.resizeDocks({form_.Layer_dock, dock}, {form_.height() / 3, 2 * form_.height() / 3},
                          Qt::Vertical);
}

// Works in two stages: with the focus in the query field Esc only closes the search; otherwise it
// drops the pick and goes back to Select.
void Viewer_tools::escape()
{
    if (Find->query->hasFocus()) {
        Find->OnClose();
        return;
    }
    picked = {};
    Overlay->set_picked(nullptr);
    Properties->clear_rows();
    set_mode(Mode::select);
}

// Clearing searched_once_ makes the next find_step search anew even for the same words. The
// measuring path stays, since it is given points and not entities.
void Viewer_tools::forget_entities()
{
    picked = {};
    search.clear();
    searched_once_ = false;
    Find->show_count(0, 0, false);
    Overlay->set_picked(nullptr);
    Overlay->set_found(nullptr, std::nullopt);
    Overlay->set_snap({});
    Properties->clear_rows();
}

std::vector<Entity_List*> Viewer_tools::shown_lists() const
{
    std::vector<Entity_List*> lists;
    for (int i = 0; i < form_.Files_listbox->count(); ++i) {
        // Row i of the list box and element i of listing must describe the same list. An entry may
        // have no list and is then skipped; a list without a parent layer counts as shown.
        Entity_List* list = form_.listing[static_cast<std::size_t>(i)].list;
        if (list && form_.Files_listbox->item(i)->isSelected() &&
            (list->parent_layer == nullptr || list->parent_layer->shown))
            lists.push_back(list);
    }
    return lists;
}

double Viewer_tools::world_per_pixel() const
{
    // scale_x is in pixels per world unit: at a scale of 4 a pixel is 0.25 units, so the 8 snap
    // pixels reach 2 units. A scale of zero or less gives a tolerance of 0 instead of a division
    // by zero.
    const double scale = form_.Zoombox->view().scale_x;
    return scale > 0 ? 1 / scale : 0;
}

// One pixel more than the tolerance on every side, for rounding.
Pointer_window Viewer_tools::pointer_window(QPoint at, int tolerance_pixels) const
{
    // For a tolerance of 8 at pixel (100, 50) the reach is 9, and the area runs from (91, 41) to
    // (109, 59).
    const int reach = tolerance_pixels + 1;
    return {form_.Zoombox->map_fn(),
            Pixel_area{at.x() - reach, at.y() - reach, at.x() + reach, at.y() + reach}};
}

// Empty stands for no unit to show: no drawing loaded, or one whose unit is unitless or unknown.
std::string Viewer_tools::unit_name() const
{
    if (!form_.loaded.drawing)
        return {};
    const std::string& units = form_.loaded.drawing->units;
    return units == "unitless" || units == "unknown" ? std::string() : units;
}

Snap Viewer_tools::snap_at(QPoint at) const
{
    // The search works in the plane, with z set to 0. The path's own points are passed along with
    // the shown lists, so they can take part in snapping too.
    const World_xy world = form_.Zoombox->screen_to_world({at.x(), at.y()});
    const Pointer_window window = pointer_window(at, snap_pixels);
    return find_snap(shown_lists(), make_point3D(world.x, world.y, 0), snap_pixels * world_per_pixel(),
                     path.points(), &window);
}

void Viewer_tools::hover(QPoint at)
{
    if (mode_ != Mode::measure || !form_.Zoombox->fitted())
        return;
    guarded([&] {
        // One snap serves both the mark and the pending point, so the figures belong to the spot
        // that is marked.
        const Snap snap = snap_at(at);
        Overlay->set_snap(snap);
        show_measure(snap.point);
    });
}

void Viewer_tools::click(QPoint at)
{
    if (!form_.data_loaded || !form_.Zoombox->fitted())
        return;
    guarded([&] {
        if (mode_ == Mode::measure) {
            // Snaps again at the click's own pixel instead of relying on the last hover, so a
            // click works without a move before it.
            path.add(snap_at(at).point);
            show_measure(std::nullopt);
        } else if (mode_ == Mode::select) {
            pick_at(at);
        }
    });
}

void Viewer_tools::show_measure(std::optional<Point3D> pending)
{
    // With a pending point the result is worked out as if that point had been clicked, which gives
    // live figures while the pointer moves.
    const Measure_result result = pending ? path.result_with(*pending) : path.result();
    const std::vector<std::string> lines = measure_lines(result, unit_name(), decimal_separator());
    QString hint;
    if (path.empty())
        hint = "Click the first point.";
    else if (path.closed())
        hint = "Closed. A click starts a new measurement; Esc ends.";
    else if (path.points().size() < 3)
        hint = "Click the next point.";
    else
        hint = "Click more points, or the first point again to close.";
    Measure->show_lines(lines, hint);
    // An open path is labelled with the first line, a closed one with the last. The test for empty
    // comes first because neither can be read from an empty vector.
    const QString label =
        lines.empty() ? QString() : QString::fromStdString(path.closed() ? lines.back() : lines[0]);
    // A closed path gets no pending point, since the next click starts a new measurement.
    Overlay->set_path(path.points(), path.closed(), path.closed() ? std::nullopt : pending, label);
}

void Viewer_tools::pick_at(QPoint at)
{
    const World_xy world = form_.Zoombox->screen_to_world({at.x(), at.y()});
    const Pointer_window window = pointer_window(at, pick_pixels);
    picked = pick_entity(shown_lists(), make_point3D(world.x, world.y, 0), pick_pixels * world_per_pixel(),
                         &window);
    Overlay->set_picked(picked.entity);
    // A click on empty space clears the old pick and its rows but leaves the dock open. Past this
    // test the entity and its list can be dereferenced.
    if (!picked.entity) {
        Properties->clear_rows();
        return;
    }
    Properties->show_rows(
        entity_properties(*picked.entity, *picked.list, picked.index, unit_name(), decimal_separator()));
    give_room(Properties);
}

void Viewer_tools::window_zoom_to(QPoint from, QPoint to)
{
    const QSize size = form_.Zoombox->paint_box->size();
    const auto zoom = window_zoom({size.width(), size.height()}, {from.x(), from.y()}, {to.x(), to.y()});
    if (!zoom || !form_.Zoombox->fitted())
        return;
    // The pan is counted in pixels of the view as it stands, so it comes before the zoom changes
    // the scale.
    form_.Zoombox->pan_by_pixels(zoom->pan_dx, zoom->pan_dy);
    form_.Zoombox->zoom_by(zoom->factor);
}

void Viewer_tools::find_step(bool forward)
{
    guarded([&] {
        const QString query = Find->query->text();
        // The flag is needed besides the text: searched_ starts empty, so an empty first query
        // would otherwise look as if it had been searched.
        if (!searched_once_ || query != searched_) {
            search.start(find_texts(shown_lists(), query.toStdString()));
            // Stored only after the search has started, so one that throws is tried again at the
            // next step.
            searched_ = query;
            searched_once_ = true;
        }
        const Text_hit* hit = forward ? search.next() : search.previous();
        Find->show_count(search.position(), search.count(), !query.isEmpty());
        if (hit)
            show_hit(*hit);
        else
            Overlay->set_found(nullptr, std::nullopt);
    });
}

// The hit goes to the middle of the view, zoomed in until its letters can
// be read, or out until the whole text shows.
void Viewer_tools::show_hit(const Text_hit& hit)
{
    Zoom_panel& zoom = *form_.Zoombox;
    if (!zoom.fitted())
        return;
    const Screen_point centre = zoom.coord_convert(hit.centre.x, hit.centre.y);
    zoom.centre_on(centre);
    // Starting from the infinities, the first corner sets all four limits. All corners are
    // compared because a turned text has no fixed top or left one.
    double low = INFINITY, high = -INFINITY, left = INFINITY, right = -INFINITY;
    for (const Point3D& corner : hit.box) {
        const Screen_point s = zoom.coord_convert(corner.x, corner.y);
        low = std::min<double>(low, s.Y);
        high = std::max<double>(high, s.Y);
        left = std::min<double>(left, s.X);
        right = std::max<double>(right, s.X);
    }
    const double tall = high - low;
    const double wide = right - left;
    const double room = found_text_share * zoom.paint_box->width();
    // A factor above 1 zooms out. In an area 1000 wide room is 800: a text 1600 wide gets factor
    // 2. One 7 tall and 100 wide gets max(0.5, 0.125) = 0.5 and becomes 14 tall; one 7 tall and
    // 600 wide gets 0.75, as the width limit wins. A box without height is not enlarged.
    if (wide > room)
        zoom.zoom_by(wide / room);
    else if (tall > 0 && tall < found_text_pixels)
        zoom.zoom_by(std::max(tall / found_text_pixels, wide / room));
    Overlay->set_found(hit.text, hit.box);
}

// Returning true keeps an event from the panel; anything handed to the base class goes on to it.
// That is how a band drag does not pan, while clicks and other drags still reach the panel.
bool Viewer_tools::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != form_.Zoombox->paint_box)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        press_ = mouse->position().toPoint();
        // Decided once at the press, so letting go of Shift during the drag does not turn it into
        // a pan.
        banding_ = mode_ == Mode::window_zoom || (mouse->modifiers() & Qt::ShiftModifier);
        if (banding_)
            return true;
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (banding_ && press_) {
            Overlay->set_band(QRect(*press_, at));
            return true;
        }
        hover(at);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !press_)
            break;
        const QPoint from = *press_;
        const QPoint at = mouse->position().toPoint();
        // The press is forgotten before anything is done with it, so a later move cannot continue
        // this drag.
        press_.reset();
        if (banding_) {
            banding_ = false;
            Overlay->set_band(std::nullopt);
            window_zoom_to(from, at);
            // The window zoom mode is good for one rectangle.
            if (mode_ == Mode::window_zoom)
                set_mode(Mode::select);
            return true;
        }
        // Adds the horizontal and vertical distance. With a drag distance of 10, a move by (3, 4)
        // makes 7 and is a click, while (6, 5) makes 11 and was a pan.
        if ((at - from).manhattanLength() < QApplication::startDragDistance())
            click(at);
        // The panel ends a pan with its own cursor; the mode's comes back.
        QTimer::singleShot(0, this, [this] { show_cursor(); });
        break;
    }
    case QEvent::Leave:
        Overlay->set_snap({});
        // With the pointer gone, the figures go back to the points really clicked.
        if (mode_ == Mode::measure && !path.closed())
            show_measure(std::nullopt);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
