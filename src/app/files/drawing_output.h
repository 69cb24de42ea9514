#pragma once

#include "platform/canvas.h"
#include "view/view_state.h"

#include <functional>
#include <string>

class QPrinter;
class QWidget;

// What a picture shows: the view as the drawing area shows it, or the whole
// drawing fitted with margins.
enum class Picture_extent { view, drawing };

// The main window's drawing as it prints and exports it.
struct Drawing_source {
    // Paints the selected lists through the view onto an area of that size,
    // for a dark background or a light one.
    std::function<void(Canvas&, const Zoom_view&, Area_size, bool dark)> paint;
    World_xy view_min; // the world window the drawing area shows
    World_xy view_max;
    World_xy drawing_min; // the drawing's extents
    World_xy drawing_max;
    Area_size view_size; // the drawing area's size in pixels
    bool dark = false;
    std::string title;
};

// Print, print preview and "Export picture" of the viewer. The source is
// asked for the drawing as it is at the moment of each command.
class Drawing_output {
public:
    Drawing_output(QWidget* parent, std::function<Drawing_source()> source);

    // The system's print dialog, then the view printed on one page.
    void print();
    // A preview of that page, from which it can be printed.
    void print_preview();
    // Asks for a file (PNG, SVG or PDF) and writes the picture to it. The
    // dialog opens in `folder` when it is not empty.
    void export_picture(Picture_extent extent, const std::string& folder);

    // The picture as a file, its format by the name's ending (.png, .svg,
    // .pdf): PNG and SVG at the drawing area's size, PDF on an A4 page
    // turned to suit the picture. Exception when it cannot be written.
    void write_picture(const std::string& path, Picture_extent extent) const;
    // One page on the printer.
    void paint_page(QPrinter& printer) const;

private:
    QWidget* parent_;
    std::function<Drawing_source()> source_;
};

// The view of an area showing a world box, fitted with margins of `margin`
// pixels (none for the view as shown, which then keeps its scale where the
// area has its size). False when no usable view results.
bool picture_view(Zoom_view& view, Area_size area, World_xy box_min, World_xy box_max, int margin);
