#pragma once

#include "platform/text_measure.h"

#include <QFont>
#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>

// The face a text style's font name draws with, made at a reference size,
// with the measures that scale it to a cap height.
struct Text_face {
    QFont font;
    QString family;        // the family actually matched
    double cap_pixels = 1; // the capital letters' height at the reference size
    double em_pixels = 1;  // the reference size
    double stretch = 1;    // widening applied along the baseline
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

// Text widths measured with the faces above.
class Qt_text_measure : public Text_measure {
public:
    double advance(std::string_view font_name, std::string_view utf8) override;

private:
    Text_faces faces_;
};
