// What WriteWholeFile does with each kind of thing a path can name: a regular file or a new
// name is replaced through a synced temporary file and a rename; a device or FIFO is written
// in place and stays what it is; a link stays a link and its target is written by its kind;
// a folder or a missing folder is an error with the reason.
#include "export/whole_file.h"
#include "support/files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

constexpr std::string_view NewBytes = "序号,买家ID\r\n1,tb_小丸子\r\n";
// The null device's numbers on Linux.
constexpr unsigned NullMajor = 1;
constexpr unsigned NullMinor = 3;

// Reads a FIFO to its end on a thread of its own, as the other end of a pipe does.
class FifoReader {
public:
    explicit FifoReader(fs::path fifo)
        : m_fifo(std::move(fifo))
        , m_thread([this] {
            int const descriptor = open(m_fifo.c_str(), O_RDONLY | O_CLOEXEC);
            if (descriptor < 0)
                return;
            char buffer[4096];
            for (ssize_t count; (count = read(descriptor, buffer, sizeof buffer)) > 0;)
                m_bytes.append(buffer, static_cast<std::size_t>(count));
            close(descriptor);
        })
    {
    }

    // The bytes read; a writer that never opened the FIFO is stood in for, so the reader
    // ends either way.
    std::string Finish()
    {
        int const stand_in = open(m_fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (stand_in >= 0)
            close(stand_in);
        m_thread.join();
        return m_bytes;
    }

private:
    fs::path m_fifo;
    std::string m_bytes;
    std::thread m_thread;
};

struct Case {
    char const* what;
    // Makes what the output path names in folder and returns the path to write.
    std::function<fs::path(TemporaryFolder const&)> make;
    // Where the bytes must arrive (empty: nowhere), and what the path must be afterwards.
    std::function<fs::path(TemporaryFolder const&)> receiver;
    fs::file_type kind_after; // of the path itself, links not followed
    std::string_view error; // empty: written
};

TEST(WriteWholeFile, WritesEachKindByItsRule)
{
    Case const cases[] = {
        {"a regular file",
            [](auto const& f) {
                WriteBytes(f / "rows.csv", "old rows");
                return f / "rows.csv";
            },
            [](auto const& f) { return f / "rows.csv"; }, fs::file_type::regular, ""},
        {"a new name", [](auto const& f) { return f / "new.csv"; },
            [](auto const& f) { return f / "new.csv"; }, fs::file_type::regular, ""},
        {"a link to a file",
            [](auto const& f) {
                WriteBytes(f / "target.csv", "old rows");
                fs::create_symlink("target.csv", f / "link.csv");
                return f / "link.csv";
            },
            [](auto const& f) { return f / "target.csv"; }, fs::file_type::symlink, ""},
        {"a dangling link",
            [](auto const& f) {
                fs::create_symlink(f / "not yet.csv", f / "dangling.csv");
                return f / "dangling.csv";
            },
            [](auto const& f) { return f / "not yet.csv"; }, fs::file_type::symlink, ""},
        {"a link to a link to a file",
            [](auto const& f) {
                WriteBytes(f / "target.csv", "old rows");
                fs::create_symlink("target.csv", f / "first.csv");
                fs::create_symlink(f / "first.csv", f / "second.csv");
                return f / "second.csv";
            },
            [](auto const& f) { return f / "target.csv"; }, fs::file_type::symlink, ""},
        {"the null device", [](auto const&) { return fs::path("/dev/null"); }, nullptr,
            fs::file_type::character, ""},
        {"a link to the null device",
            [](auto const& f) {
                fs::create_symlink("/dev/null", f / "to null");
                return f / "to null";
            },
            nullptr, fs::file_type::symlink, ""},
        {"a folder",
            [](auto const& f) {
                fs::create_directory(f / "folder.csv");
                return f / "folder.csv";
            },
            nullptr, fs::file_type::directory, "it is a folder"},
        {"a missing folder", [](auto const& f) { return f / "missing" / "rows.csv"; }, nullptr,
            fs::file_type::not_found, "does not exist"},
        {"a file as folder",
            [](auto const& f) {
                WriteBytes(f / "plain", "x");
                return f / "plain" / "rows.csv";
            },
            nullptr, fs::file_type::not_found, "is not a folder"},
        {"a link in a circle",
            [](auto const& f) {
                fs::create_symlink("b", f / "a");
                fs::create_symlink("a", f / "b");
                return f / "a";
            },
            nullptr, fs::file_type::symlink, "symbolic links"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder("whole-file");
        fs::path const path = c.make(folder);
        auto const failure = WriteWholeFile(path, NewBytes);
        if (c.error.empty()) {
            EXPECT_EQ(failure, std::nullopt);
        } else {
            ASSERT_TRUE(failure);
            EXPECT_NE(failure->find("cannot write " + path.string() + ": "), std::string::npos) << *failure;
            EXPECT_NE(failure->find(c.error), std::string::npos) << *failure;
        }
        EXPECT_EQ(fs::symlink_status(path).type(), c.kind_after);
        if (c.receiver) {
            EXPECT_EQ(FileBytes(c.receiver(folder)), NewBytes);
        }
        // Nothing is left beside the path: no temporary file, no replaced copy.
        for (auto const& entry : fs::directory_iterator(folder.Path()))
            EXPECT_EQ(entry.path().string().find(".saving-"), std::string::npos) << entry.path();
    }
}

TEST(WriteWholeFile, FifoIsWrittenInPlace)
{
    TemporaryFolder folder("whole-file");
    fs::path const fifo = folder / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("pipe", folder / "to pipe");
    for (fs::path const& path : {fifo, folder / "to pipe"}) {
        SCOPED_TRACE(path.string());
        FifoReader reader(fifo);
        EXPECT_EQ(WriteWholeFile(path, NewBytes), std::nullopt);
        EXPECT_EQ(reader.Finish(), NewBytes);
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "to pipe")));
}

// A device node of the test's own (the null device's numbers) stays a device: as root,
// replacing it would have been allowed.
TEST(WriteWholeFile, DeviceNodeIsWrittenInPlace)
{
    TemporaryFolder folder("whole-file");
    fs::path const device = folder / "null";
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(NullMajor, NullMinor)) != 0)
        GTEST_SKIP() << "making a device node needs root";
    EXPECT_EQ(WriteWholeFile(device, NewBytes), std::nullopt);
    struct stat status { };
    ASSERT_EQ(lstat(device.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(status.st_rdev, makedev(NullMajor, NullMinor));
}

// A replaced file keeps its permissions; a new one gets those the creation mask allows.
TEST(WriteWholeFile, ReplacedFileKeepsItsPermissions)
{
    TemporaryFolder folder("whole-file");
    fs::path const kept = folder / "kept.csv";
    WriteBytes(kept, "old");
    fs::perms const mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(kept, mode);
    ASSERT_EQ(WriteWholeFile(kept, NewBytes), std::nullopt);
    EXPECT_EQ(fs::status(kept).permissions(), mode);

    mode_t const mask = umask(022);
    ASSERT_EQ(WriteWholeFile(folder / "fresh.csv", NewBytes), std::nullopt);
    umask(mask);
    EXPECT_EQ(fs::status(folder / "fresh.csv").permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

}
}
