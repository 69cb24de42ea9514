#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// A DXF text from its pairs: each code and value on a line of its own, every
// line ended by line_end.
using Dxf_pair = std::pair<int, std::string_view>;
std::string dxf_text(std::initializer_list<Dxf_pair> pairs, std::string_view line_end = "\r\n");
