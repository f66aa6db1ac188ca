// SPDX-License-Identifier: GPL-3.0-or-later
// The writer of the files the user names, on real files: what the name leads to gets the
// content, links and owners stay, devices and pipes are written and never replaced, and a
// failure keeps the old content and leaves nothing beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "files/writer.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace quorbit::files {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string U8(const fs::path& path) {
  const auto text = path.u8string();
  return {text.begin(), text.end()};
}

class FileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("quorbit-writer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
  }
  // What the folder holds, by name: nothing half-written may be left there.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(U8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path folder_;
};

TEST_F(FileWriterTest, NewAndExistingFilesGetExactlyTheBytes) {
  const std::string table = "  1 10000000\r\n  2 01000000\r\n\xB1\xED";  // ends in GBK "表"
  const struct {
    const char* name;
    const char* file;
    std::string old_content;  // empty: no file yet
    std::string bytes;
  } rows[] = {
      {"a new file", "new.txt", "", table},
      {"a longer file is replaced whole, not overwritten", "longer.txt", std::string(5000, 'x'),
       table},
      {"an empty content empties the file", "emptied.txt", "old", ""},
      {"a name in Chinese", "编码表.txt", "", table},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path path = folder_ / fs::u8path(row.file);
    if (!row.old_content.empty()) Put(path, row.old_content);
    EXPECT_EQ(WriteUserFile(U8(path), row.bytes), WriteFailure::kNone);
    EXPECT_EQ(Read(path), row.bytes);
  }
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(FileWriterTest, ReasonsAreChineseSentences) {
  EXPECT_EQ(Reason(WriteFailure::kNone), "");
  for (const auto failure : {WriteFailure::kNoPermission, WriteFailure::kDiskFull,
                             WriteFailure::kInUse, WriteFailure::kNotAFile, WriteFailure::kNoReader,
                             WriteFailure::kNoFolder, WriteFailure::kOther}) {
    const std::string_view reason = Reason(failure);
    ASSERT_GE(reason.size(), 3u);
    EXPECT_EQ(reason.substr(reason.size() - 3), "。");
  }
  EXPECT_EQ(Reason(WriteFailure::kNoReader), "没有程序在读取。");
}

TEST_F(FileWriterTest, AFolderThatIsGoneIsSaid) {
  EXPECT_EQ(WriteUserFile(U8(folder_ / "gone" / "table.txt"), "x"), WriteFailure::kNoFolder);
  EXPECT_EQ(WriteUserFile(U8(folder_), "x"), WriteFailure::kNotAFile);
  EXPECT_TRUE(Names().empty());
}

#if !defined(_WIN32)

// Caps the size of the files this process writes from now on (past it a write fails, also
// for root), until the object goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

struct stat Status(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

TEST_F(FileWriterTest, ModeIsKeptAndANewFileTakesTheUmask) {
  const fs::path old_file = folder_ / "old.txt";
  Put(old_file, "old");
  ::chmod(old_file.c_str(), 0640);
  EXPECT_EQ(WriteUserFile(U8(old_file), "new"), WriteFailure::kNone);
  EXPECT_EQ(Status(old_file).st_mode & 07777, 0640u);

  const mode_t umask = ::umask(027);
  EXPECT_EQ(WriteUserFile(U8(folder_ / "new.txt"), "new"), WriteFailure::kNone);
  ::umask(umask);
  EXPECT_EQ(Status(folder_ / "new.txt").st_mode & 07777, 0640u);
}

TEST_F(FileWriterTest, LinksStayAndTheirTargetIsWritten) {
  const fs::path target = folder_ / "target.txt";
  Put(target, "old");
  fs::create_symlink("target.txt", folder_ / "link.txt");
  fs::create_symlink(folder_ / "link.txt", folder_ / "link_to_link.txt");
  fs::create_hard_link(target, folder_ / "second_name.txt");
  const auto inode = Status(target).st_ino;

  EXPECT_EQ(WriteUserFile(U8(folder_ / "link_to_link.txt"), "through two links"),
            WriteFailure::kNone);
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "link_to_link.txt"));
  EXPECT_EQ(Read(target), "through two links");
  // Two names of one file stay one file, written in place.
  EXPECT_EQ(Read(folder_ / "second_name.txt"), "through two links");
  EXPECT_EQ(Status(target).st_ino, inode);
  EXPECT_EQ(Status(target).st_nlink, 2u);

  // A link to a file not there yet makes the file where it points.
  fs::create_symlink("made.txt", folder_ / "dangling.txt");
  EXPECT_EQ(WriteUserFile(U8(folder_ / "dangling.txt"), "made"), WriteFailure::kNone);
  EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.txt"));
  EXPECT_EQ(Read(folder_ / "made.txt"), "made");
  EXPECT_EQ(Names(), (std::vector<std::string>{"dangling.txt", "link.txt", "link_to_link.txt",
                                               "made.txt", "second_name.txt", "target.txt"}));
}

TEST_F(FileWriterTest, DevicesAndPipesAreWrittenNeverReplaced) {
  fs::create_symlink("/dev/null", folder_ / "null.txt");
  fs::create_symlink("/dev/full", folder_ / "full.txt");
  const fs::path pipe = folder_ / "pipe.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

  EXPECT_EQ(WriteUserFile(U8(folder_ / "null.txt"), "gone"), WriteFailure::kNone);
  EXPECT_EQ(WriteUserFile(U8(folder_ / "full.txt"), "no room"), WriteFailure::kDiskFull);
  // No program reads the pipe: said at once, not waited for.
  EXPECT_EQ(WriteUserFile(U8(pipe), "nobody"), WriteFailure::kNoReader);
  EXPECT_TRUE(S_ISCHR(Status("/dev/null").st_mode));
  EXPECT_TRUE(S_ISCHR(Status("/dev/full").st_mode));
  EXPECT_TRUE(S_ISFIFO(Status(pipe).st_mode));

  // A reader gets all of it, more than the pipe holds at once.
  const std::string bytes(1 << 20, 'p');
  std::string received;
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETFL, 0);
  // Until it has all of it: before the writer comes, the pipe reads as ended.
  std::thread reading([&] {
    char chunk[65536];
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (received.size() < bytes.size() && std::chrono::steady_clock::now() < until) {
      const ssize_t got = ::read(reader, chunk, sizeof chunk);
      if (got > 0) received.append(chunk, static_cast<std::size_t>(got));
      if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_EQ(WriteUserFile(U8(pipe), bytes), WriteFailure::kNone);
  reading.join();
  ::close(reader);
  EXPECT_EQ(received.size(), bytes.size());
  EXPECT_TRUE(S_ISFIFO(Status(pipe).st_mode));
}

TEST_F(FileWriterTest, AWriteCutShortKeepsTheOldContent) {
  const std::string old_content = "old content";
  const std::string big_old(std::size_t{64} << 20 | 17, 'o');  // kept aside in a file
  const struct {
    const char* name;
    const std::string& old;
    bool second_name;  // written in place
  } rows[] = {
      {"replaced atomically", old_content, false},
      {"written in place", old_content, true},
      {"written in place, the old content larger than memory keeps", big_old, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const fs::path path = folder_ / "table.txt";
    Put(path, row.old);
    if (row.second_name) fs::create_hard_link(path, folder_ / "second.txt");
    const std::string bytes(row.old.size() + 5000, 'n');
    {
      const FileSizeLimit limit(row.old.size() + 1000);
      EXPECT_EQ(WriteUserFile(U8(path), bytes), WriteFailure::kDiskFull);
    }
    EXPECT_EQ(Read(path) == row.old, true);
    EXPECT_EQ(Names().size(), row.second_name ? 2u : 1u);
  }
  EXPECT_EQ(std::signal(SIGXFSZ, SIG_DFL), SIG_DFL);
}

// Runs `work` in a child process as the user nobody; its exit status is the test's.
void AsNobody(const std::function<int()>& work) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
    ::_exit(work());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileWriterTest, OwnersAreKeptAndALockedFolderIsNoBar) {
  if (::geteuid() != 0) GTEST_SKIP() << "changes owners: run as root";
  // Root saving over a user's file: replaced, and still the user's, with its mode.
  const fs::path users = folder_ / "users.txt";
  Put(users, "old");
  ASSERT_EQ(::chown(users.c_str(), 65534, 65534), 0);
  ::chmod(users.c_str(), 0640);
  EXPECT_EQ(WriteUserFile(U8(users), "saved by root"), WriteFailure::kNone);
  EXPECT_EQ(Read(users), "saved by root");
  EXPECT_EQ(Status(users).st_uid, 65534u);
  EXPECT_EQ(Status(users).st_gid, 65534u);
  EXPECT_EQ(Status(users).st_mode & 07777, 0640u);

  // A user saving into their file in a folder they may not write: in place.
  const fs::path locked = folder_ / "locked";
  fs::create_directories(locked);
  ::chmod(locked.c_str(), 0755);
  const fs::path mine = locked / "mine.txt";
  Put(mine, "old old old");
  ASSERT_EQ(::chown(mine.c_str(), 65534, 65534), 0);
  // A user saving over a file of root's that all may write, in a folder all may write: the
  // owner cannot be given to a new file, so in place too.
  const fs::path open_folder = folder_ / "open";
  fs::create_directories(open_folder);
  ::chmod(open_folder.c_str(), 0777);
  const fs::path roots = open_folder / "roots.txt";
  Put(roots, "old");
  ::chmod(roots.c_str(), 0666);
  ::chmod(folder_.c_str(), 0755);

  AsNobody([&] {
    if (WriteUserFile(U8(mine), "new") != WriteFailure::kNone) return 1;
    if (WriteUserFile(U8(roots), "by nobody") != WriteFailure::kNone) return 2;
    if (WriteUserFile(U8(locked / "other.txt"), "x") != WriteFailure::kNoPermission) return 3;
    return 0;
  });
  EXPECT_EQ(Read(mine), "new");
  EXPECT_EQ(Status(mine).st_uid, 65534u);
  EXPECT_EQ(Read(roots), "by nobody");
  EXPECT_EQ(Status(roots).st_uid, 0u);
  EXPECT_EQ(std::distance(fs::directory_iterator(open_folder), fs::directory_iterator()), 1);
}

#else

TEST_F(FileWriterTest, WindowsCases) {
  const fs::path table = folder_ / "table.txt";
  // A read-only file is refused and kept.
  Put(table, "old");
  SetFileAttributesW(table.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(WriteUserFile(U8(table), "new"), WriteFailure::kNoPermission);
  EXPECT_EQ(Read(table), "old");
  SetFileAttributesW(table.c_str(), FILE_ATTRIBUTE_NORMAL);

  // A file another program holds without sharing is said to be in use, and kept.
  HANDLE held = CreateFileW(table.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(WriteUserFile(U8(table), "new"), WriteFailure::kInUse);
  CloseHandle(held);
  EXPECT_EQ(Read(table), "old");

  // Two names of one file stay one file.
  ASSERT_TRUE(CreateHardLinkW((folder_ / "second.txt").c_str(), table.c_str(), nullptr));
  EXPECT_EQ(WriteUserFile(U8(table), "both"), WriteFailure::kNone);
  EXPECT_EQ(Read(folder_ / "second.txt"), "both");

  // A reserved name is its device: written, and no file appears.
  EXPECT_EQ(WriteUserFile(U8(folder_ / "NUL"), "gone"), WriteFailure::kNone);
  EXPECT_EQ(Names(), (std::vector<std::string>{"second.txt", "table.txt"}));
}

#endif

}  // namespace
}  // namespace quorbit::files
