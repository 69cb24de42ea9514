#include "dxf_read/pairs/unreadable_format.h"

namespace {

using namespace std::string_view_literals;

// The sentinel that opens every binary DXF file, its CR LF, SUB and NUL included.
constexpr std::string_view binary_dxf_sentinel = "AutoCAD Binary DXF\r\n\x1a\0"sv;
// Every DWG file starts with its version, "AC1012", "AC1015" and so on.
constexpr std::string_view dwg_start = "AC10";
constexpr std::string_view utf16_little_endian_mark = "\xFF\xFE";
constexpr std::string_view utf16_big_endian_mark = "\xFE\xFF";

static_assert(binary_dxf_sentinel.size() == unreadable_format_prefix);

} // namespace

std::optional<std::string_view> unreadable_format_message(std::string_view leading_bytes)
{
    if (leading_bytes.starts_with(binary_dxf_sentinel))
        return "Binary DXF is not supported; save the drawing as ASCII DXF";
    if (leading_bytes.starts_with(dwg_start))
        return "This is a DWG file, not a DXF file";
    if (leading_bytes.starts_with(utf16_little_endian_mark) ||
        leading_bytes.starts_with(utf16_big_endian_mark))
        return "UTF-16 encoded files are not supported";
    return std::nullopt;
}
