/*
 * Opens a real message box for the same name in two encodings and compares the text it shows.
 */
#include "platform/qt/dialogs/qt_prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <string>

TEST(QtPrompts, BoxesShowQuotedFileBytesAsTheListingDoes)
{
    Qt_prompts prompts;
    // The same layer name as Windows-1252 bytes and as UTF-8 bytes.
    for (const std::string& name : {std::string("Caf\xe9"), std::string("Caf\xc3\xa9")}) {
        QString shown;
        // The box call blocks in its own event loop, so the timer is queued beforehand. It fires
        // inside that loop, copies the text and clicks Ok, which lets the call return.
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        prompts.system_message_box("DXF read error warning", "Invalid Layer (" + name + ")",
                                   Prompt_buttons::ok_cancel, Prompt_icon::none);
        EXPECT_EQ(shown, QString::fromUtf8("Invalid Layer (Caf\xc3\xa9)"));
    }
}
