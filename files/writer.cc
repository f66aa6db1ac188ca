// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#if defined(_WIN32)
#include <windows.h>

#include "files/wide.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace quorbit::files {
namespace {

// Old content up to this size is kept in memory while a file is written in place.
constexpr std::size_t kKeptInMemory = 64u << 20;

// A name for a new file in `folder` beside `name`, hidden and unlikely to be taken.
std::string NameBeside(const std::string& folder, const std::string& name) {
  static std::mt19937_64 random{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%016llx",
                static_cast<unsigned long long>(random()));  // NOLINT(runtime/int)
  return folder + "." + name + suffix + ".part";
}

}  // namespace

std::string_view Reason(WriteFailure failure) {
  switch (failure) {
    case WriteFailure::kNone:
      return {};
    case WriteFailure::kNoPermission:
      return "没有写入这个文件或文件夹的权限。";
    case WriteFailure::kDiskFull:
      return "磁盘已满。";
    case WriteFailure::kInUse:
      return "文件正被其他程序使用。";
    case WriteFailure::kNotAFile:
      return "这不是一个可以写入的文件。";
    case WriteFailure::kNoReader:
      return "没有程序在读取。";
    case WriteFailure::kNoFolder:
      return "文件夹不存在。";
    case WriteFailure::kOther:
      break;
  }
  return "写入时出错。";
}

#if !defined(_WIN32)

namespace {

WriteFailure FromErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return WriteFailure::kNoPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return WriteFailure::kDiskFull;
    case ETXTBSY:
    case EBUSY:
      return WriteFailure::kInUse;
    case EISDIR:
      return WriteFailure::kNotAFile;
    case ENOENT:
    case ENOTDIR:
      return WriteFailure::kNoFolder;
    default:
      return WriteFailure::kOther;
  }
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closing can report a write the system deferred (on network file systems).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// While it lives, a write to a pipe whose reader went away fails with EPIPE instead of ending
// the program; a write past a file-size limit fails with EFBIG likewise.
class QuietSignals {
 public:
  QuietSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &pipe_);
    ::sigaction(SIGXFSZ, &ignore, &size_);
  }
  ~QuietSignals() {
    ::sigaction(SIGPIPE, &pipe_, nullptr);
    ::sigaction(SIGXFSZ, &size_, nullptr);
  }
  QuietSignals(const QuietSignals&) = delete;
  QuietSignals& operator=(const QuietSignals&) = delete;

 private:
  struct sigaction pipe_ {};
  struct sigaction size_ {};
};

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path a chain of symbolic links ends at (the path itself when it is no link). A loop
// ends after 40 links, and opening the path then says so.
std::string FinalTarget(std::string path) {
  for (int links = 0; links < 40; ++links) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096) + 1,
                       '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return path;
    target.resize(static_cast<std::size_t>(length));
    path = target.front() == '/' ? target : FolderOf(path) + target;
  }
  return path;
}

// Writes all of `bytes` at `offset`; errno tells why not.
bool WriteAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return true;
}

// A device or a named pipe, written as it is. The descriptor does not block: a pipe whose
// reader takes nothing for two seconds fails the write rather than freeze the window.
WriteFailure WriteToDevice(const std::string& path, std::string_view bytes, bool pipe) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.ok()) return pipe && errno == ENXIO ? WriteFailure::kNoReader : FromErrno(errno);
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd.get(), bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      return errno == EPIPE ? WriteFailure::kNoReader : FromErrno(errno);
    }
    pollfd ready{fd.get(), POLLOUT, 0};
    if (::poll(&ready, 1, 2000) <= 0) return WriteFailure::kNoReader;
  }
  return fd.Close() ? WriteFailure::kNone : FromErrno(errno);
}

enum class Replaced { kDone, kFailed, kOwnerNotKept };

// The new content in a file beside `path`, renamed over it when complete. `old` is the file
// replaced (its mode, owner and group are kept), or null for a new file.
Replaced ReplaceAtomically(const std::string& path, std::string_view bytes, const struct stat* old,
                           WriteFailure& failure) {
  const mode_t mode = old != nullptr ? (old->st_mode & 07777) : 0666;
  std::string temporary;
  int raw = -1;
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    temporary = NameBeside(FolderOf(path), NameOf(path));
    raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (raw < 0 && errno != EEXIST) break;
  }
  if (raw < 0) {
    failure = FromErrno(errno);
    return Replaced::kFailed;
  }
  Descriptor fd(raw);
  auto give_up = [&](int error) {
    ::unlink(temporary.c_str());
    failure = FromErrno(error);
    return Replaced::kFailed;
  };
  if (old != nullptr) {
    struct stat made {};
    if (::fstat(fd.get(), &made) != 0) return give_up(errno);
    if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
        ::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
      ::unlink(temporary.c_str());
      return Replaced::kOwnerNotKept;
    }
    // The mode at creation passed the umask, and a change of owner clears set-id bits.
    if (::fchmod(fd.get(), mode) != 0) return give_up(errno);
  }
  if (!WriteAt(fd.get(), bytes, 0) || ::fsync(fd.get()) != 0) return give_up(errno);
  if (!fd.Close()) return give_up(errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return give_up(errno);
  return Replaced::kDone;
}

// The old content of an open file, kept until the new one is in: in memory, or in an unnamed
// temporary file when large (it goes with its descriptor, however the program ends).
class KeptContent {
 public:
  bool Keep(int fd, off_t size) {
    size_ = size;
    if (static_cast<std::uint64_t>(size) <= kKeptInMemory) {
      memory_.resize(static_cast<std::size_t>(size));
      return ReadAll(fd, memory_.data(), memory_.size(), 0);
    }
    spill_ = std::tmpfile();
    return spill_ != nullptr && Copy(fd, ::fileno(spill_), size);
  }
  // Writes the old content back over whatever the file holds now.
  bool PutBack(int fd) {
    const bool back =
        spill_ == nullptr ? WriteAt(fd, memory_, 0) : Copy(::fileno(spill_), fd, size_);
    return back && ::ftruncate(fd, size_) == 0 && ::fsync(fd) == 0;
  }
  ~KeptContent() {
    if (spill_ != nullptr) std::fclose(spill_);
  }

 private:
  static bool ReadAll(int fd, char* to, std::size_t length, off_t offset) {
    while (length > 0) {
      const ssize_t got = ::pread(fd, to, length, offset);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      to += got;
      length -= static_cast<std::size_t>(got);
      offset += got;
    }
    return true;
  }
  // The first `size` bytes of one file into another, a mebibyte at a time.
  static bool Copy(int from, int to, off_t size) {
    std::string chunk(1u << 20, '\0');
    for (off_t at = 0; at < size;) {
      const auto length = static_cast<std::size_t>(std::min<off_t>(size - at, 1 << 20));
      if (!ReadAll(from, chunk.data(), length, at)) return false;
      if (!WriteAt(to, std::string_view(chunk.data(), length), at)) return false;
      at += static_cast<off_t>(length);
    }
    return true;
  }

  off_t size_ = 0;
  std::string memory_;
  std::FILE* spill_ = nullptr;
};

WriteFailure WriteInPlace(const std::string& path, std::string_view bytes) {
  Descriptor fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!fd.ok()) return FromErrno(errno);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return FromErrno(errno);
  KeptContent old;
  if (!old.Keep(fd.get(), status.st_size)) return FromErrno(errno);
  if (WriteAt(fd.get(), bytes, 0) && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0 &&
      ::fsync(fd.get()) == 0) {
    return fd.Close() ? WriteFailure::kNone : FromErrno(errno);
  }
  const int error = errno;
  old.PutBack(fd.get());
  return FromErrno(error);
}

bool FolderMayBeWritten(const std::string& path) {
  const std::string folder = FolderOf(path);
  return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

WriteFailure WriteUserFile(const std::string& named, std::string_view bytes) {
  const QuietSignals quiet;
  const std::string path = FinalTarget(named);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) return FromErrno(errno);
    WriteFailure failure = WriteFailure::kNone;
    ReplaceAtomically(path, bytes, nullptr, failure);
    return failure;
  }
  if (S_ISDIR(status.st_mode) || S_ISSOCK(status.st_mode)) return WriteFailure::kNotAFile;
  if (!S_ISREG(status.st_mode)) return WriteToDevice(path, bytes, S_ISFIFO(status.st_mode));
  if (status.st_nlink == 1 && FolderMayBeWritten(path)) {
    WriteFailure failure = WriteFailure::kNone;
    if (ReplaceAtomically(path, bytes, &status, failure) != Replaced::kOwnerNotKept) {
      return failure;
    }
  }
  return WriteInPlace(path, bytes);
}

#else  // Windows

namespace {

WriteFailure FromError(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return WriteFailure::kNoPermission;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return WriteFailure::kDiskFull;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return WriteFailure::kInUse;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return WriteFailure::kNoFolder;
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
      return WriteFailure::kNoReader;
    case ERROR_DIRECTORY:
      return WriteFailure::kNotAFile;
    default:
      return WriteFailure::kOther;
  }
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (ok()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 24));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool ReadAll(HANDLE file, std::string& into) {
  for (std::size_t at = 0; at < into.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(into.size() - at, 1u << 24));
    DWORD got = 0;
    if (!::ReadFile(file, into.data() + at, chunk, &got, nullptr) || got == 0) return false;
    at += got;
  }
  return true;
}

bool Rewind(HANDLE file) {
  LARGE_INTEGER zero{};
  return SetFilePointerEx(file, zero, nullptr, FILE_BEGIN) != 0;
}

std::wstring FolderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The new content in a file beside `path`, then swapped in: ReplaceFileW keeps the old file's
// attributes, security and creation time; a new file is simply moved into place.
WriteFailure ReplaceAtomically(const std::wstring& path, std::string_view bytes, bool exists,
                               bool& may_go_in_place) {
  const std::wstring folder = FolderOf(path);
  const std::string name_utf8 = "quorbit";
  std::wstring temporary;
  HANDLE raw = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && raw == INVALID_HANDLE_VALUE; ++attempt) {
    const std::string name = NameBeside("", name_utf8);
    temporary = folder + Wide(name);
    raw = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (raw == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (raw == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    may_go_in_place = exists && error == ERROR_ACCESS_DENIED;
    return FromError(error);
  }
  Handle file(raw);
  auto give_up = [&](DWORD error) {
    if (file.ok()) file.Close();
    DeleteFileW(temporary.c_str());
    return FromError(error);
  };
  if (!WriteAll(file.get(), bytes) || !FlushFileBuffers(file.get())) return give_up(GetLastError());
  if (!file.Close()) return give_up(GetLastError());
  if (exists) {
    if (ReplaceFileW(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr)) {
      return WriteFailure::kNone;
    }
    const DWORD error = GetLastError();
    may_go_in_place = error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
    return give_up(error);
  }
  SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
    return give_up(GetLastError());
  }
  return WriteFailure::kNone;
}

// Written in place, with no other program sharing the file meanwhile; the old content is
// kept in memory and put back if the write fails.
WriteFailure WriteInPlace(HANDLE file, std::string_view bytes) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return FromError(GetLastError());
  std::string old(static_cast<std::size_t>(size.QuadPart), '\0');
  if (!Rewind(file) || !ReadAll(file, old)) return FromError(GetLastError());
  if (Rewind(file) && WriteAll(file, bytes) && SetEndOfFile(file) && FlushFileBuffers(file)) {
    return WriteFailure::kNone;
  }
  const DWORD error = GetLastError();
  if (Rewind(file) && WriteAll(file, old)) SetEndOfFile(file);
  FlushFileBuffers(file);
  return FromError(error);
}

}  // namespace

WriteFailure WriteUserFile(const std::string& named, std::string_view bytes) {
  const std::wstring path = Wide(named);
  // A read-only file is the user's own protection (and an administrator could write it).
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return WriteFailure::kNotAFile;
    if (attributes & FILE_ATTRIBUTE_READONLY) return WriteFailure::kNoPermission;
  }
  // Opened as it is, without sharing: a reserved name (NUL, CON) is its device, a read-only
  // file or one another program holds says so here.
  Handle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return FromError(error);
    bool unused = false;
    return ReplaceAtomically(path, bytes, false, unused);
  }
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    if (!WriteAll(file.get(), bytes)) return FromError(GetLastError());
    return WriteFailure::kNone;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file.get(), &information)) return FromError(GetLastError());
  if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return WriteFailure::kNotAFile;
  if (information.nNumberOfLinks > 1) return WriteInPlace(file.get(), bytes);
  // Replacing needs the file closed; in place, nobody else may open it meanwhile.
  file.Close();
  bool may_go_in_place = false;
  const WriteFailure failure = ReplaceAtomically(path, bytes, true, may_go_in_place);
  if (failure == WriteFailure::kNone || !may_go_in_place) return failure;
  Handle again(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!again.ok()) return FromError(GetLastError());
  return WriteInPlace(again.get(), bytes);
}

#endif

}  // namespace quorbit::files
