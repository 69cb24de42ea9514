#pragma once

#include <string>
#include <vector>

class QMimeData;

// The DXF files a drag carries, in order, as local file names: its URLs, or
// failing those its text with one file:// URL a line. Empty unless every item
// is a local file whose name ends in ".dxf" (any letter case).
std::vector<std::string> dropped_dxf_files(const QMimeData& data);
