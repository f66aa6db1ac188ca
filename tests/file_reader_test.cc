// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of the files the user opens, on real files: whatever the name leads to, it comes
// back at once (or when a stream's writer is done or goes quiet) with the bytes or the reason,
// and never more than the bound.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "files/reader.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace quorbit::files {
namespace {

namespace fs = std::filesystem;

class FileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("quorbit-reader-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const char* name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

TEST_F(FileReaderTest, FilesFoldersAndWhatIsMissing) {
  const std::string file = Path("plan.json");
  std::ofstream(file, std::ios::binary) << "{\"a\": 1}";
  const ReadResult read = ReadUserFile(file);
  EXPECT_EQ(read.failure, ReadFailure::kNone);
  EXPECT_EQ(read.bytes, "{\"a\": 1}");
  EXPECT_EQ(ReadUserFile(Path("missing.json")).failure, ReadFailure::kMissing);
  EXPECT_EQ(ReadUserFile(Path("missing/plan.json")).failure, ReadFailure::kMissing);
  EXPECT_EQ(ReadUserFile(folder_.string()).failure, ReadFailure::kFolder);
  // An empty file is a file (the parser says what is wrong with it).
  std::ofstream(Path("empty.json"), std::ios::binary).flush();
  EXPECT_EQ(ReadUserFile(Path("empty.json")).failure, ReadFailure::kNone);
}

TEST_F(FileReaderTest, NothingPastTheBound) {
  const std::string file = Path("big.json");
  std::ofstream(file, std::ios::binary) << std::string(1000, ' ');
  EXPECT_EQ(ReadUserFile(file, 1000).failure, ReadFailure::kNone);
  const ReadResult over = ReadUserFile(file, 999);
  EXPECT_EQ(over.failure, ReadFailure::kTooLarge);
  EXPECT_TRUE(over.bytes.empty());
#if !defined(_WIN32)
  // A sparse file of a terabyte is refused by its size, not read.
  std::ofstream(Path("huge.json")).flush();
  fs::resize_file(Path("huge.json"), std::uintmax_t{1} << 40);
  EXPECT_EQ(ReadUserFile(Path("huge.json")).failure, ReadFailure::kTooLarge);
#endif
}

#if !defined(_WIN32)

// Devices are refused at once, however much they would give: /dev/zero and /dev/urandom never
// end, a terminal would wait for a line.
TEST_F(FileReaderTest, DevicesAreRefusedAtOnce) {
  for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null", "/dev/tty"}) {
    SCOPED_TRACE(device);
    if (!fs::exists(device)) continue;
    const ReadFailure failure = ReadUserFile(device).failure;
    // /dev/tty without a controlling terminal cannot be opened at all.
    EXPECT_TRUE(failure == ReadFailure::kDevice || failure == ReadFailure::kOther);
  }
  EXPECT_EQ(ReadUserFile("/dev/zero").failure, ReadFailure::kDevice);
}

TEST_F(FileReaderTest, APipeIsReadToItsEndOrRefused) {
  const std::string pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // No program writes it: refused at once rather than waiting for one.
  EXPECT_EQ(ReadUserFile(pipe).failure, ReadFailure::kNoWriter);

  // A writer that takes its time: read to the end it sends.
  std::thread writer([&] {
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string half = "{\"a\":";
    (void)!::write(fd, half.data(), half.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    (void)!::write(fd, " 1}", 3);
    ::close(fd);
  });
  // Wait until the writer has opened its end; the reader's open does not wait for it.
  ReadResult read;
  for (int tries = 0; tries < 200; ++tries) {
    read = ReadUserFile(pipe);
    if (read.failure != ReadFailure::kNoWriter) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  writer.join();
  EXPECT_EQ(read.failure, ReadFailure::kNone);
  EXPECT_EQ(read.bytes, "{\"a\": 1}");

  // A writer that never stops: cut at the bound. (Its broken pipe must not end the test.)
  std::signal(SIGPIPE, SIG_IGN);
  std::thread endless([&] {
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    const std::string block(4096, ' ');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  });
  for (int tries = 0; tries < 200; ++tries) {
    read = ReadUserFile(pipe, 1 << 20);
    if (read.failure != ReadFailure::kNoWriter) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(read.failure, ReadFailure::kTooLarge);
  // The writer ends on the broken pipe once the reader has gone.
  endless.join();
}

// A writer that holds the pipe open and sends nothing does not hold the reader for ever.
TEST_F(FileReaderTest, AQuietWriterStallsTheRead) {
  const std::string pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int keep = ::open(pipe.c_str(), O_RDWR);  // a writer of our own, silent
  ASSERT_GE(keep, 0);
  EXPECT_EQ(ReadUserFile(pipe).failure, ReadFailure::kStalled);
  ::close(keep);
}

#endif

}  // namespace
}  // namespace quorbit::files
