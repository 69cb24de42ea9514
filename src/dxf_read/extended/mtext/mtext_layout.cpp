#include "dxf_read/extended/mtext/mtext_layout.h"

#include "entities/text.h"
#include "platform/text_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Baselines lie 5/3 of the cap height apart at line spacing factor 1.
constexpr double line_spacing = 5.0 / 3.0;
// Stacked parts are drawn this much smaller than the text around them.
constexpr double stack_scale = 0.7;
// Without tab stops of its own a paragraph has one every this many cap heights.
constexpr double default_tab_step = 4;
// Lines held per MTEXT at most: a text gives no more than this many, so a
// hostile file cannot make the layout run away.
constexpr std::size_t max_lines = 100000;

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
constexpr double unlimited = std::numeric_limits<double>::infinity();

// A piece with its measured width.
struct Item {
    const Mtext_piece* piece = nullptr;
    double width = 0;
    double upper_width = 0; // of a stack's parts, drawing units
    double lower_width = 0;
};

// A line's items are the builder's items from first_item on.
struct Line {
    std::size_t first_item = 0;
    std::size_t item_count = 0;
    const Mtext_paragraph* paragraph = nullptr;
    bool first_of_paragraph = false;
    double cap = 0;
    double width = 0;
    double baseline = 0; // from the column's top
    int column = 0;
};

class Layout_builder {
public:
    Layout_builder(const Mtext_content& content, const Mtext_settings& settings)
        : content_(content), settings_(settings)
    {
    }

    Mtext_layout build()
    {
        const Mtext_columns& columns = settings_.columns;
        const bool has_columns = columns.count > 1 && columns.width > 0;
        column_count_ = has_columns ? columns.count : 1;
        column_width_ = has_columns ? columns.width : settings_.reference_width;
        if (!(column_width_ > 0) || !std::isfinite(column_width_))
            column_width_ = 0;
        std::size_t pieces = 0;
        for (const Mtext_paragraph& paragraph : content_.paragraphs)
            pieces += paragraph.pieces.size();
        items_.reserve(pieces);
        for (const Mtext_paragraph& paragraph : content_.paragraphs)
            break_paragraph(paragraph);
        fill_columns(has_columns);
        place();
        return std::move(layout_);
    }

private:
    double base() const { return settings_.height; }

    const std::string& font_of(const Mtext_format& format) const
    {
        if (format.font >= 0 && static_cast<std::size_t>(format.font) < content_.fonts.size())
            return content_.fonts[static_cast<std::size_t>(format.font)];
        return settings_.style_font;
    }

    double measure(const std::string& text, const Mtext_format& format, double scale = 1) const
    {
        const std::string& font = font_of(format);
        const double advance = text == " "
                                   ? space_advance(font)
                                   : text_advance(font, text_with_codes_shown(text, settings_.code_page));
        return advance * format.height * scale * format.width_factor * format.tracking;
    }

    // Every other piece is a space: its advance is asked once per font.
    double space_advance(const std::string& font) const
    {
        if (space_font_ == nullptr || *space_font_ != font) {
            space_advance_ = text_advance(font, " ");
            space_font_ = &font;
        }
        return space_advance_;
    }

    Item measured(const Mtext_piece& piece) const
    {
        Item item;
        item.piece = &piece;
        if (piece.kind != Mtext_piece::Kind::stack) {
            item.width = measure(piece.text, piece.format);
            return item;
        }
        item.upper_width = measure(piece.text, piece.format, stack_scale);
        item.lower_width = measure(piece.below, piece.format, stack_scale);
        item.width = piece.stacking == '#' ? item.upper_width + slash_width(piece.format) + item.lower_width
                                           : std::max(item.upper_width, item.lower_width);
        return item;
    }

    static double slash_width(const Mtext_format& format) { return 0.4 * format.height; }

    static bool breaks_here(const Mtext_piece& piece)
    {
        return (piece.kind == Mtext_piece::Kind::space && !piece.hard_space) ||
               piece.kind == Mtext_piece::Kind::tab;
    }

    double tab_stop_after(const Mtext_paragraph& paragraph, double x) const
    {
        for (const double stop : paragraph.format.tabs)
            if (stop * base() > x + 1e-9)
                return stop * base();
        const double step = default_tab_step * base();
        if (!(step > 0))
            return x;
        return (std::floor(x / step + 1e-9) + 1) * step;
    }

    // The room for a line's text: the wrap width less the indents.
    double room(const Mtext_paragraph& paragraph, bool first) const
    {
        if (column_width_ == 0)
            return unlimited;
        const Mtext_paragraph_format& f = paragraph.format;
        return column_width_ - (f.left + f.right + (first ? f.first_indent : 0)) * base();
    }

    void start_line(const Mtext_paragraph& paragraph, bool first)
    {
        if (lines_.size() >= max_lines)
            return;
        lines_.emplace_back();
        lines_.back().first_item = items_.size();
        lines_.back().paragraph = &paragraph;
        lines_.back().first_of_paragraph = first;
        lines_.back().cap = first ? paragraph.empty_height : 0;
    }

    void append(const Item& item)
    {
        Line& line = lines_.back();
        double width = item.width;
        if (item.piece->kind == Mtext_piece::Kind::tab)
            width = std::max(0.0, tab_stop_after(*line.paragraph, line.width) - line.width);
        items_.push_back(item);
        items_.back().width = width;
        ++line.item_count;
        line.width += width;
        if (item.piece->kind != Mtext_piece::Kind::space && item.piece->kind != Mtext_piece::Kind::tab)
            line.cap = std::max(line.cap, item.piece->format.height);
    }

    // Greedy: a line takes whole words (runs of pieces without a space a
    // line may break at) while they fit; a word wider than the room stands
    // alone. The spaces where a line breaks go.
    void break_paragraph(const Mtext_paragraph& paragraph)
    {
        if (lines_.size() >= max_lines)
            return;
        start_line(paragraph, true);
        if (paragraph.pieces.empty()) {
            lines_.back().cap = paragraph.empty_height;
            return;
        }
        lines_.back().cap = 0;
        bool first = true;
        std::vector<Item>& spaces = spaces_;
        std::vector<Item>& word = word_;
        spaces.clear();
        std::size_t i = 0;
        const std::vector<Mtext_piece>& pieces = paragraph.pieces;
        while (i < pieces.size() && lines_.size() < max_lines) {
            if (breaks_here(pieces[i])) {
                spaces.push_back(measured(pieces[i++]));
                continue;
            }
            word.clear();
            double word_width = 0;
            while (i < pieces.size() && !breaks_here(pieces[i])) {
                word.push_back(measured(pieces[i++]));
                word_width += word.back().width;
            }
            double spaces_width = 0;
            for (const Item& space : spaces)
                spaces_width += space.width;
            Line& line = lines_.back();
            if (line.item_count > 0 && line.width + spaces_width + word_width > room(paragraph, first)) {
                trim(lines_.back());
                first = false;
                start_line(paragraph, false);
                if (lines_.size() >= max_lines)
                    return;
            } else if (line.item_count > 0 || first) {
                for (const Item& space : spaces)
                    append(space);
            }
            spaces.clear();
            for (const Item& item : word)
                append(item);
        }
        for (const Item& space : spaces)
            append(space);
        trim(lines_.back());
        if (lines_.back().cap == 0)
            lines_.back().cap = paragraph.pieces.back().format.height;
    }

    // Spaces at a line's end take no room in its alignment. The line is
    // the last one, so its items end the builder's.
    void trim(Line& line)
    {
        while (line.item_count > 0 && items_.back().piece->kind == Mtext_piece::Kind::space &&
               !items_.back().piece->hard_space) {
            line.width -= items_.back().width;
            items_.pop_back();
            --line.item_count;
        }
    }

    double column_height(int column) const
    {
        const Mtext_columns& columns = settings_.columns;
        if (static_cast<std::size_t>(column) < columns.heights.size() && columns.heights[column] > 0)
            return columns.heights[static_cast<std::size_t>(column)];
        return columns.height > 0 ? columns.height : unlimited;
    }

    void fill_columns(bool has_columns)
    {
        const double factor = settings_.spacing_factor;
        int column = 0;
        double baseline = 0;
        bool column_empty = true;
        for (Line& line : lines_) {
            const bool forced = line.first_of_paragraph && line.paragraph->new_column && !column_empty;
            double next = column_empty ? -line.cap : baseline - line_spacing * factor * line.cap;
            const bool full = has_columns && !column_empty && -next > column_height(column);
            if ((forced || full) && column + 1 < column_count_) {
                ++column;
                column_empty = true;
                next = -line.cap;
            }
            baseline = next;
            line.baseline = baseline;
            line.column = column;
            column_empty = false;
        }
        used_columns_ = column + 1;
    }

    char alignment_of(const Line& line) const
    {
        if (line.paragraph->format.align == 'l' || line.paragraph->format.align == 'r' ||
            line.paragraph->format.align == 'c')
            return line.paragraph->format.align;
        if (line.paragraph->format.align == 'j' || line.paragraph->format.align == 'd')
            return 'l';
        const int column = (settings_.attachment - 1) % 3;
        return column == 0 ? 'l' : column == 1 ? 'c' : 'r';
    }

    void place()
    {
        // Column widths: given, or the widest line's.
        double width = column_width_;
        if (width == 0)
            for (const Line& line : lines_)
                width = std::max(width, line.width);
        std::vector<double> depth(static_cast<std::size_t>(used_columns_), 0);
        for (const Line& line : lines_)
            depth[static_cast<std::size_t>(line.column)] =
                std::max(depth[static_cast<std::size_t>(line.column)], -line.baseline);
        double block_height = 0;
        for (const double d : depth)
            block_height = std::max(block_height, d);
        const double gutter = used_columns_ > 1 || column_count_ > 1 ? settings_.columns.gutter : 0;
        const int shown_columns = std::max(used_columns_, column_count_ > 1 ? column_count_ : 1);
        const double block_width = width * shown_columns + gutter * (shown_columns - 1);
        const int attach_column = (settings_.attachment - 1) % 3;
        const int attach_row = (settings_.attachment - 1) / 3;
        const double left = -block_width * attach_column / 2;
        const double top = attach_row == 0 ? 0 : attach_row == 1 ? block_height / 2 : block_height;

        for (int c = 0; c < used_columns_; ++c) {
            Mtext_box box;
            box.left = left + c * (width + gutter);
            box.right = box.left + width;
            box.top = top;
            const double height = column_height(c);
            box.bottom = top - (std::isfinite(height) && settings_.columns.count > 1
                                    ? std::max(height, depth[static_cast<std::size_t>(c)])
                                    : depth[static_cast<std::size_t>(c)]);
            layout_.columns.push_back(box);
        }
        for (const Line& line : lines_) {
            const Mtext_paragraph_format& f = line.paragraph->format;
            const double indent = (f.left + (line.first_of_paragraph ? f.first_indent : 0)) * base();
            const char align = alignment_of(line);
            double x = left + line.column * (width + gutter);
            if (align == 'l')
                x += indent;
            else if (align == 'c')
                x += (width - line.width) / 2 + (indent - f.right * base()) / 2;
            else
                x += width - line.width - f.right * base();
            emit_line(line, x, top + line.baseline);
        }
    }

    void emit_line(const Line& line, double x, double baseline)
    {
        std::size_t open = none; // the run later pieces of the same format join
        for (std::size_t i = line.first_item; i < line.first_item + line.item_count; ++i) {
            const Item& item = items_[i];
            const Mtext_piece& piece = *item.piece;
            if (piece.kind == Mtext_piece::Kind::tab) {
                open = none;
            } else if (piece.kind == Mtext_piece::Kind::stack) {
                emit_stack(item, line, x, baseline);
                open = none;
            } else if (open != none && layout_.runs[open].format == piece.format) {
                layout_.runs[open].text += piece.text;
                layout_.runs[open].advance += item.width;
            } else {
                layout_.runs.push_back(run(piece.text, piece.format, x, shifted(baseline, line, piece.format),
                                           item.width, line.column));
                open = layout_.runs.size() - 1;
            }
            x += item.width;
        }
    }

    // \A: the piece's baseline when the line's cap is taller than its own.
    static double shifted(double baseline, const Line& line, const Mtext_format& format)
    {
        const double spare = line.cap - format.height;
        if (format.vertical == 1)
            return baseline + spare / 2;
        if (format.vertical == 2)
            return baseline + spare;
        return baseline;
    }

    Mtext_run run(const std::string& text, Mtext_format format, double x, double y, double advance,
                  int column) const
    {
        Mtext_run r;
        if (format.underline)
            r.text += "%%u";
        if (format.overline)
            r.text += "%%o";
        if (format.strike)
            r.text += "%%k";
        r.text += text;
        r.font = font_of(format);
        r.format = format;
        r.x = x;
        r.y = y;
        r.advance = advance;
        r.column = column;
        return r;
    }

    void emit_stack(const Item& item, const Line& line, double x, double baseline)
    {
        const Mtext_piece& piece = *item.piece;
        Mtext_format small = piece.format;
        const double h = small.height;
        small.height *= stack_scale;
        const double y = shifted(baseline, line, piece.format);
        if (piece.stacking == '#') {
            // Upper part raised, a slash, lower part on the baseline.
            layout_.runs.push_back(
                run(piece.text, small, x, y + (1 - stack_scale) * h, item.upper_width, line.column));
            const double slash_x = x + item.upper_width;
            layout_.runs.push_back(run(piece.below, small, slash_x + slash_width(piece.format), y,
                                       item.lower_width, line.column));
            layout_.bars.push_back({slash_x, y - 0.1 * h, slash_x + slash_width(piece.format), y + 1.1 * h,
                                    static_cast<int>(layout_.runs.size() - 1)});
            return;
        }
        // Upper part above the middle of the capitals, lower part below it.
        const double middle = y + h / 2;
        const double gap = 0.15 * h;
        layout_.runs.push_back(run(piece.text, small, x + (item.width - item.upper_width) / 2, middle + gap,
                                   item.upper_width, line.column));
        layout_.runs.push_back(run(piece.below, small, x + (item.width - item.lower_width) / 2,
                                   middle - gap - small.height, item.lower_width, line.column));
        if (piece.stacking == '/')
            layout_.bars.push_back(
                {x, middle, x + item.width, middle, static_cast<int>(layout_.runs.size() - 1)});
    }

    const Mtext_content& content_;
    const Mtext_settings& settings_;
    std::vector<Line> lines_;
    std::vector<Item> items_; // of every line, in order
    // The spaces and the word break_paragraph is placing, kept between
    // words so that their room is made once.
    std::vector<Item> spaces_;
    std::vector<Item> word_;
    mutable const std::string* space_font_ = nullptr;
    mutable double space_advance_ = 0;
    int column_count_ = 1;
    double column_width_ = 0;
    int used_columns_ = 1;
    Mtext_layout layout_;
};

} // namespace

Mtext_layout lay_out_mtext(const Mtext_content& content, const Mtext_settings& settings)
{
    return Layout_builder(content, settings).build();
}
