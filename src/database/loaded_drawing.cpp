#include "database/loaded_drawing.h"

void Loaded_drawing::load_file(const std::string& file_name, Message_list* message_list,
                               const Read_options& options)
{
    take(DXF_Object::create_from_file(file_name, message_list, options));
}

void Loaded_drawing::load_bytes(const std::string& name, std::span<const char> bytes,
                                Message_list* message_list, const Read_options& options)
{
    take(DXF_Object::create_from_bytes(name, bytes, message_list, options));
}

void Loaded_drawing::take(std::unique_ptr<DXF_Object> read)
{
    if (!drawing) {
        drawing = std::move(read);
        max_extent = drawing->get_max_extent();
        min_extent = drawing->get_min_extent();
        aspect_ratio = drawing->aspect_ratio;
        return;
    }
    max_bound(max_extent, read->get_max_extent());
    min_bound(min_extent, read->get_min_extent());
    drawing->merge_files(*read);
}
