// The reader against damaged files: truncated and byte-flipped copies of
// valid drawings must read to the end without crash, hang or leak, and give
// back every object they made.
#include "read_fixture.h"
#include "support/dxf_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

// Many of these entities carry just part of their groups: the ARC has no centre and the 3DFACE a
// single coordinate. Even the undamaged text therefore makes the reader cope with absent values.
std::string small_drawing()
{
    std::string entities = dxf_text({{0, "LINE"},
                                     {8, "A"},
                                     {10, "1"},
                                     {20, "2"},
                                     {11, "3"},
                                     {21, "4"},
                                     {0, "INSERT"},
                                     {8, "A"},
                                     {66, "1"},
                                     {10, "5"},
                                     {0, "ATTRIB"},
                                     {8, "A"},
                                     {1, "v"},
                                     {2, "T"},
                                     {0, "SEQEND"},
                                     {0, "POLYLINE"},
                                     {8, "A"},
                                     {70, "1"}});
    // Adds vertices from (0, 1.5) to (4, 1.5). The SEQEND that closes the POLYLINE comes right
    // after them.
    for (int i = 0; i < 5; ++i)
        entities += dxf_text({{0, "VERTEX"}, {10, std::to_string(i)}, {20, "1.5"}});
    entities += dxf_text({{0, "SEQEND"},
                          {0, "3DFACE"},
                          {8, "A"},
                          {11, "1"},
                          {0, "ARC"},
                          {8, "A"},
                          {40, "2"},
                          {50, "10"},
                          {51, "20"},
                          {0, "TEXT"},
                          {8, "A"},
                          {1, "t"},
                          {0, "POINT"},
                          {8, "A"},
                          {0, "CIRCLE"},
                          {8, "A"},
                          {40, "1"}});
    return dxf_text({{0, "SECTION"}, {2, "HEADER"},  {9, "$EXTMAX"}, {10, "9"},     {20, "9"},
                     {0, "ENDSEC"},  {0, "SECTION"}, {2, "TABLES"},  {0, "TABLE"},  {2, "VPORT"},
                     {0, "VPORT"},   {2, "*ACTIVE"}, {41, "1.2"},    {0, "ENDTAB"}, {0, "TABLE"},
                     {2, "LAYER"},   {0, "LAYER"},   {2, "A"},       {62, "3"},     {0, "ENDTAB"},
                     {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}}) +
           entities + dxf_text({{0, "ENDSEC"}, {0, "EOF"}});
}

// Reads one damaged copy; fails the test if objects outlive the read.
void read_damaged(const std::string& contents, Prompt_answer answer)
{
    // The counters are compared with their values before the read rather than with zero, so
    // objects held elsewhere do not disturb the check.
    const std::int32_t layers = layers_in_memory;
    const std::int32_t lists = entity_lists_in_memory;
    const std::int32_t entities = entities_in_memory;
    {
        // The inner block destroys the result before the counters are compared, since the layers
        // it holds would still be counted. The three equal answers serve prompts that the damage
        // may raise.
        const Read_result r(contents, {answer, answer, answer});
        EXPECT_TRUE(r.returned);
    }
    EXPECT_EQ(layers_in_memory, layers);
    EXPECT_EQ(entity_lists_in_memory, lists);
    EXPECT_EQ(entities_in_memory, entities);
}

class DamagedFiles : public testing::TestWithParam<const char*> {
protected:
    std::string original() const
    {
        // Compared as std::string, because == on two const char* would compare addresses.
        if (std::string(GetParam()) == "small")
            return small_drawing();
        return read_whole_file(std::filesystem::path(std::getenv("DXFSCOPE_TEST_DATA")) / GetParam());
    }
};

TEST_P(DamagedFiles, TruncatedCopiesRead)
{
    const std::string text = original();
    // Aims at about 150 prefixes: 3000 bytes give a step of 20 and the lengths 0, 20 and so on up
    // to 2980. Below 150 bytes the division gives 0, and the lower bound of 1 keeps the loop
    // moving.
    const std::size_t step = std::max<std::size_t>(1, text.size() / 150);
    for (std::size_t length = 0; length < text.size(); length += step)
        read_damaged(text.substr(0, length), Prompt_answer::ok);
}

TEST_P(DamagedFiles, ByteFlippedCopiesRead)
{
    const std::string text = original();
    // The fixed seed gives the same flips on each run, so a failing copy can be made again.
    std::mt19937 random(20261215);
    // Bytes that steer the reader: line ends, digits, signs, blanks, hex.
    const std::string steering = "\r\n0123456789-+. Ee$";
    for (int copy = 0; copy < 200; ++copy) {
        std::string damaged = text;
        // Copy 0 gets 1 flip, copy 3 gets 4 and copy 4 gets 1 again. Parity also picks the kind of
        // byte below, so arbitrary bytes go with 1 or 3 flips and steering bytes with 2 or 4.
        const int flips = 1 + copy % 4;
        for (int i = 0; i < flips; ++i) {
            const std::size_t at = random() % damaged.size();
            damaged[at] =
                copy % 2 == 0 ? static_cast<char>(random() % 256) : steering[random() % steering.size()];
        }
        read_damaged(damaged, copy % 5 == 0 ? Prompt_answer::cancel : Prompt_answer::ok);
    }
}

// GoogleTest accepts just letters, digits and underscores in these names, so the file name with
// its dot cannot serve as one.
INSTANTIATE_TEST_SUITE_P(Reader, DamagedFiles, testing::Values("small", "later_version.dxf"),
                         [](const auto& info) {
                             return std::string(info.param) == "small" ? "small" : "later";
                         });

} // namespace
