#include "cli/cli_session.h"
#include "cli/commands.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    CLI::App app{"dxfscope-cli: load ASCII DXF drawings (first file read, later ones merged into it), "
                 "describe, convert or render them."};
    app.require_subcommand(1);

    Info_options info;
    CLI::App* info_command = app.add_subcommand("info", "Load the files and describe the drawing.");
    info_command->add_option("FILE", info.files, "DXF files")->required();
    info_command->add_flag("--json", info.json, "Print one JSON object");
    info_command->add_flag("--strict", info.strict, "Answer Cancel at the first reader warning and fail");

    Convert_options convert;
    CLI::App* convert_command =
        app.add_subcommand("convert", "Load the files and save every entity list as one DXF file.");
    convert_command->add_option("FILE", convert.files, "DXF files")->required();
    convert_command->add_option("-o,--output", convert.output, "The DXF file to write")->required();
    convert_command->add_flag("--strict", convert.strict,
                              "Answer Cancel at the first reader warning and fail");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return exit_usage;
    }

    try {
        if (info_command->parsed())
            return run_info(info);
        return run_convert(convert);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return exit_file_failed;
    }
}
