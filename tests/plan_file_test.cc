// SPDX-License-Identifier: GPL-3.0-or-later
// Plan files: a plan saves to the bytes of the worked example and loads back to the same plan,
// groups being edited load with their problems for the planner to show, and each kind of bad
// file is refused with a message that names the key's path from the file's top.

#include "plans/plan_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/dimmer_profile.h"

namespace quorbit::plans {
namespace {

using namespace profiles;  // the conventions these plans are made of

// Opens the file in binary mode so the comparison with PlanToJson is byte for byte, with no
// line-ending translation on any platform.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A stage: every profile feature away from its default (in the dimmer), both kinds of start, a
// setting, a round step.
Plan Stage() {
  // Each assignment below moves one dimmer feature off its default, so the round trip covers max,
  // reserved ranges, fixed switches, fields and the switch orientation.
  Profile dimmer = Dimmer();
  dimmer.max = 509;
  dimmer.reserved = {{509, 509, "测试通道"}};
  dimmer.fixed = {{10, false, "必须为关"}};
  dimmer.fields = {{"模式", {9}, {{"调光", 0}, {"开关", 1}}}};
  dimmer.on_side_up = false;
  Plan plan;
  plan.name = "剧场一楼";
  // The braces follow Group's member order: name, profile, settings, count, footprint, start,
  // round; here that is 4 heads of 24 addresses from 1 with no round step.
  Group heads{"摇头灯", *FindBuiltIn("dmx"), {}, 4, 24, 1, 0};
  // std::nullopt as the start makes this the one group placed at the next free addresses, here on
  // a round step of 10.
  Group dimmers{"调光", dimmer, {{"模式", "开关"}}, 2, 4, std::nullopt, 10};
  Group meters{"电表", *FindBuiltIn("modbus"), {}, 3, 1, 244, 0};
  plan.groups = {heads, dimmers, meters};
  return plan;
}

// Three checks: the saved text matches the stored example, loading that file gives back an equal
// plan, and saving the loaded plan gives the same text, so nothing written is lost on reading.
TEST(PlanFileTest, APlanSavesToTheWorkedExampleAndLoadsBack) {
  // QUORBIT_TEST_DATA names the folder that holds the stored example files.
  const std::string path = std::string(QUORBIT_TEST_DATA) + "/plan_stage.json";
  const Plan stage = Stage();
  const std::string json = PlanToJson(stage);
  EXPECT_EQ(json, Bytes(path));
  const LoadedPlan loaded = LoadPlanFile(path);
  // ASSERT stops the test before an empty plan is dereferenced, and prints the loader's message.
  ASSERT_TRUE(loaded.plan) << loaded.error;
  EXPECT_EQ(*loaded.plan, stage);
  EXPECT_EQ(PlanToJson(*loaded.plan), json);
}

// A plan file around the groups given, each group a JSON object's text.
std::string File(const std::string& groups) {
  // The caller passes the groups already joined with ", ", since they go straight between the
  // brackets.
  return R"({"format": "quorbit-plan", "version": 1, "name": "x", "groups": [)" + groups + "]}";
}
// kProfile holds only the keys a profile needs here (name, switches, address_bits, min), so the
// groups built from it stay short.
constexpr const char* kProfile =
    R"({"name": "标准", "switches": 8, "address_bits": [1, 2, 3, 4, 5, 6, 7, 8], "min": 1})";
std::string GroupWith(const std::string& keys) {
  // The keys are appended right after the profile object, so they must start with a comma; an
  // empty string gives a group with only a name and a profile.
  return R"({"name": "A", "profile": )" + std::string(kProfile) + keys + "}";
}

TEST(PlanFileTest, AFileNeedsOnlyItsFormatVersionAndEachGroupsProfile) {
  const LoadedPlan loaded = ParsePlan(
      R"({"format": "quorbit-plan", "version": 1, "groups": [{"profile": )" +
          std::string(kProfile) + R"(}, {"profile": )" + kProfile + R"(, "start": 8.0}]})",
      "p.json");
  ASSERT_TRUE(loaded.plan) << loaded.error;
  ASSERT_EQ(loaded.plan->groups.size(), 2u);
  const Group& group = loaded.plan->groups[0];
  // The defaults a missing key takes: no name, one device, one address per device, next-free
  // placement, no round step, no settings.
  EXPECT_EQ(group.name, "");
  EXPECT_EQ(group.count, 1);
  EXPECT_EQ(group.footprint, 1);
  EXPECT_EQ(group.start, std::nullopt);
  EXPECT_EQ(group.round, 0);
  EXPECT_TRUE(group.settings.empty());
  EXPECT_EQ(loaded.plan->groups[1].start, 8);
}

// The loader accepts values that are in range for JSON but wrong for planning; ComputePlan is what
// reports them, one problem per group.
TEST(PlanFileTest, AGroupBeingEditedLoadsWithItsProblem) {
  // A plan is saved while a group is being edited: the planner shows what is wrong.
  const LoadedPlan loaded =
      ParsePlan(File(GroupWith(R"(, "count": 0)") + ", " + GroupWith(R"(, "start": 300)") + ", " +
                     GroupWith(R"(, "settings": {"波特率": "9600"})") + ", " +
                     GroupWith(R"(, "round": -1, "footprint": -5)")),
                "p.json");
  ASSERT_TRUE(loaded.plan) << loaded.error;
  // Default limits apply, so a count of 0 is outside 1–1024 and a start of 300 is past the
  // profile's last address, 255.
  const ComputedPlan computed = ComputePlan(*loaded.plan);
  ASSERT_EQ(computed.groups.size(), 4u);
  EXPECT_EQ(computed.groups[0].problem, "设备台数应在 1–1024 之间，而不是 0");
  EXPECT_EQ(computed.groups[1].problem, "首地址 300 超出最大地址 255");
  EXPECT_EQ(computed.groups[2].problem, "方案中没有设置项“波特率”");
  EXPECT_EQ(computed.groups[3].problem, "每台地址数应至少为 1，而不是 -5");
  // Every group has a problem, so no device is placed at all.
  EXPECT_TRUE(computed.devices.empty());
  // Saving and parsing again gives an equal plan, so the bad values are kept as written and not
  // corrected on either side.
  EXPECT_EQ(ParsePlan(PlanToJson(*loaded.plan), "again.json").plan, loaded.plan);
}

TEST(PlanFileTest, BadFilesAreRefusedSayingWhereAndWhy) {
  const std::string profile(kProfile);
  // Each row gives a name for the trace, the file's text and the exact message it must produce.
  const struct {
    const char* name;
    std::string json;
    const char* error;
  } rows[] = {
      {"not JSON", "{\"format\": \"quorbit-plan\",\n  \"version\": 1,,\n}",
       "p.json：第 2 行第 16 列：不是合法的 JSON"},
      {"not an object", "[1, 2]", "p.json：应是一个对象 {…}"},
      {"no format", R"({"version": 1, "groups": []})", "p.json：不是 Quorbit 规划文件"},
      {"a profile file", profile, "p.json：不是 Quorbit 规划文件"},
      {"a format as a number", R"({"format": 1, "version": 1})", "p.json：不是 Quorbit 规划文件"},
      // Its keys may be new: the version is what is said.
      {"a newer version", R"({"format": "quorbit-plan", "version": 2, "layers": []})",
       "p.json：这个规划文件来自较新的版本 2，本程序只读到版本 1"},
      {"no version", R"({"format": "quorbit-plan", "groups": []})",
       "p.json：键 “version”：缺少这个键"},
      {"version 0", R"({"format": "quorbit-plan", "version": 0})",
       "p.json：键 “version”：版本号应至少为 1"},
      {"a typo at the top", R"({"format": "quorbit-plan", "version": 1, "grups": []})",
       "p.json：键 “grups”：未知的键（拼写错误？）"},
      {"groups not a list", R"({"format": "quorbit-plan", "version": 1, "groups": {}})",
       "p.json：键 “groups”：应是一个列表 […]"},
      {"a group not an object", File("1"), "p.json：键 “groups[0]”：应是一个对象 {…}"},
      {"a group without a profile", File(R"({"name": "A"})"),
       "p.json：键 “groups[0].profile”：缺少这个键"},
      {"a typo in a group", File(GroupWith(R"(, "strat": 1)")),
       "p.json：键 “groups[0].strat”：未知的键（拼写错误？）"},
      {"a typo deep in the third group's profile",
       File(GroupWith("") + ", " + GroupWith("") + R"(, {"profile": {"name": "m", "switches": 8,
           "address_bits": [1], "fields": [{"name": "m", "bits": [2], "valus": {}}]}})"),
       "p.json：键 “groups[2].profile.fields[0].valus”：未知的键（拼写错误？）"},
      {"a profile's own check, at its path",
       File(R"({"profile": {"name": "m", "switches": 17, "address_bits": [1]}})"),
       "p.json：键 “groups[0].profile.switches”：开关数应在 1–16 之间"},
      {"a profile's labels, at their path",
       File(
           R"({"profile": {"name": "m", "switches": 8, "address_bits": [1], "labels": {"of": "关"}}})"),
       "p.json：键 “groups[0].profile.labels.of”：未知的键（拼写错误？）"},
      {"a profile with a problem",
       File(R"({"profile": {"name": "m", "switches": 8, "address_bits": [1, 9]}})"),
       "p.json：键 “groups[0].profile.address_bits[1]”：开关 9 不在 1–8 之内"},
      {"a count as text", File(GroupWith(R"(, "count": "4")")),
       "p.json：键 “groups[0].count”：应是整数"},
      {"a count not whole", File(GroupWith(R"(, "count": 2.5)")),
       "p.json：键 “groups[0].count”：应是整数"},
      {"a count past 64 bits", File(GroupWith(R"(, "count": 18446744073709551615)")),
       "p.json：键 “groups[0].count”：整数太大"},
      {"a start neither a number nor next", File(GroupWith(R"(, "start": "first")")),
       "p.json：键 “groups[0].start”：应是整数或 \"next\""},
      {"a start as true", File(GroupWith(R"(, "start": true)")),
       "p.json：键 “groups[0].start”：应是整数或 \"next\""},
      {"a setting as a number", File(GroupWith(R"(, "settings": {"波特率": 9600})")),
       "p.json：键 “groups[0].settings.波特率”：应是文本"},
      {"settings as a list", File(GroupWith(R"(, "settings": ["9600"])")),
       "p.json：键 “groups[0].settings”：应是一个对象 {…}"},
  };
  // Every message starts with the file name, here p.json, and then, where there is one, the key's
  // path from the top of the file, such as groups[2].profile.fields[0].valus.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const LoadedPlan loaded = ParsePlan(row.json, "p.json");
    // A refused file yields no plan at all, not a partial plan.
    EXPECT_FALSE(loaded.plan);
    EXPECT_EQ(loaded.error, row.error);
  }
  // A file that cannot be found is reported with its whole path as given.
  EXPECT_EQ(LoadPlanFile("/nonexistent/p.json").error, "/nonexistent/p.json：没有这个文件");
}

}  // namespace
}  // namespace quorbit::plans
