// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/gbk.h"

#include <cstdint>
#include <vector>

namespace quorbit::cli {
namespace {

// One line per lead byte ("00" for the single bytes), one word per code: the code's text in
// UTF-16 hex units, and ">" with other bytes where that text encodes to another code.
constexpr std::string_view kTable[] = {
#include "gbk_table.inc"
};

constexpr std::uint16_t kAbsent = 0xFFFF;

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// For every UTF-16 unit GBK holds, its code (one byte below 0x100, else lead and trail).
const std::vector<std::uint16_t>& Codes() {
  static const std::vector<std::uint16_t> codes = [] {
    std::vector<std::uint16_t> made(0x10000, kAbsent);
    for (const std::string_view line : kTable) {
      const unsigned lead = static_cast<unsigned>(Hex(line[0]) * 16 + Hex(line[1]));
      unsigned trail = lead == 0 ? 0 : 0x40;
      for (std::size_t at = 3; at < line.size(); ++trail) {
        if (lead != 0 && trail == 0x7F) ++trail;
        const std::size_t end = std::min(line.find(' ', at), line.size());
        const std::string_view word = line.substr(at, end - at);
        at = end + 1;
        // Only a code that is the very bytes its one unit encodes to.
        if (word.size() != 4) continue;
        unsigned unit = 0;
        for (const char c : word) unit = unit * 16 + static_cast<unsigned>(Hex(c));
        made[unit] = static_cast<std::uint16_t>(lead == 0 ? trail : lead << 8 | trail);
      }
    }
    made[0] = kAbsent;  // a text holds no zero
    return made;
  }();
  return codes;
}

}  // namespace

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
  const std::vector<std::uint16_t>& codes = Codes();
  std::string gbk;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : 0;
    // Beyond three bytes lies no character GBK holds.
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) return std::nullopt;
    unsigned unit = length == 1 ? byte : byte & (length == 2 ? 0x1F : 0x0F);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      unit = unit << 6 | (next & 0x3F);
    }
    if ((length == 2 && unit < 0x80) || (length == 3 && unit < 0x800)) return std::nullopt;
    i += static_cast<std::size_t>(length);
    const std::uint16_t code = codes[unit];
    if (code == kAbsent) return std::nullopt;
    if (code > 0xFF) gbk += static_cast<char>(code >> 8);
    gbk += static_cast<char>(code & 0xFF);
  }
  return gbk;
}

}  // namespace quorbit::cli
