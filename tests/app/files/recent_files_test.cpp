/*
 * Checks a list of file names that keeps the latest first, holds a name once and lets the oldest
 * drop off at its limit. The same rules are tried on names added one by one and on a whole
 * remembered list given to the constructor.
 */
#include "app/files/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Names = std::vector<std::string>;

TEST(Recent_files, TheLatestFirstEachOnceAtMostTen)
{
    Recent_files files;
    EXPECT_EQ(files.last_folder(), "");
    files.add("/a/one.dxf");
    files.add("/b/two.dxf");
    files.add("/a/one.dxf"); // again: back to the top, once
    EXPECT_EQ(files.names(), (Names{"/a/one.dxf", "/b/two.dxf"}));
    EXPECT_EQ(files.last_folder(), "/a");
    files.remove("/a/one.dxf");
    files.remove("/not/there.dxf");
    EXPECT_EQ(files.names(), Names{"/b/two.dxf"});

    // Names 0 to 11 go in; with ten places 2 to 11 stay, and /b/two.dxf falls off before 0 and 1.
    for (int i = 0; i < 12; ++i)
        files.add("/c/" + std::to_string(i) + ".dxf");
    ASSERT_EQ(files.names().size(), Recent_files::most);
    EXPECT_EQ(files.names().front(), "/c/11.dxf");
    EXPECT_EQ(files.names().back(), "/c/2.dxf");
}

TEST(Recent_files, ARememberedListIsCleanedAsItIsTaken)
{
    Names remembered = {"/x/new.dxf", "", "/x/old.dxf", "/x/new.dxf"};
    // Blank and repeated names go before the limit counts: new and old take two places, which
    // leaves eight for /y/0 to /y/7.
    for (int i = 0; i < 10; ++i)
        remembered.push_back("/y/" + std::to_string(i) + ".dxf");
    const Recent_files files(remembered);
    ASSERT_EQ(files.names().size(), Recent_files::most);
    EXPECT_EQ(files.names().at(0), "/x/new.dxf");
    EXPECT_EQ(files.names().at(1), "/x/old.dxf");
    EXPECT_EQ(files.names().back(), "/y/7.dxf");
}
