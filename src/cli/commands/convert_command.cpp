/*
 * Loads the files as one drawing and writes the lists of the chosen layers to a single DXF output.
 * A load that fails in any way ends the command before the output is touched.
 */
#include "cli/cli_session.h"
#include "cli/commands/commands.h"
#include "cli/terminal/standard_input.h"
#include "database/selection_lists.h"
#include "platform/errors.h"

#include <cstdio>

int run_convert(const Convert_options& options)
{
    // Shared state outside the session, so it is set before anything is read or written.
    Hatch_::output = options.hatch;
    Cli_session session(options.strict, options.read);
    if (!session.load(options.files))
        return exit_file_failed;
    session.choose_layers(options.layers.names, options.layers.all_layers);

    selection_lists selection;
    selection.keep_layer_colours = !options.read.classic;
    selection.entity_lists = session.all_lists();
    try {
        // "-" writes to standard output, as it reads standard input.
        selection.save_to_DXF_file(options.output == standard_input_name ? "/dev/stdout" : options.output);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return exit_file_failed;
    }
    return exit_done;
}
