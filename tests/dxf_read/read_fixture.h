#pragma once

#include "database/dxf_layer.h"
#include "entities/entity.h"
#include "dxf_read/dxf_reader.h"
#include "support/recording_progress_box.h"
#include "support/scripted_prompts.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

// Reads a DXF text through read_file with scripted answers, keeping the
// message list, the boxes shown and the progress box's events.
struct Read_result {
    explicit Read_result(const std::string& contents, std::deque<Prompt_answer> answers = {},
                         const Read_options& options = {})
        : prompts(std::move(answers))
    {
        Temp_file file(contents);
        DXF_Reader reader(file.path_string());
        reader.set_read_options(options);
        reader.set_message_list(&messages);
        returned = reader.read_file();
        max_extent = reader.get_max_extent();
        min_extent = reader.get_min_extent();
        aspect_ratio = reader.get_aspect_ratio();
        layers = reader.take_layers();
    }

    // "layer:list=count" for every list of every layer, in order.
    std::vector<std::string> contents() const
    {
        std::vector<std::string> result;
        for (const auto& layer : layers)
            for (const auto& list : layer->entity_lists())
                result.push_back(layer->name + ":" + list->name + "=" + std::to_string(list->num_entities()));
        return result;
    }

    // The entities of one list of one layer; fails the test when missing.
    const Entity_sequence& entities(const std::string& layer_name, const std::string& list_name) const
    {
        for (const auto& layer : layers) {
            if (layer->name != layer_name)
                continue;
            const int index = layer->find_list(list_name);
            if (index >= 0)
                return layer->entity_lists()[static_cast<std::size_t>(index)]->entities();
        }
        static const Entity_sequence none;
        ADD_FAILURE() << "no list " << list_name << " in layer " << layer_name;
        return none;
    }

    Recording_progress_box progress;
    Scripted_prompts prompts;
    Message_list messages;
    bool returned = false;
    Point3D max_extent;
    Point3D min_extent;
    double aspect_ratio = 0;
    Layer_sequence layers;
};

inline const Read_options classic_reading{.classic = true};

// "text\r\nError occured at or near line number n"
inline std::string at_line(const std::string& text, int line)
{
    return text + "\r\nError occured at or near line number " + std::to_string(line);
}
