/*
 * Wraps entity pairs in a small DXF text, reads that text into layers and paints their entity
 * lists into an image. The lists stay owned by the layers; the painting gets plain pointers to
 * them and draws through a PainterCanvas onto the QImage.
 */
#include "support/painted_dxf.h"

#include "database/dxf_layer.h"
#include "database/entity_list.h"
#include "dxf_read/dxf_reader.h"
#include "platform/qt/painter_canvas.h"
#include "support/dxf_text.h"
#include "support/scripted_prompts.h"
#include "view/painting/paint_drawing.h"

#include <QPainter>

#include <cmath>
#include <span>

std::string drawing_on_layer_a(const std::string& entities, const std::string& blocks)
{
    // With no blocks the whole section is left out, rather than written empty.
    const std::string block_section =
        blocks.empty() ? std::string()
                       : dxf_text({{0, "SECTION"}, {2, "BLOCKS"}}) + blocks + dxf_text({{0, "ENDSEC"}});
    return dxf_text({{0, "SECTION"},
                     {2, "TABLES"},
                     {0, "TABLE"},
                     {2, "LAYER"},
                     {0, "LAYER"},
                     {2, "A"},
                     {62, "7"},
                     {0, "ENDTAB"},
                     {0, "ENDSEC"}}) +
           block_section + dxf_text({{0, "SECTION"}, {2, "ENTITIES"}}) + entities +
           dxf_text({{0, "ENDSEC"}, {0, "EOF"}});
}

QImage painted_dxf(const std::string& entities, int size, double scale, const std::string& blocks,
                   const Paint_options& options)
{
    const std::string text = drawing_on_layer_a(entities, blocks);
    // Must exist before the reading starts, so that a prompt raised meanwhile is recorded instead
    // of shown.
    Scripted_prompts prompts;
    DXF_Reader reader(std::span<const char>(text.data(), text.size()));
    reader.read_file();
    // Has to outlive the painting, because the pointers collected below lead into these layers.
    const Layer_sequence layers = reader.take_layers();
    std::vector<Entity_List*> lists;
    for (const auto& layer : layers)
        for (const auto& list : layer->entity_lists())
            lists.push_back(list.get());
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    // With size 240 and scale 10, world (2, 3) lands on pixel (40, 190): 20 + 20 across, 240 - 20
    // - 30 down.
    const auto map = [&](double x, double y) {
        return Screen_point{static_cast<std::int32_t>(std::lround(20 + x * scale)),
                            static_cast<std::int32_t>(std::lround(size - 20 - y * scale))};
    };
    paint_drawing(canvas, lists, options, map);
    return image;
}
