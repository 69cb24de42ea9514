#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The main window opens where it was last closed, or, the first time, at
// four fifths of the screen's free area, centred on it.
QRect first_window_rect(const QRect& available);
void restore_window_placement(QWidget& window);
void save_window_placement(const QWidget& window);

// Where a tool window of the given frame size goes beside the main window's
// frame: to its right, else to its left, else over its top right corner;
// always wholly inside the available area where it fits in it.
QPoint place_beside(const QRect& main_frame, const QSize& tool_frame, const QRect& available);
// Moves the tool window there, on the screen the main window is on.
void move_beside(QWidget& tool, const QWidget& main_window);
