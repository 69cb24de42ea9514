#pragma once

#include "platform/canvas.h"
#include "view/frames/parallel_tasks.h"

#include <QImage>

#include <functional>

// Paints a picture in horizontal bands on several threads. Each band is
// painted on an image of the whole picture cut to the band, so lines that
// cross a band's edge take the very pixels one paint of the whole gives
// them, and the bands are copied into `image`. The job must only read what
// it draws and bring its own state to each canvas.
void paint_in_bands(QImage& image, const std::function<void(Canvas&)>& paint, int threads);
