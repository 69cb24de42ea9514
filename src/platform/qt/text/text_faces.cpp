#include "platform/qt/text/text_faces.h"

#include "geometry/display_text.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Faces are made this many pixels per em and scaled to each text.
constexpr int reference_em_pixels = 256;

// The substitute for shape fonts, and the last resort: a sans face from the
// DejaVu fonts every installation has.
const char* const plain_sans = "DejaVu Sans";

struct Known_font {
    const char* file_stem; // lower case, without extension
    const char* family;
    bool bold;
    bool italic;
};

// The usual TrueType fonts of CAD drawings, by the file names styles give,
// drawn with the metric-compatible Liberation faces where those exist.
constexpr std::array known_fonts{
    Known_font{"arial", "Liberation Sans", false, false},
    Known_font{"arialbd", "Liberation Sans", true, false},
    Known_font{"ariali", "Liberation Sans", false, true},
    Known_font{"arialbi", "Liberation Sans", true, true},
    Known_font{"arialn", "Liberation Sans Narrow", false, false},
    Known_font{"times", "Liberation Serif", false, false},
    Known_font{"timesbd", "Liberation Serif", true, false},
    Known_font{"timesi", "Liberation Serif", false, true},
    Known_font{"cour", "Liberation Mono", false, false},
    Known_font{"courbd", "Liberation Mono", true, false},
    Known_font{"times new roman", "Liberation Serif", false, false},
    Known_font{"courier new", "Liberation Mono", false, false},
    Known_font{"verdana", "DejaVu Sans", false, false},
    Known_font{"tahoma", "DejaVu Sans", false, false},
    Known_font{"calibri", "Liberation Sans", false, false},
    Known_font{"isocpeur", "DejaVu Sans", false, false},
    Known_font{"isocteur", "DejaVu Sans", false, false},
    Known_font{"dejavusans", "DejaVu Sans", false, false},
    Known_font{"dejavuserif", "DejaVu Serif", false, false},
};

std::string file_stem(std::string_view font_name)
{
    font_name = font_name.substr(0, font_name.find('|'));
    const std::size_t slash = font_name.find_last_of("/\\");
    if (slash != std::string_view::npos)
        font_name.remove_prefix(slash + 1);
    std::string stem(font_name);
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* extension : {".ttf", ".ttc", ".otf", ".shx"})
        if (stem.ends_with(extension))
            stem.resize(stem.size() - 4);
    return stem;
}

// The cap height at the reference size, as the font designs it: a font's
// metrics come rounded to whole pixels of the size asked, so they are read
// at one pixel per design unit and scaled down. (Rounded at the reference
// size, the cap height of DejaVu Sans is 0.2 % high, enough to wrap an MTEXT
// line that just fits its width.)
double design_cap_height(const QFont& font)
{
    QFont design = font;
    const double units = QRawFont::fromFont(font).unitsPerEm();
    design.setPixelSize(units >= 16 && units <= 16384 ? static_cast<int>(units) : 2048);
    const double cap = QFontMetricsF(design).capHeight() * reference_em_pixels / design.pixelSize();
    return cap > 0 ? cap : 0.7 * reference_em_pixels;
}

} // namespace

QString requested_family(std::string_view font_name, bool& bold, bool& italic)
{
    // "|b1" and "|i1" after the name ask for bold and italic.
    const std::string_view flags = font_name.substr(std::min(font_name.find('|'), font_name.size()));
    bold = flags.find("|b1") != std::string_view::npos;
    italic = flags.find("|i1") != std::string_view::npos;
    if (!is_truetype_font_name(font_name))
        return plain_sans;
    const std::string stem = file_stem(font_name);
    for (const Known_font& known : known_fonts) {
        if (stem == known.file_stem) {
            bold = bold || known.bold;
            italic = italic || known.italic;
            return known.family;
        }
    }
    return QString::fromStdString(stem);
}

const Text_face& Text_faces::face(std::string_view font_name)
{
    const std::string key(font_name);
    if (const auto found = faces_.find(key); found != faces_.end())
        return found->second;
    bool bold = false;
    bool italic = false;
    const QString wanted = requested_family(font_name, bold, italic);
    QFont font(wanted);
    font.setPixelSize(reference_em_pixels);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleHint(QFont::SansSerif);
    const bool shape_font = !is_truetype_font_name(font_name);
    if (shape_font) {
        // Shape fonts know neither kerning nor ligatures.
        font.setKerning(false);
        font.setStyleStrategy(QFont::PreferNoShaping);
    }
    // Unhinted, advances are the font's design widths scaled, never rounded
    // to whole pixels of the reference size.
    font.setHintingPreference(QFont::PreferNoHinting);
    QString matched = QFontInfo(font).family();
    // A name the system does not know (its matching then picks any face)
    // falls back to the plain sans face.
    if (!matched.contains(wanted, Qt::CaseInsensitive) && !wanted.contains(matched, Qt::CaseInsensitive)) {
        font.setFamily(plain_sans);
        matched = QFontInfo(font).family();
    }
    Text_face face;
    face.font = font;
    face.family = matched;
    face.em_pixels = reference_em_pixels;
    face.sets_letters_alone = shape_font;
    face.cap_pixels = design_cap_height(font);
    return faces_.emplace(key, face).first->second;
}

namespace {

// Latin, Greek and Cyrillic letters set alone; combining marks and other
// scripts (and the replacement letter of a malformed byte) need the full
// layout.
bool is_set_alone(char32_t code, char32_t table_size)
{
    return code >= 0x20 && code < table_size && !(code >= 0x0300 && code < 0x0370);
}

} // namespace

double Qt_text_measure::advance(std::string_view font_name, std::string_view utf8)
{
    const std::lock_guard lock(mutex_);
    if (last_face_ == nullptr || font_name != last_font_) {
        // Both maps keep their elements in place as they grow.
        last_face_ = &faces_.face(font_name);
        last_measures_ = &measures_[std::string(font_name)];
        last_font_.assign(font_name);
    }
    const Text_face& face = *last_face_;
    if (face.sets_letters_alone) {
        Letter_advances& letters = last_measures_->letters;
        if (letters.empty())
            letters.assign(letter_table_size, -1.0);
        const double summed = summed_advance(face, letters, utf8);
        if (summed >= 0)
            return summed;
    }
    return shaped_advance(face, last_measures_->texts, utf8);
}

double Qt_text_measure::shaped_advance(const Text_face& face, Text_advances& texts, std::string_view utf8)
{
    if (const auto found = texts.find(utf8); found != texts.end())
        return found->second;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const double advance = QFontMetricsF(face.font).horizontalAdvance(text) * face.stretch / face.cap_pixels;
    if (texts.size() >= remembered_texts)
        texts.clear();
    texts.emplace(utf8, advance);
    return advance;
}

double Qt_text_measure::summed_advance(const Text_face& face, Letter_advances& letters,
                                       std::string_view utf8) const
{
    double total = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t code = next_code_point(utf8, i);
        if (!is_set_alone(code, letter_table_size))
            return -1;
        double& letter = letters[static_cast<std::size_t>(code)];
        if (letter < 0) {
            const QString one(QChar(static_cast<char16_t>(code)));
            letter = QFontMetricsF(face.font).horizontalAdvance(one) * face.stretch / face.cap_pixels;
        }
        total += letter;
    }
    return total;
}
