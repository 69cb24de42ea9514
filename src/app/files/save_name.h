#pragma once

#include <string>

// The name a DXF save writes to: the chosen name unless its extension (from
// the last "." after the last path separator) is exactly ".dxf", letter case
// included; otherwise the chosen name with ".dxf" appended. So plan becomes
// plan.dxf and plan.DXF becomes plan.DXF.dxf.
std::string dxf_save_name(const std::string& chosen_name);
