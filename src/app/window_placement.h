#pragma once

#include <QRect>

class QWidget;

// The main window opens where it was last closed, or, the first time, at
// four fifths of the screen's free area, centred on it.
QRect first_window_rect(const QRect& available);
void restore_window_placement(QWidget& window);
void save_window_placement(const QWidget& window);
