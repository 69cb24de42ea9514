// dxfscope-cli render, run as a subprocess: the picture's size, where the fit
// puts the drawing's pixels, the SVG's primitives, and the exit statuses.

#include "support/dxf_text.h"
#include "support/pixel_sets.h"
#include "support/run_command.h"
#include "support/temp_file.h"
#include "view/painting/picture_difference.h"
#include "view/view_state.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The arguments go to the shell as they stand, so one string can carry several options. The caller
// must therefore pass paths through quoted_path first; an unquoted path with a space or an
// ampersand would be split or run as something else.
Run_result run_cli(const std::string& arguments)
{
    return run_shell(shell_quoted(DXFSCOPE_CLI) + " " + arguments);
}

std::string quoted_path(const fs::path& path)
{
    return shell_quoted(path.string());
}

// A box from (0,0) to (100,50) with two red lines through its middle: a
// horizontal one across the whole width and a vertical one up the whole height.
const std::string red_cross = dxf_text({
    {0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "0"},      {20, "0"},       {9, "$EXTMAX"},
    {10, "100"},    {20, "50"},    {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"},
    {8, "0"},       {62, "1"},     {10, "0"},      {20, "25"},     {11, "100"},     {21, "25"},
    {0, "LINE"},    {8, "0"},      {62, "1"},      {10, "50"},     {20, "0"},       {11, "50"},
    {21, "50"},     {0, "ENDSEC"}, {0, "EOF"},
});

// A closed square polyline from (0,0) to (10,10).
const std::string closed_square = dxf_text({
    {0, "SECTION"}, {2, "ENTITIES"}, {0, "POLYLINE"}, {8, "0"},      {66, "1"},     {70, "1"},  {0, "VERTEX"},
    {8, "0"},       {10, "0"},       {20, "0"},       {0, "VERTEX"}, {8, "0"},      {10, "10"}, {20, "0"},
    {0, "VERTEX"},  {8, "0"},        {10, "10"},      {20, "10"},    {0, "VERTEX"}, {8, "0"},   {10, "0"},
    {20, "10"},     {0, "SEQEND"},   {0, "ENDSEC"},   {0, "EOF"},
});

// A line, a circle and a text, for the SVG.
const std::string three_kinds = dxf_text({
    {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"},   {10, "0"},    {20, "0"},     {11, "40"},
    {21, "30"},     {0, "CIRCLE"},   {8, "0"},    {10, "20"}, {20, "15"},   {40, "10"},    {0, "TEXT"},
    {8, "0"},       {10, "0"},       {20, "30"},  {40, "5"},  {1, "Hello"}, {0, "ENDSEC"}, {0, "EOF"},
});

// The pixels line_to paints from a to b: the end point left out.
std::set<Pixel> straight_line_pixels(Screen_point a, Screen_point b)
{
    // The walk moves by -1, 0 or 1 on each axis and stops when it lands exactly on b. It therefore
    // needs a horizontal, vertical or 45 degree line; with any other slope it would step past b
    // and never end. From (20,70) to (220,70) it takes 200 steps and stores x from 20 to 219. When
    // a equals b the set stays empty.
    std::set<Pixel> pixels;
    const int step_x = b.X > a.X ? 1 : b.X < a.X ? -1 : 0;
    const int step_y = b.Y > a.Y ? 1 : b.Y < a.Y ? -1 : 0;
    for (Screen_point p = a; !(p == b); p = {p.X + step_x, p.Y + step_y})
        pixels.insert({p.X, p.Y});
    return pixels;
}

// Compares the whole picture with a pixel set worked out through Zoom_view, so a shift of one
// pixel fails. With margins of 20, a 240x140 picture leaves 200x100 for a box of 100x50, about 2
// pixels a unit both ways. Neither side limits the fit more than the other, so the box fills the
// space inside the margins.
TEST(Cli_render, png_of_the_requested_size_has_the_lines_where_the_fit_puts_them)
{
    const Temp_file drawing(red_cross);
    const fs::path picture = drawing.folder() / "cross.png";
    const Run_result run =
        run_cli("render " + quoted_path(drawing.path()) + " -o " + quoted_path(picture) + " --size 240x140");
    ASSERT_EQ(run.status, 0) << run.err;

    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(picture.string()), "PNG"));
    ASSERT_EQ(image.width(), 240);
    ASSERT_EQ(image.height(), 140);

    // The viewer's fit after a load: margins 20, the file's box.
    Zoom_view view;
    ASSERT_TRUE(view.fit_to_extents({240, 140}, 20, 20, 0, 100, 0, 50));
    // The end points must be given in the order in which the file's LINE entities run, because the
    // last pixel is left out: swapping them would drop the pixel at the other end.
    std::set<Pixel> expected = straight_line_pixels(view(0, 25), view(100, 25));
    // The two lines share the pixel where they cross. The set keeps it once, as the picture does,
    // so the comparison needs no special case for it.
    expected.merge(straight_line_pixels(view(50, 0), view(50, 50)));

    std::set<Pixel> red;
    // Colours other than pure red are counted by value, so a blended edge pixel from antialiasing
    // would show up as a further key beside white and fail the size check below.
    std::map<QRgb, int> others;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            if (colour == qRgb(255, 0, 0))
                red.insert({x, y});
            else
                ++others[colour];
        }
    }
    EXPECT_EQ(red, expected);
    EXPECT_EQ(others.size(), 1u) << "only the white background besides the lines";
    EXPECT_EQ(others.begin()->first, qRgb(255, 255, 255));
}

// The box is 20 units square and the picture 400x200. The margins leave 360x160, so the height
// limits the scale at 160 / 20 = 8 pixels a unit; the width alone would allow 18. If the ratio of
// 1.5 were applied to the drawing, the red circle would come out wider than high or the reverse.
TEST(Cli_render, a_viewport_ratio_stretches_nothing_and_the_fit_fills_the_limiting_side)
{
    // A circle of radius 10 about the origin in a file whose viewport ratio is 1.5.
    const Temp_file drawing(dxf_text({
        {0, "SECTION"}, {2, "HEADER"},   {9, "$EXTMIN"}, {10, "-10"},    {20, "-10"},   {9, "$EXTMAX"},
        {10, "10"},     {20, "10"},      {0, "ENDSEC"},  {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"},
        {2, "VPORT"},   {0, "VPORT"},    {2, "*ACTIVE"}, {41, "1.5"},    {0, "ENDTAB"}, {0, "TABLE"},
        {2, "LAYER"},   {0, "LAYER"},    {2, "0"},       {62, "7"},      {0, "ENDTAB"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "ENTITIES"}, {0, "CIRCLE"},  {8, "0"},       {62, "1"},     {10, "0"},
        {20, "0"},      {40, "10"},      {0, "ENDSEC"},  {0, "EOF"},
    }));
    const fs::path picture = drawing.folder() / "circle.png";
    ASSERT_EQ(
        run_cli("render " + quoted_path(drawing.path()) + " -o " + quoted_path(picture) + " --size 400x200")
            .status,
        0);
    const QImage image(QString::fromStdString(picture.string()));
    // The bounds start inside out, so the first red pixel sets all four. With no red at all they
    // keep these values: right - left is -401 and bottom - top is -201, which fails both checks
    // below instead of passing as an empty circle.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 0, 0))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Round, and as high as the 160 pixels the margins leave.
    EXPECT_NEAR(right - left, bottom - top, 1);
    EXPECT_NEAR(bottom - top, 160, 1);
}

// Leaves out --size altogether; the other PNG tests that call the render command directly pass it,
// so the default is checked here and nowhere else in them.
TEST(Cli_render, default_size_is_1600_by_1200)
{
    const Temp_file drawing(red_cross);
    const fs::path picture = drawing.folder() / "default.png";
    ASSERT_EQ(run_cli("render " + quoted_path(drawing.path()) + " -o " + quoted_path(picture)).status, 0);
    EXPECT_EQ(QImage(QString::fromStdString(picture.string())).size(), QSize(1600, 1200));
}

TEST(Cli_render, thick_fill_and_vertices_options_take_effect)
{
    const Temp_file drawing(closed_square);
    // Each call writes the same square.png, which works because the picture is read into a QImage
    // before the next call replaces it. The status is checked with EXPECT, since a fatal ASSERT
    // can't be used in a function that returns a value.
    const auto render = [&](const std::string& options) {
        const fs::path picture = drawing.folder() / "square.png";
        const Run_result run = run_cli("render " + quoted_path(drawing.path()) + " -o " +
                                       quoted_path(picture) + " --size 200x200 " + options);
        EXPECT_EQ(run.status, 0) << run.err;
        return QImage(QString::fromStdString(picture.string()));
    };
    // This local lambda hides the inked function used in the later tests: it gives a count, not a
    // set of pixels. Each comparison adds 1 for a pixel that is not exactly white and 0 otherwise.
    const auto inked = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != qRgb(255, 255, 255);
        return count;
    };

    // The same fit as the program's is built here to find the probe points. The margins leave 160
    // pixels for 10 units, so about 16 pixels a unit, and the centre lies some 80 pixels from each
    // side, far from the ink of the outline even with --thick.
    Zoom_view view;
    ASSERT_TRUE(view.fit_to_extents({200, 200}, 20, 20, 0, 10, 0, 10));
    const Screen_point centre = view(5, 5);
    const Screen_point corner = view(0, 0);
    const QPoint outside_corner(corner.X - 2, corner.Y - 2); // on a vertex cross, off the square

    // The plain picture is the control: both probe points must be white without options. Otherwise
    // the --fill and --vertices checks below could pass on ink that was there anyway.
    const QImage plain = render("");
    EXPECT_EQ(plain.pixel(centre.X, centre.Y), qRgb(255, 255, 255));
    EXPECT_EQ(plain.pixel(outside_corner), qRgb(255, 255, 255));

    // More than twice the ink is asked for, not an exact count, so the check holds for any pen
    // clearly wider than the plain one but fails if the option is accepted and ignored.
    EXPECT_GT(inked(render("--thick")), 2 * inked(plain));
    EXPECT_EQ(render("--fill").pixel(centre.X, centre.Y), qRgb(0, 0, 0));
    EXPECT_NE(render("--vertices").pixel(outside_corner), qRgb(255, 255, 255));
}

TEST(Cli_render, svg_parses_and_holds_the_drawings_primitives)
{
    const Temp_file drawing(three_kinds);
    const fs::path picture = drawing.folder() / "three.svg";
    const Run_result run =
        run_cli("render " + quoted_path(drawing.path()) + " -o " + quoted_path(picture) + " --size 400x300");
    ASSERT_EQ(run.status, 0) << run.err;

    QFile file(QString::fromStdString(picture.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&file);
    std::map<QString, int> elements;
    QString view_box;
    QString texts;
    // atEnd also becomes true when the reader meets an error, so malformed XML ends the loop early
    // without hanging. That is why hasError has to be asked afterwards, before the collected
    // values mean anything.
    while (!svg.atEnd()) {
        svg.readNext();
        if (svg.isStartElement()) {
            ++elements[svg.name().toString()];
            if (svg.name() == u"svg")
                view_box = svg.attributes().value("viewBox").toString();
            // readElementText moves the reader on to the closing tag, so it comes after the
            // element has been counted and its name compared. Called without an argument it raises
            // an error on a child element, so a text element with nested markup would fail the
            // hasError check. The texts are joined because the drawing's text may be spread over
            // several elements.
            if (svg.name() == u"text")
                texts += svg.readElementText();
        }
    }
    ASSERT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_EQ(view_box, "0 0 400 300");
    // Either element is a valid way to write the circle, so the two counts are added. Looking up a
    // name that never occurred creates a zero entry, which makes a missing element count as 0.
    EXPECT_EQ(elements["ellipse"] + elements["circle"], 1);
    EXPECT_EQ(elements["polyline"], 1);
    EXPECT_TRUE(texts.contains("Hello")) << texts.toStdString();
}

// Renders one drawing to both formats, paints the SVG onto a white image of the same size and
// compares the inked pixels. It runs once with plain options and once with all three drawing
// options on, because each option has to reach both kinds of output.
TEST(Cli_render, svg_shows_what_the_png_shows)
{
    // A line, a circle, an arc, a closed polyline and two fills in six colours.
    const Temp_file drawing(dxf_text({
        {0, "SECTION"},
        {2, "ENTITIES"},
        {0, "LINE"},
        {8, "0"},
        {62, "1"},
        {10, "0"},
        {20, "0"},
        {11, "90"},
        {21, "35"},
        {0, "CIRCLE"},
        {8, "0"},
        {62, "5"},
        {10, "30"},
        {20, "40"},
        {40, "20"},
        {0, "ARC"},
        {8, "0"},
        {62, "3"},
        {10, "70"},
        {20, "40"},
        {40, "25"},
        {50, "30"},
        {51, "250"},
        {0, "POLYLINE"},
        {8, "0"},
        {62, "6"},
        {66, "1"},
        {70, "1"},
        {0, "VERTEX"},
        {8, "0"},
        {10, "10"},
        {20, "55"},
        {0, "VERTEX"},
        {8, "0"},
        {10, "95"},
        {20, "60"},
        {0, "VERTEX"},
        {8, "0"},
        {10, "80"},
        {20, "5"},
        {0, "SEQEND"},
        // Fills: a solid, and a hatch with an island.
        {0, "SOLID"},
        {8, "0"},
        {62, "4"},
        {10, "100"},
        {20, "0"},
        {11, "120"},
        {21, "0"},
        {12, "100"},
        {22, "20"},
        {0, "HATCH"},
        {8, "0"},
        {62, "2"},
        {70, "1"},
        {2, "SOLID"},
        {91, "2"},
        {92, "2"},
        {72, "0"},
        {73, "1"},
        {93, "4"},
        {10, "100"},
        {20, "30"},
        {10, "130"},
        {20, "30"},
        {10, "130"},
        {20, "60"},
        {10, "100"},
        {20, "60"},
        {97, "0"},
        {92, "2"},
        {72, "0"},
        {73, "1"},
        {93, "3"},
        {10, "110"},
        {20, "40"},
        {10, "120"},
        {20, "40"},
        {10, "115"},
        {20, "50"},
        {97, "0"},
        {75, "0"},
        {76, "1"},
        {0, "ENDSEC"},
        {0, "EOF"},
    }));
    for (const std::string options : {"", "--thick --fill --vertices"}) {
        SCOPED_TRACE(options);
        const fs::path png = drawing.folder() / "picture.png";
        const fs::path svg = drawing.folder() / "picture.svg";
        for (const fs::path& picture : {png, svg}) {
            const Run_result run = run_cli("render " + quoted_path(drawing.path()) + " -o " +
                                           quoted_path(picture) + " --size 300x200 " + options);
            ASSERT_EQ(run.status, 0) << run.err;
        }
        QSvgRenderer renderer(QString::fromStdString(svg.string()));
        ASSERT_TRUE(renderer.isValid());
        // A new QImage holds undefined pixels, so it must be filled before painting. White matches
        // the PNG's background, which keeps untouched areas out of the ink of either picture.
        QImage drawn(300, 200, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        renderer.render(&painter);
        // The painter has to finish before the image is read; the image must not be used as a
        // result while painting on it is still active.
        painter.end();

        const Pixels from_png = inked(QImage(QString::fromStdString(png.string())));
        const Pixels from_svg = inked(drawn);
        // Two blank pictures would agree with each other in all the checks below, so there must be
        // some ink first.
        ASSERT_FALSE(from_png.empty());
        // Strays are looked for in both directions, since one direction alone would accept a
        // picture that merely lacks part of the other. The ink totals are then compared as well,
        // to catch lines of a different width: with 5000 inked pixels in the PNG, the SVG may have
        // from 4000 to 6000.
        EXPECT_TRUE(strays(from_svg, from_png).empty()) << "ink in the SVG only";
        EXPECT_TRUE(strays(from_png, from_svg).empty()) << "ink in the PNG only";
        EXPECT_NEAR(static_cast<double>(from_svg.size()), static_cast<double>(from_png.size()),
                    from_png.size() * 0.2);
    }
}

TEST(Cli_render, exit_statuses_and_nothing_half_written)
{
    const Temp_file drawing(red_cross);
    // This file stands where the first case wants to write its output. That case fails on its
    // input, so the old content must survive: a program that opened the output before reading the
    // drawing would have emptied it.
    const Temp_file existing("precious", "existing.png");
    const std::string in = quoted_path(drawing.path());
    const fs::path folder = existing.folder();

    struct Case {
        std::string arguments;
        int status;
    };
    // Status 1 is for a well-formed command whose input can't be read or whose output can't be
    // written; status 2 is for a command line that is itself wrong. The latter covers an unknown
    // extension or format, a zero width (0x10), a size without a height (640x), and a missing
    // output or input.
    const Case cases[] = {
        {"render " + quoted_path(folder / "missing.dxf") + " -o " + quoted_path(existing.path()), 1},
        {"render " + in + " -o " + quoted_path(folder / "no-such-folder" / "out.png"), 1},
        {"render " + in + " -o " + quoted_path(folder / "out.jpg"), 2},
        {"render " + in + " -o " + quoted_path(folder / "out.png") + " --size 0x10", 2},
        {"render " + in + " -o " + quoted_path(folder / "out.png") + " --size 640x", 2},
        {"render " + in + " -o " + quoted_path(folder / "out.png") + " --format jpg", 2},
        {"render " + in, 2},
        {"render -o " + quoted_path(folder / "out.png"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Run_result run = run_cli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_FALSE(run.err.empty()) << "the reason goes to stderr";
    }

    EXPECT_EQ(read_whole_file(existing.path()), "precious");
    // Listing the folder catches leftovers under any name, such as a temporary file or a newly
    // made no-such-folder, and not just the outputs named in the cases. It relies on the drawing
    // lying in a folder of its own, apart from existing.png.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"existing.png"});
}

} // namespace

// The drawing's file name reaches the SVG's title and its text reaches the body, so both are
// filled with characters that XML treats specially or forbids. The title is compared after
// parsing, which shows that escaping neither loses nor doubles anything; for the text, the
// document merely has to parse.
TEST(Cli_render, svg_stays_well_formed_whatever_the_names_and_texts_hold)
{
    // XML 1.0 has no way to write most control characters, even as references, so they are
    // expected to vanish: bell with two of them comes back as plain bell. A lone byte E9 is not
    // valid UTF-8; it is expected back as the two-byte UTF-8 form of the same Latin-1 letter.
    const struct {
        const char* file_name;
        const char* text;
        const char* title; // as an XML reader gives it back
    } cases[] = {
        {"R&D plan.dxf", "Tom & Jerry", "R&D plan.dxf"},
        {"a<b>c.dxf", "<tag attr=\"1\">", "a<b>c.dxf"},
        {"quotes\"'.dxf", "]]> --> <!--", "quotes\"'.dxf"},
        {"bell\x01\x1f.dxf", "\x01\x02ring\x07\x0b\x0c", "bell.dxf"},
        {"caf\xe9.dxf", "caf\xe9 \xc3\xa9", "caf\xc3\xa9.dxf"},
    };
    for (const auto& c : cases) {
        const Temp_file drawing(dxf_text({{0, "SECTION"},
                                          {2, "ENTITIES"},
                                          {0, "TEXT"},
                                          {8, "0"},
                                          {10, "0"},
                                          {20, "10"},
                                          {40, "5"},
                                          {1, c.text},
                                          {0, "LINE"},
                                          {8, "0"},
                                          {10, "0"},
                                          {20, "0"},
                                          {11, "40"},
                                          {21, "30"},
                                          {0, "ENDSEC"},
                                          {0, "EOF"}}),
                                c.file_name);
        const fs::path picture = drawing.folder() / "hostile.svg";
        const Run_result run = run_cli("render " + quoted_path(drawing.path()) + " -o " +
                                       quoted_path(picture) + " --size 400x300");
        ASSERT_EQ(run.status, 0) << run.err;

        QFile file(QString::fromStdString(picture.string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader svg(&file);
        QString title;
        while (!svg.atEnd()) {
            svg.readNext();
            // Reading goes on to the end of the document after the title is found, because the
            // drawing's text comes through the same reader and an error in it has to be noticed
            // too.
            if (svg.isStartElement() && svg.name() == QLatin1String("title"))
                title = svg.readElementText();
        }
        EXPECT_FALSE(svg.hasError()) << c.file_name << ": " << svg.errorString().toStdString();
        EXPECT_EQ(title.toStdString(), c.title);
    }
}

namespace {

// The desktop's thumbnail makers read the entry's Exec line, put the size,
// the input and a temporary output name of their own (without an extension)
// in its fields, and run it with the program found on PATH.
struct Thumbnailer_entry {
    std::string try_exec;
    std::vector<std::string> exec;
    std::string mime_types;
};

// Collects the three keys the test needs and passes over the rest, including lines without an
// equals sign such as a group heading. If the file can't be opened the loop doesn't run and an
// empty entry comes back, so the caller checks that exec holds something.
Thumbnailer_entry read_thumbnailer_entry()
{
    std::ifstream file(DXFSCOPE_THUMBNAILER);
    Thumbnailer_entry entry;
    for (std::string line; std::getline(file, line);) {
        // The line is cut at the first equals sign, so a value may contain more of them. Nothing
        // is trimmed: a space before the sign would become part of the key and the line would be
        // ignored.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "TryExec") {
            entry.try_exec = value;
        } else if (key == "MimeType") {
            entry.mime_types = value;
        } else if (key == "Exec") {
            // Words are split at white space alone, so quoting inside the Exec line is not
            // understood and quote marks would stay part of a word.
            std::istringstream words(value);
            for (std::string word; words >> word;)
                entry.exec.push_back(word);
        }
    }
    return entry;
}

Run_result run_thumbnailer(const Thumbnailer_entry& entry, const fs::path& input, const fs::path& output,
                           int size)
{
    // The assignment in front of the command puts the tested program's folder first on PATH for
    // this one command, so a bare program name finds this build before an installed one. The
    // folder is quoted as a literal, while "$PATH" is left for the shell to expand.
    std::string command =
        "PATH=" + shell_quoted(fs::path(DXFSCOPE_CLI).parent_path().string()) + ":\"$PATH\"";
    for (const std::string& word : entry.exec) {
        std::string field = word;
        // A field is replaced when it is a whole word; one joined to other characters would be
        // passed on unchanged. Quoting comes after the replacement, so a path with spaces stays a
        // single argument.
        if (word == "%i")
            field = input.string();
        else if (word == "%o")
            field = output.string();
        else if (word == "%s")
            field = std::to_string(size);
        command += " " + shell_quoted(field);
    }
    return run_shell(command);
}

TEST(Cli_render, the_thumbnailer_entry_draws_a_square_png_and_nothing_for_a_bad_file)
{
    const Thumbnailer_entry entry = read_thumbnailer_entry();
    ASSERT_FALSE(entry.exec.empty());
    EXPECT_EQ(entry.try_exec, "dxfscope-cli");
    EXPECT_NE(entry.mime_types.find("image/vnd.dxf;"), std::string::npos);

    const Temp_file drawing(red_cross);
    // The output name has no extension, as with the desktop's temporary names, so the program
    // can't take the format from it; the Exec line has to bring it along.
    const fs::path thumbnail = drawing.folder() / "thumbnail-output";
    const Run_result run = run_thumbnailer(entry, drawing.path(), thumbnail, 128);
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage image(QString::fromStdString(thumbnail.string()), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(128, 128));
    // The box's middle, where the red lines cross, falls on the middle of the 128 pixel square,
    // while (2,2) lies in the corner outside the drawing. Comparing the two avoids fixing either
    // colour.
    EXPECT_NE(image.pixelColor(64, 64), image.pixelColor(2, 2)) << "the cross is drawn";

    const Temp_file bad("not a drawing at all\n", "bad.dxf");
    const fs::path nothing = bad.folder() / "thumbnail-of-bad";
    // A thumbnail maker takes an existing output for a picture, so failure must show both in the
    // status and in the absence of the file.
    EXPECT_NE(run_thumbnailer(entry, bad.path(), nothing, 128).status, 0);
    EXPECT_FALSE(fs::exists(nothing));
}

} // namespace

namespace {

// A 100 mm square with a text in it, in a drawing in millimetres.
const std::string square_in_millimetres = dxf_text({
    {0, "SECTION"},   {2, "HEADER"},     {9, "$INSUNITS"}, {70, "4"},   {0, "ENDSEC"}, {0, "SECTION"},
    {2, "ENTITIES"},  {0, "LWPOLYLINE"}, {8, "0"},         {90, "4"},   {70, "1"},     {10, "0"},
    {20, "0"},        {10, "100"},       {20, "0"},        {10, "100"}, {20, "100"},   {10, "0"},
    {20, "100"},      {0, "TEXT"},       {8, "0"},         {10, "10"},  {20, "50"},    {40, "5"},
    {1, "Square100"}, {0, "ENDSEC"},     {0, "EOF"},
});

// The commands are chained with &&, so the status is 0 when all three tools are found; the paths
// they print are ignored.
bool have_poppler()
{
    return run_shell("command -v pdfinfo && command -v pdftoppm && command -v pdftotext").status == 0;
}

// Checks the scale by measuring: each page is turned into pixels at 254 dpi and the ink's extent
// is compared with the size the square should have on paper. At 1:2 the 100 mm square is 50 mm
// wide, so 500 pixels; at 1:0.5 it is 200 mm, so 2000. Without a scale, A4's 210 mm less 20 mm of
// margins gives 190 mm, so 1900.
TEST(Cli_render, pdf_pages_keep_text_and_vectors_and_print_true_to_scale)
{
    if (!have_poppler())
        GTEST_SKIP()
            << "poppler-utils (pdfinfo, pdftoppm, pdftotext) are not installed; scripts/setup installs them";
    const Temp_file drawing(square_in_millimetres);
    const struct {
        std::string options;
        std::string page;  // as pdfinfo names it
        int square_pixels; // at 254 dpi: 10 pixels a millimetre
    } cases[] = {
        {"--scale 1:1", "595 x 842 pts (A4)", 1000},
        {"--paper a3 --landscape --scale 1:2", "1191 x 842 pts (A3)", 500},
        {"--paper letter --scale 1:0.5", "612 x 792 pts (letter)", 2000},
        // Fitted: the page's width less two 10 mm margins.
        {"", "595 x 842 pts (A4)", 1900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const fs::path pdf = drawing.folder() / "page.pdf";
        const Run_result run =
            run_cli("render " + quoted_path(drawing.path()) + " -o " + quoted_path(pdf) + " " + c.options);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run_shell("pdfinfo " + quoted_path(pdf)).out.find("Page size:       " + c.page),
                  std::string::npos);
        EXPECT_NE(run_shell("pdftotext " + quoted_path(pdf) + " -").out.find("Square100"), std::string::npos)
            << "texts stay text";
        // pdfimages -list prints two heading lines before its table, and tail drops them. What is
        // left is one line for each embedded image, so an empty result means there are none.
        EXPECT_EQ(run_shell("pdfimages -list " + quoted_path(pdf) + " | tail -n +3").out, "")
            << "no raster images: lines stay lines";

        // The name is given without an extension because pdftoppm adds .png itself; -singlefile
        // keeps it from adding a page number as well, so the name to load is known.
        const fs::path raster = drawing.folder() / "page";
        ASSERT_EQ(run_shell("pdftoppm -r 254 -gray -png -singlefile " + quoted_path(pdf) + " " +
                            quoted_path(raster))
                      .status,
                  0);
        const QImage page(QString::fromStdString(raster.string() + ".png"));
        ASSERT_FALSE(page.isNull());
        // The text lies within the square, so it doesn't widen the bounds, and the extent measured
        // is that of the outline alone.
        const Bounds ink = bounds_of(inked(page));
        // The lines' own width adds at most a few pixels.
        EXPECT_NEAR(ink.right - ink.left, c.square_pixels, 4);
        EXPECT_NEAR(ink.bottom - ink.top, c.square_pixels, 4);
    }
}

} // namespace

namespace {

// Many small texts, some turned, over a few lines: at the fitted view most
// capitals are 1 to 2 pixels high, so the level of detail tints them.
std::string small_texts()
{
    std::ostringstream out;
    // Each DXF pair takes two lines, the group code and then its value. The values come in as
    // strings, so numbers are formatted by the caller.
    const auto pair = [&out](int code, const std::string& value) {
        out << code << "\r\n" << value << "\r\n";
    };
    pair(0, "SECTION");
    pair(2, "ENTITIES");
    // Positions, sizes and angles come from the index by remainders, which scatters the texts yet
    // gives the same drawing on each run. For i = 30 the text stands at (110, 190) with height
    // 2.2, colour 3 and an angle of 870 % 360 = 150 degrees. Heights run from 1.0 to 4.6 in seven
    // steps, and one text in three is turned.
    for (int i = 0; i < 400; ++i) {
        pair(0, "TEXT");
        pair(8, "0");
        pair(62, std::to_string(1 + i % 7));
        pair(10, std::to_string((i * 37) % 1000));
        pair(20, std::to_string((i * 53) % 700));
        pair(40, std::to_string(1.0 + (i % 7) * 0.6));
        if (i % 3 == 0)
            pair(50, std::to_string((i * 29) % 360));
        pair(1, "Text " + std::to_string(i));
    }
    for (const auto& [code, value] : std::vector<std::pair<int, std::string>>{{0, "LINE"},
                                                                              {8, "0"},
                                                                              {10, "0"},
                                                                              {20, "0"},
                                                                              {11, "1000"},
                                                                              {21, "700"},
                                                                              {0, "ENDSEC"},
                                                                              {0, "EOF"}})
        pair(code, value);
    return out.str();
}

// Level of detail (--fast) draws texts too small to read as the tint of
// their letters: on the benchmark's kind of drawing (fewer entities), on
// many small texts and on the samples, within half a per cent of the pixels
// of the full paint (--exact, the default) as the eye tells pixels apart;
// on the first two it does take the cheap way. The classic reading and
// vector pictures never take it.
TEST(Cli_render, level_of_detail_stays_within_half_a_per_cent_of_the_full_paint)
{
    const Temp_file texts(small_texts(), "small_texts.dxf");
    const fs::path out = texts.folder();
    const fs::path bench_like = out / "bench_like.dxf";
    ASSERT_EQ(run_shell("python3 " + quoted_path(DXFSCOPE_GEN_LARGE) + " " + quoted_path(bench_like) +
                        " --entities 20000 --layers 20")
                  .status,
              0);
    // These two drawings are known to hold texts small enough for the cheap way, so they must also
    // show a difference. The samples added below need only stay within the limit.
    const std::vector<fs::path> tinted{bench_like, texts.path()};
    std::vector<fs::path> drawings = tinted;
    for (const char* sample : {"floor_plan.dxf", "flange.dxf", "title_block.dxf"})
        drawings.push_back(fs::path(DXFSCOPE_SAMPLES) / sample);
    for (const fs::path& drawing : drawings) {
        SCOPED_TRACE(drawing.string());
        for (const char* size : {"1600x1000", "400x300"}) {
            SCOPED_TRACE(size);
            // The string ends in the output option, so the path can follow it directly. All three
            // pictures share the drawing and the size and differ just in the paint option.
            const std::string common = quoted_path(drawing) + " --size " + size + " -o ";
            ASSERT_EQ(run_cli("render --fast " + common + quoted_path(out / "lod.png")).status, 0);
            ASSERT_EQ(run_cli("render --exact " + common + quoted_path(out / "full.png")).status, 0);
            ASSERT_EQ(run_cli("render " + common + quoted_path(out / "default.png")).status, 0);
            // The files are compared byte for byte: leaving the option out has to give the very
            // same PNG as --exact, not merely a similar picture.
            EXPECT_EQ(read_whole_file(out / "default.png"), read_whole_file(out / "full.png"));
            const QImage lod(QString::fromStdString((out / "lod.png").string()));
            const QImage full(QString::fromStdString((out / "full.png").string()));
            ASSERT_EQ(lod.size(), full.size());
            // At 1600x1000 the limit allows 8000 differing pixels out of 1.6 million, at 400x300
            // it allows 600 out of 120000.
            EXPECT_LE(differing_share(lod, full), 0.005);
            if (std::string(size) == "1600x1000" &&
                std::find(tinted.begin(), tinted.end(), drawing) != tinted.end()) {
                // The upper limit alone would also hold if --fast did nothing, so some difference
                // is required here. This is asked at the larger size and for the two drawings full
                // of small texts.
                EXPECT_GT(differing_share(lod, full, 0), 0) << "the small texts take the cheap way";
            }
        }
    }
    // Both pictures use --classic and the second adds --fast. Identical bytes show that the option
    // is accepted but has no effect there; the two SVGs below are compared in the same way.
    const std::string classic = "render --classic " + quoted_path(texts.path()) + " -o ";
    ASSERT_EQ(run_cli(classic + quoted_path(out / "classic.png")).status, 0);
    ASSERT_EQ(run_cli(classic + quoted_path(out / "classic_exact.png") + " --fast").status, 0);
    EXPECT_EQ(read_whole_file(out / "classic.png"), read_whole_file(out / "classic_exact.png"));
    const std::string svg = "render " + quoted_path(texts.path()) + " -o ";
    ASSERT_EQ(run_cli(svg + quoted_path(out / "a.svg")).status, 0);
    ASSERT_EQ(run_cli(svg + quoted_path(out / "b.svg") + " --fast").status, 0);
    EXPECT_EQ(read_whole_file(out / "a.svg"), read_whole_file(out / "b.svg"));
    // The two options contradict each other, so giving both is a usage error with status 2,
    // whatever their order might suggest about the last one winning.
    EXPECT_EQ(run_cli(svg + quoted_path(out / "c.png") + " --exact --fast").status, 2);
}

} // namespace
