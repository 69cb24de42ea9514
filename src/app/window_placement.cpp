#include "app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

const char* const organisation = "dxfscope";
const char* const application = "dxfscope";
const char* const geometry_key = "window/geometry";

} // namespace

QRect first_window_rect(const QRect& available)
{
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
