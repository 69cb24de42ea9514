#pragma once

#include "geometry/point3d.h"
#include "platform/text_output.h"

#include <string>
#include <vector>

class DXF_Entity;
class Entity_List;

// The entity lists the user has selected, in selection order: the order of
// every search and of the saved file. Owns none of them.
class selection_lists {
public:
    // Writes the selected lists under the names of their own layers: one LAYER
    // entry (colour 0) per distinct layer name in the order the selection first
    // reaches it, each layer's lists in selection order. The lists and their
    // layers are left exactly as they were, whatever happens. The same list
    // twice (or two lists of one name under one layer name) throws Exception
    // "Attempted to add two lists with same name" before anything is written.
    // The target is replaced only when the whole file is written; Io_error
    // otherwise.
    void save_to_DXF_file(const std::string& file_name);
    void save_to(Text_output& file);

    // The selected entity with the vertex nearest to p (squared distance below
    // 1.0e10; the earliest list, then the earliest entity, on a tie) and that
    // vertex. Both stay as they were when nothing is near enough.
    void find_closest_2D_point(const Point3D& p, DXF_Entity*& closest_entity, Point3D& closest_point) const;
    // The first selected figure containing p and its vertex nearest to p.
    // closest_point becomes (0, 0, 0) and inside_entity stays as it was when
    // no figure contains p.
    void is_inside_object(const Point3D& p, DXF_Entity*& inside_entity, Point3D& closest_point) const;

    std::vector<Entity_List*> entity_lists;
    // Each layer written with its own colour (negative when off) and frozen
    // flag, instead of colour 0 (extended reading).
    bool keep_layer_colours = false;
};
