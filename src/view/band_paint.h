#pragma once

#include "platform/canvas.h"

#include <QImage>

#include <cstddef>
#include <functional>

// Runs task(0) ... task(count - 1) on up to `threads` threads, the calling
// one among them, each taking the next task as it finishes one. The first
// exception a task throws is thrown again here once all have stopped.
void run_in_parallel(int threads, std::size_t count, const std::function<void(std::size_t)>& task);

// Paints a picture in horizontal bands on several threads. Each band is
// painted on an image of the whole picture cut to the band, so lines that
// cross a band's edge take the very pixels one paint of the whole gives
// them, and the bands are copied into `image`. The job must only read what
// it draws and bring its own state to each canvas.
void paint_in_bands(QImage& image, const std::function<void(Canvas&)>& paint, int threads);
