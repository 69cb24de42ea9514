// Takes the README's picture of the main window: the real window, a sample
// loaded through its own Load command (the file dialog answered by script),
// grabbed as it is drawn.
//
//   take_screenshot SAMPLE.dxf OUT.png
#include "app/cad_demo_form.h"
#include "app/tracking/tracking_form.h"
#include "platform/prompts.h"
#include "platform/qt/dialogs/qt_prompts.h"
#include "support/scripted_file_dialogs.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: take_screenshot SAMPLE.dxf OUT.png\n");
        return 2;
    }
    QApplication::setApplicationName("dxfscope");
    Console_prompts prompts;
    install_prompts(&prompts);

    Scripted_file_dialogs dialogs;
    TCAD_Demo_Form form(dialogs);
    TTrackingForm tracking(&form);
    form.set_tracking_form(&tracking);
    form.resize(1000, 660);
    form.show();
    QApplication::processEvents();

    dialogs.open_answers.push_back(File_choice{argv[1], 1});
    form.LoadButtonClick();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();

    if (!form.grab().save(argv[2])) {
        std::fprintf(stderr, "take_screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    install_prompts(nullptr);
    return 0;
}
