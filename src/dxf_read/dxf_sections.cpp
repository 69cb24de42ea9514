/*
 * Finds the sections of a DXF file and reads its header variables and tables into the reader's
 * fields. The header and table loops pull pairs with next_group_code, return true at their end
 * mark, ENDSEC or ENDTAB, and false when no further pair can be read. read_tables has
 * read_table_entries hand each table to its reader, several of them in the extended reading only,
 * and then resolves the layers' linetypes. The header has to be read before the tables for its
 * values to count, since add_layer copies the default lineweight and the code page into each new
 * layer.
 */
#include "dxf_read/dxf_reader.h"

#include "database/dxf_layer.h"
#include "entities/styles/line_style.h"

#include <algorithm>
#include <cmath>

namespace {

// The sections whose fixed order find_section relies on; a name added here would end a search that
// now passes it over.
bool is_known_section(std::string_view name)
{
    return name == "HEADER" || name == "TABLES" || name == "BLOCKS" || name == "ENTITIES";
}

// The name of each layer by index, as the name index asks for it.
auto names_of(const Layer_sequence& layers)
{
    return [&layers](int index) -> std::string_view { return layers[static_cast<std::size_t>(index)]->name; };
}

} // namespace

void DXF_Reader::report(std::string_view text)
{
    if (message_list_ != nullptr)
        message_list_->push_back(text);
}

void DXF_Reader::warn(std::string_view text)
{
    report(text);
    if (!options_.classic && options_.warning)
        options_.warning(std::string(text));
}

int DXF_Reader::add_layer(std::string_view layer_name)
{
    const int index = static_cast<int>(layers_.size());
    layers_.push_back(std::make_unique<DXF_Layer>(std::string(layer_name)));
    // Until its table entry gives one, a layer has the drawing's lineweight.
    if (!options_.classic) {
        layers_.back()->line_style.lineweight = default_lineweight_;
        layers_.back()->name_code_page = text_code_page();
    }
    // The accessor reads names from layers_ by index, so the layer has to be stored before it is
    // indexed.
    first_layer_index_.add(layer_name, index, names_of(layers_));
    return index;
}

int DXF_Reader::find_layer(std::string_view layer_name) const
{
    return first_layer_index_.find(layer_name, names_of(layers_));
}

// The search only moves forward. When it stops at another known section, that section's name pair
// is already consumed: looking for TABLES and meeting ENTITIES returns false with the reader
// inside ENTITIES.
bool DXF_Reader::find_section(std::string_view section_name)
{
    for (;;) {
        if (next_group_code() < 0)
            return false;
        if (group_code_ != 0)
            continue;
        if (current_value_view() != "SECTION") {
            report(current_value_view());
            continue;
        }
        if (next_group_code() < 0)
            return false;
        const std::string_view value = current_value_view();
        if (group_code_ == 2) {
            if (value == section_name)
                return true;
            // Sections come in a fixed order: meeting another of the four
            // means the one sought is missing here. Other sections (such as
            // CLASSES) are passed over.
            if (is_known_section(value))
                return false;
        }
        report(value);
    }
}

bool DXF_Reader::read_header()
{
    for (;;) {
        if (next_group_code() < 0)
            return false;
        const std::string_view value = current_value_view();
        if (group_code_ == 0 && value == "ENDSEC")
            return true;
        // In the extended reading a value that is no number throws Unconvertible_value, and the
        // loop goes on with the next pair. In the classic one the conversion raises a
        // DXF_read_exception, which this handler lets through.
        try {
            if (group_code_ == 9 && value == "$EXTMAX") {
                if (!next_point(max_extent_))
                    return false;
            } else if (group_code_ == 9 && value == "$EXTMIN") {
                if (!next_point(min_extent_))
                    return false;
            } else if (group_code_ == 9 && !options_.classic &&
                       (value == "$INSUNITS" || value == "$MEASUREMENT")) {
                // The target is chosen before the next read, because value is a view that is only
                // valid until the source moves on.
                std::optional<std::int32_t>& unit =
                    value == "$INSUNITS" ? units_.insunits : units_.measurement;
                if (next_group_code() < 0)
                    return false;
                // Only a 70 belongs to the variable. If $INSUNITS is followed at once by 9
                // $MEASUREMENT, that pair is put back and the loop meets it as a variable of its
                // own; otherwise it would be lost.
                if (group_code_ == 70)
                    unit = value_as_integer();
                else
                    push_back_pair(group_code_, current_value_view());
            } else if (group_code_ == 9 && (value == "$ACADVER" || value == "$DWGCODEPAGE") &&
                       !options_.classic) {
                std::string& kept = value == "$ACADVER" ? file_version_ : file_code_page_;
                if (next_group_code() < 0)
                    return false;
                kept.assign(current_value_view());
            } else if (group_code_ == 9 && !options_.classic &&
                       (value == "$DIMASZ" || value == "$DIMSCALE")) {
                std::optional<double>& size = value == "$DIMASZ" ? annotation_styles_.header.arrow_size
                                                                 : annotation_styles_.header.scale;
                if (next_group_code() < 0)
                    return false;
                if (group_code_ == 40)
                    size = value_as_real();
                else
                    push_back_pair(group_code_, current_value_view());
            } else if (group_code_ == 9 && !options_.classic &&
                       (value == "$LTSCALE" || value == "$LWDEFAULT")) {
                const bool scale = value == "$LTSCALE";
                if (next_group_code() < 0)
                    return false;
                if (scale) {
                    const double read = value_as_real();
                    // A scale that is 0, negative or not finite becomes 1, so linetype_scale_
                    // stays positive and finite.
                    linetype_scale_ = std::isfinite(read) && read > 0 ? read : 1;
                } else {
                    // Values outside the range go to its nearer end: -3 is stored as 0.
                    default_lineweight_ = std::clamp(value_as_integer(), 0, Line_style::largest_lineweight);
                }
            } else if (group_code_ == 9 && !options_.classic && (value == "$PDMODE" || value == "$PDSIZE")) {
                const bool mode = value == "$PDMODE";
                if (next_group_code() < 0)
                    return false;
                if (mode)
                    point_mode_ = value_as_integer();
                else
                    point_size_ = value_as_real();
            }
        } catch (const Unconvertible_value&) {
            // Counted; the point keeps what it had.
        }
    }
}

bool DXF_Reader::read_tables()
{
    // The result is held back so that linetypes are resolved for the layers already read even when
    // the data ended early.
    const bool complete = read_table_entries();
    // Layers name their linetypes, whichever table comes first.
    if (!options_.classic)
        resolve_layer_linetypes();
    return complete;
}

bool DXF_Reader::read_table_entries()
{
    for (;;) {
        if (next_group_code() < 0)
            return false;
        if (group_code_ != 0)
            continue;
        if (current_value_view() == "ENDSEC")
            return true;
        if (current_value_view() != "TABLE")
            continue;
        if (next_group_code() < 0)
            return false;
        if (group_code_ != 2)
            continue;
        const std::string_view table_name = current_value_view();
        if (table_name == "LAYER")
            read_layer_table();
        else if (table_name == "VPORT")
            read_vport_table();
        else if (table_name == "STYLE" && !options_.classic) {
            // Named in the message list as the classic reading names it.
            report(table_name);
            read_style_table();
        } else if (table_name == "DIMSTYLE" && !options_.classic) {
            // Listed before the table is read, because table_name is a view of a line that the
            // next read replaces.
            report(table_name);
            read_dimstyle_table();
        } else if (table_name == "BLOCK_RECORD" && !options_.classic) {
            report(table_name);
            read_block_record_table();
        } else if (table_name == "LTYPE" && !options_.classic) {
            report(table_name);
            read_ltype_table();
        } else
            report(table_name);
    }
}

bool DXF_Reader::read_layer_table()
{
    // An entry runs from its 0 "LAYER" pair to the next 0 pair; its name is
    // its first group 2, wherever handles and subclass markers put it. A
    // colour given before the name waits for the layer.
    bool in_entry = false;
    int entry_layer = -1;
    bool colour_pending = false;
    std::int32_t pending_colour = 0;
    for (;;) {
        if (next_group_code() < 0)
            return false;
        const std::string_view value = current_value_view();
        if (group_code_ == 0) {
            // Every 0 pair ends the entry before it. Groups between TABLE and the first LAYER,
            // such as the table's own 70, are ignored because in_entry is still false.
            in_entry = value == "LAYER";
            entry_layer = -1;
            colour_pending = false;
            if (value == "ENDTAB") {
                // Set only at ENDTAB, so a table cut short by the end of the data does not count
                // as read.
                layer_table_read_ = true;
                return true;
            }
            if (!in_entry)
                report(value);
        } else if (group_code_ == 2 && in_entry && entry_layer < 0) {
            entry_layer = options_.classic ? add_layer(value) : layer_for_table_entry(value);
            // DXF marks a layer that is off with a negative colour. With 62 = -7 ahead of the
            // name, the layer gets colour -7 here and, in the extended reading, shown becomes
            // false.
            if (colour_pending) {
                layers_[static_cast<std::size_t>(entry_layer)]->layer_colour = pending_colour;
                if (!options_.classic)
                    layers_[static_cast<std::size_t>(entry_layer)]->shown = pending_colour >= 0;
            }
        } else if ((group_code_ == 70 || group_code_ == 420) && in_entry && entry_layer >= 0 &&
                   !options_.classic) {
            DXF_Layer& layer = *layers_[static_cast<std::size_t>(entry_layer)];
            try {
                // Bit 1 alone decides about freezing: 70 = 5 freezes the layer, 70 = 4 does not. A
                // true colour keeps its low 24 bits, the RGB value, and anything above them is
                // dropped.
                if (group_code_ == 70)
                    layer.frozen = (value_as_integer() & 1) != 0;
                else
                    layer.true_colour = value_as_integer() & 0xFFFFFF;
            } catch (const Unconvertible_value&) {
                continue; // counted; the layer keeps what it had
            }
            // Worked out anew after each 62, 70 or 420, as these may follow the name in any order.
            layer.shown = !layer.hidden_in_file();
        } else if ((group_code_ == 6 || group_code_ == 370) && in_entry && entry_layer >= 0 &&
                   !options_.classic) {
            try {
                take_layer_line_group(*layers_[static_cast<std::size_t>(entry_layer)], group_code_);
            } catch (const Unconvertible_value&) {
                continue; // counted; the layer keeps what it had
            }
        } else if (group_code_ == 62 && in_entry) {
            std::int32_t colour = 0;
            try {
                colour = value_as_integer();
            } catch (const Unconvertible_value&) {
                continue;
            }
            if (entry_layer >= 0) {
                layers_[static_cast<std::size_t>(entry_layer)]->layer_colour = colour;
                if (!options_.classic)
                    layers_[static_cast<std::size_t>(entry_layer)]->shown =
                        !layers_[static_cast<std::size_t>(entry_layer)]->hidden_in_file();
            } else {
                // Only the last colour given before the name is kept.
                pending_colour = colour;
                colour_pending = true;
            }
        }
    }
}

// Sets aspect_ratio_ from the *ACTIVE viewport entry. Without such an entry, or without a group 41
// after it, the ratio keeps its earlier value, 1.0 by default.
bool DXF_Reader::read_vport_table()
{
    for (;;) {
        if (next_group_code() < 0)
            return false;
        if (group_code_ != 0)
            continue;
        if (current_value_view() == "ENDTAB")
            return true;
        if (current_value_view() != "VPORT") {
            report(current_value_view());
            continue;
        }
        if (next_group_code() < 0)
            return false;
        if (group_code_ != 2)
            continue;
        if (current_value_view() != "*ACTIVE") {
            report(current_value_view());
            continue;
        }
        // The last group 41 before the end of the table wins, also when a
        // later entry gives it.
        for (;;) {
            if (next_group_code() < 0)
                return false;
            if (group_code_ == 0 && current_value_view() == "ENDTAB")
                return true;
            if (group_code_ == 41) {
                try {
                    aspect_ratio_ = value_as_real();
                } catch (const Unconvertible_value&) {
                    // Counted; the ratio stays as it was.
                }
            }
        }
    }
}

int DXF_Reader::layer_for_table_entry(std::string_view name)
{
    const int made = find_layer(name);
    // erase returns 1 only the first time a layer made for entities is claimed. If layer 3 was
    // made for entities on WALLS, the first WALLS entry takes over index 3 and the layer no longer
    // counts as one the tables lack. A second WALLS entry finds nothing to erase and adds a layer
    // of its own, while find_layer still returns 3.
    if (made >= 0 && layers_made_for_entities_.erase(made) == 1)
        return made;
    return add_layer(name);
}
