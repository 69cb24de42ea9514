#pragma once

// A drawing loaded the way the command-line tool loads it and fitted into the
// benchmarks' picture as `render` fits it, painted on one thread.

#include "bench_timing.h"

#include "database/dxf_object.h"
#include "database/loaded_drawing.h"
#include "platform/qt/painter_canvas.h"
#include "view/painting/paint_drawing.h"
#include "view/view_state.h"

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <exception>
#include <vector>

constexpr Area_size bench_picture_area{bench_picture_width, bench_picture_height};

class Fitted_drawing {
public:
    struct Paint_time {
        double cpu_ms = 0; // the painting thread's processor time
        double wall_ms = 0;
    };

    // False, with a message naming `program`, when the drawing cannot be
    // read or gives no view.
    bool load(const char* program, const char* file_name, Message_list* messages = nullptr)
    {
        try {
            loaded_.load_file(file_name, messages);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s: %s\n", program, file_name, error.what());
            return false;
        }
        if (loaded_.drawing) {
            loaded_.drawing->remove_empty_layers_and_lists();
            std::vector<Listing_entry> entries;
            loaded_.drawing->copy_to_strings(entries);
            for (const Listing_entry& entry : entries)
                if (entry.list != nullptr)
                    lists_.push_back(entry.list);
        }
        if (!view_.fit_to_extents(bench_picture_area, bench_fit_margin, bench_fit_margin,
                                  loaded_.min_extent.x, loaded_.max_extent.x, loaded_.min_extent.y,
                                  loaded_.max_extent.y)) {
            std::fprintf(stderr, "%s: %s: the drawing's extents give no view\n", program, file_name);
            return false;
        }
        return true;
    }

    std::size_t list_count() const { return lists_.size(); }

    // Paints the view on a new white image.
    Paint_time paint(bool level_of_detail, QImage& image) const
    {
        Paint_options options;
        options.nested_fill = !loaded_.classic;
        if (loaded_.drawing)
            options.point_style = loaded_.drawing->point_style;
        options.point_style.view_height = bench_picture_area.height;
        options.pixels_per_unit = view_.view().scale_x;
        options.level_of_detail = level_of_detail;
        image = QImage(bench_picture_area.width, bench_picture_area.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QElapsedTimer clock;
        clock.start();
        const double start = thread_cpu_ms();
        {
            QPainter painter(&image);
            PainterCanvas canvas(painter);
            paint_drawing(canvas, lists_, options, view_);
        }
        return {thread_cpu_ms() - start, elapsed_ms(clock)};
    }

private:
    Loaded_drawing loaded_;
    std::vector<Entity_List*> lists_;
    Zoom_view view_;
};
