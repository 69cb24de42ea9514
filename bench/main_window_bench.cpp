// Whole-window figures on a large drawing: the real main window loads the
// file through its Load command (dialog answered by script), lists and
// selects it, and then repaints the drawing area once in full.
//
//   main_window_bench FILE.dxf
#include "app/cad_demo_form.h"
#include "database/dxf_object.h"
#include "entities/entity.h"
#include "platform/prompts.h"
#include "support/scripted_file_dialogs.h"
#include "view/zoom_panel.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: main_window_bench FILE.dxf\n");
        return 2;
    }
    Console_prompts prompts;
    install_prompts(&prompts);

    Scripted_file_dialogs dialogs;
    TCAD_Demo_Form form(dialogs);
    form.resize(1600, 1000);
    form.show();
    QApplication::processEvents();

    dialogs.open_answers.push_back(File_choice{argv[1], 1});
    QElapsedTimer clock;
    clock.start();
    form.LoadButtonClick();
    const double load_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    // The load only asked for a repaint; the first paint is a full one.
    clock.restart();
    form.Zoombox->paint_box->redraw();
    form.Zoombox->paint_box->repaint();
    const double first_paint_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    clock.restart();
    form.Repaint_buttonClick();
    form.Zoombox->paint_box->repaint();
    const double repaint_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    std::printf("entities %d, lists listed %d, selected lists %zu\n", entities_in_memory,
                form.Files_listbox->count(), form.selection.entity_lists.size());
    std::printf("load command (read, merge, list, select, fit): %.0f ms\n", load_ms);
    std::printf("first full paint: %.0f ms\n", first_paint_ms);
    std::printf("one full repaint: %.0f ms\n", repaint_ms);
    install_prompts(nullptr);
    return 0;
}
