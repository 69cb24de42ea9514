// Reads every DXF file of Debian's openscad-testing-data, drawings written by
// other programs, and holds each load to account: every entity of the file's
// ENTITIES section is either loaded into the list of its class or named in the
// message list, unless a read error box says why the read stopped. In the
// extended reading block references add their copies beyond these.

#include "database/dxf_layer.h"
#include "database/dxf_object.h"
#include "database/entity_list.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path real_files_folder = "/usr/share/openscad/testdata";

std::vector<fs::path> real_dxf_files()
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(real_files_folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (it->is_regular_file() && extension == ".dxf")
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string trimmed(std::string line)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    line.erase(line.begin(), std::find_if_not(line.begin(), line.end(), blank));
    line.erase(std::find_if_not(line.rbegin(), line.rend(), blank).base(), line.end());
    return line;
}

// How many entities of each DXF type the ENTITIES section holds, by a plain
// walk over the pairs; the parts of a polyline or insert are not counted.
std::map<std::string, int> entity_types_in_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::map<std::string, int> counts;
    std::string code_line;
    std::string value_line;
    bool in_entities = false;
    bool section_start = false;
    while (std::getline(in, code_line) && std::getline(in, value_line)) {
        const std::string code = trimmed(code_line);
        const std::string value = trimmed(value_line);
        if (code == "2" && section_start)
            in_entities = value == "ENTITIES";
        section_start = code == "0" && value == "SECTION";
        if (code != "0" || !in_entities)
            continue;
        if (value == "ENDSEC")
            in_entities = false;
        else if (value != "VERTEX" && value != "SEQEND" && value != "ATTRIB")
            ++counts[value];
    }
    return counts;
}

// The list each DXF type this viewer reads is filed in.
const std::map<std::string, std::string> list_of_type = {
    {"POINT", "Point_"},   {"TEXT", "Text_"}, {"INSERT", "Insert_"},     {"LINE", "Line_"},
    {"CIRCLE", "Circle_"}, {"ARC", "Arc_"},   {"POLYLINE", "Polyline_"}, {"3DFACE", "Face3D_"},
};

// The extended reading's later types and their lists; one such entity may
// become several (a long curve's pieces, a text's lines).
const std::map<std::string, std::string> list_of_later_type = {
    {"LWPOLYLINE", "Polyline_"}, {"ELLIPSE", "Polyline_"}, {"SPLINE", "Polyline_"},
    {"MTEXT", "Text_"},          {"SOLID", "Face3D_"},     {"TRACE", "Face3D_"},
    {"LEADER", "Polyline_"},     {"MLINE", "Polyline_"},   {"MESH", "Polyline_"},
    {"WIPEOUT", "Wipeout_"},     {"IMAGE", "Image_"},
};

std::map<std::string, int> entities_per_list(const DXF_Object& drawing)
{
    std::map<std::string, int> counts;
    for (const auto& layer : drawing.layer_lists())
        for (const auto& list : layer->entity_lists())
            counts[list->name] += list->num_entities();
    return counts;
}

int total(const std::map<std::string, int>& counts)
{
    int sum = 0;
    for (const auto& [name, count] : counts)
        sum += count;
    return sum;
}

// Loads every file with these options and checks each list holds the
// entities of the types filed in it (at least, for the later types), and
// every other type is named in the messages.
void check_every_entity_is_loaded_or_reported(const Read_options& options)
{
    const std::vector<fs::path> files = real_dxf_files();
    if (files.empty())
        GTEST_SKIP() << "no DXF files under " << real_files_folder
                     << ": install Debian's openscad-testing-data (scripts/setup does)";

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        Scripted_prompts prompts;
        Message_list messages;
        std::unique_ptr<DXF_Object> drawing;
        ASSERT_NO_THROW(drawing = DXF_Object::create_from_file(file.string(), &messages, options));
        ASSERT_NE(drawing, nullptr);

        const std::map<std::string, int> loaded = entities_per_list(*drawing);
        const std::vector<std::string> errors = prompts.texts();
        if (!errors.empty()) {
            // The read stopped early; the box says why and what was read stays.
            std::string why = errors.front();
            std::replace_if(
                why.begin(), why.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
            std::cout << file.filename().string() << ": " << total(loaded) << " entities, stopped: " << why
                      << '\n';
            continue;
        }

        std::vector<std::string> skipped;
        std::map<std::string, int> exact;
        std::map<std::string, int> at_least;
        const std::map<std::string, int> types = entity_types_in_file(file);
        const auto drawn_through_a_block = [&](const std::string& type) {
            return !options.classic && (type == "INSERT" || type == "DIMENSION" || type == "ACAD_TABLE" ||
                                        type == "ARC_DIMENSION" || type == "LARGE_RADIAL_DIMENSION");
        };
        const bool copies_blocks = std::any_of(
            types.begin(), types.end(), [&](const auto& type) { return drawn_through_a_block(type.first); });
        for (const auto& [type, count] : types) {
            const auto list = list_of_type.find(type);
            const auto later_list = list_of_later_type.find(type);
            if (list != list_of_type.end()) {
                (copies_blocks ? at_least : exact)[list->second] += count;
            } else if (!options.classic && later_list != list_of_later_type.end()) {
                at_least[later_list->second] += count;
            } else if (drawn_through_a_block(type)) {
                // Its block's copies, in the lists of their classes.
            } else {
                EXPECT_GE(std::count(messages.begin(), messages.end(), type), count)
                    << type << " neither loaded nor named in the messages";
                skipped.push_back(std::to_string(count) + " " + type);
            }
        }
        for (const auto& [list, count] : exact) {
            const auto found = loaded.find(list);
            if (at_least.count(list) == 0) {
                EXPECT_EQ(found == loaded.end() ? 0 : found->second, count) << list;
            }
        }
        for (const auto& [list, count] : at_least) {
            const auto found = loaded.find(list);
            EXPECT_GE(found == loaded.end() ? 0 : found->second, count + exact[list]) << list;
        }
        EXPECT_TRUE(total(loaded) > 0 || !skipped.empty()) << "nothing loaded and nothing reported";

        std::cout << file.filename().string() << ": " << total(loaded) << " entities";
        for (const std::string& what : skipped)
            std::cout << ", skipped " << what;
        std::cout << '\n';
    }
}

TEST(Real_files, every_entity_is_loaded_or_reported)
{
    check_every_entity_is_loaded_or_reported(Read_options{.classic = true});
}

TEST(Real_files, the_extended_reading_also_loads_the_later_types)
{
    check_every_entity_is_loaded_or_reported(Read_options{});
}

} // namespace
