#include "app/cad_demo_form.h"
#include "app/tracking/tracking_form.h"
#include "app/window_placement.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/qt/dialogs/qt_file_dialogs.h"
#include "platform/qt/dialogs/qt_prompts.h"
#include "platform/qt/dialogs/thinking_box.h"
#include "platform/qt/qt_raster_pictures.h"
#include "platform/qt/text/text_faces.h"

#include <QApplication>
#include <QTimer>

#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("dxfscope");

    // The progress box and the prompts exist before any window; the live
    // counters start at 0 with the program.
    TThinking_box Thinking_box;
    install_progress_box(&Thinking_box);
    Qt_prompts qt_prompts;
    install_prompts(&qt_prompts);
    // Texts are laid out with the widths of the fonts they are drawn with.
    Qt_text_measure text_measure;
    install_text_measure(&text_measure);
    // Images are drawn with the pictures Qt's readers decode.
    Qt_raster_source raster_source;
    install_raster_source(&raster_source);

    int status = 0;
    {
        Qt_file_dialogs dialogs;
        TCAD_Demo_Form CAD_Demo_Form(dialogs);
        dialogs.set_owner(&CAD_Demo_Form);
        TTrackingForm TrackingForm(&CAD_Demo_Form);
        CAD_Demo_Form.set_tracking_form(&TrackingForm);

        restore_window_placement(CAD_Demo_Form);
        CAD_Demo_Form.show();
        // Files named on the command line load in order once the window is
        // up, as repeated Load Data would.
        // Taken as the system's bytes (Qt has removed its own options from
        // argv): a name that is not valid UTF-8 does not survive a QString.
        std::vector<std::string> files(argv + 1, argv + argc);
        if (!files.empty())
            QTimer::singleShot(0, &CAD_Demo_Form,
                               [&CAD_Demo_Form, files] { CAD_Demo_Form.open_files(files); });
        status = QApplication::exec();
        save_window_placement(CAD_Demo_Form);
        // The windows go first (the tracking window before its owner), then
        // the progress box.
    }
    install_raster_source(nullptr);
    install_text_measure(nullptr);
    install_prompts(nullptr);
    install_progress_box(nullptr);
    return status;
}
