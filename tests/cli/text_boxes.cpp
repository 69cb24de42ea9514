// Prints the box of every placed text a file's extended reading gives, one
// line each: the box's four corners (baseline start and end, then the same
// at cap height), x and y, then the text as shown. Widths come from the
// platform's fonts, as the viewer and the CLI measure them. The oracle
// comparison (ezdxf_text_boxes.py) reads these lines.
//
//     text_boxes FILE

#include "database/dxf_layer.h"
#include "dxf_read/dxf_reader.h"
#include "entities/insert.h"
#include "entities/text.h"
#include "platform/qt/text_faces.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>

namespace {

void print_box(const Text_& text)
{
    if (!text.placement || text.placement->invisible)
        return;
    const Text_placement& p = *text.placement;
    const double corners[4][2] = {{0, 0}, {p.advance, 0}, {p.advance, 1}, {0, 1}};
    for (const auto& c : corners)
        std::printf("%.9g %.9g ", p.origin.x + p.along.x * c[0] + p.up.x * c[1],
                    p.origin.y + p.along.y * c[0] + p.up.y * c[1]);
    std::printf("%s\n", text_with_codes_shown(text.textstr, p.code_page).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: text_boxes FILE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    Qt_text_measure measure;
    install_text_measure(&measure);
    try {
        DXF_Reader reader(argv[1]);
        reader.read_file();
        for (const auto& layer : reader.take_layers())
            for (const auto& list : layer->entity_lists())
                for (const auto& entity : list->entities()) {
                    if (const auto* text = dynamic_cast<const Text_*>(entity.get()))
                        print_box(*text);
                    else if (const auto* insert = dynamic_cast<const Insert_*>(entity.get()))
                        for (int i = 0; i < insert->num_attribs; ++i)
                            print_box(*insert->attribs[static_cast<std::size_t>(i)]);
                }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        install_text_measure(nullptr);
        return 1;
    }
    install_text_measure(nullptr);
    return 0;
}
