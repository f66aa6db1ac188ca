// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/gbk.h"
#include "text/rules.h"

namespace quorbit::text {
namespace {

using testing::Gbk;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwo63 = 9223372036854775808.0;

// Equal as doubles and in sign, so that 0 and -0 differ; two NaNs are the same.
::testing::AssertionResult SameReal(double expected, double actual) {
  // The NaN test must come first because NaN == NaN is false. The signbit comparison then tells
  // 0.0 from -0.0, which == alone treats as equal. The sign of a NaN is not compared, so -NaN and
  // NaN match.
  if ((std::isnan(expected) && std::isnan(actual)) ||
      (expected == actual && std::signbit(expected) == std::signbit(actual))) {
    return ::testing::AssertionSuccess();
  }
  // 96 bytes leaves room for the fixed words and two %.17g values, each at most 24 characters (for
  // example -1.7976931348623157e+308).
  char buf[96];
  std::snprintf(buf, sizeof buf, "expected %.17g, got %.17g", expected, actual);
  return ::testing::AssertionFailure() << buf;
}

// Taken together, the rows show that ASCII bytes are copied and a high byte starts a two-byte
// character that takes the next byte whatever it is. Full-width forms, the ideographic space and
// the stars map to ASCII, while every other pair is kept as its two bytes. A high byte with no
// byte after it is dropped.
TEST(FullWidthToAscii, Table) {
  struct Row {
    const char* name;
    std::string text;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"empty text", "", ""},
      {"ASCII is copied", "a1 -.", "a1 -."},
      {"full-width digits", Gbk("１２３"), "123"},
      {"full-width signs and point", Gbk("＋－．"), "+-."},
      {"first and last full-width forms", Gbk("！￣"), "!~"},
      {"ideographic space", Gbk("　"), " "},
      {"wave dash", Gbk("～"), "~"},
      {"stars", Gbk("☆★"), "**"},
      {"other Chinese characters are kept whole", Gbk("中。"), Gbk("中。")},
      {"A3 with a trail below A1 is kept whole", "\xA3\xA0", "\xA3\xA0"},
      {"a lead byte takes an ASCII trail with it", "\xD6\x35", "\xD6\x35"},    // lead byte, "5"
      {"a lone trail byte starts a character too", "\xD0\x35x", "\xD0\x35x"},  // trail byte, "5x"
      {"a lone lead byte at the end is dropped", "12\xD6", "12"},
      {"a lone lead byte alone gives the empty text", "\xD6", ""},
  };
  // SCOPED_TRACE attaches the row name to any failure inside the loop, so a failing table entry
  // names its row.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FullWidthToAscii(row.text), row.expected);
  }
}

// The rows show white space skipped, one optional sign, then decimal digits, with full-width forms
// read as their ASCII ones. Reading stops at the first other byte, and the result is 0 when no
// digit is read. Overflow wraps modulo 2^32 rather than holding at a limit: 99999999999 - 23 *
// 4294967296 = 1215752191.
TEST(TextToInt, Table) {
  struct Row {
    const char* name;
    std::string text;
    std::int32_t expected;
  };
  const std::vector<Row> rows = {
      {"plain digits", "13", 13},
      {"leading space", " 13", 13},
      {"all white space bytes are skipped", "\t\n\v\f\r 13", 13},
      {"plus sign", "+13", 13},
      {"stops at a letter", "13abc", 13},
      {"stops at a point", "13.9", 13},
      {"full-width digits", Gbk("１３"), 13},
      {"full-width 123", Gbk("１２３"), 123},
      {"ideographic space then full-width", Gbk("　１３"), 13},
      {"full-width plus", Gbk("＋１３"), 13},
      {"stops at a space inside", "1 3", 1},
      {"no exponent", "1e3", 1},
      {"empty", "", 0},
      {"letters only", "abc", 0},
      {"sign only", "-", 0},
      {"two signs", "--5", 0},
      {"space after the sign", "- 5", 0},
      {"hexadecimal is not read", "0x1F", 0},
      {"negative", "-5", -5},
      {"full-width negative", Gbk("－５"), -5},
      {"largest integer", "2147483647", 2147483647},
      {"2^31 wraps", "2147483648", std::numeric_limits<std::int32_t>::min()},
      {"smallest integer", "-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"below the smallest wraps", "-2147483649", 2147483647},
      {"2^32 - 1 wraps to -1", "4294967295", -1},
      {"2^32 wraps to 0", "4294967296", 0},
      {"eleven nines wrap digit by digit", "99999999999", 1215752191},
      {"leading zeros", "0000000000000000000000042", 42},
      {"stops at a Chinese character", Gbk("13中"), 13},
      {"a Chinese character first", Gbk("中13"), 0},
      {"lone lead byte", "\xD6", 0},
      {"lone trail byte", "\xD0", 0},
      {"lone trail byte before a digit", "\xD0\x35", 0},  // trail byte, "5"
      {"lone lead byte after digits", "7\xD6", 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextToInt(row.text), row.expected);
  }
}

// A million leading zeros must neither overflow nor cut the read short. A text starting with a
// letter gives 0 however many digits follow it.
TEST(TextToInt, LongTextsAreRead) {
  EXPECT_EQ(TextToInt(std::string(1'000'000, '0') + "7"), 7);
  EXPECT_EQ(TextToInt("x" + std::string(1'000'000, '1')), 0);
}

// The rows show the same start as TextToInt plus a point and an exponent after e, E, d or D. An
// exponent letter without digits is left unread, so the mantissa stands alone. Results are
// correctly rounded, and overflow and underflow keep the sign. The tie row is 2^53 + 1, halfway
// between 2^53 and 2^53 + 2, and it goes to the even 2^53.
TEST(TextToReal, Table) {
  struct Row {
    const char* name;
    std::string text;
    double expected;
  };
  // These are the edge values used by the largest-double and smallest-subnormal rows.
  const double denorm_min = std::numeric_limits<double>::denorm_min();
  const double max = std::numeric_limits<double>::max();
  const std::vector<Row> rows = {
      {"integer", "3", 3.0},
      {"space, then stops at a letter", " 2.5x", 2.5},
      {"no digit before the point", ".5", 0.5},
      {"no digit after the point", "5.", 5.0},
      {"plus and no integer digits", "+.5", 0.5},
      {"negative", "-2.5", -2.5},
      {"negative zero keeps its sign", "-0", -0.0},
      {"exponent e", "1e3", 1000.0},
      {"exponent E", "1E3", 1000.0},
      {"exponent d", "1d3", 1000.0},
      {"exponent D", "1D3", 1000.0},
      {"negative exponent", "1e-3", 0.001},
      {"signed exponent with fraction", "1.5e+2", 150.0},
      {"exponent with leading zeros", "1e0003", 1000.0},
      {"comma is not a point", "1,5", 1.0},
      {"second point ends the number", "1.2.3", 1.2},
      {"letter without digits", "1e", 1.0},
      {"letter and sign without digits", "1e+", 1.0},
      {"letter and minus without digits", "1d-", 1.0},
      {"letter then another letter", "1ex", 1.0},
      {"no mantissa before the letter", "d3", 0.0},
      {"full-width digit", Gbk("３"), 3.0},
      {"full-width point", Gbk("２．５"), 2.5},
      {"full-width exponent letter", Gbk("１ｅ３"), 1000.0},
      {"ideographic space", Gbk("　３"), 3.0},
      {"empty", "", 0.0},
      {"letters", "abc", 0.0},
      {"point alone", ".", 0.0},
      {"sign and point", "-.", 0.0},
      {"two signs", "+-1", 0.0},
      {"lone lead byte", "\xD6", 0.0},
      {"correctly rounded 0.1", "0.1", 0.1},
      {"correctly rounded 1e-5", "1e-5", 1e-5},
      {"tie rounds to even", "9007199254740993", 9007199254740992.0},
      {"just above the largest double's halfway", "1.7976931348623157e308", max},
      {"beyond the largest double", "1.7976931348623159e308", kInf},
      {"overflow gives infinity", "1e400", kInf},
      {"overflow keeps the sign", "-1e400", -kInf},
      {"a huge exponent", "1e99999999999999999999999", kInf},
      {"underflow gives zero", "1e-400", 0.0},
      {"underflow keeps the sign", "-1e-400", -0.0},
      {"a huge negative exponent", "1e-99999999999999999999999", 0.0},
      {"zero with a huge exponent", "0e99999999999", 0.0},
      {"smallest subnormal", "4.9e-324", denorm_min},
      {"just above half the smallest subnormal", "2.4703282292062328e-324", denorm_min},
      {"just below half the smallest subnormal", "2.4703282292062327e-324", 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(SameReal(row.expected, TextToReal(row.text)));
  }
}

TEST(TextToReal, VeryLongDigitStringsRoundCorrectly) {
  const std::string zeros(1000, '0');
  // 2^53 + 1 is halfway between two doubles; a nonzero digit far beyond it rounds up.
  EXPECT_TRUE(SameReal(9007199254740994.0, TextToReal("9007199254740993." + zeros + "1")));
  // With only zeros after 2^53 + 1 the value stays an exact tie, so it rounds to the even 2^53.
  // The previous check shows that one nonzero digit after a thousand zeros still decides the
  // rounding.
  EXPECT_TRUE(SameReal(9007199254740992.0, TextToReal("9007199254740993." + zeros)));
  EXPECT_TRUE(SameReal(1.0, TextToReal("0." + std::string(1'000'000, '9'))));
  // The 1 sits at the 1000001st place after the point, and the exponent 1000001 brings it back to
  // exactly 1.0. The digit position and the exponent must be combined without losing either.
  EXPECT_TRUE(SameReal(1.0, TextToReal("0." + std::string(1'000'000, '0') + "1e1000001")));
  // A 1 followed by 400 zeros is 10^400, which is past the largest double, so it gives infinity.
  // The next check, with 300 zeros, stays finite.
  EXPECT_TRUE(SameReal(kInf, TextToReal("1" + std::string(400, '0'))));
  EXPECT_TRUE(SameReal(1e300, TextToReal("1" + std::string(300, '0'))));
}

// Random 64-bit patterns read as doubles cover every exponent, subnormals included. %.17g prints
// enough digits to pick out each double, so reading the text back must give the same bits and the
// same sign of zero. ASSERT stops at the first failing value instead of reporting thousands.
TEST(TextToReal, ReadsBackEveryDoubleItsShortestFormShows) {
  std::mt19937_64 random(20240607);
  for (int i = 0; i < 100000; ++i) {
    double value;
    const std::uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
    // Infinities and NaNs are skipped because their printf spelling is not a number for TextToReal
    // to read back.
    if (!std::isfinite(value)) continue;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    ASSERT_TRUE(SameReal(value, TextToReal(buf))) << buf;
  }
}

// The smallest row checks that the minus sign and digits of -2147483648 come out without negating
// it as an int32.
TEST(IntToText, Table) {
  struct Row {
    const char* name;
    std::int32_t value;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"zero", 0, "0"},
      {"positive", 13, "13"},
      {"negative", -5, "-5"},
      {"largest", 2147483647, "2147483647"},
      {"smallest", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IntToText(row.value), row.expected);
  }
}

// The rows follow %.13g: 13 significant digits with trailing zeros dropped. The exponent form is
// used when the decimal exponent is below -4 or at least 13, and the exponent always has a sign
// and at least three digits. 9999999999999.5 rounds to 10000000000000, whose exponent is 13, so it
// switches to 1e+013. Both zeros print as 0, and NaN prints as nan whatever its sign.
TEST(RealToText, Table) {
  struct Row {
    const char* name;
    double value;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"integral", 3.0, "3"},
      {"integral, no point", 4.0, "4"},
      {"address", 255.0, "255"},
      {"half", 0.5, "0.5"},
      {"negative", -2.25, "-2.25"},
      {"one third", 1.0 / 3.0, "0.3333333333333"},
      {"two thirds rounds up", 2.0 / 3.0, "0.6666666666667"},
      {"0.1 + 0.2", 0.1 + 0.2, "0.3"},
      {"thirteen digits", 1234567890123.0, "1234567890123"},
      {"fourteen digits: exponent", 10000000000000.0, "1e+013"},
      {"fourteen digits rounded", 12345678901234.0, "1.234567890123e+013"},
      {"rounds up into the exponent form", 9999999999999.5, "1e+013"},
      {"negative exponent form", -1e13, "-1e+013"},
      {"smallest plain", 0.0001, "0.0001"},
      {"below the smallest plain", 0.00001, "1e-005"},
      {"small with digits", 1.5e-7, "1.5e-007"},
      {"three-digit exponent", 1e100, "1e+100"},
      {"largest double", std::numeric_limits<double>::max(), "1.797693134862e+308"},
      {"smallest subnormal", std::numeric_limits<double>::denorm_min(), "4.940656458412e-324"},
      {"zero", 0.0, "0"},
      {"negative zero shows as zero", -0.0, "0"},
      {"infinity", kInf, "inf"},
      {"negative infinity", -kInf, "-inf"},
      {"NaN", kNaN, "nan"},
      {"negative NaN", -kNaN, "nan"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RealToText(row.value), row.expected);
  }
}

// This program never calls setlocale, so its snprintf writes the "C" locale's point.
TEST(RealToText, MatchesPrintfWithThreeExponentDigits) {
  std::mt19937_64 random(77);
  for (int i = 0; i < 100000; ++i) {
    double value;
    const std::uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
    // On odd turns the value becomes the top 53 bits scaled by 2^-40, which is below 2^13 and has
    // a fraction. This tests the plain form as heavily as the exponent form that random bit
    // patterns mostly give.
    if (i % 2 == 1) value = std::ldexp(static_cast<double>(bits >> 11), -40);  // ordinary sizes
    // Zero is skipped because printf writes -0.0 as "-0" while RealToText writes "0". Non-finite
    // values are covered by the table instead.
    if (!std::isfinite(value) || value == 0.0) continue;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.13g", value);
    std::string expected = buf;
    // The mantissa text up to the e and the exponent sign are kept, and the magnitude is reprinted
    // with at least three digits, so "1.5e-07" becomes "1.5e-007". The expectation then does not
    // depend on how many exponent digits the C library writes.
    if (const char* e = std::strchr(buf, 'e')) {
      char padded[80];
      std::snprintf(padded, sizeof padded, "%.*se%c%03d", static_cast<int>(e - buf), buf, e[1],
                    std::abs(std::atoi(e + 2)));
      expected = padded;
    }
    ASSERT_EQ(RealToText(value), expected);
  }
}

TEST(RealToInt, Table) {
  struct Row {
    const char* name;
    double value;
    std::int32_t expected;
  };
  const std::vector<Row> rows = {
      {"largest integer", 2147483647.0, 2147483647},
      {"2^31 wraps", 2147483648.0, std::numeric_limits<std::int32_t>::min()},
      {"2^32 - 1 wraps to -1", 4294967295.0, -1},
      {"2^32 wraps to 0", 4294967296.0, 0},
      {"truncates, then wraps", 4294967297.5, 1},
      {"below -2^31 wraps", -2147483649.0, 2147483647},
      {"smallest integer", -2147483648.0, std::numeric_limits<std::int32_t>::min()},
      {"truncates toward zero", 3.9, 3},
      {"truncates negative toward zero", -3.9, -3},
      {"never rounds to nearest", 255.99999, 255},
      {"negative half", -0.5, 0},
      {"negative zero", -0.0, 0},
      {"largest double below 2^63 keeps its low bits", kTwo63 - 1024.0, -1024},
      {"smallest doubles above -2^63 keep their low bits", -kTwo63 + 1024.0, 1024},
      {"2^63 is outside", kTwo63, 0},
      {"1e19 is outside", 1e19, 0},
      {"below -2^63 is outside", -kTwo63 - 2048.0, 0},
      {"largest double", std::numeric_limits<double>::max(), 0},
      {"infinity", kInf, 0},
      {"negative infinity", -kInf, 0},
      {"NaN", kNaN, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RealToInt(row.value), row.expected);
  }
}

// The remainder takes the dividend's sign, as with std::fmod, and zero results keep that sign.
// 1e20 is exact as a double and 10^20 mod 3 is 1; the row name notes that x - trunc(x / y) * y
// does not give this. A zero divisor of either sign gives no value, even with a NaN dividend.
TEST(RealMod, Table) {
  struct Row {
    const char* name;
    double dividend;
    double divisor;
    std::optional<double> expected;
  };
  const std::vector<Row> rows = {
      {"odd by 2", 7, 2, 1.0},
      {"negative odd by 2", -7, 2, -1.0},
      {"sign of the dividend", 7, -2, 1.0},
      {"fractional", 7.5, 2, 1.5},
      {"negative even gives -0", -4, 2, -0.0},
      {"minus five by 2", -5, 2, -1.0},
      {"exact where x - trunc(x / y) * y is not", 1e20, 3, 1.0},
      {"infinite divisor leaves the dividend", 5, kInf, 5.0},
      {"infinite dividend gives NaN", kInf, 2, kNaN},
      {"NaN dividend gives NaN", kNaN, 2, kNaN},
      {"NaN divisor gives NaN", 5, kNaN, kNaN},
      {"zero divisor has no value", 5, 0.0, std::nullopt},
      {"negative zero divisor has no value", 5, -0.0, std::nullopt},
      {"zero divisor, NaN dividend", kNaN, 0.0, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<double> result = RealMod(row.dividend, row.divisor);
    ASSERT_EQ(result.has_value(), row.expected.has_value());
    if (result) {
      EXPECT_TRUE(SameReal(*row.expected, *result));
    }
  }
  // These chain the calls the way integer code would. -5 mod 2 is -1.0, shown as "-1", and the
  // -0.0 from -4 mod 2 converts to the integer 0.
  EXPECT_EQ(IntToText(RealToInt(*RealMod(-5, 2))), "-1");
  EXPECT_EQ(RealToInt(*RealMod(-4, 2)), 0);
}

// The quotient is truncated toward zero, so -5 / 2 = -2.5 gives -2 and not -3. A zero result keeps
// the dividend's sign, as with -1 / 2. A zero divisor of either sign gives no value.
TEST(RealIntDiv, Table) {
  struct Row {
    const char* name;
    double dividend;
    double divisor;
    std::optional<double> expected;
  };
  const std::vector<Row> rows = {
      {"truncates", 7, 2, 3.0},
      {"truncates toward zero", -7, 2, -3.0},
      {"minus five by 2 is -2, not -3", -5, 2, -2.0},
      {"below one", 1, 2, 0.0},
      {"negative below one gives -0", -1, 2, -0.0},
      {"rounds the quotient before truncating", 9007199254740991.0, std::nextafter(1.0, 0.0),
       9007199254740992.0},
      {"infinite dividend", kInf, 2, kInf},
      {"infinite divisor", 5, kInf, 0.0},
      {"NaN dividend", kNaN, 2, kNaN},
      {"zero divisor has no value", 5, 0.0, std::nullopt},
      {"negative zero divisor has no value", 5, -0.0, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<double> result = RealIntDiv(row.dividend, row.divisor);
    ASSERT_EQ(result.has_value(), row.expected.has_value());
    if (result) {
      EXPECT_TRUE(SameReal(*row.expected, *result));
    }
  }
  // The -0.0 from -1 / 2 still converts to the integer 0.
  EXPECT_EQ(RealToInt(*RealIntDiv(-1, 2)), 0);
}

// Powers of two are exact up to 2^1023, the largest power a double holds; 2^1024 overflows to
// infinity.
TEST(RealPower, Table) {
  struct Row {
    const char* name;
    double base;
    double exponent;
    double expected;
  };
  const std::vector<Row> rows = {
      {"2^0", 2, 0, 1.0},
      {"2^7", 2, 7, 128.0},
      {"2^31", 2, 31, 2147483648.0},
      {"2^1023 is exact", 2, 1023, std::ldexp(1.0, 1023)},
      {"2^1024 is infinite", 2, 1024, kInf},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(SameReal(row.expected, RealPower(row.base, row.exponent)));
  }
}

// A difference of up to 1e-7 counts as equal for both functions, so 5 + 1e-8 is neither unequal to
// nor greater than 5. Any comparison that involves NaN gives false for both, and infinity counts
// as equal to itself.
TEST(RealCompare, Table) {
  struct Row {
    const char* name;
    double a;
    double b;
    bool not_equal;
    bool greater;
  };
  const std::vector<Row> rows = {
      {"equal", 1, 1, false, false},
      {"below the tolerance counts as equal", 0.00000005, 0, false, false},
      {"the tolerance itself is not beyond it", 1e-7, 0, false, false},
      {"beyond the tolerance", 0.0000002, 0, true, true},
      {"less", 1, 2, true, false},
      {"greater", 2, 1, true, true},
      {"a counter just above a real limit", 5 + 1e-8, 5, false, false},
      {"infinity against a number", kInf, 1, true, true},
      {"infinity against itself", kInf, kInf, false, false},
      {"NaN first", kNaN, 1, false, false},
      {"NaN second", 1, kNaN, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RealNotEqual(row.a, row.b), row.not_equal);
    EXPECT_EQ(RealGreater(row.a, row.b), row.greater);
  }
}

// The length counts bytes, so each Chinese character adds 2.
TEST(TextLength, Table) {
  struct Row {
    const char* name;
    std::string text;
    std::int32_t expected;
  };
  const std::vector<Row> rows = {
      {"ASCII", "abc", 3},
      {"two Chinese characters", Gbk("中文"), 4},
      {"mixed", Gbk("中1"), 3},
      {"empty", "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextLength(row.text), row.expected);
  }
}

// The start is 1-based and both start and count are in bytes. A start of 0 or past the end gives
// empty text, a count running past the end is cut at the end, and a count of zero or less gives
// empty text. Rows at the int32 limits check that start + count is not formed in a way that
// overflows.
TEST(TextMid, Table) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Row {
    const char* name;
    std::string text;
    std::int32_t start;
    std::int32_t count;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"fewer at the end", "abc", 3, 5, "c"},
      {"just past the end", "abc", 4, 1, ""},
      {"position 0", "abc", 0, 1, ""},
      {"whole text", "abc", 1, 3, "abc"},
      {"one byte", "abc", 2, 1, "b"},
      {"zero count", "abc", 1, 0, ""},
      {"negative count", "abc", 1, -1, ""},
      {"cuts a Chinese character", Gbk("中1"), 2, 1, "\xD0"},
      {"empty text", "", 1, 1, ""},
      {"smallest start", "abc", kMin, 1, ""},
      {"largest start", "abc", kMax, 1, ""},
      {"largest count", "abc", 2, kMax, "bc"},
      {"smallest count", "abc", 1, kMin, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextMid(row.text, row.start, row.count), row.expected);
  }
}

// Each byte of a cut Chinese character, taken alone, must read as no number and must not equal a
// space. Only the third byte, the ASCII "1", reads as 1.
TEST(TextMid, ACutCharacterNeverReadsAsDigitOrSpace) {
  const std::string text = Gbk("中1");
  EXPECT_EQ(TextToInt(TextMid(text, 1, 1)), 0);
  EXPECT_EQ(TextToInt(TextMid(text, 2, 1)), 0);
  EXPECT_FALSE(TextEquals(TextMid(text, 1, 1), " "));
  EXPECT_FALSE(TextEquals(TextMid(text, 2, 1), " "));
  EXPECT_EQ(TextToInt(TextMid(text, 3, 1)), 1);
}

// Each TextConcat call runs while the vector is built; the loop only compares the results.
TEST(TextConcat, Table) {
  struct Row {
    const char* name;
    Text result;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"empty texts add nothing", TextConcat({"", " ", ""}), " "},
      {"in argument order", TextConcat({"a", "b", "c"}), "abc"},
      {"all empty", TextConcat({"", ""}), ""},
      {"Chinese", TextConcat({Gbk("中"), "1"}), Gbk("中1")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.result, row.expected);
  }
}

// Comparison is byte for byte, with no trimming, case folding or full-width mapping.
TEST(TextEquals, Table) {
  struct Row {
    const char* name;
    std::string a;
    std::string b;
    bool expected;
  };
  const std::vector<Row> rows = {
      {"same bytes", "abc", "abc", true},
      {"both empty", "", "", true},
      {"full-width differs from ASCII", Gbk("１"), "1", false},
      {"no trimming", " 1", "1", false},
      {"case-sensitive", "a", "A", false},
      {"prefix", "ab", "abc", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextEquals(row.a, row.b), row.expected);
  }
}

// Each byte of the text gives one entry in order, so a Chinese character gives two.
TEST(TextToBytes, Table) {
  EXPECT_EQ(TextToBytes(""), ByteSet{});
  EXPECT_EQ(TextToBytes(Gbk("a中")), (ByteSet{0x61, 0xD6, 0xD0}));
}

// The rows with zero bytes and with empty sets show that length and every byte are compared, and
// that a zero byte does not end the comparison.
TEST(BytesEqual, Table) {
  struct Row {
    const char* name;
    ByteSet a;
    ByteSet b;
    bool expected;
  };
  const std::vector<Row> rows = {
      {"both empty", {}, {}, true},
      {"same bytes with zeros inside", {0, 1, 0}, {0, 1, 0}, true},
      {"differ only in the last byte", {1, 2, 3}, {1, 2, 4}, false},
      {"prefix", {1, 2}, {1, 2, 3}, false},
      {"empty and not", {}, {0}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(BytesEqual(row.a, row.b), row.expected);
  }
}

// Both round trips must give back every int32, including both limits. Any int32 fits exactly in a
// double, so IntToReal followed by RealToInt loses nothing.
TEST(IntegerRoundTrip, ThroughTextAndThroughReal) {
  std::mt19937 random(12345);
  std::vector<std::int32_t> values = {0, -1, 1, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max()};
  for (int i = 0; i < 200000; ++i) values.push_back(static_cast<std::int32_t>(random()));
  for (const std::int32_t x : values) {
    ASSERT_EQ(TextToInt(IntToText(x)), x);
    ASSERT_EQ(RealToInt(IntToReal(x)), x);
  }
}

// The binary digits as the tools once spelled them, each on its own: with the real-number
// rules (the simulator and the converter), and with integer arithmetic (the table).
Text RealSpelledDigits(std::int32_t a) {
  // The first digit is a mod 2 under the real-number rules, so a negative odd value gives "-1".
  // The loop then halves with truncation and appends each remainder while the half is at least 1,
  // so digits come out least significant first, and a negative value stops after its first digit.
  Text bits = IntToText(RealToInt(*RealMod(IntToReal(a), 2.0)));
  for (std::int32_t h = RealToInt(*RealIntDiv(IntToReal(a), 2.0)); h >= 1;
       h = RealToInt(*RealIntDiv(IntToReal(h), 2.0))) {
    bits = TextConcat({bits, IntToText(RealToInt(*RealMod(IntToReal(h), 2.0)))});
  }
  return bits;
}

Text IntegerSpelledDigits(std::int32_t a) {
  // C++ % and / on int32 truncate toward zero like RealMod and RealIntDiv. So -5 gives -1 and then
  // -2, which fails t >= 1 and ends at "-1". For the smallest integer, % 2 gives 0 and / 2 is
  // negative, which gives "0".
  Text bits = IntToText(a % 2);
  for (std::int32_t t = a / 2; t >= 1; t /= 2) bits += static_cast<char>('0' + t % 2);
  return bits;
}

// The rows show least-significant-first digits, so 6 gives "011" and 256 gives eight zeros and
// then a 1. A negative value gives only its first digit.
TEST(BinaryDigits, Table) {
  const struct {
    std::int32_t value;
    const char* digits;
  } rows[] = {
      {0, "0"},
      {1, "1"},
      {2, "01"},
      {6, "011"},
      {255, "11111111"},
      {-1, "-1"},
      {-2, "0"},
      {-5, "-1"},
      {256, "000000001"},
      {std::numeric_limits<std::int32_t>::max(), "1111111111111111111111111111111"},
      {std::numeric_limits<std::int32_t>::min(), "0"},
  };
  for (const auto& row : rows) EXPECT_EQ(BinaryDigits(row.value), row.digits) << row.value;
  // AppendBinaryDigits adds the same digits after text already present, without replacing it.
  Text appended = "T";
  AppendBinaryDigits(6, appended);
  EXPECT_EQ(appended, "T011");
}

// One function serves the simulator, the converter and the table: it must agree with each
// old spelling on every 32-bit value. The edges of the range and of every power of two, then
// a million random values.
TEST(BinaryDigits, AgreesWithBothOldSpellings) {
  std::vector<std::int32_t> values;
  // For each power of two, the value and its neighbours 1 below and 1 above are added, along with
  // their negatives. The arithmetic is done in uint32, so 2^31 and the values around it wrap to
  // the int32 limits without signed overflow.
  for (int bit = 0; bit < 32; ++bit) {
    const auto power = static_cast<std::int32_t>(std::uint32_t{1} << bit);
    for (const std::int32_t delta : {-1, 0, 1}) {
      values.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(power) + delta));
      values.push_back(static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(power) + delta));
    }
  }
  std::mt19937 random(20261212);
  for (int i = 0; i < 1'000'000; ++i) values.push_back(static_cast<std::int32_t>(random()));
  for (const std::int32_t x : values) {
    const Text digits = BinaryDigits(x);
    ASSERT_EQ(digits, RealSpelledDigits(x)) << x;
    ASSERT_EQ(digits, IntegerSpelledDigits(x)) << x;
  }
}

// Unlike TextToInt, the rows show ASCII digits only, with no full-width forms. Values outside
// int32 are held at the nearest limit rather than wrapped. Leading zeros and a plus sign are
// dropped, and zero or a text with no digit gives empty text.
TEST(NormalisedInteger, Table) {
  const struct {
    const char* name;
    std::string text;
    const char* normalised;
  } rows[] = {
      {"a plain number stays", "12", "12"},
      {"leading zeros go", "007", "7"},
      {"zero becomes empty", "0", ""},
      {"minus zero becomes empty", "-0", ""},
      {"a minus alone becomes empty", "-", ""},
      {"empty stays empty", "", ""},
      {"letters become empty", "abc", ""},
      {"trailing letters go", "12abc", "12"},
      {"white space and plus go", " \t+42", "42"},
      {"negative stays", "-42", "-42"},
      {"held at the top, not wrapped", "4294967301", "2147483647"},
      {"held at the bottom", "-4294967301", "-2147483648"},
      {"the smallest integer is kept", "-2147483648", "-2147483648"},
      {"a very long number is held", "99999999999999999999999999999", "2147483647"},
      {"full-width digits are no number here", Gbk("１"), ""},
      {"a Chinese character ends it", Gbk("5中"), "5"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NormalisedInteger(row.text), row.normalised);
  }
}

}  // namespace
}  // namespace quorbit::text
