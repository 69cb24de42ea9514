/*
 * Loads the files and reports on the drawing as text or as JSON. Both reports walk the session's
 * flat listing, where a layer's entry comes before those of its lists, and both tally the messages
 * by name. The JSON is written to the stream member by member, so the messages are never held a
 * second time as one large value; small members are built as json values and indented to fit. A
 * failed load is still reported, and the exit status tells the difference.
 */
#include "cli/cli_session.h"
#include "cli/commands/commands.h"
#include "cli/terminal/terminal_text.h"
#include "database/entity_list.h"
#include "geometry/display_text.h"
#include "geometry/number_text.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include <iostream>
#include <ostream>
#include <string_view>
#include <unordered_map>

namespace {

using nlohmann::json;

// What the report says of a list; the list keeps the counts.
struct List_counts {
    std::int32_t vertices = 0;
    std::int32_t lines = 0;
    std::int32_t open_polylines = 0;
    std::int32_t closed_polylines = 0;
};

List_counts counts_of(const Entity_List& list)
{
    // Filled by position, so the order must match List_counts; the four share a type, and a swap
    // would compile unnoticed.
    return {list.num_vertices(), list.num_lines(), list.num_open_polylines(), list.num_closed_polylines()};
}

json list_json(const Entity_List& list)
{
    const List_counts counts = counts_of(list);
    return {{"name", display_text(list.name)},
            {"entities", list.num_entities()},
            {"vertices", counts.vertices},
            {"lines", counts.lines},
            {"open_polylines", counts.open_polylines},
            {"closed_polylines", counts.closed_polylines}};
}

json point_json(const Point3D& p)
{
    // A coordinate that is not finite comes out as null, since JSON has no number for it.
    return json::array({p.x, p.y, p.z});
}

// The layers listed that are not drawn.
int hidden_layer_count(const Cli_session& session)
{
    // Counts over the filtered listing. When layers were named, choose_layers has shown each of
    // them and the listing holds no others, so the answer is 0.
    int count = 0;
    for (const Listing_entry& entry : session.listing())
        if (entry.layer != nullptr && !entry.layer->shown)
            ++count;
    return count;
}

// The header's own box, or null when no file gave one.
json header_extents_json(const Loaded_drawing& loaded)
{
    if (!loaded.header_extents)
        return nullptr;
    return {{"min", point_json(loaded.header_extents->min)}, {"max", point_json(loaded.header_extents->max)}};
}

json texts_json(const std::vector<std::string>& texts)
{
    // Made an array from the start, so that no texts print as [] and not as null.
    json out = json::array();
    for (const std::string& text : texts)
        out.push_back(display_text(text));
    return out;
}

// Each distinct name of the message list (what the read passed over) with
// how often it came, in order of first appearance.
std::vector<std::pair<std::string, int>> passed_over_counts(const Message_list& messages)
{
    std::vector<std::pair<std::string, int>> counts;
    // Maps a name to its place in counts, which spares a search through the names for every
    // message. The keys are views and not copies, so the strings in messages must stay put while
    // the map lives.
    std::unordered_map<std::string_view, std::size_t> index_of;
    for (const std::string& name : messages) {
        // The size before the insertion is the slot a new name will take. For A, B, A: A gets slot
        // 0, B gets slot 1, and the second A finds slot 0 again, giving A 2 and B 1.
        const auto [found, added] = index_of.try_emplace(name, counts.size());
        if (added)
            counts.emplace_back(name, 0);
        ++counts[found->second].second;
    }
    return counts;
}

json passed_over_json(const Message_list& messages)
{
    // An nlohmann object sorts its keys, so the order of first appearance is lost here; only the
    // text report shows it.
    json out = json::object();
    for (const auto& [name, count] : passed_over_counts(messages))
        out[display_text(name)] = count;
    return out;
}

// A member of the report's top object, written as dump(2) writes it inside
// that object.
void print_member(std::ostream& out, const std::string& key, const json& value)
{
    // dump escapes a line break inside a string, so each raw newline in this text belongs to the
    // layout and can be followed by two more spaces without changing a value.
    std::string text = value.dump(2);
    std::string indented;
    indented.reserve(text.size());
    for (const char c : text) {
        indented += c;
        if (c == '\n')
            indented += "  ";
    }
    // No comma or newline follows: the caller writes the separators, as only it knows whether
    // another member comes.
    out << "  " << json(key).dump() << ": " << indented;
}

// The messages can run into millions: written one at a time, exactly as
// dump(2) would write the array.
void print_messages(std::ostream& out, const Message_list& messages)
{
    out << "  \"messages\": ";
    if (messages.empty()) {
        out << "[]";
        return;
    }
    out << "[\n";
    bool first = true;
    for (const std::string& message : messages) {
        // The comma goes before each message but the first, so the array needs no look ahead to
        // find its last one.
        if (!first)
            out << ",\n";
        first = false;
        out << "    " << json(display_text(message)).dump();
    }
    out << "\n  ]";
}

// The report as one JSON object with its keys in order, as json::dump(2)
// prints it.
void print_json_report(std::ostream& out, const Cli_session& session)
{
    const Loaded_drawing& loaded = session.loaded();
    // Each list is added to the layer pushed last, so this relies on the listing giving a layer
    // before its lists; back() on an empty array would be undefined.
    json layers = json::array();
    for (const Listing_entry& entry : session.listing()) {
        if (entry.layer != nullptr) {
            layers.push_back({{"name", display_text(shown_layer_name(*entry.layer))},
                              {"colour", entry.layer->layer_colour},
                              {"lists", json::array()}});
            if (!loaded.classic)
                layers.back()["hidden"] = !entry.layer->shown;
        } else if (entry.list != nullptr)
            layers.back()["lists"].push_back(list_json(*entry.list));
    }
    // The members are written by hand in alphabetical order, the order in which nlohmann keeps an
    // object's keys. A new member has to go in at its sorted place and bring its own separator,
    // inside the same condition if it is optional.
    out << "{\n";
    print_member(out, "aspect_ratio", loaded.aspect_ratio);
    out << ",\n";
    print_member(out, "errors", texts_json(session.errors()));
    out << ",\n";
    print_member(out, "extents",
                 {{"min", point_json(loaded.min_extent)}, {"max", point_json(loaded.max_extent)}});
    out << ",\n";
    if (!loaded.classic) {
        print_member(out, "header_extents", header_extents_json(loaded));
        out << ",\n";
        print_member(out, "hidden_layers", hidden_layer_count(session));
        out << ",\n";
    }
    print_member(out, "layers", layers);
    out << ",\n";
    print_messages(out, session.messages());
    out << ",\n";
    print_member(out, "name", loaded.drawing ? display_text(loaded.drawing->name) : "");
    out << ",\n";
    print_member(out, "passed_over", passed_over_json(session.messages()));
    // Only the extended reading finds the unit; the classic report stays as it was.
    if (loaded.drawing && !loaded.drawing->units.empty()) {
        // Units sorts last and may be absent, so its comma is written here, before it, and not
        // after passed_over.
        out << ",\n";
        print_member(out, "units", loaded.drawing->units);
    }
    out << "\n}";
}

// Every digit a coordinate has, so survey and map coordinates (5401234.567)
// read as they are, not rounded to seven places.
std::string coordinate_text(double value)
{
    // to_chars without a precision gives the shortest text that reads back as the same double, so
    // 0.1 stays 0.1. The longest takes 24 characters, as in -2.2250738585072014e-308, so the
    // buffer suffices and the error code is not looked at. No terminating zero is written, hence
    // the string made from two pointers.
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string point_text(const Point3D& p)
{
    return "(" + coordinate_text(p.x) + ",\t" + coordinate_text(p.y) + ",\t" + coordinate_text(p.z) + ")";
}

std::string counted(std::int32_t count, const char* one, const char* more)
{
    // Only exactly 1 takes the singular: 0 gives "0 lines".
    return std::to_string(count) + " " + (count == 1 ? one : more);
}

// all_read decides only about the two extents lines. The rest is printed after a failed load too,
// so that the errors at the end are seen.
void print_text_report(const Cli_session& session, bool all_read)
{
    const Loaded_drawing& loaded = session.loaded();
    std::cout << "Drawing: " << (loaded.drawing ? terminal_line(loaded.drawing->name) : "") << '\n';
    for (const Listing_entry& entry : session.listing()) {
        if (entry.layer != nullptr) {
            std::cout << "  Layer " << terminal_line(shown_layer_name(*entry.layer)) << " (colour "
                      << entry.layer->layer_colour << (entry.layer->shown ? ")\n" : ", hidden)\n");
        } else if (entry.list != nullptr) {
            const Entity_List& list = *entry.list;
            const List_counts counts = counts_of(list);
            std::cout << "    " << terminal_line(list.name) << ": "
                      << counted(list.num_entities(), "entity", "entities") << ", "
                      << counted(counts.vertices, "vertex", "vertices") << ", "
                      << counted(counts.lines, "line", "lines") << ", " << counts.open_polylines
                      << " open and " << counts.closed_polylines << " closed polylines\n";
        }
    }
    // A failed read has no extents worth showing before its error.
    if (all_read) {
        std::cout << "Extents: min " << point_text(loaded.min_extent) << "  max "
                  << point_text(loaded.max_extent) << '\n';
        if (!loaded.classic && loaded.header_extents)
            std::cout << "Header extents: min " << point_text(loaded.header_extents->min) << "  max "
                      << point_text(loaded.header_extents->max) << '\n';
    }
    if (!loaded.classic)
        std::cout << "Hidden layers: " << hidden_layer_count(session) << '\n';
    std::cout << "Aspect ratio: " << float_to_str(loaded.aspect_ratio) << '\n';
    if (loaded.drawing && !loaded.drawing->units.empty())
        std::cout << "Units: " << loaded.drawing->units << '\n';
    std::cout << "Messages: " << session.messages().size() << '\n';
    for (const std::string& message : session.messages())
        std::cout << "  " << terminal_line(message) << '\n';
    const auto passed_over = passed_over_counts(session.messages());
    // This is the number of different names, while the line for messages gives the total: A, B, A
    // counts as 3 messages and 2 names.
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
    const bool all_read = session.load(options.files);
    // Called after a failed load as well; without a drawing it only stores the names. It has to
    // come before the reports, because it settles the shown flags and the extents they print.
    session.choose_layers(options.layers.names, options.layers.all_layers);
    if (options.json) {
        print_json_report(std::cout, session);
        // The JSON report ends at its closing brace, so the final newline is added here.
        std::cout << '\n';
    } else
        print_text_report(session, all_read);
    return all_read ? exit_done : exit_file_failed;
}
