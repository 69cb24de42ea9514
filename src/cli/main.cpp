/*
 * Declares three subcommands, parses the arguments into one options struct for each, and passes
 * the chosen struct to its run function. CLI11 writes into the bound local variables during
 * app.parse, so they have to outlive it. Size, paper, scale and format are kept as text while
 * parsing, checked there, and turned into values only afterwards, which is why the results can be
 * dereferenced without a test. Usage errors return exit_usage before a drawing is loaded, while an
 * exception escaping a run function returns exit_file_failed.
 */
#include "cli/cli_session.h"
#include "cli/commands/commands.h"
#include "cli/qt_platform.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// An argument that starts with '-' and names an existing file, or ends in
// .dxf, was meant as a file but taken for an option.
bool looks_like_a_dash_file(std::string_view argument)
{
    // A lone "-" means standard input and "--" ends the options, so neither is taken for a
    // mistyped file name.
    if (argument.size() < 2 || !argument.starts_with('-') || argument == "--")
        return false;
    std::string lower(argument);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The suffix test uses the lowercase copy, but the lookup needs the name as typed, copied into
    // a string because a string_view need not end in a null. "-Plan.DXF" matches by suffix even if
    // no such file exists.
    return lower.ends_with(".dxf") || ::access(std::string(argument).c_str(), F_OK) == 0;
}

// Works on the raw arguments, since it runs after parsing has failed, and stops at the first match
// so that at most one hint is printed.
void hint_at_dash_file_names(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (looks_like_a_dash_file(argv[i])) {
            std::fprintf(stderr, "A file whose name starts with '-' goes after '--' or as ./%s\n", argv[i]);
            return;
        }
    }
}

void add_layer_options(CLI::App& command, Layer_choice& choice)
{
    // Each --layer takes exactly one value. Without allow_extra_args(false), "--layer WALLS
    // plan.dxf" would take the file name as a second layer.
    command
        .add_option("--layer", choice.names, "Take only this layer (repeat for more); names match exactly")
        ->take_all()
        ->allow_extra_args(false);
    command.add_flag("--all-layers", choice.all_layers, "Take layers that are off or frozen too");
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"dxfscope-cli: load ASCII DXF drawings (first file read, later ones merged into it), "
                 "describe, convert or render them."};
    // Exactly one subcommand is required; the last return in main relies on this when it runs
    // convert without asking.
    app.require_subcommand(1);
    const std::string files_help = "DXF files; - reads standard input";
    const std::string classic_help =
        "Read only the classic entity set (no later entity types, blocks not expanded)";

    Info_options info;
    CLI::App* info_command = app.add_subcommand("info", "Load the files and describe the drawing.");
    info_command->add_option("FILE", info.files, files_help)->required();
    info_command->add_flag("--json", info.json, "Print one JSON object");
    info_command->add_flag("--classic", info.read.classic, classic_help);
    add_layer_options(*info_command, info.layers);
    info_command->add_flag("--strict", info.strict, "Answer Cancel at the first reader warning and fail");

    Convert_options convert;
    CLI::App* convert_command =
        app.add_subcommand("convert", "Load the files and save every entity list as one DXF file.");
    convert_command->add_option("FILE", convert.files, files_help)->required();
    convert_command->add_option("-o,--output", convert.output, "The DXF file to write")->required();
    convert_command->add_flag("--classic", convert.read.classic, classic_help);
    add_layer_options(*convert_command, convert.layers);
    convert_command->add_flag("--strict", convert.strict,
                              "Answer Cancel at the first reader warning and fail");
    const std::map<std::string, Hatch_output> hatch_forms{
        {"outline", Hatch_output::outline}, {"lines", Hatch_output::lines}, {"none", Hatch_output::none}};
    // The transformer swaps the word for its enum value, so "Lines" and "lines" both give
    // Hatch_output::lines, and an unknown word is a usage error.
    convert_command
        ->add_option("--hatch", convert.hatch,
                     "Write hatches as their boundaries (outline, the default), boundaries and pattern lines "
                     "(lines), or not at all (none)")
        ->transform(CLI::CheckedTransformer(hatch_forms, CLI::ignore_case));

    Render_options render;
    // The default goes through parse_image_size like a typed size, but the validator sees only
    // typed ones, so this text must stay valid by itself.
    std::string render_size = "1600x1200";
    CLI::App* render_command =
        app.add_subcommand("render", "Load the files and draw every entity list as a PNG or SVG picture.");
    render_command->add_option("FILE", render.files, files_help)->required();
    std::string render_format;
    render_command
        ->add_option("-o,--output", render.output, "The picture to write: OUT.png, OUT.svg or OUT.pdf")
        ->required();
    render_command
        ->add_option("--format", render_format,
                     "png, svg or pdf, whatever the output's name (thumbnail makers pass names of their own)")
        ->check(CLI::IsMember({"png", "svg", "pdf"}));
    std::string paper = "A4";
    render_command
        ->add_option("--paper", paper,
                     "PDF: the sheet, A0 to A5, B4, B5, letter, legal or tabloid (default A4)")
        ->check(CLI::Validator(
            [](const std::string& name) {
                // A CLI11 validator returns an empty string to accept the value; other text
                // becomes the error message.
                return paper_named(name) ? std::string() : "no paper of that name";
            },
            "PAPER"));
    render_command->add_flag("--landscape", render.landscape, "PDF: the sheet turned on its side");
    std::string print_scale;
    render_command
        ->add_option(
            "--scale", print_scale,
            "PDF: true scale 1:N in the drawing's unit (millimetres when it names none); default: fitted")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return parse_print_scale(text) ? std::string() : "expected 1:N with N a positive number";
            },
            "1:N"));
    render_command
        ->add_option("--size", render_size,
                     "Picture width and height in pixels, WxH, or N for a square (default 1600x1200)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return parse_image_size(text)
                           ? std::string()
                           : "expected WxH or N, each from 1 to " + std::to_string(max_image_side);
            },
            "WxH|N"));
    render_command->add_flag("--thick", render.thick_lines, "Draw with a pen 3 pixels wide");
    render_command->add_flag("--lineweights", render.lineweights,
                             "Draw lines as wide as their lineweights (96 dots per inch)");
    render_command->add_flag("--fill", render.fill_closed, "Fill closed figures in solid black");
    render_command->add_flag("--vertices", render.draw_vertices, "Mark every vertex");
    // The option is kept so that --fast can exclude it: giving both is a usage error.
    CLI::Option* exact = render_command->add_flag(
        "--exact", render.exact, "Draw every detail in full, also texts too small to read (the default)");
    render_command
        ->add_flag(
            "--fast", render.fast,
            "PNG: texts whose capitals are under 2 pixels high as the tint of their letters (faster, alike)")
        ->excludes(exact);
    render_command->add_flag("--classic", render.read.classic, classic_help);
    add_layer_options(*render_command, render.layers);
    std::string background = "light";
    render_command->add_option("--background", background, "Background of the picture: light or dark")
        ->check(CLI::IsMember({"light", "dark"}));
    render_command->add_flag("--strict", render.strict, "Answer Cancel at the first reader warning and fail");

    try {
        app.parse(argc, argv);
        // Thrown inside the try so that it is reported like other usage errors. "-o thumb.tmp" is
        // refused here but passes with "--format png", so one source of the format is certain
        // later on.
        if (render_command->parsed() && render_format.empty() && !picture_format_of(render.output))
            throw CLI::ValidationError("--output",
                                       "the picture must end in .png, .svg or .pdf, or give --format");
    } catch (const CLI::Success& e) {
        // Help requests arrive as CLI::Success, which derives from ParseError and so has to be
        // caught first.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // This prints the message; its return value is dropped in favour of exit_usage.
        app.exit(e);
        hint_at_dash_file_names(argc, argv);
        return exit_usage;
    }

    // Texts are laid out with the widths of the fonts they are drawn with.
    Cli_text_measure text_measure;
    install_text_measure(&text_measure);
    // Images are drawn with the pictures Qt's readers decode.
    Cli_raster_source raster_source;
    install_raster_source(&raster_source);
    // Declared after both objects, so it is destroyed before them: the installed pointers are
    // cleared while their targets still exist, on every return path.
    const struct Uninstall {
        ~Uninstall()
        {
            install_raster_source(nullptr);
            install_text_measure(nullptr);
        }
    } uninstall;

    try {
        if (info_command->parsed())
            return run_info(info);
        if (render_command->parsed()) {
            // The named format wins over the extension: "-o a.svg --format png" writes a PNG.
            // IsMember has already limited the names to those picture_format_named knows.
            render.format = render_format.empty() ? *picture_format_of(render.output)
                                                  : *picture_format_named(render_format);
            render.size = *parse_image_size(render_size);
            render.dark_background = background == "dark";
            render.paper = *paper_named(paper);
            // Without --scale the option stays unset and the page is fitted.
            if (!print_scale.empty())
                render.print_scale = parse_print_scale(print_scale);
            return run_render(render);
        }
        return run_convert(convert);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return exit_file_failed;
    }
}
