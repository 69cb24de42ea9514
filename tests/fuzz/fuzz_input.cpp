#include "fuzz_input.h"

#include "dxf_read/read_options.h"
#include "entities/entity.h"
#include "platform/prompts.h"

#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

// Nested block arrays multiply: an 8 KB input could ask for the reader's ten
// million copies and take seconds under the sanitizers. A few thousand reach
// every expansion path, the cut included.
constexpr long long fuzz_block_copies = 2000;

} // namespace

void install_fuzz_prompts()
{
    static Silent_prompts silent;
    install_prompts(&silent);
}

std::unique_ptr<DXF_Object> read_fuzz_input(const std::uint8_t* data, std::size_t size)
{
    Message_list messages;
    std::unique_ptr<DXF_Object> drawing =
        DXF_Object::create_from_bytes("fuzz.dxf", std::span(reinterpret_cast<const char*>(data), size),
                                      &messages, {.max_block_copies = fuzz_block_copies});
    drawing->remove_empty_layers_and_lists();
    return drawing;
}

std::vector<Entity_List*> every_list(const DXF_Object& drawing)
{
    std::vector<Listing_entry> listing;
    drawing.copy_to_strings(listing);
    std::vector<Entity_List*> lists;
    for (const Listing_entry& entry : listing)
        if (entry.list != nullptr)
            lists.push_back(entry.list);
    return lists;
}

Entity_leak_check::Entity_leak_check() : entities_before_(entities_in_memory) {}

Entity_leak_check::~Entity_leak_check()
{
    if (entities_in_memory != entities_before_) {
        std::fprintf(stderr, "fuzz: %d entities leaked\n", entities_in_memory - entities_before_);
        std::abort();
    }
}
