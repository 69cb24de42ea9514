// libFuzzer target for reading and saving: every input is read from memory as
// a whole DXF file, listed, and saved as `convert` and the viewer save it (the
// selection of every list, through the writer); what was saved is read back
// back. Any crash, sanitizer report, leaked entity or slow input is a fault
// of the code on that path, and so is a saved file that does not read back
// to the same drawing: one whose lists hold other counts of entities.
// paint_fuzz.cpp paints what is read.

#include "database/dxf_layer.h"
#include "database/entity_list.h"
#include "database/selection_lists.h"
#include "fuzz_input.h"
#include "platform/errors.h"
#include "platform/text_output.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

class Keeping_output : public Text_output {
public:
    void write(std::string_view text) override { written.append(text); }
    std::string written;
};

// The text `convert` would save, or nothing when the drawing is refused
// before writing (two lists of one name under one layer name).
std::optional<std::string> saved_text(const DXF_Object& drawing)
{
    selection_lists selection;
    selection.entity_lists = every_list(drawing);
    Keeping_output output;
    try {
        selection.save_to(output);
    } catch (const Exception&) {
        return std::nullopt;
    }
    return std::move(output.written);
}

// How many entities each list of each layer holds, by layer and list name.
// Endless lines are not saved, and hatches, wipeouts and images are saved as
// the polylines of their outlines: those lists are left out.
using List_counts = std::map<std::pair<std::string, std::string>, std::int64_t>;

bool changes_class_when_saved(const std::string& list_name)
{
    for (const char* name : {"Xline_", "Hatch_", "Wipeout_", "Image_", "Polyline_"})
        if (list_name == name)
            return true;
    return false;
}

List_counts list_counts(const DXF_Object& drawing)
{
    List_counts counts;
    for (const auto& layer : drawing.layer_lists())
        for (const auto& list : layer->entity_lists())
            if (!changes_class_when_saved(list->name))
                counts[{layer->name, list->name}] += list->num_entities();
    return counts;
}

[[noreturn]] void report_mismatch(const std::string& saved, const List_counts& first,
                                  const List_counts& again)
{
    std::fprintf(stderr, "fuzz: the saved file (%zu bytes) reads back with other lists\n", saved.size());
    for (const auto& [key, count] : first)
        std::fprintf(stderr, "  read: %s/%s %lld\n", key.first.c_str(), key.second.c_str(),
                     static_cast<long long>(count));
    for (const auto& [key, count] : again)
        std::fprintf(stderr, "  read back: %s/%s %lld\n", key.first.c_str(), key.second.c_str(),
                     static_cast<long long>(count));
    std::abort();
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
    List_counts first;
    std::optional<std::string> saved;
    {
        const std::unique_ptr<DXF_Object> drawing = read_fuzz_input(data, size);
        saved = saved_text(*drawing);
        first = list_counts(*drawing);
    }
    if (!saved)
        return 0;
    const std::unique_ptr<DXF_Object> again =
        read_fuzz_input(reinterpret_cast<const std::uint8_t*>(saved->data()), saved->size());
    const List_counts counts_again = list_counts(*again);
    if (counts_again != first)
        report_mismatch(*saved, first, counts_again);
    return 0;
}
