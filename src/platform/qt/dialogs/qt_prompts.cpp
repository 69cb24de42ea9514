/*
 * Shows each message in a modal Qt box and returns to the caller only when the user has closed it.
 * Caller texts are decoded by to_qstring on the way in, and the button pressed is mapped back to a
 * Prompt_answer.
 */
#include "platform/qt/dialogs/qt_prompts.h"

#include "geometry/display_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace {
// Box texts quote the file's own bytes (layer names and values): decoded by
// the one display rule, as the listing shows them.
QString to_qstring(std::string_view text)
{
    return QString::fromStdString(display_text(text));
}
} // namespace

Prompt_answer Qt_prompts::system_message_box(std::string_view title, std::string_view text,
                                             Prompt_buttons buttons, Prompt_icon icon)
{
    QMessageBox box(icon == Prompt_icon::exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    to_qstring(title), to_qstring(text),
                    buttons == Prompt_buttons::ok_cancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                         : QMessageBox::Ok);
    // With OK as the only button, closing the box by Escape also yields Ok, so cancel can come
    // only from an ok_cancel box.
    return box.exec() == QMessageBox::Cancel ? Prompt_answer::cancel : Prompt_answer::ok;
}

void Qt_prompts::plain_message_box(std::string_view text)
{
    QMessageBox::information(nullptr, QApplication::applicationName(), to_qstring(text));
}

void Qt_prompts::warning_dialog(std::string_view text)
{
    QMessageBox::warning(nullptr, QApplication::applicationName(), to_qstring(text));
}

void Qt_prompts::pause(int milliseconds)
{
    // Sleeps without running the event loop, so windows of this thread do not repaint meanwhile.
    // The time must not be negative: the unsigned cast would make it a huge wait.
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}
