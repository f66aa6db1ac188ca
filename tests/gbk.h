// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GBK bytes for the tests, written as readable UTF-8: Gbk("中") is the two bytes D6 D0. The
// C library's converter makes them, so the tests need no escapes and no Qt.

#include <iconv.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace quorbit::testing {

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

}  // namespace quorbit::testing
