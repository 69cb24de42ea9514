#pragma once

#include "platform/canvas.h"
#include "view/pdf_page.h"
#include "view/view_state.h"

#include <QColor>

#include <functional>
#include <string>
#include <string_view>

// Pictures of a drawing as files: PNG, SVG and a PDF page. Each target is
// replaced only once every byte is written; Exception when the picture cannot
// be made or written.

// Paints the drawing on a canvas of the picture's size.
using Paint_job = std::function<void(Canvas&)>;
// Paints the drawing on a page of the given size in device pixels.
using Page_job = std::function<void(Canvas&, Area_size)>;

// The dark background of CAD programs' model space.
QColor dark_background_colour();

// How hard a PNG is packed: the smallest file (zlib's default), or a quick
// pack that spends about a third of the time for a somewhat larger file.
enum class Png_packing { smallest, quick };

// A white or dark picture of that many pixels. With more than one thread
// the job paints bands of the picture at once (see paint_in_bands).
void write_png(const std::string& path, Area_size size, bool dark, const Paint_job& paint, int threads = 1,
               Png_packing packing = Png_packing::smallest);
// Streams as it is drawn: no background of its own when light (it takes the
// page's), the dark colour when dark (its white lines need it).
void write_svg(const std::string& path, Area_size size, bool dark, std::string_view title,
               const Paint_job& paint);

struct Pdf_page_setup {
    Paper_size paper;
    bool landscape = false;
    bool dark = false;
};
// One vector page (lines stay lines, texts stay text) at pdf_dots_per_inch.
void write_pdf(const std::string& path, const Pdf_page_setup& setup, std::string_view title,
               const Page_job& paint);
