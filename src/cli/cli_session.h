#pragma once

#include "cli/terminal/cli_prompts.h"
#include "database/dxf_object.h"
#include "database/loaded_drawing.h"

#include <string>
#include <vector>

// Exit statuses of dxfscope-cli.
enum Exit_status { exit_done = 0, exit_file_failed = 1, exit_usage = 2 };

// One run of a command: the files loaded as the viewer loads them (first read,
// later ones merged, then the emptied layers and lists binned), with every
// reader note and every message box text kept for the report.
class Cli_session {
public:
    Cli_session(bool strict, const Read_options& read_options);
    // The command ends with the session and the program with the command, so
    // the drawing is left to the system to take back at exit: freeing a
    // million entities one by one would only cost time. Builds with a
    // sanitizer free it, so their leak checks keep their meaning.
    ~Cli_session();
    Cli_session(const Cli_session&) = delete;
    Cli_session& operator=(const Cli_session&) = delete;

    // Loads every file in order, "-" from standard input (stopping when a warning was answered Cancel).
    // False when a file could not be opened, a read ended in an error, a
    // warning was answered Cancel, or a strict run met a reader's warning;
    // the texts went to stderr.
    bool load(const std::vector<std::string>& files);

    // Shows the chosen layers and hides the rest, then fits the extents to
    // what is shown. Named layers that are off or frozen are shown too.
    void choose_layers(const std::vector<std::string>& names, bool all_layers);
    // Whether the layer is one the command takes: a named one when names
    // were given, any otherwise.
    bool layer_chosen(const DXF_Layer& layer) const;

    // The listing as the viewer shows it (empty when nothing is left).
    std::vector<Listing_entry> listing() const;
    // Every entity list of the listing, top to bottom.
    std::vector<Entity_List*> all_lists() const;

    const Loaded_drawing& loaded() const { return loaded_; }
    const Message_list& messages() const { return messages_; }
    const std::vector<std::string>& errors() const { return prompts_.shown(); }

private:
    Cli_prompts prompts_;
    bool strict_;
    Read_options read_options_;
    Loaded_drawing loaded_;
    Message_list messages_;
    std::vector<std::string> chosen_names_;
};
