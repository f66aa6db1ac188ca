// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes the files the user names, as the user means it: the file the name leads to gets the
// new content, and nothing is lost on the way. Every file the program writes for the user goes
// through here; no Qt, so a program without a window can use it too.
//
// - A symbolic link is followed to its final target, which is written; the link stays.
// - Something that is not a regular file (a device, a named pipe) is written as it is, never
//   replaced. A named pipe is opened without waiting: with no program reading it, that is the
//   failure, and a reader that stops taking data for two seconds ends the write.
// - A regular file is replaced atomically (the new content goes to a file beside it, which is
//   renamed over it when complete), keeping its mode, owner and group, where that keeps
//   everything the file was: the folder may be written, the file has one name, and its owner
//   and group can be given to the new file.
// - Otherwise (more names, a folder that may not be written, an owner that cannot be kept) it
//   is written in place: its old content is kept aside first (in memory up to 64 MiB, beyond
//   that in an unnamed temporary file), and put back if the write fails. A process killed in
//   the middle of an in-place write can leave the file cut short: the price of keeping its
//   names and its owner.
// A failure leaves the old content as it was, and no temporary file behind.

#include <string>
#include <string_view>

namespace quorbit::files {

enum class WriteFailure {
  kNone,
  kNoPermission,  // the file or its folder may not be written
  kDiskFull,      // no room left (or a size limit met)
  kInUse,         // another program holds the file
  kNotAFile,      // a folder, or something else that cannot take content
  kNoReader,      // a named pipe no program reads
  kNoFolder,      // the folder does not exist (any more)
  kOther,
};

// `path` is UTF-8 on every system.
WriteFailure WriteUserFile(const std::string& path, std::string_view bytes);

// Why, in a Chinese sentence (UTF-8) that can follow "保存失败！"; empty for kNone.
std::string_view Reason(WriteFailure failure);

}  // namespace quorbit::files
