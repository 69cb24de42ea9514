#pragma once

#include <cstddef>

class DXF_Entity;

// About how many bytes an entity holds: its object, its vertices and its
// texts. Block expansion adds these up, so that what a file may make is
// bounded by its memory, not by how many copies it asks for (one copy of a
// circle squeezed into an ellipse is a polyline of dozens of points).
std::size_t approximate_entity_bytes(const DXF_Entity& entity);
