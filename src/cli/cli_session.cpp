/*
 * Loads a command's files into one drawing, collects what the reader said about them, and narrows
 * the result to the layers asked for. load comes first; choose_layers then sets which layers are
 * shown and keeps the names, and listing and all_lists filter by those names afterwards. The
 * prompts stay installed for the session's whole life, so the reader's questions and warnings
 * reach this object.
 */
#include "cli/cli_session.h"

#include "cli/terminal/standard_input.h"
#include "platform/errors.h"

#include <algorithm>
#include <new>

Cli_session::Cli_session(bool strict, const Read_options& read_options)
    : prompts_(strict), strict_(strict), read_options_(read_options)
{
    install_prompts(&prompts_);
    // Set on the session's own copy of the options, replacing a callback the caller may have put
    // there. It captures this, so the session must stay at one address.
    read_options_.warning = [this](const std::string& warning) { prompts_.reader_warning(warning); };
}

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool free_drawing_at_end = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
// Nested rather than joined to the line above with &&, because a preprocessor without
// __has_feature could not parse the call.
constexpr bool free_drawing_at_end = true;
#else
constexpr bool free_drawing_at_end = false;
#endif
#else
constexpr bool free_drawing_at_end = false;
#endif

} // namespace

Cli_session::~Cli_session()
{
    // Uninstalled first: the installed pointer refers to prompts_, which is destroyed right after
    // this body.
    install_prompts(nullptr);
    if (!free_drawing_at_end)
        static_cast<void>(loaded_.drawing.release());
}

bool Cli_session::load(const std::vector<std::string>& files)
{
    bool all_read = true;
    for (const std::string& file : files) {
        // The counts run over the whole session, so each file is judged by its own increase: in a
        // strict run, going from 2 warnings to 3 fails this file, while staying at 2 does not.
        const int read_errors_before = prompts_.read_errors();
        const int warnings_before = prompts_.reader_warnings();
        try {
            if (file == standard_input_name) {
                std::string bytes;
                try {
                    bytes = read_standard_input();
                } catch (const std::bad_alloc&) {
                    // No room for the text before the reader could start.
                    prompts_.warning_dialog("Out of memory while reading standard input");
                    // A file that cannot be read fails the result but not the loop; the files
                    // after it are still loaded.
                    all_read = false;
                    continue;
                }
                loaded_.load_bytes(file, bytes, &messages_, read_options_);
            } else {
                loaded_.load_file(file, &messages_, read_options_);
            }
        } catch (const Io_error& e) {
            // Reported the way the viewer reports it: in a message box.
            prompts_.plain_message_box(e.what());
            all_read = false;
            continue;
        }
        // A drawing whose block references were cut is not the file's drawing.
        if (prompts_.read_errors() > read_errors_before || loaded_.last_blocks_cut)
            all_read = false;
        // Strict runs take a reader's warning as a failure too.
        if (strict_ && prompts_.reader_warnings() > warnings_before)
            all_read = false;
        if (prompts_.cancelled())
            break;
    }
    if (loaded_.drawing)
        loaded_.drawing->remove_empty_layers_and_lists();
    return all_read && !prompts_.cancelled();
}

void Cli_session::choose_layers(const std::vector<std::string>& names, bool all_layers)
{
    // Kept even without a drawing, because layer_chosen and listing read it later. Names take
    // precedence over all_layers; with neither, each layer keeps the state the read gave it.
    chosen_names_ = names;
    if (!loaded_.drawing)
        return;
    for (const auto& layer : loaded_.drawing->layer_lists()) {
        if (!names.empty())
            layer->shown = layer_chosen(*layer);
        else if (all_layers)
            layer->shown = true;
    }
    loaded_.refresh_extents();
}

bool Cli_session::layer_chosen(const DXF_Layer& layer) const
{
    // A name is given as the file has it or as it is shown (a code page's
    // name as UTF-8).
    const auto chosen = [this](const std::string& name) {
        return std::find(chosen_names_.begin(), chosen_names_.end(), name) != chosen_names_.end();
    };
    return chosen_names_.empty() || chosen(layer.name) || chosen(shown_layer_name(layer));
}

std::vector<Listing_entry> Cli_session::listing() const
{
    std::vector<Listing_entry> entries;
    if (loaded_.drawing && loaded_.drawing->num_layers() > 0)
        loaded_.drawing->copy_to_strings(entries);
    if (chosen_names_.empty())
        return entries;
    // Only the named layers, each with its lists.
    std::vector<Listing_entry> chosen;
    // The listing is flat, with a layer's lists following it, so the flag carries the layer's
    // answer down to them. With only B chosen, the entries drawing, A, a1, B, b1 become drawing,
    // B, b1; an entry with neither layer nor list is kept regardless.
    bool in_chosen_layer = false;
    for (Listing_entry& entry : entries) {
        if (entry.layer != nullptr)
            in_chosen_layer = layer_chosen(*entry.layer);
        if (entry.layer == nullptr && entry.list == nullptr)
            chosen.push_back(std::move(entry));
        else if (in_chosen_layer)
            chosen.push_back(std::move(entry));
    }
    return chosen;
}

std::vector<Entity_List*> Cli_session::all_lists() const
{
    std::vector<Entity_List*> lists;
    for (const Listing_entry& entry : listing())
        if (entry.list != nullptr)
            lists.push_back(entry.list);
    return lists;
}
