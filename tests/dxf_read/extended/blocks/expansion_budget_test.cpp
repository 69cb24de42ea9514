// Block expansion is bounded by what the copies hold, not by how many there
// are: small files that ask for huge grids of costly copies end within the
// budget, with the one box of the cut.

#include "dxf_read/extended/blocks/expansion_budget.h"
#include "dxf_read/read_fixture.h"
#include "support/dxf_text.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

std::string drawing(const std::string& block_body, const std::string& insert_groups)
{
    return dxf_text({{0, "SECTION"},
                     {2, "BLOCKS"},
                     {0, "BLOCK"},
                     {8, "0"},
                     {2, "U"},
                     {70, "0"},
                     {10, "0"},
                     {20, "0"}}) +
           block_body +
           dxf_text({{0, "ENDBLK"},
                     {0, "ENDSEC"},
                     {0, "SECTION"},
                     {2, "ENTITIES"},
                     {0, "INSERT"},
                     {8, "0"},
                     {2, "U"},
                     {10, "0"},
                     {20, "0"}}) +
           insert_groups + dxf_text({{0, "ENDSEC"}, {0, "EOF"}});
}

// An n by n grid of the block.
std::string grid(int n, std::string_view more = "")
{
    const std::string count = std::to_string(n);
    return std::string(more) + dxf_text({{70, count}, {71, count}, {44, "3"}, {45, "3"}});
}

struct Bomb {
    const char* what;
    std::string text;
};

// The smallest files that asked for far more than the machine holds.
std::vector<Bomb> bombs()
{
    std::string polyline = dxf_text({{0, "LWPOLYLINE"}, {8, "0"}, {90, "1024"}});
    for (int i = 0; i < 1024; ++i)
        polyline += dxf_text({{10, std::to_string(i % 10)}, {20, std::to_string(i / 10 % 10)}});
    std::string paragraphs;
    for (int i = 0; i < 1000; ++i)
        paragraphs += "word word word word word word word word word word word word word word word\\P";
    return {
        {"a circle squeezed into a 70-point ellipse",
         drawing(dxf_text({{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}}),
                 grid(2237, dxf_text({{42, "2"}})))},
        {"an arc of bulge 1e10 in a tilted plane", drawing(dxf_text({{0, "LWPOLYLINE"},
                                                                     {8, "0"},
                                                                     {90, "2"},
                                                                     {10, "0"},
                                                                     {20, "0"},
                                                                     {42, "1e10"},
                                                                     {10, "1"},
                                                                     {20, "0"},
                                                                     {210, "0.6"},
                                                                     {220, "0"},
                                                                     {230, "0.8"}}),
                                                           grid(3000))},
        {"a 1,024-vertex polyline", drawing(polyline, grid(3000))},
        {"a 100 KB MTEXT",
         drawing(dxf_text({{0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, paragraphs}}),
                 grid(3000))},
    };
}

constexpr bool built_with_sanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// Reads the text in a child process whose address space is limited, and
// tells how the child ended: 0 when the read was cut with one box, 2 when it
// was not cut, 3 when it ran out of memory, or the signal that ended it.
int read_in_limited_child(const std::string& text, rlim_t address_space)
{
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{address_space, address_space};
        setrlimit(RLIMIT_AS, &limit);
        int status = 2;
        try {
            const Read_result r(text);
            if (r.prompts.shown.size() == 1 &&
                r.prompts.shown[0].text.starts_with("Block references cut at "))
                status = 0;
            for (const auto& shown : r.prompts.shown)
                if (shown.text.starts_with("Out of memory"))
                    status = 3;
        } catch (...) {
            status = 4;
        }
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(ExpansionBudget, BombsEndWithinTheBudgetUnderAMemoryLimit)
{
    if (built_with_sanitizer)
        GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
    // The budget is about 512 MB of copies; the program and its libraries
    // come on top.
    constexpr rlim_t address_space = rlim_t{1536} << 20;
    for (const Bomb& bomb : bombs())
        EXPECT_EQ(read_in_limited_child(bomb.text, address_space), 0) << bomb.what;
}

TEST(ExpansionBudget, TheCutIsOneBoxWhoseOkKeepsAndCancelStops)
{
    const Read_options small_budget{.max_block_bytes = 100'000};
    const std::string text = drawing(dxf_text({{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}}),
                                     grid(100, dxf_text({{42, "2"}})));
    const Read_result kept(text, {Prompt_answer::ok}, small_budget);
    ASSERT_EQ(kept.prompts.shown.size(), 1U);
    const std::string& box = kept.prompts.shown[0].text;
    const std::string prefix = "Block references cut at ";
    ASSERT_TRUE(box.starts_with(prefix)) << box;
    const std::size_t copies = std::stoul(box.substr(prefix.size()));
    EXPECT_NE(box.find(" copies: "), std::string::npos) << box;
    EXPECT_NE(box.find(".dxf"), std::string::npos) << box;
    // Far fewer than the grid asks for; the copies made stay, with the
    // insert itself.
    EXPECT_GT(copies, 10U);
    EXPECT_LT(copies, 100U);
    std::size_t kept_entities = 0;
    for (const auto& layer : kept.layers)
        for (const auto& list : layer->entity_lists())
            kept_entities += static_cast<std::size_t>(list->num_entities());
    EXPECT_EQ(kept_entities, copies + 1);

    const Read_result stopped(text, {Prompt_answer::cancel}, small_budget);
    ASSERT_EQ(stopped.prompts.shown.size(), 2U);
    EXPECT_EQ(stopped.prompts.shown[1].text, "User aborted");
}

TEST(ExpansionBudget, ADrawingOfAMillionPlainCopiesStaysWellInside)
{
    // The benchmark's block: lines, circles, arcs, 8-vertex polylines and
    // short texts; a million copies of its mix take under half the budget.
    const std::string block_body =
        dxf_text({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "5"}}) +
        dxf_text({{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "3"}}) +
        dxf_text({{0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "3"}, {50, "10"}, {51, "80"}}) +
        dxf_text({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "1"}}) +
        [] {
            std::string vertices;
            for (int i = 0; i < 8; ++i)
                vertices +=
                    dxf_text({{0, "VERTEX"}, {8, "0"}, {10, std::to_string(i)}, {20, std::to_string(i % 3)}});
            return vertices;
        }() +
        dxf_text({{0, "SEQEND"}, {0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2.5"}, {1, "Part 49"}});
    const Read_result r(drawing(block_body, dxf_text({{41, "-1"}, {50, "30"}})));
    ASSERT_TRUE(r.prompts.shown.empty());
    std::size_t bytes = 0;
    std::size_t copies = 0;
    for (const auto& layer : r.layers)
        for (const auto& list : layer->entity_lists())
            for (const auto& entity : list->entities()) {
                bytes += approximate_entity_bytes(*entity);
                ++copies;
            }
    EXPECT_LT(static_cast<double>(bytes) / static_cast<double>(copies) * 1'020'000,
              static_cast<double>(Read_options{}.max_block_bytes) / 2);
}

} // namespace
