// SPDX-License-Identifier: GPL-3.0-or-later
// quorbit-cli's entry: the arguments as UTF-8, the output as UTF-8 bytes. On Windows the
// arguments come from the wide command line, and a console is written in UTF-16 so that it shows
// the Chinese; a pipe or a file gets the same bytes as on Linux. Output that could not be
// written (a full disk, a closed stream) is a failure, said on standard error.

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

#if defined(_WIN32)
#include <windows.h>
// Only after windows.h, whose types it uses.
#include <shellapi.h>

#include "files/wide.h"

namespace {

// `code_page`: what the bytes are in, for a console that shows them. False, with the system's
// reason in `error`, when not all of them went out.
bool Write(DWORD which, const std::string& bytes, UINT code_page, DWORD& error) {
  if (bytes.empty()) return true;
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    error = ERROR_INVALID_HANDLE;
    return false;
  }
  DWORD mode = 0;
  DWORD done = 0;
  if (GetConsoleMode(handle, &mode)) {
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(code_page, 0, bytes.data(), size, wide.data(), length);
    if (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr)) {
      return true;
    }
    error = GetLastError();
    return false;
  }
  for (std::size_t at = 0; at < bytes.size(); at += done) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1 << 20));
    if (!WriteFile(handle, bytes.data() + at, chunk, &done, nullptr) || done == 0) {
      error = GetLastError();
      return false;
    }
  }
  return true;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(quorbit::files::Utf8(wide[i]));
  LocalFree(wide);
  std::ostringstream out;
  std::ostringstream err;
  const int status = quorbit::cli::Run(args, out, err);
  DWORD error = 0;
  const bool written =
      Write(STD_OUTPUT_HANDLE, out.str(), quorbit::cli::WritesGbk(args) ? 936 : CP_UTF8, error);
  // A reader that went away ends the program quietly, as a broken pipe does on Linux.
  // (Windows says ERROR_NO_DATA; Wine, on a Unix pipe, ERROR_PIPE_NOT_CONNECTED.)
  if (!written &&
      (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED)) {
    return 141;
  }
  std::string said = err.str();
  if (!written) said += "quorbit-cli：写不了标准输出（系统错误 " + std::to_string(error) + "）\n";
  DWORD ignored = 0;
  Write(STD_ERROR_HANDLE, said, CP_UTF8, ignored);
  return written ? status : 1;
}

#else

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <streambuf>

namespace {

// Standard output, buffered here so that the first failure and its reason are kept.
class Output : public std::streambuf {
 public:
  Output() { setp(buffer_, buffer_ + sizeof buffer_); }
  // The errno of the first write that failed, or 0.
  int failure() const { return failure_; }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  bool Drain() {
    for (const char* at = pbase(); at < pptr() && failure_ == 0;) {
      const ssize_t done = ::write(1, at, static_cast<std::size_t>(pptr() - at));
      if (done > 0) {
        at += done;
      } else if (done < 0 && errno != EINTR) {
        failure_ = errno;
      }
    }
    setp(buffer_, buffer_ + sizeof buffer_);  // what failed is dropped, as the rest will be
    return failure_ == 0;
  }
  char buffer_[1 << 16];
  int failure_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // A standard stream that came closed is held by /dev/null opened only for reading: a write to
  // it still fails, and no file this program opens takes its number and gets its text.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) ::open("/dev/null", O_RDONLY);
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  Output buffer;
  std::ostream out(&buffer);
  const int status = quorbit::cli::Run(args, out, std::cerr);
  out.flush();
  // Checked when closed too, for file systems that tell only then (a full NFS share).
  if (buffer.failure() == 0 && ::close(1) == 0) return status;
  const int why = buffer.failure() != 0 ? buffer.failure() : errno;
  // A reader that went away, with SIGPIPE ignored: quietly, as the signal would have ended it.
  if (why == EPIPE) return 128 + SIGPIPE;
  std::cerr << "quorbit-cli：写不了标准输出："
            << (why == ENOSPC  ? "磁盘已满"
                : why == EBADF ? "标准输出已关闭"
                               : std::strerror(why))
            << '\n';
  return 1;
}

#endif
