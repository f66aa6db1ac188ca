// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GBK bytes for the tests, written as readable UTF-8: Gbk("中") is the two bytes D6 D0. The
// C library's converter makes them (the system's code page 936 on Windows), so the tests need
// no escapes and no Qt.

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cstdlib>
#include <string>
#include <string_view>

namespace quorbit::testing {

#if defined(_WIN32)

inline std::string Gbk(std::string_view utf8) {
  const int size = static_cast<int>(utf8.size());
  if (size == 0) return {};
  std::wstring wide(
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0), L'\0');
  if (wide.empty()) std::abort();
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  BOOL lost = FALSE;
  std::string out(WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide.data(),
                                      static_cast<int>(wide.size()), nullptr, 0, nullptr, &lost),
                  '\0');
  WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                      out.data(), static_cast<int>(out.size()), nullptr, &lost);
  if (lost) std::abort();  // not GBK: a mistake in a test
  return out;
}

#else

inline std::string Gbk(std::string_view utf8) {
  iconv_t to_gbk = iconv_open("GBK", "UTF-8");
  if (to_gbk == reinterpret_cast<iconv_t>(-1)) std::abort();
  std::string in(utf8);
  std::string out(in.size() * 2 + 4, '\0');
  char* from = in.data();
  char* to = out.data();
  std::size_t from_left = in.size();
  std::size_t to_left = out.size();
  const std::size_t converted = iconv(to_gbk, &from, &from_left, &to, &to_left);
  iconv_close(to_gbk);
  if (converted == static_cast<std::size_t>(-1)) std::abort();  // not GBK: a mistake in a test
  out.resize(out.size() - to_left);
  return out;
}

#endif

}  // namespace quorbit::testing
