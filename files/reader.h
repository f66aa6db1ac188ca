// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the small files the user names (profiles, plans) whole, and never waits for ever or
// takes without end: a folder or a device is refused with the reason, a regular file or a
// stream (a named pipe, a shell's `<(…)`, /dev/stdin on a pipe) is read up to a bound, and a
// named pipe that no program writes is refused at once. No Qt, so the command line reads the
// same way as the window.

#include <cstddef>
#include <string>
#include <string_view>

namespace quorbit::files {

enum class ReadFailure {
  kNone,
  kMissing,       // no such file (or folder on the way)
  kNoPermission,  // it may not be read
  kFolder,        // a folder
  kDevice,        // a device or a socket, not a file
  kNoWriter,      // a named pipe no program writes
  kStalled,       // a stream whose writer sent nothing for a while
  kTooLarge,      // more than the bound
  kOther,
};

// Profiles and plans are a few kilobytes; this is generous.
inline constexpr std::size_t kMostReadBytes = std::size_t{16} << 20;

struct ReadResult {
  std::string bytes;
  ReadFailure failure = ReadFailure::kNone;
};

// `path` is UTF-8 on every system.
ReadResult ReadUserFile(const std::string& path, std::size_t limit = kMostReadBytes);

// Why, in a Chinese phrase (UTF-8) that can follow the file's name and "："; empty for kNone.
std::string_view Reason(ReadFailure failure);

}  // namespace quorbit::files
