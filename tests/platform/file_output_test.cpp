/*
 * Writes through Replacing_file_output into throwaway folders and checks what is left on disk
 * afterwards. Each case prepares a target, writes to it inside a scope or try block, and looks at
 * the content, the number of folder entries, the file type or the mode once the writer is gone.
 * The first cases cover plain files with and without a commit, a missing folder and a write that
 * fails part-way. The last one runs a table of target kinds, in which prepare() builds the target
 * and tells where the text should arrive. The old text has to stay readable until commit().
 */
#include "platform/file_output.h"

#include "platform/errors.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Counts the direct entries of the folder and does not descend into subfolders. A result of 1
// beside an existing target means that no temporary file stayed behind.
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
        // The target is read while the writer is open and 3 MiB have been passed to it, so data
        // that has outgrown the buffer must not have reached the target yet.
        EXPECT_EQ(read_whole_file(existing.path()), "old contents");
        out.commit();
    }
    // "new " gives 4 bytes and 3 << 20 gives 3,145,728, so 3,145,732 bytes are expected, with
    // nothing of the old text left over.
    EXPECT_EQ(read_whole_file(existing.path()).size(), 4u + (3u << 20));
    EXPECT_EQ(files_in(existing.folder()), 1);
}

TEST(ReplacingFileOutput, WithoutCommitLeavesTheTargetAndNoTemporaryFile)
{
    Temp_file existing("old contents", "plan.dxf");
    {
        Replacing_file_output out(existing.path_string());
        // The scope ends without commit(), so the destructor alone has to discard what was
        // written.
        out.write("half a drawing");
    }
    EXPECT_EQ(read_whole_file(existing.path()), "old contents");
    EXPECT_EQ(files_in(existing.folder()), 1);
}

TEST(ReplacingFileOutput, MissingFolderIsAnIoErrorWithTheSystemText)
{
    // Used just for its folder, below which the target names a subfolder that does not exist.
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
    // By default SIGXFSZ ends the process when a write passes the size limit. With the signal
    // ignored, write() returns an error that the code can report.
    const auto saved_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowering the soft limit alone lets an ordinary user raise it again later. The limit of 1 MiB
    // lies below the 3 MiB written, so the failure comes after part of the data is out.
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
    // The limit and the handler belong to the whole process, so both are put back before the
    // expectations and before another test writes a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, saved_handler);

    EXPECT_TRUE(failed);
    EXPECT_EQ(read_whole_file(existing.path()), "old contents");
    EXPECT_EQ(files_in(existing.folder()), 1);
}

namespace {

enum class Target_kind { regular, setuid, symlink, dangling_symlink, fifo, read_only, character_device };

// The two paths are the same except for links, where path is the link and holder is the file it
// points to.
struct Prepared_target {
    fs::path path;   // what is handed to the writer
    fs::path holder; // where the text ends up (the link's file, the FIFO)
};

// Creates the target in the folder, which must not yet hold plan.dxf or link.dxf. Kinds that begin
// with a text hold "old", so a refused write can be told from a finished one.
Prepared_target prepare(Target_kind kind, const fs::path& folder)
{
    const fs::path file = folder / "plan.dxf";
    switch (kind) {
    case Target_kind::regular:
        write_whole_file(file, "old");
        fs::permissions(file, fs::perms(0640));
        return {file, file};
    case Target_kind::setuid:
        write_whole_file(file, "old");
        fs::permissions(file, fs::perms(04755));
        return {file, file};
    case Target_kind::symlink:
        write_whole_file(file, "old");
        // The link text is relative and is resolved from the link's own folder, so it leads to the
        // plan.dxf beside it.
        fs::create_symlink("plan.dxf", folder / "link.dxf");
        return {folder / "link.dxf", file};
    case Target_kind::dangling_symlink:
        // plan.dxf is not created here. The writer has to make it through the link.
        fs::create_symlink("plan.dxf", folder / "link.dxf");
        return {folder / "link.dxf", file};
    case Target_kind::fifo:
        mkfifo(file.c_str(), 0600);
        return {file, file};
    case Target_kind::read_only:
        write_whole_file(file, "old");
        fs::permissions(file, fs::perms(0444));
        return {file, file};
    case Target_kind::character_device:
        mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)); // a null device
        return {file, file};
    }
    return {};
}

} // namespace

TEST(ReplacingFileOutput, EachKindOfTargetIsWrittenTheWayItCanBe)
{
    // The setuid row starts as 04755 and expects 0755: the permission bits carry over to the new
    // content, but the setuid bit does not.
    const struct {
        Target_kind kind;
        const char* name;
        bool refused;
        fs::file_type type_after; // of the path handed over
        int mode_after;           // of the holder, -1 not checked
    } cases[] = {
        {Target_kind::regular, "regular 0640", false, fs::file_type::regular, 0640},
        {Target_kind::setuid, "setuid 4755", false, fs::file_type::regular, 0755},
        {Target_kind::symlink, "symlink", false, fs::file_type::symlink, -1},
        {Target_kind::dangling_symlink, "dangling symlink", false, fs::file_type::symlink, -1},
        {Target_kind::fifo, "FIFO with a reader", false, fs::file_type::fifo, -1},
        {Target_kind::read_only, "read-only file", true, fs::file_type::regular, 0444},
        {Target_kind::character_device, "character device", false, fs::file_type::character, -1},
    };
    for (const auto& c : cases) {
        if (c.kind == Target_kind::character_device && geteuid() != 0)
            continue; // only root makes device nodes
        const Temp_file place;
        const Prepared_target target = prepare(c.kind, place.folder());
        std::string read_from_fifo;
        std::thread reader;
        // Opening a FIFO for writing normally waits until someone opens it for reading, so the
        // reader needs its own thread, started before the writer. Its read ends when the writer
        // closes the FIFO.
        if (c.kind == Target_kind::fifo)
            reader = std::thread([&] { read_from_fifo = read_whole_file(target.holder); });

        bool refused = false;
        try {
            Replacing_file_output out(target.path.string());
            out.write("new");
            out.commit();
        } catch (const Io_error& e) {
            refused = true;
            EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
        }
        // The join also makes read_from_fifo ready for use here, as the thread has finished
        // writing it.
        if (reader.joinable())
            reader.join();

        EXPECT_EQ(refused, c.refused) << c.name;
        // symlink_status looks at the link itself, so a link that was replaced by a regular file
        // would be noticed.
        EXPECT_EQ(fs::symlink_status(target.path).type(), c.type_after) << c.name;
        const bool replaced = c.kind == Target_kind::regular || c.kind == Target_kind::setuid ||
                              c.kind == Target_kind::symlink || c.kind == Target_kind::dangling_symlink;
        if (c.kind == Target_kind::fifo) {
            EXPECT_EQ(read_from_fifo, "new");
        } else if (replaced) {
            EXPECT_EQ(read_whole_file(target.holder), "new") << c.name;
        } else if (c.kind == Target_kind::read_only) {
            EXPECT_EQ(read_whole_file(target.holder), "old");
        }
        if (c.mode_after >= 0) {
            // permissions() includes the setuid bit, so 04755 would not compare equal to 0755.
            EXPECT_EQ(static_cast<int>(fs::status(target.holder).permissions()), c.mode_after) << c.name;
        }
        // No temporary file is left beside the target.
        for (const auto& entry : fs::directory_iterator(place.folder()))
            EXPECT_EQ(entry.path().filename().string().rfind(".dxfscope-save-", 0), std::string::npos);
    }
}
