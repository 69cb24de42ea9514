#include "dxf_read/dxf_reader.h"

#include "dxf_read/pairs/binary_dxf.h"
#include "platform/progress.h"
#include "platform/prompts.h"

namespace {

constexpr std::string_view no_header = "No Header or invalid Header section in DXF file";
constexpr std::string_view no_tables = "No Layers or invalid Tables section in DXF file";

// The sections met so far, and which absences have been told.
struct Sections_met {
    bool header = false;
    bool tables = false;
    bool entities = false;
    bool header_absence_told = false;
    bool tables_absence_told = false;
};

} // namespace

std::string DXF_Reader::position_text(std::int64_t line) const
{
    if (!binary_bytes_.empty())
        return "byte " + std::to_string(binary_dxf_offset_of_line(binary_bytes_, line));
    return "line " + std::to_string(line);
}

void DXF_Reader::read_binary_as_text()
{
    binary_bytes_ = source_.all_bytes();
    Binary_dxf_text decoded = binary_dxf_as_text(binary_bytes_);
    binary_text_ = std::move(decoded.text);
    binary_damage_ = std::move(decoded.damage);
    source_.read_instead(binary_text_);
}

void DXF_Reader::report_binary_damage() const
{
    // Damage after the EOF pair is of no concern, and damage the read ran
    // into has been told already.
    if (binary_damage_.empty() || eof_pair_met_ || file_end_reported_)
        return;
    prompts().system_message_box("DXF Read Error", binary_damage_, Prompt_buttons::ok,
                                 Prompt_icon::exclamation);
}

void DXF_Reader::end_if_data_ended(std::string_view inside, std::int64_t start) const
{
    if (source_.status() == 0)
        return;
    const std::string where = std::string(inside) + " at " + position_text(start);
    if (source_.status() < 0)
        throw File_ends_early("File ends inside " + where, -1);
    throw File_ends_early("Unreadable group code at " + position_text(line_number()) + ", inside " + where,
                          -1);
}

void DXF_Reader::read_sections_in_file_order()
{
    Sections_met met;
    // A section that comes before the header or the tables tells, as the
    // classic reading does, that they are missing (at least up to there).
    const auto tell_missing = [this, &met](bool tables_too) {
        if (!met.header && !met.header_absence_told) {
            show_for_a_moment(no_header);
            met.header_absence_told = true;
        }
        if (tables_too && !met.tables && !met.tables_absence_told) {
            show_for_a_moment(no_tables);
            met.tables_absence_told = true;
        }
    };
    eof_pair_met_ = false;
    while (!eof_pair_met_) {
        if (next_group_code() < 0)
            break;
        if (group_code_ != 0)
            continue;
        if (current_value_view() == "EOF") {
            eof_pair_met_ = true;
            break;
        }
        // Names passed over are told up to the entities, as in the classic
        // reading; what follows them is only searched for sections not met.
        if (current_value_view() != "SECTION") {
            if (!met.entities)
                report(current_value_view());
            continue;
        }
        const std::int64_t start = line_number() - 1;
        if (next_group_code() < 0)
            break;
        const std::string name(current_value_view());
        if (group_code_ != 2) {
            if (!met.entities)
                report(name);
            continue;
        }
        const std::string inside = "the " + name + " section";
        if (name == "HEADER") {
            met.header = true;
            if (!read_header())
                end_if_data_ended(inside, start);
        } else if (name == "TABLES") {
            tell_missing(false);
            met.tables = true;
            if (!read_tables())
                end_if_data_ended(inside, start);
        } else if (name == "BLOCKS") {
            tell_missing(true);
            if (!read_blocks())
                end_if_data_ended(inside, start);
        } else if (name == "ENTITIES") {
            tell_missing(true);
            show_thinking_bar(nullptr, "Reading DXF file...");
            if (!read_entities())
                end_if_data_ended(inside, start);
            met.entities = true;
            // Nothing after the entities is wanted once the header and the
            // tables have come, unless images or wipeouts wait for what
            // the objects tell about them.
            if (met.header && met.tables && images_.empty() && wipeouts_.empty())
                return;
        } else if (name == "OBJECTS" && met.entities) {
            if (!read_objects())
                end_if_data_ended(inside, start);
        } else if (!met.entities) {
            report(name);
        }
    }
    if (source_.status() > 0)
        throw File_ends_early("Unreadable group code at " + position_text(line_number()), -1);
    if (!met.entities) {
        tell_missing(true);
        // A damaged binary file is told as such, not as one without entities.
        if (!binary_damage_.empty())
            throw File_ends_early(binary_damage_, -1);
        throw DXF_read_exception("No Entities or invalid Entities section in DXF file", -1);
    }
}
