#pragma once

// What the fuzz targets share: each input is read from memory as a whole DXF
// file, the way the viewer loads one, and must leave no entity behind.

#include "database/dxf_object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Entity_List;

// Answers every prompt of the reader as a batch run would; call once.
void install_fuzz_prompts();

// The drawing the input holds, its empty layers and lists removed as after a
// load. Block references stop after a few thousand copies.
std::unique_ptr<DXF_Object> read_fuzz_input(const std::uint8_t* data, std::size_t size);

// Every entity list of the drawing, in the order the list box shows them.
std::vector<Entity_List*> every_list(const DXF_Object& drawing);

// Counts the entities alive before an input, and aborts after it when the
// count differs: a leaked entity is a fault like any sanitizer report.
class Entity_leak_check {
public:
    Entity_leak_check();
    ~Entity_leak_check();
    Entity_leak_check(const Entity_leak_check&) = delete;
    Entity_leak_check& operator=(const Entity_leak_check&) = delete;

private:
    std::int32_t entities_before_;
};
