#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// What leaders take from the dimension styles: the arrowhead's length
// (DIMASZ) and the factor every dimension size is multiplied by (DIMSCALE).
struct Dimension_sizes {
    std::optional<double> arrow_size;
    std::optional<double> scale;
};

// The header's sizes ($DIMASZ, $DIMSCALE) and those of the DIMSTYLE table's
// entries by upper-case name. A size a style lacks comes from the header,
// and one the header lacks from the defaults of an imperial or a metric
// drawing.
struct Annotation_styles {
    Dimension_sizes header;
    std::unordered_map<std::string, Dimension_sizes> by_name;

    // The arrowhead's length for a leader of that style, scale applied.
    double arrow_length(std::string_view style_name, bool metric) const;
};
