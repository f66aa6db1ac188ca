// SPDX-License-Identifier: GPL-3.0-or-later
// quorbit-cli's entry: the arguments as UTF-8, the output as UTF-8 bytes. On Windows the
// arguments come from the wide command line, and a console is written in UTF-16 so that it shows
// the Chinese; a pipe or a file gets the same bytes as on Linux.

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

#if defined(_WIN32)
#include <windows.h>
// Only after windows.h, whose types it uses.
#include <shellapi.h>

namespace {

std::string Utf8(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(length > 0 ? static_cast<std::size_t>(length - 1) : 0, '\0');
  if (length > 1) WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
  return text;
}

// `code_page`: what the bytes are in, for a console that shows them.
void Write(DWORD which, const std::string& bytes, UINT code_page) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  DWORD done = 0;
  if (GetConsoleMode(handle, &mode)) {
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(code_page, 0, bytes.data(), size, wide.data(), length);
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr);
  } else {
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  }
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8(wide[i]));
  LocalFree(wide);
  std::ostringstream out;
  std::ostringstream err;
  const int status = quorbit::cli::Run(args, out, err);
  Write(STD_OUTPUT_HANDLE, out.str(), quorbit::cli::WritesGbk(args) ? 936 : CP_UTF8);
  Write(STD_ERROR_HANDLE, err.str(), CP_UTF8);
  return status;
}

#else

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return quorbit::cli::Run(args, std::cout, std::cerr);
}

#endif
