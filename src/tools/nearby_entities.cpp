/*
 * Asks an entity list which of its entities may lie near the pointer, by giving its visiting
 * routine a canvas that draws nothing and reports the pointer's box as its visible area. A missing
 * result and an empty one differ: without a result the caller has to look at every entity, while
 * an empty vector means that none needs a look.
 */
#include "tools/nearby_entities.h"

namespace {

// A canvas that draws nothing and shows only the window's area: what the
// lists' paint uses to pass over entities that cannot reach the area.
class Probe_canvas : public Canvas {
public:
    explicit Probe_canvas(const Pixel_area& area) : area_(area) {}

    // The setters store nothing, so the getters answer with fixed values.
    Screen_colour pen_colour() const override { return 0; }
    void set_pen_colour(Screen_colour) override {}
    int pen_width() const override { return 1; }
    void set_pen_width(int) override {}
    void set_brush(Brush_style, Screen_colour) override {}
    int font_height() const override { return 0; }
    void set_font_height(int) override {}
    Screen_colour font_colour() const override { return 0; }
    void set_font_colour(Screen_colour) override {}
    void set_font_face(Font_face) override {}
    void move_to(Screen_point) override {}
    void line_to(Screen_point) override {}
    void ellipse(Screen_point, Screen_point) override {}
    void arc(Screen_point, Screen_point, Screen_point, Screen_point) override {}
    void polygon(const Screen_point*, int) override {}
    void polyline(const Screen_point*, int) override {}
    void text_out(Screen_point, std::string_view) override {}
    void set_pixel(Screen_point, Screen_colour) override {}
    std::optional<Pixel_area> visible_area() const override { return area_; }

private:
    Pixel_area area_;
};

} // namespace

std::optional<std::vector<std::uint32_t>> entities_near(const Entity_List& list, const Pointer_window* window)
{
    if (window == nullptr)
        return std::nullopt;
    Probe_canvas probe(window->area);
    std::vector<std::uint32_t> storage;
    // The pointer may lead into storage, which ends with this function, so the indices are handed
    // back as a copy. A null pointer means the list made no choice.
    const std::vector<std::uint32_t>* chosen = list.entities_to_visit(probe, window->map_fn, true, storage);
    if (chosen == nullptr)
        return std::nullopt;
    return *chosen;
}
