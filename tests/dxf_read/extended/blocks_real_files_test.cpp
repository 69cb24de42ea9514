// Real drawings built from blocks: the copies our reading makes hold the same
// geometry as ezdxf's exploded block references (an independent reader).

#include "database/dxf_layer.h"
#include "database/dxf_object.h"
#include "database/entity_list.h"
#include "dxf_read/message_list.h"
#include "entities/line_circle_arc.h"
#include "entities/text.h"
#include "support/run_command.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One drawn entity reduced to a kind word and its numbers. The order of the numbers is a contract
// with the script that prints ezdxf's side, because same() compares them by position.
struct Shape {
    std::string kind;
    std::vector<double> numbers;
};

// Brings an angle into 0 to 360 so that equal directions compare equal. fmod keeps the sign of its
// input, so -pi/2 gives -90 and then 270. A tiny negative angle would end just under 360, far from
// 0 for same(), so values that close are folded to 0.
double degrees(double radians)
{
    double result = std::fmod(radians * 180 / std::numbers::pi, 360.0);
    if (result < 0)
        result += 360;
    return std::fabs(result - 360) < 1e-9 ? 0 : result;
}

// Flattens the drawing, layer by layer, into shapes without layer, colour or z. The class name
// picks the static_cast, so each name must belong to exactly the type cast to. An entity of
// another class is passed over silently.
std::vector<Shape> our_shapes(const DXF_Object& drawing)
{
    std::vector<Shape> shapes;
    for (const auto& layer : drawing.layer_lists()) {
        for (const auto& list : layer->entity_lists()) {
            for (const auto& entity : list->entities()) {
                const std::string name = entity->class_name();
                if (name == "Line_") {
                    const auto& l = static_cast<const Line_&>(*entity);
                    shapes.push_back({"LINE", {l.p1.x, l.p1.y, l.p2.x, l.p2.y}});
                } else if (name == "Circle_") {
                    const auto& c = static_cast<const Circle_&>(*entity);
                    shapes.push_back({"CIRCLE", {c.p1.x, c.p1.y, c.radius}});
                } else if (name == "Arc_") {
                    const auto& a = static_cast<const Arc_&>(*entity);
                    shapes.push_back(
                        {"ARC", {a.p1.x, a.p1.y, a.radius, degrees(a.angle1), degrees(a.angle2)}});
                } else if (name == "Point_") {
                    const auto& p = static_cast<const Point_&>(*entity);
                    shapes.push_back({"POINT", {p.p1.x, p.p1.y}});
                } else if (name == "Text_") {
                    const auto& t = static_cast<const Text_&>(*entity);
                    // Position and height alone are compared; the string is left out.
                    shapes.push_back({"TEXT", {t.p1.x, t.p1.y, t.height}});
                }
            }
        }
    }
    return shapes;
}

std::vector<Shape> ezdxf_shapes(const std::string& file)
{
    const Run_result run =
        run_shell("/usr/bin/python3 " + shell_quoted(DXFSCOPE_EZDXF_EXPLODED) + " " + shell_quoted(file));
    // EXPECT rather than ASSERT, since ASSERT needs a void function. After a failed run with no
    // output the caller's check for an empty list ends the test.
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<Shape> shapes;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        Shape shape;
        words >> shape.kind;
        for (double value; words >> value;)
            shape.numbers.push_back(value);
        shapes.push_back(shape);
    }
    return shapes;
}

// The tolerance is 1e-6 for values up to 1 and grows with larger ones, so 5000 may differ by
// 0.005. Its scale comes from b, which the caller fills with ezdxf's shape.
bool same(const Shape& a, const Shape& b)
{
    if (a.kind != b.kind || a.numbers.size() != b.numbers.size())
        return false;
    for (std::size_t i = 0; i < a.numbers.size(); ++i)
        if (std::fabs(a.numbers[i] - b.numbers[i]) > 1e-6 * std::max(1.0, std::fabs(b.numbers[i])))
            return false;
    return true;
}

std::string text_of(const Shape& shape)
{
    std::ostringstream text;
    text << shape.kind;
    for (const double value : shape.numbers)
        text << ' ' << value;
    return text.str();
}

TEST(Blocks_real_files, copies_match_ezdxf_exploded_references)
{
    if (run_shell("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null").status != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::vector<std::string> files = {
        "/usr/share/librecad/library/elektro/transistor/vt31.dxf",
        "/usr/share/librecad/library/elektro/opto/ve16.dxf",
        "/usr/share/librecad/library/sheets/A4H.dxf",
        "/usr/share/librecad/library/plan/architect/Complete-Lib-E.dxf",
        "/usr/share/openscad/testdata/dxf/transform-insert.dxf",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        if (!std::filesystem::exists(file)) {
            std::cout << "missing, not compared: " << file << '\n';
            continue;
        }
        Scripted_prompts prompts;
        Message_list messages;
        const std::unique_ptr<DXF_Object> drawing = DXF_Object::create_from_file(file, &messages);
        ASSERT_NE(drawing, nullptr);
        EXPECT_TRUE(prompts.texts().empty());

        std::vector<Shape> ours = our_shapes(*drawing);
        const std::vector<Shape> theirs = ezdxf_shapes(file);
        // Without this, a drawing that both sides read as empty would pass having compared
        // nothing.
        ASSERT_FALSE(theirs.empty());
        // Each of theirs takes one equal shape of ours.
        std::vector<bool> taken(ours.size(), false);
        // Greedy matching in which order does not matter but number does: two coincident lines
        // from ezdxf need two of ours, because a taken shape cannot serve twice.
        int unmatched = 0;
        for (const Shape& shape : theirs) {
            bool found = false;
            for (std::size_t i = 0; i < ours.size() && !found; ++i) {
                if (!taken[i] && same(ours[i], shape)) {
                    taken[i] = true;
                    found = true;
                }
            }
            // The count rises for each miss, but only the first five are reported, so a badly read
            // drawing does not flood the output.
            if (!found && ++unmatched <= 5)
                ADD_FAILURE() << "ezdxf's " << text_of(shape) << " is not among ours";
        }
        // Shapes left untaken are copies we made that ezdxf does not have, such as a block drawn
        // twice.
        int extra = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            if (!taken[i] && ++extra <= 5)
                ADD_FAILURE() << "our " << text_of(ours[i]) << " is not among ezdxf's";
        std::cout << std::filesystem::path(file).filename().string() << ": " << theirs.size()
                  << " shapes compared\n";
    }
}

} // namespace
