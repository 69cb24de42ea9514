/*
 * Runs the built command-line program through a shell and judges it by its exit status, its two
 * output streams and the files it leaves. Drawings come from the samples folder or are written as
 * DXF text into temporary files, and the parsed output of info --json serves to compare one
 * drawing with another. Status 0 stands for success, 1 for a failed read or write or a warning in
 * a strict run, and 2 for wrong usage. Some tests hand the converted files to Python scripts built
 * on ezdxf and are skipped where that module is absent.
 */
#include "support/run_command.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The arguments go to the shell as they stand, so that one string can hold several options and
// files. A caller has to quote its paths with shell_quoted.
Run_result run_cli(const std::string& arguments)
{
    return run_shell(shell_quoted(DXFSCOPE_CLI) + " " + arguments);
}

// The result is already quoted for the shell. It can be joined into a command, but quoting it
// again or opening it as a path would use the quotes as part of the name.
std::string sample(const char* name)
{
    return shell_quoted(std::string(DXFSCOPE_SAMPLES) + "/" + name);
}

// For reads that should succeed. A failed status is recorded without stopping, and parse then
// throws if the output isn't JSON, which also fails the test. Tests that expect status 1 call
// run_cli and parse for themselves.
nlohmann::json info_json(const std::string& files)
{
    const Run_result result = run_cli("info --json " + files);
    EXPECT_EQ(result.status, 0) << result.err;
    return nlohmann::json::parse(result.out);
}

} // namespace

TEST(CliInfo, JsonDescribesTheLoadedDrawing)
{
    const nlohmann::json info = info_json(sample("floor_plan.dxf"));
    EXPECT_EQ(info["name"], "floor_plan.dxf");
    // Asserted rather than expected, since the lines below index into this array and a const json
    // array must not be indexed past its end.
    ASSERT_GE(info["layers"].size(), 6u);
    EXPECT_EQ(info["layers"][0]["name"], "WALLS"); // layer 0 holds nothing and is binned
    EXPECT_EQ(info["layers"][0]["colour"], 7);
    const nlohmann::json& walls = info["layers"][0]["lists"];
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[0]["name"], "Polyline_");
    EXPECT_EQ(walls[0]["entities"], 2);
    EXPECT_EQ(walls[0]["vertices"], 8);
    EXPECT_EQ(walls[0]["closed_polylines"], 2);
    EXPECT_EQ(walls[0]["open_polylines"], 0);
    EXPECT_EQ(walls[1]["name"], "Line_");
    EXPECT_EQ(walls[1]["lines"], 4);
    // The lowest thing drawn: the descenders of the 0.35 high "12.00 m" at
    // y = -1.2, a third of its height below its baseline.
    EXPECT_EQ(info["extents"]["min"][0], 0);
    // Comes to about -1.31667. A third has no exact binary form, hence the tolerance where the
    // whole numbers are compared exactly.
    EXPECT_NEAR(info["extents"]["min"][1].get<double>(), -1.2 - 0.35 / 3, 1e-9);
    EXPECT_EQ(info["extents"]["max"], nlohmann::json::array({12, 8, 0}));
    // The drawn box is 12 wide and about 9.32 high, a ratio near 1.29, so 1.5 shows that the ratio
    // isn't taken from the drawn extents.
    EXPECT_EQ(info["aspect_ratio"], 1.5);
    EXPECT_TRUE(info["errors"].empty());
    EXPECT_TRUE(info["messages"].is_array());
}

TEST(CliInfo, TheDrawingUnitIsReportedByTheExtendedReadingOnly)
{
    // DXF text is made of pairs of lines, a group code and then its value. Here code 9 names the
    // header variable and code 70 gives it the value 6, which is reported as meters.
    Temp_file file("0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n6\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                   "0\nPOINT\n8\n0\n10\n1\n20\n2\n0\nENDSEC\n0\nEOF\n");
    const std::string path = shell_quoted(file.path_string());
    EXPECT_EQ(nlohmann::json::parse(run_cli("info --json " + path).out)["units"], "meters");
    // The line breaks on both sides make this match a whole line of the listing.
    EXPECT_NE(run_cli("info " + path).out.find("\nUnits: meters\n"), std::string::npos);
    EXPECT_FALSE(nlohmann::json::parse(run_cli("info --classic --json " + path).out).contains("units"));
    EXPECT_EQ(run_cli("info --classic " + path).out.find("Units"), std::string::npos);
}

TEST(CliInfo, LaterFilesMergeAndGrowTheExtents)
{
    const nlohmann::json info = info_json(sample("floor_plan.dxf") + " " + sample("flange.dxf"));
    EXPECT_EQ(info["name"], "floor_plan.dxf");
    // What is drawn, beyond the flange's header box; the headers' box beside it.
    // The flange's note (5 high at y = -62) reaches a third of its height lower.
    EXPECT_EQ(info["extents"]["min"][0], -90);
    EXPECT_NEAR(info["extents"]["min"][1].get<double>(), -62 - 5.0 / 3, 1e-9);
    EXPECT_EQ(info["extents"]["max"], nlohmann::json::array({100, 60, 0}));
    EXPECT_EQ(info["header_extents"]["min"], nlohmann::json::array({-100, -62, 0}));
    EXPECT_EQ(info["header_extents"]["max"], nlohmann::json::array({100, 50, 0}));
    EXPECT_EQ(info["aspect_ratio"], 1.5); // the first file's
    std::vector<std::string> names;
    for (const auto& layer : info["layers"])
        names.push_back(layer["name"]);
    EXPECT_EQ(names.front(), "WALLS");
    EXPECT_EQ(names.back(), "NOTES");
}

TEST(CliInfo, PassedOverNamesAreCountedAndClassicPassesOverLaterTypes)
{
    // Two LWPOLYLINEs with a HATCH between them that has no boundary. The first polyline runs from
    // (0, 0) to (1, 0) with a bulge of 1 (code 42) on its second vertex, the other has a single
    // vertex.
    Temp_file later("0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n10\n0\n20\n0\n10\n1\n20\n0\n42\n1\n"
                    "0\nHATCH\n8\n0\n0\nLWPOLYLINE\n8\n0\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n");
    const nlohmann::json classic = info_json("--classic " + shell_quoted(later.path_string()));
    // With the classic reading all three entities are passed over, so no layer holds anything and
    // the layer list comes out empty.
    EXPECT_EQ(classic["passed_over"], (nlohmann::json{{"HATCH", 1}, {"LWPOLYLINE", 2}}));
    EXPECT_TRUE(classic["layers"].empty());
    const nlohmann::json extended = info_json(shell_quoted(later.path_string()));
    EXPECT_EQ(extended["passed_over"], (nlohmann::json{{"HATCH", 1}}));
    // Both polylines count, even the one with a single vertex.
    EXPECT_EQ(extended["layers"][0]["lists"][0]["entities"], 2);
    EXPECT_NE(run_cli("info " + shell_quoted(later.path_string())).out.find("  HATCH: 1\n"),
              std::string::npos);

    // Converted, the later types are R12 polylines; the arc keeps its bulge.
    Temp_file out("", "out.dxf");
    ASSERT_EQ(
        run_cli("convert " + shell_quoted(later.path_string()) + " -o " + shell_quoted(out.path_string()))
            .status,
        0);
    const std::string written = read_whole_file(out.path());
    EXPECT_EQ(written.find("LWPOLYLINE"), std::string::npos);
    // Saved pairs end in CRLF and whole numbers get three decimals. The bulge has to follow the
    // coordinates of the vertex it was read with, here (1, 0).
    EXPECT_NE(written.find("VERTEX\r\n10\r\n1.000\r\n20\r\n0.000\r\n30\r\n0.000\r\n42\r\n1.000\r\n"),
              std::string::npos);
}

TEST(CliExitStatus, UsageErrorsGiveTwoAndUnreadableFilesOne)
{
    // No command, an unknown command and a missing output option are all usage errors, told apart
    // from a failed read by their status.
    EXPECT_EQ(run_cli("").status, 2);
    EXPECT_EQ(run_cli("frobnicate x.dxf").status, 2);
    EXPECT_EQ(run_cli("convert " + sample("flange.dxf")).status, 2); // no -o
    EXPECT_EQ(run_cli("info --help").status, 0);
    EXPECT_NE(run_cli("convert --help").out.find("--output"), std::string::npos);

    // Used just for its folder: none.dxf is not created there, so the name is sure to be missing.
    Temp_file place;
    const Run_result missing = run_cli("info " + shell_quoted((place.folder() / "none.dxf").string()));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.dxf"), std::string::npos) << missing.err;
}

TEST(CliConvert, WritesAFileThatReadsBackTheSame)
{
    // The output path gets a file of its own before the program runs, so convert writes over an
    // existing file here.
    Temp_file out("", "out.dxf");
    const Run_result result = run_cli("convert " + sample("floor_plan.dxf") + " " +
                                      sample("title_block.dxf") + " -o " + shell_quoted(out.path_string()));
    ASSERT_EQ(result.status, 0) << result.err;
    // Not const, because the colours are erased from both reports before they are compared. The
    // loop goes over pointers, as a list of the objects themselves would hold copies and leave
    // these two unchanged.
    nlohmann::json before = info_json(sample("floor_plan.dxf") + " " + sample("title_block.dxf"));
    nlohmann::json after = info_json(shell_quoted(out.path_string()));
    // The saved layer table carries colour 0: every entity carries its own.
    for (auto* info : {&before, &after})
        for (auto& layer : (*info)["layers"])
            layer.erase("colour");
    EXPECT_EQ(after["layers"], before["layers"]);

    // Converting the converted file again gives the same bytes.
    Temp_file again("", "again.dxf");
    // A second pass shows that saving is stable: whatever the first save changed in number format
    // or order must not change again.
    ASSERT_EQ(
        run_cli("convert " + shell_quoted(out.path_string()) + " -o " + shell_quoted(again.path_string()))
            .status,
        0);
    EXPECT_EQ(read_whole_file(again.path()), read_whole_file(out.path()));
}

TEST(CliConvert, AFailedConversionLeavesAnExistingFileUntouched)
{
    // The contents serve as a marker. If the output were opened for writing before the input had
    // been read, the failed read would leave it empty.
    Temp_file existing("precious", "out.dxf");
    Temp_file place;
    const Run_result unreadable = run_cli("convert " + shell_quoted((place.folder() / "none.dxf").string()) +
                                          " -o " + shell_quoted(existing.path_string()));
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(read_whole_file(existing.path()), "precious");

    // The folder "no" doesn't exist, so the input reads well and it is the opening of the output
    // that fails. The system's own reason has to reach the user.
    const Run_result unwritable = run_cli("convert " + sample("flange.dxf") + " -o " +
                                          shell_quoted((place.folder() / "no" / "out.dxf").string()));
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("No such file or directory"), std::string::npos) << unwritable.err;
}

TEST(CliExitStatus, FilesOfOtherFormatsAreReadErrorsToldOnce)
{
    using namespace std::string_literals;
    // The contents are std::string literals with the s suffix, because they hold NUL bytes and a
    // plain C string would end at the first of them. In the first case the signature takes 22
    // bytes, so the pair starting at byte 22 has its two-byte group code 0 and then SECTION
    // without the closing NUL.
    const struct {
        std::string contents;
        std::string error;
    } cases[] = {
        // A binary file cut inside its first pair.
        {"AutoCAD Binary DXF\r\n\x1a\0\x00\x00SECTION"s, "Binary DXF ends inside the pair at byte 22"},
        {"AC1032\0\0\0\0\0"s, "This is a DWG file, not a DXF file"},
        {"\xFF\xFE\x30\0\n\0"s, "UTF-16 encoded files are not supported"},
    };
    for (const auto& c : cases) {
        Temp_file file(c.contents);
        const Run_result result = run_cli("info --json " + shell_quoted(file.path_string()));
        EXPECT_EQ(result.status, 1) << c.error;
        // Even a failed read prints a complete JSON report, with the error as its one entry.
        EXPECT_EQ(nlohmann::json::parse(result.out)["errors"], nlohmann::json::array({c.error}));
        // The second search starts one past the first hit, so it finds the message only if stderr
        // tells it twice. If the first search fails, npos + 1 wraps to 0 and the second one simply
        // finds nothing either.
        const std::size_t first = result.err.find(c.error);
        EXPECT_NE(first, std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(c.error, first + 1), std::string::npos) << result.err;
    }
}

TEST(CliExitStatus, StreamsOtherThanStandardInputAreRefusedWithoutWaiting)
{
    // Opening a pipe without a writer blocks, and /dev/zero has no end, so both must be turned
    // away before any reading starts.
    Temp_file place;
    const std::string fifo = (place.folder() / "pipe").string();
    ASSERT_EQ(run_shell("mkfifo " + shell_quoted(fifo)).status, 0);
    for (const std::string& name : {fifo, std::string("/dev/zero")}) {
        // If the program does hang, timeout stops it and returns 124, which fails the check for
        // status 1 instead of stalling the whole test run.
        const Run_result result =
            run_shell("timeout 60 " + shell_quoted(DXFSCOPE_CLI) + " info " + shell_quoted(name));
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
    }
}

TEST(CliStandardInput, DashReadsStandardInputLikeTheFile)
{
    const std::string file = sample("floor_plan.dxf");
    nlohmann::json from_file = info_json(file);
    // The sample's name is already quoted, so it goes to cat as it is.
    const Run_result piped = run_shell("cat " + file + " | " + shell_quoted(DXFSCOPE_CLI) + " info --json -");
    ASSERT_EQ(piped.status, 0) << piped.err;
    nlohmann::json from_pipe = nlohmann::json::parse(piped.out);
    // The name is the one part of the report that may differ. It is checked here and then taken
    // out of both reports, so that everything else can be compared at once.
    EXPECT_EQ(from_pipe["name"], "-");
    from_file.erase("name");
    from_pipe.erase("name");
    EXPECT_EQ(from_pipe, from_file);

    // What convert saves from standard input is byte for byte what it saves
    // from the file.
    Temp_file place;
    // Both outputs share one folder and have to carry different names, or the second conversion
    // would overwrite the first before they are compared.
    const std::string piped_out = (place.folder() / "piped.dxf").string();
    const std::string file_out = (place.folder() / "file.dxf").string();
    EXPECT_EQ(run_cli("convert " + file + " -o " + shell_quoted(file_out)).status, 0);
    EXPECT_EQ(run_shell("cat " + file + " | " + shell_quoted(DXFSCOPE_CLI) + " convert - -o " +
                        shell_quoted(piped_out))
                  .status,
              0);
    EXPECT_EQ(read_whole_file(piped_out), read_whole_file(file_out));
}

TEST(CliStandardInput, ConvertToDashWritesStandardOutput)
{
    const std::string file = sample("floor_plan.dxf");
    Temp_file place;
    const std::string file_out = (place.folder() / "file.dxf").string();
    ASSERT_EQ(run_cli("convert " + file + " -o " + shell_quoted(file_out)).status, 0);
    // The command runs inside the temporary folder so that a file literally named "-" would turn
    // up there, where the last check looks for it. Since the directory changes, the paths of the
    // program and of the sample have to be absolute.
    const Run_result piped = run_shell("cd " + shell_quoted(place.folder().string()) + " && " +
                                       shell_quoted(DXFSCOPE_CLI) + " convert " + file + " -o -");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, read_whole_file(file_out));
    EXPECT_FALSE(fs::exists(place.folder() / "-"));
}

TEST(CliStandardInput, EndlessInputEndsAtTheLimitWithAMessage)
{
    // yes writes lines without end, so the read stops only at the program's own limit. The status
    // of a pipeline is that of its last command, so a run that timed out would show 124 here and
    // not 1.
    const Run_result result = run_shell("yes | timeout 300 " + shell_quoted(DXFSCOPE_CLI) + " info -");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Standard input holds more than 512 MB"), std::string::npos) << result.err;
}

TEST(CliExitStatus, ADrawingWhoseBlocksWereCutIsAFailedRead)
{
    // A 1,024-vertex polyline in a 3000 by 3000 grid: 12 KB asking for 9
    // million copies.
    std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nP\n10\n0\n20\n0\n70\n0\n"
                       "0\nLWPOLYLINE\n8\n0\n90\n1024\n";
    // The positions repeat after 100 vertices, as 0 to 9 in x and in y. What matters is the count:
    // 1,024 vertices times 9 million copies would be over 9 billion.
    for (int i = 0; i < 1024; ++i)
        text += "10\n" + std::to_string(i % 10) + "\n20\n" + std::to_string(i / 10 % 10) + "\n";
    // In the INSERT, codes 70 and 71 give the columns and rows, 44 and 45 the spacing between
    // them.
    text += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nP\n10\n0\n20\n0\n"
            "70\n3000\n71\n3000\n44\n3\n45\n3\n0\nENDSEC\n0\nEOF\n";
    Temp_file file(text, "grid.dxf");
    Temp_file out("", "out.dxf");
    // Temp_file has put a file at this path. It is removed first, so that its absence at the end
    // proves that convert wrote nothing.
    fs::remove(out.path());
    const Run_result result =
        run_cli("convert " + shell_quoted(file.path_string()) + " -o " + shell_quoted(out.path_string()));
    // A drawing that was cut is treated as a failure, so that an incomplete copy isn't saved as if
    // it were the whole.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Block references cut at "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(" copies: " + file.path_string()), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(out.path()));
}

TEST(CliText, ControlCharactersOfTheFileAreShownEscaped)
{
    // A layer name that would retitle the terminal, a bad number on it to get
    // a warning on stderr too.
    const std::string layer = "A\x1b]0;owned\x07";
    // The second line's x coordinate is not a number and holds a clear-screen sequence, which
    // carries an escape character into the warning as well.
    Temp_file file("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n" + layer + "\n10\n0\n20\n0\n11\n1\n21\n1\n" +
                   "0\nLINE\n8\n" + layer + "\n10\nx\x1b[2J\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n");
    const Run_result result = run_cli("info " + shell_quoted(file.path_string()));
    // The doubled backslashes stand for the printed form, a backslash followed by x1b, and not for
    // the control character itself.
    EXPECT_NE(result.out.find("Layer A\\x1b]0;owned\\x07 "), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
    // Without this check the search below would also pass on an empty stderr, when no warning was
    // given at all.
    EXPECT_FALSE(result.err.empty());
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
}

TEST(CliText, CoordinatesKeepTheirDigitsAndCountsTheirNumber)
{
    // Seven digits before the point in x and nine after it in y: a fixed number of decimals or six
    // significant digits would spoil one or the other.
    Temp_file survey("0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n5401234.567\n20\n52.123456789\n"
                     "0\nENDSEC\n0\nEOF\n");
    const std::string out = run_cli("info " + shell_quoted(survey.path_string())).out;
    // One takes the singular and zero the plural, so the count decides the word.
    EXPECT_NE(out.find("Point_: 1 entity, 1 vertex, 0 lines,"), std::string::npos) << out;
    EXPECT_NE(out.find("Extents: min (5401234.567,\t52.123456789,\t0)"), std::string::npos) << out;

    // A read that fails shows its error, not extents of what it did not read.
    Temp_file cut("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\nx\n");
    // The text stops right after a coordinate that is not a number, with neither ENDSEC nor EOF.
    const Run_result failed = run_cli("info --classic " + shell_quoted(cut.path_string()));
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out.find("Extents"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("Errors: "), std::string::npos) << failed.out;
}

TEST(CliUsage, AFileNameStartingWithADashGetsAHint)
{
    // A name with a leading dash is taken for an option, which makes it a usage error. The hint
    // gives the two ways to pass such a file.
    const Run_result result = run_cli("info -plan.dxf");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("after '--' or as ./-plan.dxf"), std::string::npos) << result.err;
}

TEST(CliStrict, FirstWarningCancelsAndFails)
{
    // In the classic reading a LINE with a bad coordinate raises a reader warning.
    Temp_file bad("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\nx1\n20\n0\n11\n1\n21\n1\n"
                  "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n");
    // The same file and reading twice, differing in --strict alone, so the option must account for
    // the change of status.
    const Run_result lenient = run_cli("info --classic --json " + shell_quoted(bad.path_string()));
    const Run_result strict = run_cli("info --classic --strict --json " + shell_quoted(bad.path_string()));
    // Without --strict the bad line is listed among the errors and the run still succeeds. A
    // filled errors array doesn't by itself mean status 1.
    EXPECT_EQ(lenient.status, 0) << lenient.err;
    EXPECT_FALSE(lenient.err.empty());
    EXPECT_FALSE(nlohmann::json::parse(lenient.out)["errors"].empty());
    EXPECT_EQ(strict.status, 1);
    // The extended reading keeps the line and tells of the value once, after the read.
    const Run_result extended = run_cli("info --strict --json " + shell_quoted(bad.path_string()));
    // Passes although --strict is given, since here the bad value is told after the read. The
    // errors array has one entry, and both lines are kept, the one with x1 included.
    EXPECT_EQ(extended.status, 0) << extended.err;
    EXPECT_EQ(nlohmann::json::parse(extended.out)["errors"].size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(extended.out)["layers"][0]["lists"][0]["entities"], 2);
}

TEST(CliStrict, AReaderWarningGoesToStderrAndFailsAStrictRunOnly)
{
    // An INSERT of a block the file does not define, beside a line.
    Temp_file missing("0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nNOWHERE\n10\n0\n20\n0\n"
                      "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n");
    // Quoted once here, as four more commands use it.
    const std::string file = shell_quoted(missing.path_string());
    const Run_result lenient = run_cli("info --json " + file);
    EXPECT_EQ(lenient.status, 0) << lenient.err;
    // The line break at the end pins the message as the end of a line on stderr.
    EXPECT_NE(lenient.err.find("Missing block NOWHERE\n"), std::string::npos) << lenient.err;
    const nlohmann::json report = nlohmann::json::parse(lenient.out);
    // The report is as before: the warning among the messages, not the errors.
    EXPECT_NE(std::find(report["messages"].begin(), report["messages"].end(), "Missing block NOWHERE"),
              report["messages"].end());
    EXPECT_TRUE(report["errors"].empty());

    const Run_result strict = run_cli("info --strict --json " + file);
    EXPECT_EQ(strict.status, 1);
    // Strictness changes the status and leaves the report alone, so a caller can still see from
    // the output what went wrong.
    EXPECT_EQ(nlohmann::json::parse(strict.out), report);
    const fs::path picture = missing.folder() / "strict.png";
    // For render the warning also holds back the output: no picture is left behind.
    EXPECT_EQ(run_cli("render --strict " + file + " -o " + shell_quoted(picture.string())).status, 1);
    EXPECT_FALSE(fs::exists(picture));

    // The classic reading knows no blocks: nothing to warn of.
    const Run_result classic = run_cli("info --classic --strict --json " + file);
    EXPECT_EQ(classic.status, 0) << classic.err;
    EXPECT_EQ(classic.err.find("Missing block"), std::string::npos);
}

// What we write, an independent DXF reader reads without errors and finds the
// same entities.
TEST(CliConvert, HatchesAreWrittenAsTheirBoundariesTheirPatternLinesOrNotAtAll)
{
    // A square hatched with two lines across it (y = 2.5 and 7.5).
    Temp_file hatched("0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n2\nLINES\n70\n0\n91\n1\n92\n2\n72\n0\n"
                      "73\n1\n93\n4\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n97\n0\n"
                      "75\n0\n76\n1\n78\n1\n53\n0\n43\n0\n44\n2.5\n45\n0\n46\n5\n79\n0\n"
                      "0\nENDSEC\n0\nEOF\n");
    // An option for convert and the names of the lists that reading the result back must give, in
    // that order.
    struct Case {
        const char* option;
        std::vector<std::string> lists;
    };
    // Without an option the result is the same as with outline. With lines the boundary is kept
    // and the pattern added to it, and none leaves an empty drawing that still counts as a
    // success.
    const Case cases[] = {{"", {"Polyline_"}},
                          {"--hatch outline", {"Polyline_"}},
                          {"--hatch lines", {"Polyline_", "Line_"}},
                          {"--hatch none", {}}};
    for (const Case& c : cases) {
        // Names the option in any failure below, since all the cases run through the same lines.
        SCOPED_TRACE(c.option);
        Temp_file out("", "out.dxf");
        const Run_result run = run_cli("convert " + shell_quoted(hatched.path_string()) + " " + c.option +
                                       " -o " + shell_quoted(out.path_string()));
        ASSERT_EQ(run.status, 0) << run.err;
        // What is written reads back, with the classic reading too.
        const nlohmann::json back = info_json("--classic " + shell_quoted(out.path_string()));
        // Gathered over all layers, so an empty list means that nothing was drawn on any of them.
        std::vector<std::string> lists;
        for (const auto& layer : back["layers"])
            for (const auto& list : layer["lists"]) {
                lists.push_back(list["name"]);
                // The pattern starts at y = 2.5 (code 44) and repeats 5 higher (code 46). That
                // gives 2.5 and 7.5 inside the square, while 12.5 lies above its top at 10.
                if (list["name"] == "Line_") {
                    EXPECT_EQ(list["entities"], 2);
                }
            }
        EXPECT_EQ(lists, c.lists);
    }
    // An unknown choice is refused as wrong usage and doesn't fall back to the outline.
    EXPECT_EQ(run_cli("convert " + shell_quoted(hatched.path_string()) + " --hatch dots -o x.dxf").status, 2);
}

TEST(CliConvert, IndependentReaderFindsTheSameEntities)
{
    // Asks the same interpreter that runs the check script below, as another Python on the path
    // might have other modules. GTEST_SKIP leaves the test at once.
    if (run_shell("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null").status != 0)
        GTEST_SKIP()
            << "python3-ezdxf is not installed; the round trip with an independent reader is skipped";
    Temp_file out("", "out.dxf");
    ASSERT_EQ(run_cli("convert " + sample("floor_plan.dxf") + " " + sample("flange.dxf") + " " +
                      sample("title_block.dxf") + " -o " + shell_quoted(out.path_string()))
                  .status,
              0);
    // The script gets the converted file first and then its sources, in the order in which convert
    // merged them.
    const Run_result check = run_shell("/usr/bin/python3 " + shell_quoted(DXFSCOPE_EZDXF_CHECK) + " " +
                                       shell_quoted(out.path_string()) + " " + sample("floor_plan.dxf") +
                                       " " + sample("flange.dxf") + " " + sample("title_block.dxf"));
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// Survey-sized coordinates (six or seven integer digits and three decimals)
// come out of a conversion to the last digit, read by an independent reader.
TEST(CliConvert, SurveyCoordinatesSurviveToTheLastDigit)
{
    if (run_shell("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null").status != 0)
        GTEST_SKIP()
            << "python3-ezdxf is not installed; the round trip with an independent reader is skipped";
    // Besides the large coordinates there are small values, 0.001 and a radius of 0.0004, and a z
    // with four decimals, so that neither end of the range can be gained at the cost of the other.
    const Temp_file source("0\nSECTION\n2\nENTITIES\n"
                           "0\nLINE\n8\n0\n62\n3\n10\n512345.678\n20\n4210987.654\n30\n0.001\n"
                           "11\n512399.999\n21\n4210999.001\n31\n-12.345\n"
                           "0\nPOINT\n8\n0\n62\n3\n10\n5123456.789\n20\n-987654.321\n30\n1234.5678\n"
                           "0\nCIRCLE\n8\n0\n62\n3\n10\n600000.125\n20\n4200000.875\n40\n0.0004\n"
                           "0\nENDSEC\n0\nEOF\n",
                           "survey.dxf");
    Temp_file out("", "out.dxf");
    const Run_result converted =
        run_cli("convert " + shell_quoted(source.path_string()) + " -o " + shell_quoted(out.path_string()));
    ASSERT_EQ(converted.status, 0) << converted.err;
    const std::string written = read_whole_file(out.path());
    // With the line ends on both sides the number must stand alone on its line, without further
    // digits such as a trailing 0001.
    EXPECT_NE(written.find("\r\n512345.678\r\n"), std::string::npos);
    // Three decimals are enough for 1.000 elsewhere, but this radius would become 0.000 with them,
    // so the fourth has to be written.
    EXPECT_NE(written.find("\r\n0.0004\r\n"), std::string::npos);
    const Run_result check =
        run_shell("/usr/bin/python3 " + shell_quoted(DXFSCOPE_EZDXF_CHECK) + " --exact " +
                  shell_quoted(out.path_string()) + " " + shell_quoted(source.path_string()));
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// Reader warnings on stderr show a file's bytes as the listing does, and -o
// onto a device writes in place.
TEST(CliConvert, WarningsDecodeFileTextAndDevicesAreWrittenInPlace)
{
    // The layer table defines layer 0 alone, so the line on the other layer draws a warning. Its
    // name ends in the single byte E9, as in the old Western code pages.
    const Temp_file source("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n62\n7\n0\nENDTAB\n"
                           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                           "0\nLINE\n8\nCaf\xe9\n10\n0\n20\n0\n11\n1\n21\n1\n"
                           "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n");
    // Going through a temporary file and a rename would not bring the drawing into the captured
    // output. It arrives there if the device itself is opened and written.
    const Run_result run =
        run_cli("convert --classic " + shell_quoted(source.path_string()) + " -o /dev/stdout");
    EXPECT_EQ(run.status, 0) << run.err;
    // The byte E9 has become C3 A9, the same letter in UTF-8.
    EXPECT_NE(run.err.find("Invalid Layer (Caf\xc3\xa9)"), std::string::npos) << run.err;
    // The line on layer 0 is still written, so the warning cost the drawing no more than the line
    // it names.
    EXPECT_NE(run.out.find("ENTITIES\r\n0\r\nLINE\r\n"), std::string::npos);
}

// A drawing saved by ezdxf as binary DXF reads as its text twin: the same
// report, the same bytes written. Drawings made in three versions, and every
// 40th real drawing (Debian's openscad and librecad data) saved both ways.
TEST(CliBinary, BinaryDrawingsReadAsTheirTextTwins)
{
    if (run_shell("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null").status != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    std::string arguments;
    // Folders that are not installed are left out. If both are absent the script still runs, just
    // without any folder to search.
    for (const std::string folder : {"/usr/share/openscad", "/usr/share/librecad"})
        if (fs::exists(folder))
            arguments += " " + shell_quoted(folder);
    const Run_result check = run_shell("/usr/bin/python3 " + shell_quoted(DXFSCOPE_EZDXF_TWINS) + " " +
                                       shell_quoted(DXFSCOPE_CLI) + " --step 40" + arguments);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// The later entity types of real drawings (Debian's openscad and librecad
// data) come out as the shapes ezdxf finds in them.
TEST(CliConvert, LaterEntityTypesOfRealDrawingsAreTheShapesEzdxfFinds)
{
    if (run_shell("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null").status != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::vector<std::string> folders = {"/usr/share/openscad/testdata", "/usr/share/librecad"};
    std::string arguments;
    for (const std::string& folder : folders)
        if (fs::exists(folder))
            arguments += " " + shell_quoted(folder);
    // Here the script has nothing to work on without a folder, so the test is skipped and doesn't
    // pass on no drawings at all.
    if (arguments.empty())
        GTEST_SKIP() << "neither openscad-testing-data nor librecad-data is installed";
    const Run_result check = run_shell("/usr/bin/python3 " + shell_quoted(DXFSCOPE_EZDXF_SHAPES) + " " +
                                       shell_quoted(DXFSCOPE_CLI) + arguments);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// Saved by the extended reading, each layer keeps its colour, off and frozen
// included, and reads back hidden; --layer takes the named layers only. The
// classic reading writes colour 0 as it always has.
TEST(CliConvert, LayersKeepTheirColoursAndHiddenStateThroughASave)
{
    // OFF is switched off by its negative colour and FROZEN by the 1 in code 70. TRUE has the true
    // colour 1193046, which is hexadecimal 123456, besides its palette colour 2.
    const Temp_file source("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
                           "0\nLAYER\n2\nRED\n70\n0\n62\n1\n0\nLAYER\n2\nOFF\n70\n0\n62\n-3\n"
                           "0\nLAYER\n2\nFROZEN\n70\n1\n62\n5\n0\nLAYER\n2\nTRUE\n62\n2\n420\n1193046\n"
                           "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                           "0\nLINE\n8\nRED\n11\n1\n0\nLINE\n8\nOFF\n11\n1\n0\nLINE\n8\nFROZEN\n11\n1\n"
                           "0\nLINE\n8\nTRUE\n11\n1\n"
                           "0\nENDSEC\n0\nEOF\n");
    // Three conversions write to this one file in turn, so each result has to be read before the
    // next conversion replaces it.
    const Temp_file saved("");
    // Makes one string for each layer, such as "OFF -3 hidden", so that a failure shows name,
    // colour and state together. A report without the hidden key counts as visible.
    const auto layers_of = [](const nlohmann::json& info) {
        std::vector<std::string> layers;
        for (const auto& layer : info["layers"])
            layers.push_back(layer["name"].get<std::string>() + " " +
                             std::to_string(layer["colour"].get<int>()) +
                             (layer.value("hidden", false) ? " hidden" : ""));
        return layers;
    };
    const std::string out = " -o " + shell_quoted(saved.path_string());
    ASSERT_EQ(run_cli("convert " + shell_quoted(source.path_string()) + out).status, 0);
    const nlohmann::json info = info_json(shell_quoted(saved.path_string()));
    // The colour goes through the save with its sign, so -3 comes back as -3. FROZEN keeps its
    // positive 5 and is hidden by its flag alone.
    EXPECT_EQ(layers_of(info),
              (std::vector<std::string>{"RED 1", "OFF -3 hidden", "FROZEN 5 hidden", "TRUE 2"}));
    EXPECT_EQ(info["hidden_layers"], 2);
    // The true colour goes with its layer.
    EXPECT_NE(read_whole_file(saved.path()).find("2\r\nTRUE\r\n62\r\n2\r\n420\r\n1193046\r\n"),
              std::string::npos);

    // A hidden layer can be named too: it is saved and stays hidden.
    ASSERT_EQ(run_cli("convert --layer OFF " + shell_quoted(source.path_string()) + out).status, 0);
    EXPECT_EQ(layers_of(info_json(shell_quoted(saved.path_string()))),
              (std::vector<std::string>{"OFF -3 hidden"}));

    // Colour 0 has no minus sign to keep, so neither OFF nor FROZEN is hidden when the classic
    // result is read back.
    ASSERT_EQ(run_cli("convert --classic " + shell_quoted(source.path_string()) + out).status, 0);
    EXPECT_EQ(layers_of(info_json("--classic " + shell_quoted(saved.path_string()))),
              (std::vector<std::string>{"RED 0", "OFF 0", "FROZEN 0", "TRUE 0"}));
    // The line breaks make this a search for a whole line that reads 420, so a longer number
    // ending in 420 doesn't count.
    EXPECT_EQ(read_whole_file(saved.path()).find("\n420\r\n"), std::string::npos);
}

// A converted drawing keeps its dashes in other readers: ezdxf finds the
// linetypes named in the table, the layer's and each entity's own.
TEST(CliConvert, LinetypesAreWrittenForOtherReaders)
{
    if (run_shell("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null").status != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    // In a linetype, code 49 gives a dash as a positive length, a gap as a negative one and a dot
    // as 0, and code 40 gives their sum: 0.5 + 0.25 = 0.75. The line names no linetype and so
    // follows its layer, while the circle names DOT in its own code 6.
    const Temp_file source(
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n"
        "0\nLTYPE\n2\nDASHED\n70\n0\n3\n__ __\n72\n65\n73\n2\n40\n0.75\n49\n0.5\n49\n-0.25\n"
        "0\nLTYPE\n2\nDOT\n70\n0\n3\n. .\n72\n65\n73\n2\n40\n0.25\n49\n0\n49\n-0.25\n0\nENDTAB\n"
        "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nD\n70\n0\n62\n1\n6\nDASHED\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nD\n11\n1\n0\nCIRCLE\n8\nD\n6\nDOT\n40\n1\n"
        "0\nENDSEC\n0\nEOF\n");
    const Temp_file saved("");
    ASSERT_EQ(
        run_cli("convert " + shell_quoted(source.path_string()) + " -o " + shell_quoted(saved.path_string()))
            .status,
        0);
    // Asserted, because the script's output is searched below and would mean little after a failed
    // run.
    const Run_result check = run_shell("/usr/bin/python3 " + shell_quoted(DXFSCOPE_EZDXF_LINETYPES) + " " +
                                       shell_quoted(saved.path_string()));
    ASSERT_EQ(check.status, 0) << check.out << check.err;
    // The gaps are listed here without their minus sign, so -0.25 shows as 0.25. BYLAYER for the
    // line shows that the layer's DASHED was not copied into the entity.
    for (const char* expected : {"LTYPE DASHED 0.5 0.25\n", "LTYPE DOT 0 0.25\n", "LAYER D DASHED\n",
                                 "LINE D BYLAYER\n", "CIRCLE D DOT\n"})
        EXPECT_NE(check.out.find(expected), std::string::npos) << expected << " in\n" << check.out;
}
