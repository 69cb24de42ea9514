/*
 * Saves and restores the main window's placement, and works out where a tool window goes beside
 * it. The window's geometry passes through the settings as one byte array, and a rectangle
 * computed from the screen takes over when none can be restored. The side-by-side arithmetic uses
 * plain rectangles only; move_beside feeds it the live frame sizes and the screen.
 */
#include "app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace {

const char* const organisation = "dxfscope";
const char* const application = "dxfscope";
const char* const geometry_key = "window/geometry";

} // namespace

QRect first_window_rect(const QRect& available)
{
    // Multiplied before dividing, since 4 / 5 alone is 0 in integers: an area of 1920 by 1080
    // gives 1536 by 864.
    QRect rect(0, 0, available.width() * 4 / 5, available.height() * 4 / 5);
    rect.moveCenter(available.center());
    return rect;
}

void restore_window_placement(QWidget& window)
{
    const QByteArray saved = QSettings(organisation, application).value(geometry_key).toByteArray();
    if (!saved.isEmpty() && window.restoreGeometry(saved))
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(first_window_rect(screen->availableGeometry()));
}

void save_window_placement(const QWidget& window)
{
    QSettings(organisation, application).setValue(geometry_key, window.saveGeometry());
}

QPoint place_beside(const QRect& main_frame, const QSize& tool_frame, const QRect& available)
{
    // QRect::right() is the last column inside, so a frame at 0 that is 800 wide ends at 799 and
    // the tool starts at 800.
    QPoint at(main_frame.right() + 1, main_frame.top());
    if (at.x() + tool_frame.width() - 1 > available.right()) {
        at.setX(main_frame.left() - tool_frame.width());
        if (at.x() < available.left()) {
            // No room on either side: over the main window's top right,
            // below its title so that stays free.
            const int inset = std::min(48, main_frame.height() / 8);
            at = QPoint(main_frame.right() - tool_frame.width() - inset, main_frame.top() + inset);
        }
    }
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // requires; a tool wider than the area starts at its left edge.
    at.setX(std::clamp(at.x(), available.left(),
                       std::max(available.left(), available.right() - tool_frame.width() + 1)));
    at.setY(std::clamp(at.y(), available.top(),
                       std::max(available.top(), available.bottom() - tool_frame.height() + 1)));
    return at;
}

void move_beside(QWidget& tool, const QWidget& main_window)
{
    const QScreen* screen = main_window.screen();
    if (!screen)
        return;
    // Before it is first shown the tool window's frame is unknown: the main
    // window's decoration stands in for it.
    QSize frame = tool.frameGeometry().size();
    if (!tool.isVisible() && frame == tool.size())
        frame += main_window.frameGeometry().size() - main_window.size();
    tool.move(place_beside(main_window.frameGeometry(), frame, screen->availableGeometry()));
}
