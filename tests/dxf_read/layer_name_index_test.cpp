#include "dxf_read/layer_name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LayerNameIndex, FirstIndexOfEachNameThroughGrowth)
{
    // Every name twice, so that the table grows many times over with
    // repeats that must not displace the first index.
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i)
        names.push_back("L" + std::to_string(i % 1500));
    const auto name_of = [&names](int index) -> std::string_view {
        return names[static_cast<std::size_t>(index)];
    };

    Layer_name_index index;
    EXPECT_EQ(index.find("L0", name_of), -1);
    for (std::size_t i = 0; i < names.size(); ++i)
        index.add(names[i], static_cast<int>(i), name_of);
    for (int i = 0; i < 1500; ++i)
        EXPECT_EQ(index.find("L" + std::to_string(i), name_of), i);
    EXPECT_EQ(index.find("L1500", name_of), -1);
    EXPECT_EQ(index.find("l1", name_of), -1);
    EXPECT_EQ(index.find("", name_of), -1);

    index.clear();
    EXPECT_EQ(index.find("L1", name_of), -1);
}

} // namespace
