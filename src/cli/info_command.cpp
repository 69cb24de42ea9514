/*
 * Loads the files and prints what the drawing holds, as text or as JSON. Both forms walk the
 * session's flat listing, in which a layer's entry precedes those of its lists, and add the
 * extents, the messages with a tally by name, and the errors. The JSON report is assembled as one
 * value and dumped in a single step, while the text goes to standard output line by line. A failed
 * load still gets its report and shows in the exit status.
 */
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "database/entity_list.h"
#include "cli/terminal_text.h"
#include "geometry/display_text.h"
#include "geometry/number_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include <iostream>

namespace {

using nlohmann::json;

json list_json(const Entity_List& list)
{
    // nlohmann turns a braced list into an object when every element is a pair that starts with a
    // string, so each entry here must keep that shape; one that does not would turn the whole into
    // an array.
    return {{"name", display_text(list.name)},
            {"entities", list.num_entities()},
            {"vertices", list.num_vertices()},
            {"lines", list.num_lines()},
            {"open_polylines", list.num_open_polylines()},
            {"closed_polylines", list.num_closed_polylines()}};
}

json point_json(const Point3D& p)
{
    return json::array({p.x, p.y, p.z});
}

json texts_json(const std::vector<std::string>& texts)
{
    // Without this an empty list of texts would print as null and not as [].
    json out = json::array();
    for (const std::string& text : texts)
        out.push_back(display_text(text));
    return out;
}

// Each distinct name of the message list (what the read passed over) with
// how often it came, in order of first appearance.
std::vector<std::pair<std::string, int>> passed_over_counts(const std::vector<std::string>& messages)
{
    // A vector and not a map, so the names stay in the order they first came. Each message is
    // looked up by a search from the front, so the cost grows with the messages times the
    // different names. A, B, A gives A 2 and B 1.
    std::vector<std::pair<std::string, int>> counts;
    for (const std::string& name : messages) {
        const auto found =
            std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == name; });
        if (found == counts.end())
            counts.emplace_back(name, 1);
        else
            ++found->second;
    }
    return counts;
}

json passed_over_json(const std::vector<std::string>& messages)
{
    // An object from the start, so that no names print as {}. Its keys are kept sorted, which
    // drops the order of first appearance.
    json out = json::object();
    for (const auto& [name, count] : passed_over_counts(messages))
        out[display_text(name)] = count;
    return out;
}

json report_json(const Cli_session& session)
{
    const Loaded_drawing& loaded = session.loaded();
    // Grows along with the listing: a layer entry opens a new element with an empty array, and the
    // list entries after it are added to that last element. A list must therefore never come
    // before the first layer.
    json layers = json::array();
    for (const Listing_entry& entry : session.listing()) {
        if (entry.layer != nullptr)
            layers.push_back({{"name", display_text(entry.layer->name)},
                              {"colour", entry.layer->layer_colour},
                              {"lists", json::array()}});
        else if (entry.list != nullptr)
            layers.back()["lists"].push_back(list_json(*entry.list));
    }
    // The order written here does not show in the output, since nlohmann sorts the keys:
    // aspect_ratio comes first. The messages go in twice, in full and as counts by name.
    return {{"name", loaded.drawing ? display_text(loaded.drawing->name) : ""},
            {"layers", layers},
            {"extents", {{"min", point_json(loaded.min_extent)}, {"max", point_json(loaded.max_extent)}}},
            {"aspect_ratio", loaded.aspect_ratio},
            {"messages", texts_json(session.messages())},
            {"passed_over", passed_over_json(session.messages())},
            {"errors", texts_json(session.errors())}};
}

void print_text_report(const Cli_session& session)
{
    const Loaded_drawing& loaded = session.loaded();
    std::cout << "Drawing: " << (loaded.drawing ? terminal_line(loaded.drawing->name) : "") << '\n';
    for (const Listing_entry& entry : session.listing()) {
        if (entry.layer != nullptr) {
            std::cout << "  Layer " << terminal_line(entry.layer->name) << " (colour "
                      << entry.layer->layer_colour << ")\n";
        } else if (entry.list != nullptr) {
            const Entity_List& list = *entry.list;
            std::cout << "    " << terminal_line(list.name) << ": " << list.num_entities() << " entities, "
                      << list.num_vertices() << " vertices, " << list.num_lines() << " lines, "
                      << list.num_open_polylines() << " open and " << list.num_closed_polylines()
                      << " closed polylines\n";
        }
    }
    std::cout << "Extents: min " << point_to_str(loaded.min_extent) << "  max "
              << point_to_str(loaded.max_extent) << '\n';
    std::cout << "Aspect ratio: " << float_to_str(loaded.aspect_ratio) << '\n';
    std::cout << "Messages: " << session.messages().size() << '\n';
    for (const std::string& message : session.messages())
        std::cout << "  " << terminal_line(message) << '\n';
    const auto passed_over = passed_over_counts(session.messages());
    // The number of different names, not of messages: three messages A, B, A are 2 names here.
    std::cout << "Passed over: " << passed_over.size() << " names\n";
    for (const auto& [name, count] : passed_over)
        std::cout << "  " << terminal_line(name) << ": " << count << '\n';
    std::cout << "Errors: " << session.errors().size() << '\n';
    for (const std::string& error : session.errors())
        std::cout << "  " << terminal_line(error) << '\n';
}

} // namespace

int run_info(const Info_options& options)
{
    Cli_session session(options.strict, options.read);
    // Kept for the exit status instead of returning at once, so that a failed load still prints
    // the errors it met along with whatever was read.
    const bool all_read = session.load(options.files);
    if (options.json)
        std::cout << report_json(session).dump(2) << '\n';
    else
        print_text_report(session);
    return all_read ? exit_done : exit_file_failed;
}
