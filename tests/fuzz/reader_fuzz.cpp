// libFuzzer target for reading and saving: every input is read from memory as
// a whole DXF file, listed, and saved as `convert` and the viewer save it (the
// selection of every list, through the writer). Any crash, sanitizer report,
// leaked entity or slow input is a fault of the code on that path.
// paint_fuzz.cpp paints what is read.

#include "database/selection_lists.h"
#include "fuzz_input.h"
#include "platform/errors.h"
#include "platform/text_output.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Takes the written text and forgets it.
class Discarding_output : public Text_output {
public:
    void write(std::string_view text) override { written += text.size(); }
    std::size_t written = 0;
};

void read_and_save(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<DXF_Object> drawing = read_fuzz_input(data, size);
    selection_lists selection;
    selection.entity_lists = every_list(*drawing);
    Discarding_output output;
    try {
        selection.save_to(output);
    } catch (const Exception&) {
        // Two lists of one name under one layer name: refused before writing,
        // as convert refuses it.
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    install_fuzz_prompts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Entity_leak_check leak_check;
    read_and_save(data, size);
    return 0;
}
