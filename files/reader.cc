// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/reader.h"

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>

#include "files/wide.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace quorbit::files {
namespace {

// A stream's writer may take a moment to start; one that sends nothing for this long is taken
// to have stalled, so that a read never waits for ever.
constexpr int kStallMilliseconds = 5000;

}  // namespace

std::string_view Reason(ReadFailure failure) {
  switch (failure) {
    case ReadFailure::kNone:
      return {};
    case ReadFailure::kMissing:
      return "没有这个文件";
    case ReadFailure::kNoPermission:
      return "没有读取这个文件的权限";
    case ReadFailure::kFolder:
      return "这是一个文件夹，不是文件";
    case ReadFailure::kDevice:
      return "这是一个设备，不是文件";
    case ReadFailure::kNoWriter:
      return "没有程序在写入";
    case ReadFailure::kStalled:
      return "写入的程序 5 秒没有送来数据";
    case ReadFailure::kTooLarge:
      return "文件太大（超过 16 MiB），不是方案或规划文件";
    case ReadFailure::kOther:
      break;
  }
  return "读取时出错";
}

#if !defined(_WIN32)

namespace {

ReadFailure FromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ReadFailure::kMissing;
    case EACCES:
    case EPERM:
      return ReadFailure::kNoPermission;
    case EISDIR:
      return ReadFailure::kFolder;
    case ENXIO:
    case ENODEV:
      return ReadFailure::kDevice;
    default:
      return ReadFailure::kOther;
  }
}

// Reads to the end or one byte past `limit`. A stream is read without blocking: nothing at all
// from a pipe with no writer is the end at once, and a writer that goes quiet stalls the read.
ReadFailure ReadAll(int fd, bool stream, std::size_t limit, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
      if (bytes.size() > limit) return ReadFailure::kTooLarge;
      continue;
    }
    if (got == 0) return ReadFailure::kNone;
    if (errno == EINTR) continue;
    if (!stream || (errno != EAGAIN && errno != EWOULDBLOCK)) return FromErrno(errno);
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, kStallMilliseconds);
    if (ready == 0) return ReadFailure::kStalled;
    if (ready < 0 && errno != EINTR) return ReadFailure::kOther;
  }
}

}  // namespace

ReadResult ReadUserFile(const std::string& path, std::size_t limit) {
  ReadResult result;
  // Non-blocking: opening a named pipe waits for a writer otherwise, and a terminal would
  // become this process's own.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.failure = FromErrno(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.failure = ReadFailure::kOther;
  } else if (S_ISDIR(info.st_mode)) {
    result.failure = ReadFailure::kFolder;
  } else if (S_ISREG(info.st_mode)) {
    if (static_cast<std::uint64_t>(info.st_size) > limit) {
      result.failure = ReadFailure::kTooLarge;
    } else {
      result.failure = ReadAll(fd, false, limit, result.bytes);
    }
  } else if (S_ISFIFO(info.st_mode)) {
    result.failure = ReadAll(fd, true, limit, result.bytes);
    // A pipe that gave nothing had no program writing it (one that is writing but has not
    // sent anything yet keeps the read waiting, up to the stall).
    if (result.failure == ReadFailure::kNone && result.bytes.empty()) {
      result.failure = ReadFailure::kNoWriter;
    }
  } else {
    result.failure = ReadFailure::kDevice;
  }
  ::close(fd);
  if (result.failure != ReadFailure::kNone) result.bytes.clear();
  return result;
}

#else

namespace {

ReadFailure FromError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ReadFailure::kMissing;
    case ERROR_ACCESS_DENIED:
      return ReadFailure::kNoPermission;
    default:
      return ReadFailure::kOther;
  }
}

}  // namespace

ReadResult ReadUserFile(const std::string& path, std::size_t limit) {
  ReadResult result;
  const std::wstring wide = Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    result.failure = ReadFailure::kFolder;
    return result;
  }
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    result.failure = FromError(GetLastError());
    return result;
  }
  const DWORD type = GetFileType(file);
  LARGE_INTEGER size{};
  if (type == FILE_TYPE_CHAR || (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE)) {
    result.failure = ReadFailure::kDevice;
  } else if (type == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
             static_cast<unsigned long long>(size.QuadPart) > limit) {
    result.failure = ReadFailure::kTooLarge;
  } else {
    char buffer[65536];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
        if (GetLastError() != ERROR_BROKEN_PIPE) result.failure = ReadFailure::kOther;
        break;
      }
      if (got == 0) break;
      result.bytes.append(buffer, got);
      if (result.bytes.size() > limit) {
        result.failure = ReadFailure::kTooLarge;
        break;
      }
    }
  }
  CloseHandle(file);
  if (result.failure != ReadFailure::kNone) result.bytes.clear();
  return result;
}

#endif

}  // namespace quorbit::files
