#include <QApplication>
#include <QLabel>

#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/qt/qt_prompts.h"
#include "platform/qt/thinking_box.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("dxfscope");
    Qt_prompts qt_prompts;
    install_prompts(&qt_prompts);
    TThinking_box Thinking_box;
    install_progress_box(&Thinking_box);

    QLabel window("dxfscope - a viewer for ASCII DXF drawings");
    window.setWindowTitle("CAD_Demo_Form");
    window.setMinimumSize(564, 483);
    window.setAlignment(Qt::AlignCenter);
    window.show();
    const int status = QApplication::exec();
    install_progress_box(nullptr);
    install_prompts(nullptr);
    return status;
}
