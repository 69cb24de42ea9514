// Prints the box of every placed text a file's extended reading gives, one
// line each: the box's four corners (baseline start and end, then the same
// at cap height), x and y, then, each after a tab, the font name its style
// gives, the face that draws it (family, "bold" or "normal", "italic" or
// "normal") and the text as shown. Widths come from the platform's fonts, as the viewer and the CLI
// measure them. The oracle comparison (ezdxf_text_boxes.py) reads these
// lines and lays ezdxf's texts out in the same faces.
//
//     text_boxes FILE...

#include "database/dxf_layer.h"
#include "dxf_read/dxf_reader.h"
#include "entities/insert.h"
#include "entities/text.h"
#include "platform/qt/text/text_faces.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>

namespace {

void print_box(const Text_& text, Text_faces& faces)
{
    if (!text.placement || text.placement->invisible)
        return;
    const Text_placement& p = *text.placement;
    const double corners[4][2] = {{0, 0}, {p.advance, 0}, {p.advance, 1}, {0, 1}};
    for (const auto& c : corners)
        std::printf("%.9g %.9g ", p.origin.x + p.along.x * c[0] + p.up.x * c[1],
                    p.origin.y + p.along.y * c[0] + p.up.y * c[1]);
    const Text_face& face = faces.face(p.font);
    std::printf("\t%s\t%s\t%s\t%s\t%s\n", p.font.str().c_str(), face.family.toStdString().c_str(),
                face.font.bold() ? "bold" : "normal", face.font.italic() ? "italic" : "normal",
                text_with_codes_shown(text.textstr, p.code_page).c_str());
}

// Every text of one file; false when the file cannot be read.
bool print_boxes(const char* path, Text_faces& faces)
{
    try {
        DXF_Reader reader(path);
        reader.read_file();
        for (const auto& layer : reader.take_layers())
            for (const auto& list : layer->entity_lists())
                for (const auto& entity : list->entities()) {
                    if (const auto* text = dynamic_cast<const Text_*>(entity.get()))
                        print_box(*text, faces);
                    else if (const auto* insert = dynamic_cast<const Insert_*>(entity.get()))
                        for (int i = 0; i < insert->num_attribs; ++i)
                            print_box(*insert->attribs[static_cast<std::size_t>(i)], faces);
                }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", path, e.what());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: text_boxes FILE...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    Qt_text_measure measure;
    Text_faces faces;
    install_text_measure(&measure);
    bool all_read = true;
    for (int i = 1; i < argc; ++i) {
        // With several files, a line "# FILE" starts the boxes of each.
        if (argc > 2)
            std::printf("# %s\n", argv[i]);
        all_read = print_boxes(argv[i], faces) && all_read;
    }
    install_text_measure(nullptr);
    return all_read ? 0 : 1;
}
