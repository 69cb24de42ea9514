#pragma once

// The real main window for the benchmarks that measure it: shown on the
// offscreen platform at the benchmarks' picture size, its file dialogs
// answered by script.

#include "bench_timing.h"

#include "app/cad_demo_form.h"
#include "support/scripted_file_dialogs.h"

#include <QApplication>

struct Bench_window {
    Scripted_file_dialogs dialogs;
    TCAD_Demo_Form form{dialogs};

    Bench_window()
    {
        form.resize(bench_picture_width, bench_picture_height);
        form.show();
        QApplication::processEvents();
    }
};
