#pragma once

#include "database/dxf_object.h"

#include <cstddef>
#include <vector>

// The rows of entity lists that a row of the listing names: a list row names
// itself, a layer row the lists under it, the drawing's row every list.
std::vector<std::size_t> list_rows_named_by(const std::vector<Listing_entry>& listing, std::size_t row);
