/*
 * Compares the text from the last dot onwards with ".dxf" and appends that suffix on any mismatch.
 */
#include "app/files/save_name.h"

std::string dxf_save_name(const std::string& chosen_name)
{
    const std::size_t name_start = chosen_name.find_last_of("/\\:");
    const std::size_t dot = chosen_name.find_last_of('.');
    // A dot before the last separator belongs to a folder: in a.b/plan the dot at 1 precedes the
    // slash at 3, so the name counts as having no extension.
    const bool has_extension =
        dot != std::string::npos && (name_start == std::string::npos || dot > name_start);
    if (has_extension && chosen_name.compare(dot, std::string::npos, ".dxf") == 0) {
        return chosen_name;
    }
    return chosen_name + ".dxf";
}
