#include "entities/text_layout/shared_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Names come back as given whatever the recent-name memory holds: more names
// than it remembers, repeats after they fell out of it, and the empty name.
TEST(Shared_name, KeepsEachNameThroughTheRecentMemory)
{
    std::vector<std::string> given;
    for (int i = 0; i < 20; ++i)
        given.push_back("STYLE" + std::to_string(i % 13));
    given.push_back("");
    given.push_back("a name longer than the short-string buffer of a string");

    std::vector<Shared_name> names;
    for (const std::string& name : given)
        names.emplace_back(name);
    for (std::size_t i = 0; i < given.size(); ++i)
        EXPECT_EQ(names[i].str(), given[i]) << i;
    EXPECT_TRUE(Shared_name().empty());
    EXPECT_EQ(Shared_name("txt"), "txt");
}

TEST(Shared_name, CopiesAndReassignmentsAreIndependent)
{
    Shared_name style = "STANDARD";
    const Shared_name copy = style;
    style = "ROMANS";
    EXPECT_EQ(copy, "STANDARD");
    EXPECT_EQ(style, "ROMANS");
    EXPECT_EQ(std::string_view(style), "ROMANS");
}
