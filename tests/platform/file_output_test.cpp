#include "platform/file_output.h"

#include "platform/errors.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {
int files_in(const fs::path& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}
} // namespace

TEST(ReplacingFileOutput, ReplacesTheTargetOnlyOnCommit)
{
    Temp_file existing("old contents", "plan.dxf");
    {
        Replacing_file_output out(existing.path_string());
        out.write("new ");
        out.write(std::string(3 << 20, 'x')); // larger than the buffer
        EXPECT_EQ(read_whole_file(existing.path()), "old contents");
        out.commit();
    }
    EXPECT_EQ(read_whole_file(existing.path()).size(), 4u + (3u << 20));
    EXPECT_EQ(files_in(existing.folder()), 1);
}

TEST(ReplacingFileOutput, WithoutCommitLeavesTheTargetAndNoTemporaryFile)
{
    Temp_file existing("old contents", "plan.dxf");
    {
        Replacing_file_output out(existing.path_string());
        out.write("half a drawing");
    }
    EXPECT_EQ(read_whole_file(existing.path()), "old contents");
    EXPECT_EQ(files_in(existing.folder()), 1);
}

TEST(ReplacingFileOutput, MissingFolderIsAnIoErrorWithTheSystemText)
{
    Temp_file place;
    const std::string target = (place.folder() / "no-such-folder" / "plan.dxf").string();
    try {
        Replacing_file_output out(target);
        FAIL() << "expected an Io_error";
    } catch (const Io_error& e) {
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
    }
}

TEST(ReplacingFileOutput, WriteFailurePartWayKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    Temp_file existing("old contents", "plan.dxf");
    // A file size limit makes write() fail with EFBIG part-way, like a full disk.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto saved_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1 << 20;
    setrlimit(RLIMIT_FSIZE, &small);
    bool failed = false;
    try {
        Replacing_file_output out(existing.path_string());
        out.write(std::string(3 << 20, 'x'));
        out.commit();
    } catch (const Io_error&) {
        failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, saved_handler);

    EXPECT_TRUE(failed);
    EXPECT_EQ(read_whole_file(existing.path()), "old contents");
    EXPECT_EQ(files_in(existing.folder()), 1);
}
