// SPDX-License-Identifier: GPL-3.0-or-later
// The program's GBK converter, whichever the system gives it, agrees code for code with the
// table the Linux build wrote: the same bytes in the table, the clipboard and the saved file.

#include "tests/gbk_table.h"

#include <gtest/gtest.h>

#include <QString>
#include <fstream>
#include <sstream>

#include "cli/gbk.h"

namespace quorbit::testing {
namespace {

const char* const kTable = QUORBIT_GBK_TABLE;

std::vector<std::string> Lines(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the table the tests ship; none when it cannot be read.
std::vector<std::string> ShippedLines() {
  std::ifstream file(kTable, std::ios::binary);
  return Lines(file);
}

TEST(GbkTable, EveryCodeConvertsAsInTheShippedTable) {
  const auto want = ShippedLines();
  ASSERT_EQ(want.size(), 1u + 126u) << kTable;
  std::istringstream table(GbkTable());
  const auto got = Lines(table);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t line = 0; line < want.size(); ++line) {
    std::istringstream got_words(got[line]);
    std::istringstream want_words(want[line]);
    std::string lead;
    got_words >> lead;
    want_words >> lead;
    for (unsigned n = 0;; ++n) {
      std::string g, w;
      const bool more = static_cast<bool>(want_words >> w);
      got_words >> g;
      if (!more) break;
      EXPECT_EQ(g, w) << "lead " << lead << ", code number " << n;
    }
  }
}

// The shipped table itself is GBK: a few codes one can check by eye.
TEST(GbkTable, ShippedTableHoldsKnownCodes) {
  const auto lines = ShippedLines();
  ASSERT_EQ(lines.size(), 127u) << kTable;
  const auto word = [&](unsigned lead, unsigned trail) {
    std::istringstream words(lines[lead == 0 ? 0 : lead - 0x80]);
    const unsigned index = lead == 0 ? trail : trail - 0x40 - (trail > 0x7F ? 1 : 0);
    std::string w;
    for (unsigned n = 0; n <= index + 1; ++n) words >> w;  // the first word is the lead byte
    return w;
  };
  EXPECT_EQ(word(0, 'A'), "0041");
  EXPECT_EQ(word(0, 0x80), "20AC");     // the euro sign
  EXPECT_EQ(word(0xD6, 0xD0), "4E2D");  // 中
  EXPECT_EQ(word(0xA1, 0xA2), "3001");  // 、
  EXPECT_EQ(word(0xFE, 0xFE), "E4C5");  // user-defined: private use
}

// The command line's converter, made from the shipped table, gives every character of the Basic
// Multilingual Plane the bytes the program's own converter gives it, and refuses those GBK lacks.
TEST(GbkTable, CommandLineConverterAgreesWithTheProgramsForEveryCharacter) {
  window::GbkCodec codec;
  int held = 0;
  for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;  // halves of pairs, no characters
    const QString character(QChar(static_cast<char16_t>(unit)));
    const QByteArray bytes = codec.Encode(character);
    const bool holds = codec.Decode(std::string_view(bytes.constData(), bytes.size())) == character;
    const auto converted = cli::Utf8ToGbk(character.toUtf8().toStdString());
    if (holds) {
      ++held;
      ASSERT_TRUE(converted) << std::hex << unit;
      ASSERT_EQ(*converted, bytes.toStdString()) << std::hex << unit;
    } else {
      ASSERT_FALSE(converted) << std::hex << unit;
    }
  }
  EXPECT_GT(held, 21000);
  EXPECT_FALSE(cli::Utf8ToGbk("\xC0\x80"));  // an overlong zero is no UTF-8
  EXPECT_FALSE(cli::Utf8ToGbk("\xE4\xB8"));  // cut short
}

}  // namespace
}  // namespace quorbit::testing
