/*
 * Checks the name a drawing is saved under, which gains .dxf unless it already ends in exactly
 * that, in lower case.
 */
#include "app/files/save_name.h"

#include <gtest/gtest.h>

TEST(SaveName, AppendsDxfUnlessTheExtensionIsExactlyDotDxf)
{
    // Dots in folder names don't count, with either kind of slash, and a trailing dot is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"plan", "plan.dxf"},
        {"plan.dxf", "plan.dxf"},
        {"plan.DXF", "plan.DXF.dxf"},
        {"plan.Dxf", "plan.Dxf.dxf"},
        {"plan.dxf.bak", "plan.dxf.bak.dxf"},
        {"/home/site.v2/plan", "/home/site.v2/plan.dxf"},
        {"/home/site.dxf/plan", "/home/site.dxf/plan.dxf"},
        {"/home/site/plan.dxf", "/home/site/plan.dxf"},
        {"C:\\site.dxf\\plan", "C:\\site.dxf\\plan.dxf"},
        {"plan.", "plan..dxf"},
    };
    for (const auto& [chosen, saved] : cases)
        EXPECT_EQ(dxf_save_name(chosen), saved) << chosen;
}
