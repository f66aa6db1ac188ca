// SPDX-License-Identifier: GPL-3.0-or-later
// Profile files: what loads saves back to the same profile, defaults fill what a file leaves
// out, and each kind of bad file is refused with a message that names the place and the fault.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/file.h"
#include "tests/dimmer_profile.h"

namespace quorbit::profiles {
namespace {

// Saving a profile and parsing that text back must give an equal profile, and saving again must
// give the same text. This is checked for the changed dimmer and for each built-in.
TEST(ProfileFileTest, WhatLoadsSavesBackToTheSameProfile) {
  // Every field away from its default.
  Profile dimmer = Dimmer();
  dimmer.max = 509;
  // A reserved range whose reason is Chinese text checks that non-ASCII text survives saving and
  // loading unchanged.
  dimmer.reserved = {{509, 509, "测试通道"}};
  dimmer.fixed = {};
  dimmer.on_side_up = false;
  std::vector<Profile> profiles{dimmer};
  // Each built-in is appended, so every profile that ships must also survive the round trip.
  for (const BuiltIn& built_in : BuiltIns()) profiles.push_back(built_in.profile);
  for (const Profile& profile : profiles) {
    SCOPED_TRACE(profile.name);
    const std::string json = ProfileToJson(profile);
    const Loaded loaded = ParseProfile(json, "saved.json");
    ASSERT_TRUE(loaded.profile) << loaded.error;
    EXPECT_EQ(*loaded.profile, profile);
    // An equal profile is not enough: the saved text must also be stable, so saving what was just
    // loaded gives the very same string.
    EXPECT_EQ(ProfileToJson(*loaded.profile), json);
  }
}

TEST(ProfileFileTest, AFileNeedsOnlyNameSwitchesAndAddressBits) {
  // The file gives only the three required keys plus one fixed switch and a partial labels object.
  // Every other field must take its default.
  const Loaded loaded = ParseProfile(R"({
    "name": "I/O 模块",
    "switches": 10,
    "address_bits": [1, 2, 3, 4, 5, 6, 7],
    "fixed": [{"switch": 8, "on": true, "why": "必须为 ON"}],
    "labels": {"on": "OPEN"}
  })",
                                     "module.json");
  ASSERT_TRUE(loaded.profile) << loaded.error;
  const Profile& module = *loaded.profile;
  EXPECT_TRUE(module.on_adds);
  EXPECT_EQ(module.scale, 1);
  EXPECT_EQ(module.offset, 0);
  // Seven address bits with scale 1 and offset 0 span 0 through 2^7 − 1 = 127.
  EXPECT_EQ(LowestAddress(module), 0);
  EXPECT_EQ(HighestAddress(module), 127);
  // Only the ON label is given. The OFF label keeps its default.
  EXPECT_EQ(module.on_label, "OPEN");
  EXPECT_EQ(module.off_label, "OFF");
  EXPECT_TRUE(module.on_side_up);
  // Address 3 sets bits 1 and 2, giving "11". Switches 3–7 stay OFF ("00000"). Fixed switch 8 is
  // ON ("1"), and unused switches 9 and 10 read "00".
  EXPECT_EQ(PatternFor(module, 3), "1100000100");
}

TEST(ProfileFileTest, BadFilesAreRefusedSayingWhereAndWhy) {
  const struct {
    const char* name;
    const char* json;
    const char* error;
  } rows[] = {
      {"not JSON", "{\"name\": \"x\",\n  \"switches\": 8,,\n}",
       "p.json：第 2 行第 17 列：不是合法的 JSON"},
      {"not an object", "[1, 2]", "p.json：应是一个对象 {…}"},
      {"a typo in a key", R"({"name": "x", "switches": 8, "adress_bits": [1]})",
       "p.json：键 “adress_bits”：未知的键（拼写错误？）"},
      {"a typo deeper down",
       R"({"name": "x", "switches": 8, "address_bits": [1], "fields": [{"name": "m", "bits": [2], "valus": {}}]})",
       "p.json：键 “fields[0].valus”：未知的键（拼写错误？）"},
      {"a key missing", R"({"switches": 8, "address_bits": [1]})", "p.json：键 “name”：缺少这个键"},
      {"a number as text", R"({"name": "x", "switches": "8", "address_bits": [1]})",
       "p.json：键 “switches”：应是整数"},
      {"too many switches", R"({"name": "x", "switches": 17, "address_bits": [1]})",
       "p.json：键 “switches”：开关数应在 1–16 之间"},
      {"a switch the part has not", R"({"name": "x", "switches": 8, "address_bits": [1, 9]})",
       "p.json：键 “address_bits[1]”：开关 9 不在 1–8 之内"},
      {"a switch used twice",
       R"({"name": "x", "switches": 8, "address_bits": [1, 2, 3, 4, 5, 6, 7, 8],
           "fields": [{"name": "模式", "bits": [8]}]})",
       "p.json：键 “fields[0].bits[0]”：开关 8 已有别的用途"},
      {"a fixed switch the part has not",
       R"({"name": "x", "switches": 8, "address_bits": [1], "fixed": [{"switch": 0, "on": true}]})",
       "p.json：键 “fixed[0].switch”：开关 0 不在 1–8 之内"},
      {"a minimum the bits cannot reach",
       R"({"name": "x", "switches": 8, "address_bits": [1, 2, 3, 4, 5, 6, 7, 8], "offset": 1, "min": 0})",
       "p.json：键 “min”：开关设不出 0（可设 1–256）"},
      {"a maximum the bits cannot reach",
       R"({"name": "x", "switches": 9, "address_bits": [1, 2, 3, 4, 5, 6, 7, 8], "max": 511})",
       "p.json：键 “max”：开关设不出 511（可设 0–255）"},
      {"a scale below 1", R"({"name": "x", "switches": 8, "address_bits": [1], "scale": 0})",
       "p.json：键 “scale”：比例应至少为 1"},
      {"a field value its switches cannot hold",
       R"({"name": "x", "switches": 8, "address_bits": [1, 2, 3, 4, 5, 6],
           "fields": [{"name": "波特率", "bits": [7, 8], "values": {"9600": 0, "115200": 4}}]})",
       "p.json：键 “fields[0].values.115200”：值 4 超出 2 个开关能表示的 0–3"},
      {"OFF or ON adds, nothing else",
       R"({"name": "x", "switches": 8, "address_bits": [1], "on_means": 2})",
       "p.json：键 “on_means”：应是 1（ON 加权）或 0（OFF 加权）"},
      // A key given twice: the later one would silently win.
      {"a key given twice", R"({"name": "x", "switches": 8, "address_bits": [1], "switches": 9})",
       "p.json：键 “switches”：这个键出现了两次"},
      {"a label given twice deeper down",
       R"({"name": "x", "switches": 8, "address_bits": [1],
           "fields": [{"name": "m", "bits": [2]}, {"name": "n", "bits": [3], "values": {"a": 0, "a": 1}}]})",
       "p.json：键 “fields[1].values.a”：这个键出现了两次"},
      // The library's own English never shows.
      {"a number past a double", R"({"name": "x", "switches": 1e400, "address_bits": [1]})",
       "p.json：第 1 行第 31 列：数字超出能表示的范围"},
      {"a whole number too large", R"({"name": "x", "switches": 1e300, "address_bits": [1]})",
       "p.json：键 “switches”：整数太大"},
      {"a fraction", R"({"name": "x", "switches": 8.5, "address_bits": [1]})",
       "p.json：键 “switches”：应是整数"},
      {"an empty name", R"({"name": "", "switches": 8, "address_bits": [1]})",
       "p.json：键 “name”：不能为空"},
      {"a tab in the name", R"({"name": "a\tb", "switches": 8, "address_bits": [1]})",
       "p.json：键 “name”：不能含制表符、换行等控制字符"},
      {"two fields of one name",
       R"({"name": "x", "switches": 8, "address_bits": [1],
           "fields": [{"name": "m", "bits": [2]}, {"name": "m", "bits": [3]}]})",
       "p.json：键 “fields[1].name”：已有设置项叫“m”"},
      {"two labels of one value",
       R"({"name": "x", "switches": 8, "address_bits": [1],
           "fields": [{"name": "m", "bits": [2], "values": {"快": 1, "慢": 1}}]})",
       "p.json：键 “fields[0].values.慢”：与标签“快”是同一个值 1"},
      {"ON and OFF labelled alike",
       R"({"name": "x", "switches": 8, "address_bits": [1], "labels": {"on": "开", "off": "开"}})",
       "p.json：键 “labels.off”：与 ON 的标签相同，分不出来"},
  };
  // Every row must be refused: no profile at all, and exactly the expected message.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Loaded loaded = ParseProfile(row.json, "p.json");
    EXPECT_FALSE(loaded.profile);
    EXPECT_EQ(loaded.error, row.error);
  }
  // A missing path is refused with the path itself as the place.
  EXPECT_EQ(LoadProfileFile("/nonexistent/p.json").error, "/nonexistent/p.json：没有这个文件");
  // A directory is refused as a folder, not read as a file.
  EXPECT_EQ(LoadProfileFile("/").error, "/：这是一个文件夹，不是文件");
#if !defined(_WIN32)
  // A device that never ends is not read at all.
  EXPECT_EQ(LoadProfileFile("/dev/zero").error, "/dev/zero：这是一个设备，不是文件");
#endif

  // A field without labels stays valid; a name of 200 characters is the longest.
  const std::string longest(kLongestName, 'n');
  // A name of exactly kLongestName characters loads. So does a field with no "values" object.
  const Loaded plain = ParseProfile(R"({"name": ")" + longest + R"(", "switches": 8,
      "address_bits": [1], "fields": [{"name": "m", "bits": [2]}]})",
                                    "p.json");
  EXPECT_TRUE(plain.profile) << plain.error;
  // One character more is refused, and the message gives both the limit and the actual length.
  EXPECT_EQ(ParseProfile(R"({"name": ")" + longest + R"(x", "switches": 8, "address_bits": [1]})",
                         "p.json")
                .error,
            "p.json：键 “name”：最多 200 个字符，这里有 201 个");
}

// A refusal is data too: a form puts it beside the field its key or line names.
TEST(ProfileFileTest, ARefusalNamesItsKeyOrItsPlace) {
  // A content fault sets the key path and leaves line and column at 0. A syntax fault leaves the
  // key empty and sets line and column instead.
  const struct {
    const char* json;
    const char* key;
    std::size_t line, column;
  } rows[] = {
      {R"({"name": "x", "switches": 8, "address_bits": [1], "labels": {"on": "A", "off": "A"}})",
       "labels.off", 0, 0},
      {R"({"name": "x", "switches": 8, "address_bits": [1, 1]})", "address_bits[1]", 0, 0},
      {"{\"name\": \"x\",\n\"switches\": ,}", "", 2, 13},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.json);
    const Refusal refusal = ParseProfile(row.json, "p.json").refusal;
    EXPECT_EQ(refusal.key, row.key);
    EXPECT_EQ(refusal.line, row.line);
    EXPECT_EQ(refusal.column, row.column);
    // Whatever the place, the refusal must also carry a non-empty description.
    EXPECT_FALSE(refusal.what.empty());
  }
}

// A form's values, each its own JSON text: a value that is not JSON is blamed on its own key
// (never on the next one), with the column within it.
TEST(ProfileFileTest, AFormsValuesAreReadKeyByKey) {
  using Values = std::vector<std::pair<std::string, std::string>>;
  // Each value is its own JSON text keyed by name, with no enclosing object.
  const Values good = {{"name", R"("x")"}, {"switches", "8"}, {"address_bits", "[1, 2]"}};
  const Loaded loaded = ParseProfileValues(good);
  ASSERT_TRUE(loaded.profile) << loaded.error;
  // Address 3 on address bits 1 and 2 with eight switches gives "11000000".
  EXPECT_EQ(PatternFor(*loaded.profile, 3), "11000000");
  const struct {
    Values values;
    const char* key;
    std::size_t column;
    const char* error;
  } rows[] = {
      {{{"name", R"("x")"}, {"switches", "8"}, {"address_bits", "[1"}, {"fixed", "[]"}},
       "address_bits",
       3,
       "方案：键 “address_bits”：第 1 行第 3 列：不是合法的 JSON"},
      {{{"name", R"("x")"},
        {"switches", "8"},
        {"address_bits", "[1]"},
        {"reserved", R"([{"from": 1, "from": 2}])"}},
       "reserved[0].from",
       0,
       "方案：键 “reserved[0].from”：这个键出现了两次"},
      {{{"name", R"("x")"},
        {"switches", "8"},
        {"address_bits", "[1]"},
        {"labels", R"({"on": "", "off": "关"})"}},
       "labels.on",
       0,
       "方案：键 “labels.on”：不能为空"},
  };
  // A refusal inside one value's text must carry that value's key path, and a column only for
  // syntax faults.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    const Loaded refused = ParseProfileValues(row.values);
    EXPECT_FALSE(refused.profile);
    EXPECT_EQ(refused.refusal.key, row.key);
    EXPECT_EQ(refused.refusal.column, row.column);
    EXPECT_EQ(refused.error, row.error);
  }
}

// Nesting deeper than any profile or plan needs is refused where it starts, before anything is
// built of it, whatever the stack: 64 levels load (as far as the reader's own rules go), 65 do not.
TEST(ProfileFileTest, DeepNestingIsRefusedWhereItStarts) {
  // The outer object is level 1, so nested(depth) opens depth − 1 arrays as the value of "name".
  // nested(64) reaches exactly 64 levels.
  auto nested = [](int depth) {
    return R"({"name": )" + std::string(static_cast<std::size_t>(depth - 1), '[') +
           std::string(static_cast<std::size_t>(depth - 1), ']') + "}";
  };
  // At 64 levels the nesting itself is accepted. The file is refused only because "name" is not
  // text.
  EXPECT_EQ(ParseProfile(nested(64), "p.json").error, "p.json：键 “name”：应是文本");
  // The prefix takes 9 columns, so the 64th bracket, the one that opens level 65, sits at column
  // 73.
  EXPECT_EQ(ParseProfile(nested(65), "p.json").error, "p.json：第 1 行第 73 列：嵌套超过 64 层");
  // Far deeper than a stack holds, in a name and behind a string of brackets that do not count.
  const std::string deep =
      R"({"why": "[[[[", "name": )" + std::string(500000, '[') + std::string(500000, ']') + "}";
  // The brackets inside the "why" string are text and do not count. The 64th real bracket starts
  // at column 25 + 63 = 88, and the refusal comes there, before the remaining brackets are read.
  EXPECT_EQ(ParseProfile(deep, "p.json").error, "p.json：第 1 行第 88 列：嵌套超过 64 层");
}

}  // namespace
}  // namespace quorbit::profiles
