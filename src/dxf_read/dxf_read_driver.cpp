#include "dxf_read/dxf_reader.h"

#include "database/dxf_layer.h"
#include "dxf_read/pairs/binary_dxf.h"
#include "dxf_read/pairs/unreadable_format.h"
#include "platform/progress.h"
#include "platform/prompts.h"

#include <new>
#include <string>

void DXF_Reader::show_for_a_moment(std::string_view message) const
{
    if (!options_.classic && options_.notice) {
        options_.notice(std::string(message));
        return;
    }
    constexpr int message_pause_ms = 1500;
    show_thinking(nullptr, message);
    prompts().pause(message_pause_ms);
}

void DXF_Reader::warn_out_of_memory() const
{
    // What was read stays; the read as a whole has failed. The text itself
    // needs memory, so a shorter one stands by.
    try {
        prompts().warning_dialog("Out of memory while reading " + file_name_ + " at or near line " +
                                 std::to_string(line_number()));
    } catch (const std::bad_alloc&) {
        prompts().warning_dialog("Out of memory while reading");
    }
}

void DXF_Reader::read_sections_in_fixed_order()
{
    // Each optional section is searched from where the one before ended;
    // a missing one sends the reader back to that point.
    mark_position();
    if (!find_section("HEADER") || !read_header()) {
        show_for_a_moment("No Header or invalid Header section in DXF file");
        rewind_to_mark();
    }
    mark_position();
    if (!find_section("TABLES") || !read_tables()) {
        show_for_a_moment("No Layers or invalid Tables section in DXF file");
        rewind_to_mark();
        create_missing_layers_ = true;
    }
    mark_position();
    if (!find_section("BLOCKS"))
        rewind_to_mark();
    show_thinking_bar(nullptr, "Reading DXF file...");
    if (!find_section("ENTITIES") || !read_entities())
        throw DXF_read_exception("No Entities or invalid Entities section in DXF file", -1);
}

bool DXF_Reader::read_file()
{
    show_thinking_bar(nullptr, "Reading DXF file...");
    create_missing_layers_ = false;
    try {
        if (!options_.classic) {
            source_.set_line_limit(DXF_line_source::max_extended_line_length);
            // Told before any line is read, instead of every section missing.
            const std::string start = source_.leading_bytes(unreadable_format_prefix);
            if (is_binary_dxf(start))
                read_binary_as_text();
            else if (const auto message = unreadable_format_message(start))
                throw DXF_read_exception(std::string(*message), -1);
        }
        if (options_.classic)
            read_sections_in_fixed_order();
        else
            read_sections_in_file_order();
    } catch (const DXF_read_exception& error) {
        file_end_reported_ = dynamic_cast<const File_ends_early*>(&error) != nullptr;
        hide_thinking();
        prompts().system_message_box("DXF Read Error", error.what(), Prompt_buttons::ok,
                                     Prompt_icon::exclamation);
    } catch (const std::bad_alloc&) {
        hide_thinking();
        warn_out_of_memory();
    } catch (const Unconvertible_value&) {
        // A value read where no pair loop passes it over: the read ends there,
        // with what it has, instead of the value ending the program.
        hide_thinking();
        prompts().system_message_box("DXF Read Error", "Invalid value at " + position_text(line_number()),
                                     Prompt_buttons::ok, Prompt_icon::exclamation);
    } catch (...) {
        // Not ours to report (a file that cannot be read): the caller shows
        // it, with no box left standing.
        hide_thinking();
        blocks_.clear();
        throw;
    }
    // Their copies are in the layers now.
    blocks_.clear();
    if (!options_.classic) {
        resolve_pictures();
        settle_layers_made_for_entities();
        report_binary_damage();
        report_counted_messages();
        report_passed_over_values();
    }

    if (!options_.classic) {
        finish_extents();
        if (!header_extents_)
            show_for_a_moment("File contained no Max/Min extents. Scanning...");
        hide_thinking();
        return true;
    }
    // A header box that encloses nothing counts as giving no extents.
    const Point3D origin{};
    if (!extents_usable(min_extent_, max_extent_)) {
        min_extent_ = origin;
        max_extent_ = origin;
    }
    if (points_equal(min_extent_, origin) || points_equal(max_extent_, origin)) {
        show_for_a_moment("File contained no Max/Min extents. Scanning...");
        for (const auto& layer : layers_)
            layer->max_min_extents(max_extent_, min_extent_);
    }
    hide_thinking();
    return true;
}
