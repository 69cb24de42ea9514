// libFuzzer target: every input is read as a whole DXF file, the way the
// viewer loads one; the drawing read is then listed, painted as the main
// window paints it after a load, and written back out. Any crash, sanitizer
// report, leak or slow input is a fault of the code on that path.

#include "database/dxf_object.h"
#include "platform/canvas.h"
#include "platform/prompts.h"
#include "view/paint_drawing.h"
#include "view/view_state.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// Takes the written text and forgets it.
class Discarding_output : public Text_output {
public:
    void write(std::string_view text) override { written += text.size(); }
    std::size_t written = 0;
};

// Keeps the state the entities read back and paints nothing.
class Discarding_canvas : public Canvas {
public:
    Screen_colour pen_colour() const override { return pen_colour_; }
    void set_pen_colour(Screen_colour colour) override { pen_colour_ = colour; }
    int pen_width() const override { return pen_width_; }
    void set_pen_width(int width) override { pen_width_ = width; }
    void set_brush(Brush_style, Screen_colour) override {}
    int font_height() const override { return font_height_; }
    void set_font_height(int height) override { font_height_ = height; }
    Screen_colour font_colour() const override { return font_colour_; }
    void set_font_colour(Screen_colour colour) override { font_colour_ = colour; }
    void set_font_face(Font_face) override {}
    void move_to(Screen_point) override {}
    void line_to(Screen_point) override {}
    void ellipse(Screen_point, Screen_point) override {}
    void arc(Screen_point, Screen_point, Screen_point, Screen_point) override {}
    void polygon(const Screen_point*, int) override {}
    void polyline(const Screen_point*, int) override {}
    void text_out(Screen_point, std::string_view) override {}
    void set_pixel(Screen_point, Screen_colour) override {}

private:
    Screen_colour pen_colour_ = 0;
    int pen_width_ = 1;
    int font_height_ = 0;
    Screen_colour font_colour_ = 0;
};

// Lists the drawing as the viewer does and paints every list with every
// option on, fitted to the drawing's extents.
void list_and_paint(DXF_Object& drawing)
{
    drawing.remove_empty_layers_and_lists();
    std::vector<Listing_entry> listing;
    drawing.copy_to_strings(listing);
    std::vector<Entity_List*> lists;
    for (const Listing_entry& entry : listing)
        if (entry.list != nullptr)
            lists.push_back(entry.list);

    const Point3D low = drawing.get_min_extent();
    const Point3D high = drawing.get_max_extent();
    Zoom_view view;
    if (!view.fit_to_extents({640, 480}, 20, 20, low.x, high.x, low.y, high.y, drawing.aspect_ratio))
        return;
    Discarding_canvas canvas;
    paint_drawing(canvas, lists, {.thick_lines = true, .fill_closed = true, .draw_vertices = true}, view);
}

// The reader takes a file name, so each input goes through one scratch file.
class Scratch_file {
public:
    Scratch_file()
    {
        const char* folder = std::getenv("TMPDIR");
        path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/dxfscope-fuzz-XXXXXX";
        fd_ = mkstemp(path_.data());
        if (fd_ < 0) {
            std::perror("dxfscope fuzz: cannot create a scratch file");
            std::abort();
        }
    }
    ~Scratch_file()
    {
        close(fd_);
        unlink(path_.c_str());
    }
    Scratch_file(const Scratch_file&) = delete;
    Scratch_file& operator=(const Scratch_file&) = delete;

    void replace_contents(const std::uint8_t* data, std::size_t size)
    {
        if (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0) {
            std::perror("dxfscope fuzz: cannot reset the scratch file");
            std::abort();
        }
        while (size > 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written <= 0) {
                std::perror("dxfscope fuzz: cannot write the scratch file");
                std::abort();
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Silent_prompts silent;
    static Scratch_file scratch;
    install_prompts(&silent);

    scratch.replace_contents(data, size);
    Message_list messages;
    std::unique_ptr<DXF_Object> drawing = DXF_Object::create_from_file(scratch.path(), &messages);
    list_and_paint(*drawing);
    Discarding_output output;
    drawing->save_to(output);
    return 0;
}
