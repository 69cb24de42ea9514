#include <QApplication>

#include <gtest/gtest.h>

// The main of every GUI test program: one QApplication for all its tests,
// alive from before the first test until after the last.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
