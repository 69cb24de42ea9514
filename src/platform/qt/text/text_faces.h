#pragma once

#include "platform/text_measure.h"

#include <QFont>
#include <QString>

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The face a text style's font name draws with, made at a reference size,
// with the measures that scale it to a cap height.
struct Text_face {
    QFont font;
    QString family;        // the family actually matched
    double cap_pixels = 1; // the capital letters' height at the reference size
    double em_pixels = 1;  // the reference size
    double stretch = 1;    // widening applied along the baseline
    // Letters set by their own advances, without kerning or shaping, as
    // shape fonts set them: a text's width is the sum of its letters'.
    bool sets_letters_alone = false;
};

// Text faces by font name: TrueType names through a table of the usual CAD
// fonts and the system's font matching, shape fonts (txt, simplex, romans,
// isocp, ...) through a plain sans face whose letters are about as wide as
// they are tall. A name nothing matches falls back to that sans face, so a
// text is never left out. Needs a running QGuiApplication.
class Text_faces {
public:
    // The reference stays valid while the object lives.
    const Text_face& face(std::string_view font_name);

private:
    std::unordered_map<std::string, Text_face> faces_;
};

// The family a font name asks for, before the system's matching.
QString requested_family(std::string_view font_name, bool& bold, bool& italic);

// Text widths measured with the faces above. Faces that set letters alone
// are measured from a table of letter advances: a big drawing has hundreds
// of thousands of texts, and laying out each one costs far more. Other
// faces are shaped (kerning, ligatures), so their widths are remembered by
// whole text: an MTEXT is measured word by word, and its words recur. Safe
// to call from several threads.
class Qt_text_measure : public Text_measure {
public:
    double advance(std::string_view font_name, std::string_view utf8) override;

private:
    // Advances of the code points below letter_table_size, in cap heights;
    // negative until measured.
    using Letter_advances = std::vector<double>;
    static constexpr char32_t letter_table_size = 0x0483;

    // Texts looked up by their bytes without copying them into a key.
    struct Text_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Text_advances = std::unordered_map<std::string, double, Text_hash, std::equal_to<>>;
    // Texts remembered per font at most; past it the memory starts afresh,
    // so a drawing of countless different texts holds no more than this.
    static constexpr std::size_t remembered_texts = 1 << 14;

    struct Font_measures {
        Letter_advances letters;
        Text_advances texts;
    };

    double summed_advance(const Text_face& face, Letter_advances& letters, std::string_view utf8) const;
    static double shaped_advance(const Text_face& face, Text_advances& texts, std::string_view utf8);

    std::mutex mutex_;
    Text_faces faces_;
    std::unordered_map<std::string, Font_measures> measures_;
    // The font asked for last, and its face and measures: texts come in runs
    // of one font, so most calls skip both lookups.
    std::string last_font_;
    const Text_face* last_face_ = nullptr;
    Font_measures* last_measures_ = nullptr;
};
