#pragma once

#include "tools/measure.h"
#include "tools/picking.h"
#include "tools/snapping.h"
#include "tools/text_search.h"

#include <QObject>
#include <QPoint>

#include <optional>
#include <vector>

class Entity_List;
class Find_bar;
class Measure_dock;
class Properties_dock;
struct Pointer_window;
class QAction;
class QActionGroup;
class QDockWidget;
class QToolBar;
class TCAD_Demo_Form;
class Tool_overlay;

// The viewer's mouse tools, joined to the main window from outside: a
// "Tools" tool bar with Select (a click shows the properties of the entity
// under the pointer), Measure (M), Window zoom (a drag; Shift+drag in any
// mode) and Find (Ctrl+F); Esc goes back to Select and clears what the
// tools show. The tools watch the drawing area's mouse before the panel
// does and take only the window zoom's drag: clicks and drags still pan.
class Viewer_tools : public QObject {
public:
    enum class Mode { select, measure, window_zoom };

    explicit Viewer_tools(TCAD_Demo_Form& form);

    void set_mode(Mode mode);
    Mode mode() const { return mode_; }

    // The drawing's lists changed (a load, a delete, another selection):
    // nothing the tools hold may point into them any longer.
    void forget_entities();

    // What a click, a pointer move or the end of a window drag does at a
    // drawing-area pixel; the mouse events come here.
    void click(QPoint at);
    void hover(QPoint at);
    void window_zoom_to(QPoint from, QPoint to);

    // Find: searches anew when the text changed, then steps.
    void find_step(bool forward);

    QToolBar* Tools_bar;
    QAction* Select_action;
    QAction* Measure_action;
    QAction* Window_zoom_action;
    QAction* Find_action;
    QToolBar* Find_tool_bar;
    Find_bar* Find;
    Measure_dock* Measure;
    Properties_dock* Properties;
    Tool_overlay* Overlay;

    Measure_path path;
    Text_search search;
    Picked picked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_actions();
    void escape();
    void show_cursor();
    void give_room(QDockWidget* dock);
    // The lists drawn now, in drawing order: selected, on shown layers.
    std::vector<Entity_List*> shown_lists() const;
    double world_per_pixel() const;
    Pointer_window pointer_window(QPoint at, int tolerance_pixels) const;
    Snap snap_at(QPoint at) const;
    void show_measure(std::optional<Point3D> pending);
    void pick_at(QPoint at);
    void show_hit(const Text_hit& hit);
    std::string unit_name() const;

    TCAD_Demo_Form& form_;
    Mode mode_ = Mode::select;
    QActionGroup* modes_;
    QString searched_;
    bool searched_once_ = false;
    // A left press: where, and whether it drags a window zoom.
    std::optional<QPoint> press_;
    bool banding_ = false;
};
