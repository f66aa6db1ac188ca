// SPDX-License-Identifier: GPL-3.0-or-later
// Plans of devices on one bus: groups placed from their start or at the next free addresses as a
// lighting or Modbus technician would lay them out, the marks each device gets, the groups that
// cannot be placed and why, and starts, footprints and round steps at the ends of 64 bits.

#include "plans/plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/dimmer_profile.h"

namespace quorbit::plans {
namespace {

using namespace profiles;  // the conventions these plans are made of

// kMost and kLeast are the ends of int64_t. The last test uses them to show that such values are
// refused before any sum is made of them.
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

// Each helper returns a reference to the built-in profile of that name. Dereferencing the result
// means the tests count on these three being built in.
const Profile& Dmx() { return *FindBuiltIn("dmx"); }
const Profile& Modbus() { return *FindBuiltIn("modbus"); }
const Profile& Standard() { return *FindBuiltIn("standard"); }

// A group from a start.
Group At(std::string name, const Profile& profile, std::int64_t count, std::int64_t footprint,
         std::int64_t start, std::int64_t round = 0) {
  // Sets every member by name, so the rows read as name, profile, count, footprint, start and an
  // optional round step.
  Group group;
  group.name = std::move(name);
  group.profile = profile;
  group.count = count;
  group.footprint = footprint;
  group.start = start;
  group.round = round;
  return group;
}

// A group at the next free addresses.
Group Next(std::string name, const Profile& profile, std::int64_t count, std::int64_t footprint,
           std::int64_t round = 0) {
  // The start of 0 passed to At is discarded at once. An empty start is what marks a group for
  // placement at the next free addresses.
  Group group = At(std::move(name), profile, count, footprint, 0, round);
  group.start.reset();
  return group;
}

// Every plan built by Of gets the same name, because only the groups matter to these tests.
Plan Of(std::vector<Group> groups) { return Plan{"测试", std::move(groups)}; }

// Each device as "name number first–last", in order.
std::string Layout(const Plan& plan, const ComputedPlan& computed) {
  std::string layout;
  for (const Device& device : computed.devices) {
    if (!layout.empty()) layout += ", ";
    // device.group is an index into plan.groups, so the plan passed in must be the one that was
    // computed.
    layout += plan.groups[device.group].name + std::to_string(device.number) + " " +
              std::to_string(device.first) + "–" + std::to_string(device.last);
  }
  return layout;
}

// Keeps only the groups that have a problem. An empty result means every group in the plan was
// placed.
std::vector<std::string> Problems(const ComputedPlan& computed) {
  std::vector<std::string> problems;
  for (const GroupOutcome& outcome : computed.groups) {
    if (outcome.problem) problems.push_back(*outcome.problem);
  }
  return problems;
}

TEST(PlanTest, GroupsArePlacedAsATechnicianLaysThemOut) {
  Profile io_module;  // its switches set 0 too, and nothing is set aside
  io_module.name = "I/O 模块";
  io_module.switches = 8;
  io_module.address_bits = {1, 2, 3, 4, 5, 6, 7};
  // Worked example from the fourth row: the gaps 8–10 and 18–20 hold three addresses, too few for
  // a footprint of 4, and a step of 10 keeps the starts on 1, 11, 21, 31 and so on. LED therefore
  // lands on 31 and 41, and the next free address is 45.
  const struct {
    const char* name;
    Plan plan;
    const char* layout;
    std::optional<std::int64_t> next_free;
  } rows[] = {
      {"24-channel fixtures one after another", Of({At("摇头灯", Dmx(), 4, 24, 1)}),
       "摇头灯1 1–24, 摇头灯2 25–48, 摇头灯3 49–72, 摇头灯4 73–96", 97},
      {"a 3-channel fixture at 28 after nine PARs, then the next free",
       Of({At("PAR", Dmx(), 9, 3, 1), At("追光", Dmx(), 1, 3, 28), Next("频闪", Dmx(), 2, 3)}),
       "PAR1 1–3, PAR2 4–6, PAR3 7–9, PAR4 10–12, PAR5 13–15, PAR6 16–18, PAR7 19–21, "
       "PAR8 22–24, PAR9 25–27, 追光1 28–30, 频闪1 31–33, 频闪2 34–36",
       37},
      {"round gaps of 10, then next free fills the gaps where it fits",
       Of({At("面光", Dmx(), 3, 7, 1, 10), Next("LED", Dmx(), 2, 3)}),
       "面光1 1–7, 面光2 11–17, 面光3 21–27, LED1 8–10, LED2 18–20", 28},
      {"next free with a round step starts only on the step",
       Of({At("面光", Dmx(), 3, 7, 1, 10), Next("LED", Dmx(), 2, 4, 10)}),
       "面光1 1–7, 面光2 11–17, 面光3 21–27, LED1 31–34, LED2 41–44", 45},
      {"a footprint that does not fit a gap goes past it",
       Of({At("光束", Dmx(), 1, 5, 10), Next("染色", Dmx(), 2, 10)}),
       "光束1 10–14, 染色1 15–24, 染色2 25–34", 35},
      {"next free skips the broadcast address and the groups above",
       Of({At("电表", Modbus(), 2, 1, 1), Next("温控", Modbus(), 3, 1)}),
       "电表1 1–1, 电表2 2–2, 温控1 3–3, 温控2 4–4, 温控3 5–5", 6},
      {"a Modbus group stops short of the protocol's reserved addresses",
       Of({At("电表", Modbus(), 1, 244, 1), Next("温控", Modbus(), 1, 3)}),
       "电表1 1–244, 温控1 245–247", std::nullopt},
      // Addresses 1, 5, 9, … only: past 1–10 the first is 13.
      {"a dimmer at the next address its switches set",
       Of({At("灯具", Dmx(), 1, 10, 1), Next("调光", Dimmer(), 2, 4)}),
       "灯具1 1–10, 调光1 13–16, 调光2 17–20", 21},
      {"a dimmer with a round step: both congruences at once",
       Of({At("灯具", Dmx(), 1, 10, 1), Next("调光", Dimmer(), 2, 1, 6)}),
       // 1 mod 4 and 1 mod 6: 1, 13, 25, …
       "灯具1 1–10, 调光1 13–13, 调光2 25–25", 26},
      {"next free starts at the profile's lowest address",
       Of({Next("模块", io_module, 2, 1), At("A", Dmx(), 1, 1, 3), Next("灯具", Dmx(), 1, 2)}),
       "模块1 0–0, 模块2 1–1, A1 3–3, 灯具1 4–5", 6},
      {"groups of different profiles share one address space",
       Of({Next("电表", Modbus(), 2, 1), Next("灯具", Dmx(), 2, 2)}),
       "电表1 1–1, 电表2 2–2, 灯具1 3–4, 灯具2 5–6", 7},
      {"a later group from a start may land on an earlier next-free one",
       Of({Next("A", Dmx(), 1, 4), At("B", Dmx(), 1, 4, 3)}), "A1 1–4, B1 3–6", 7},
      {"past the last address any profile accepts, nothing is free",
       Of({At("A", Dmx(), 1, 511, 1)}), "A1 1–511", std::nullopt},
      {"no group", Of({}), "", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Default limits are used, so every row is also checked against the default count and range
    // rules.
    const ComputedPlan computed = ComputePlan(row.plan);
    EXPECT_EQ(Problems(computed), std::vector<std::string>());
    EXPECT_EQ(Layout(row.plan, computed), row.layout);
    EXPECT_EQ(computed.next_free, row.next_free);
    // There is one outcome per group, including groups that placed no device.
    ASSERT_EQ(computed.groups.size(), row.plan.groups.size());
    for (const Device& device : computed.devices) {
      // The outcome's start is where the group's first device actually landed. For a next-free
      // group, that is the address the search found.
      if (device.number == 1) {
        EXPECT_EQ(computed.groups[device.group].start, device.first);
      }
      // A next-free device is always settable, inside its profile and off reserved addresses.
      if (!row.plan.groups[device.group].start) {
        EXPECT_FALSE(device.unsettable || device.past_max || device.reserved) << device.first;
        EXPECT_FALSE(device.pattern.empty());
      }
    }
  }
}

TEST(PlanTest, DevicesAreMarkedWithWarningsInAFixedOrder) {
  // Dimmer addresses are 4 × switch value + 1 (per the warning text in the rows below). 5 can be
  // set, but 6 cannot.
  Group dimmer_at_6 = At("调光", Dimmer(), 1, 4, 6);
  Group test_mode = At("调光", Dimmer(), 1, 4, 5);
  // 测试 is a label of the 模式 field. The settings test shows that it resolves to the value 3.
  test_mode.settings = {{"模式", "测试"}};
  Group numbered_mode = At("调光", Dimmer(), 1, 4, 5);
  numbered_mode.settings = {{"模式", "2"}};
  // Each row names one device by its index in computed.devices and gives its expected pattern and
  // its warnings in their exact order. An unsettable device has an empty pattern.
  const struct {
    const char* name;
    Plan plan;
    std::size_t device;
    const char* pattern;
    std::vector<std::string> warnings;
  } rows[] = {
      {"a clean device", Of({At("面光", Dmx(), 2, 24, 1)}), 1, "100110000", {}},
      {"a Modbus device on the reserved addresses",
       Of({At("电表", Modbus(), 2, 4, 244)}),
       1,
       "00011111",
       {"占用保留地址 248：协议保留"}},
      {"a device past the last address, and one beyond it",
       Of({At("模块", Standard(), 3, 4, 250)}),
       2,
       "",
       {"首地址不能设置：超出设备接受的地址范围 1–255", "末地址超出最大地址 255"}},
      {"a start its switches cannot set",
       Of({dimmer_at_6}),
       0,
       "",
       {"首地址不能设置：开关不能设出这个地址（地址 = 开关值 × 4 + 1）"}},
      {"the group's setting on its own switches", Of({test_mode}), 0, "0111111100", {}},
      {"a setting given as a number", Of({numbered_mode}), 0, "0111111110", {}},
      {"groups of different profiles overlapping",
       Of({At("面光", Dmx(), 2, 24, 1), At("调光", Dimmer(), 1, 4, 45)}),
       1,
       "100110000",
       {"与“调光”第 1 台重叠"}},
      {"the other side of that overlap",
       Of({At("面光", Dmx(), 2, 24, 1), At("调光", Dimmer(), 1, 4, 45)}),
       2,
       "0010111111",
       {"与“面光”第 2 台重叠"}},
      {"every mark at once",
       Of({At("电表", Modbus(), 1, 10, 250), At("网关", Modbus(), 1, 1, 252)}),
       0,
       "01011111",
       {"末地址超出最大地址 255", "占用保留地址 250：协议保留", "与“网关”第 1 台重叠"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const ComputedPlan computed = ComputePlan(row.plan);
    // Guards the index before the device is read.
    ASSERT_LT(row.device, computed.devices.size());
    const Device& device = computed.devices[row.device];
    EXPECT_EQ(device.pattern, row.pattern);
    EXPECT_EQ(device.warnings, row.warnings);
    // Each flag must be true exactly when a warning with the matching prefix is expected, so the
    // flags and the warning texts cannot disagree.
    auto has = [&](std::string_view start) {
      for (const std::string& warning : row.warnings) {
        if (warning.starts_with(start)) return true;
      }
      return false;
    };
    EXPECT_EQ(device.unsettable, has("首地址不能设置"));
    EXPECT_EQ(device.past_max, has("末地址超出"));
    EXPECT_EQ(device.reserved, has("占用保留地址"));
    EXPECT_EQ(device.overlaps, has("与“"));
  }
}

// Worked example from the spanning row: A covers 1–100, B covers 10–20 and C covers 30–40. C
// overlaps only A, which is not its neighbour in address order.
TEST(PlanTest, EveryOverlapIsFoundAndNamesADeviceItShares) {
  const struct {
    const char* name;
    Plan plan;
    std::vector<bool> overlaps;
  } rows[] = {
      {"touching is not overlapping",
       Of({At("A", Dmx(), 2, 5, 1), At("B", Dmx(), 1, 5, 11)}),
       {false, false, false}},
      // C lies inside A only: comparing each device with the one just before would miss it.
      {"a long device spanning shorter ones",
       Of({At("A", Dmx(), 1, 100, 1), At("B", Dmx(), 1, 11, 10), At("C", Dmx(), 1, 11, 30)}),
       {true, true, true}},
      {"one shared address at the end",
       Of({At("A", Dmx(), 1, 5, 1), At("B", Dmx(), 1, 5, 5)}),
       {true, true}},
      {"a later group below an earlier one",
       Of({At("A", Dmx(), 1, 3, 20), At("B", Dmx(), 1, 3, 1), At("C", Dmx(), 1, 3, 2)}),
       {false, true, true}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const ComputedPlan computed = ComputePlan(row.plan);
    ASSERT_EQ(computed.devices.size(), row.overlaps.size());
    for (std::size_t i = 0; i < row.overlaps.size(); ++i) {
      // The index is printed so that a failure shows which device was wrong.
      EXPECT_EQ(computed.devices[i].overlaps, row.overlaps[i]) << i;
    }
  }

  // Eight groups of 1024 one-address devices from 1: each device shares its address with seven;
  // the warning counts them and names three, never the device itself.
  Plan crowded;
  // Every group starts at 1 with a footprint of 1. Device n of each group therefore sits at
  // address n, and each address is shared by eight devices, one from each group.
  for (int g = 0; g < 8; ++g)
    crowded.groups.push_back(At("组" + std::to_string(g), Dmx(), 1024, 1, 1));
  const ComputedPlan computed = ComputePlan(crowded);
  ASSERT_EQ(computed.devices.size(), 8u * 1024u);
  for (const Device& device : computed.devices) {
    ASSERT_TRUE(device.overlaps) << device.group << " " << device.number;
    // The overlap warning comes last in the fixed order, so back() is the one that names other
    // devices.
    const std::string& named = device.warnings.back();
    // Because device.first equals the device's number here, each other device sharing the address
    // is "第 N 台" with the same N.
    const std::string same = "”第 " + std::to_string(device.first) + " 台";
    // The count is of the other devices, seven out of the eight sharing the address.
    ASSERT_TRUE(named.ends_with(same + "等 7 台重叠")) << named;
    // The device's own group never appears among the names, so a device never names itself.
    ASSERT_EQ(named.find("“组" + std::to_string(device.group) + same), std::string::npos) << named;
    std::size_t names = 0;
    // Counts every occurrence of the device suffix. Exactly three devices are named in the
    // warning.
    for (std::size_t at = named.find(same); at != std::string::npos; at = named.find(same, at + 1))
      ++names;
    ASSERT_EQ(names, 3u) << named;
  }
  // Addresses run up to 1024, past Dmx's last address of 511, so no free address is left.
  EXPECT_EQ(computed.next_free, std::nullopt);
}

// A group's settings are resolved once, for every reader: by label, or as a whole number the
// field's switches hold (a field may have no labels), or 0 where none is given; the pattern is
// set from the same values.
TEST(PlanTest, SettingsAreResolvedByLabelOrNumber) {
  // Switches are raised to 12 so that switches 11 and 12 exist. The new field has no labels, so
  // its value is whatever those two switches hold, 0 to 3.
  Profile profile = Dimmer();
  profile.switches = 12;
  profile.fields.push_back({"波特率", {11, 12}, {}});
  // Worked example from the last row: "+3" resolves to the value 3, and its label is written back
  // as "3".
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> given;
    std::vector<Setting> settings;
  } rows[] = {
      {"none given", {}, {{"模式", 0, "调光"}, {"波特率", 0, "0"}}},
      {"a label", {{"模式", "测试"}}, {{"模式", 3, "测试"}, {"波特率", 0, "0"}}},
      {"a number that has a label", {{"模式", "1"}}, {{"模式", 1, "开关"}, {"波特率", 0, "0"}}},
      {"a number without one",
       {{"模式", "2"}, {"波特率", "+3"}},
       {{"模式", 2, "2"}, {"波特率", 3, "3"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Start 1 is 4 × 0 + 1, which the dimmer's switches can set, so a pattern is always produced.
    Group group = At("调光", profile, 1, 4, 1);
    group.settings = row.given;
    const ComputedPlan computed = ComputePlan(Of({group}));
    ASSERT_EQ(computed.groups.front().problem, std::nullopt);
    const std::vector<Setting>& settings = computed.groups.front().settings;
    ASSERT_EQ(settings.size(), row.settings.size());
    for (std::size_t i = 0; i < settings.size(); ++i) {
      EXPECT_EQ(settings[i].name, row.settings[i].name);
      EXPECT_EQ(settings[i].value, row.settings[i].value);
      EXPECT_EQ(settings[i].label, row.settings[i].label);
    }
    // Reads the pattern back. Its fields come in the profile's order, the same order as the
    // resolved settings, so the values must match one for one.
    const auto reading = ReadPattern(profile, computed.devices.front().pattern);
    ASSERT_TRUE(reading);
    for (std::size_t i = 0; i < settings.size(); ++i) {
      EXPECT_EQ(reading->fields[i].second, settings[i].value);
    }
  }
  // ResolveSettings writes the reason for a failure into why, which is reused for every case.
  std::string why;
  for (const auto& [given, expected] :
       std::vector<std::pair<std::vector<std::pair<std::string, std::string>>, std::string>>{
           {{{"波特率", "4"}}, "设置项“波特率”没有值“4”"},
           {{{"波特率", "-1"}}, "设置项“波特率”没有值“-1”"},
           {{{"波特率", ""}}, "设置项“波特率”没有值“”"},
           {{{"速度", "1"}}, "方案中没有设置项“速度”"},
           {{{"波特率", "1"}, {"波特率", "2"}}, "设置项“波特率”给了两次"},
       }) {
    // "4" needs more than two switches, while "-1" and "" are not values at all. A name the
    // profile lacks, or a name given twice, is refused as well.
    EXPECT_FALSE(ResolveSettings(profile, given, &why));
    EXPECT_EQ(why, expected);
  }
}

TEST(PlanTest, AGroupThatCannotBePlacedSaysWhy) {
  Group unknown_field = At("调光", Dimmer(), 1, 4, 1);
  unknown_field.settings = {{"波特率", "9600"}};
  Group unknown_label = At("调光", Dimmer(), 1, 4, 1);
  unknown_label.settings = {{"模式", "快"}};
  Group too_wide_a_number = At("调光", Dimmer(), 1, 4, 1);
  too_wide_a_number.settings = {{"模式", "4"}};
  Group twice = At("调光", Dimmer(), 1, 4, 1);
  twice.settings = {{"模式", "调光"}, {"模式", "测试"}};
  // A scale of 0 is refused by the group check with the same message a profile file would produce.
  Profile no_scale = Dmx();
  no_scale.scale = 0;
  Profile dimmer_from_2 = Dimmer();
  dimmer_from_2.min = 2;  // 2 mod 10 is even, 4k + 1 is odd: no start at all
  const struct {
    const char* name;
    // Earlier groups only fill the bus, so that the last group runs out of room.
    std::vector<Group> groups;  // the last one is looked at
    const char* problem;
    std::size_t placed;  // of the last group
  } rows[] = {
      {"a group of none", {At("A", Dmx(), 0, 1, 1)}, "设备台数应在 1–1024 之间，而不是 0", 0},
      {"a group of 100000",
       {At("A", Dmx(), 100000, 1, 1)},
       "设备台数应在 1–1024 之间，而不是 100000",
       0},
      {"a footprint of none", {At("A", Dmx(), 1, 0, 1)}, "每台地址数应至少为 1，而不是 0", 0},
      {"a footprint larger than the bus",
       {Next("A", Dmx(), 1, 512)},
       "每台地址数 512 大于总线的全部地址 1–511",
       0},
      {"a start past the last address",
       {At("A", Dmx(), 1, 1, 512)},
       "首地址 512 超出最大地址 511",
       0},
      {"a start below the first", {At("A", Dmx(), 1, 1, 0)}, "首地址 0 低于最小地址 1", 0},
      {"a start at the end of 64 bits",
       {At("A", Dmx(), 1, 1, kMost)},
       "首地址 9223372036854775807 超出最大地址 511",
       0},
      // A tab or a line break would break a row of quorbit-cli's tab-separated output.
      {"a tab in the group's name",
       {At("A\tB", Dmx(), 1, 1, 1)},
       "组名不能含制表符、换行等控制字符",
       0},
      {"a name past 200 characters",
       {At(std::string(201, 'A'), Dmx(), 1, 1, 1)},
       "组名最多 200 个字符，这里有 201 个",
       0},
      {"a negative round step",
       {At("A", Dmx(), 2, 1, 1, -10)},
       "对齐步长应为 0（不对齐）或正数，而不是 -10",
       0},
      {"a setting the profile has not", {unknown_field}, "方案中没有设置项“波特率”", 0},
      {"a label the setting has not", {unknown_label}, "设置项“模式”没有值“快”", 0},
      {"a number past the setting's switches", {too_wide_a_number}, "设置项“模式”没有值“4”", 0},
      {"a setting given twice", {twice}, "设置项“模式”给了两次", 0},
      {"a profile the file reader would refuse",
       {At("A", no_scale, 1, 1, 1)},
       "方案有误：scale：比例应至少为 1",
       0},
      {"a Modbus bus full up to its reserved addresses",
       {At("电表", Modbus(), 1, 247, 1), Next("温控", Modbus(), 1, 1)},
       "从第 1 台起找不到空闲地址（到最大地址 255 为止）",
       0},
      {"room for some: those stay",
       {At("电表", Modbus(), 1, 240, 1), Next("温控", Modbus(), 10, 1)},
       "从第 8 台起找不到空闲地址（到最大地址 255 为止）",
       7},
      {"a round step no settable address meets",
       {Next("调光", dimmer_from_2, 1, 1, 10)},
       "从第 1 台起找不到空闲地址（到最大地址 1021 为止）",
       0},
      {"a huge round step: one device, then none",
       {Next("A", Dmx(), 2, 1, kFarthest)},
       "从第 2 台起找不到空闲地址（到最大地址 511 为止）",
       1},
      {"a round step past the bounds",
       {At("A", Dmx(), 3, 1, 1, kFarthest + 1)},
       "对齐步长应在 0–1099511627776 之间，而不是 1099511627777",
       0},
  };
  // Worked example from the "room for some" row: 电表 takes 1–240 and leaves 241–247 before the
  // reserved addresses, so seven 温控 fit and the eighth does not.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Plan plan = Of(row.groups);
    const ComputedPlan computed = ComputePlan(plan);
    ASSERT_EQ(computed.groups.size(), row.groups.size());
    EXPECT_EQ(computed.groups.back().problem, row.problem);
    std::size_t placed = 0;
    // The comparison adds 1 for each device of the last group.
    for (const Device& device : computed.devices) placed += device.group + 1 == row.groups.size();
    EXPECT_EQ(placed, row.placed);
    // The outcome has a start only if at least one device was placed.
    EXPECT_EQ(computed.groups.back().start.has_value(), row.placed > 0);
    // What the group is on its own agrees, where the fault is its own.
    if (row.groups.size() == 1 && row.placed == 0 &&
        std::string_view(row.problem).find("找不到") == std::string_view::npos) {
      EXPECT_EQ(GroupProblem(row.groups.back()), row.problem);
    }
  }
  // Under the command-line bounds a count of 4096 is accepted, but the default bounds cap the
  // count at 1024.
  EXPECT_EQ(GroupProblem(At("A", Dmx(), 4096, 1, 1), {kCommandLineBounds, true}), std::nullopt);
  EXPECT_EQ(GroupProblem(At("A", Dmx(), 4096, 1, 1)), "设备台数应在 1–1024 之间，而不是 4096");
  // 1024 is the top of the default range and is still accepted.
  EXPECT_EQ(GroupProblem(At("A", Dmx(), 1024, 1, 1)), std::nullopt);
}

TEST(PlanTest, NumbersAtTheEndsOf64BitsAreRefusedAndTheBoundsAreSafe) {
  // Without the range limits (quorbit-cli's own plan): numbers past the command line's bounds
  // are refused before any sum is made of them.
  const struct {
    const char* name;
    Group group;
    const char* problem;
  } refused[] = {
      {"from the lowest address there is", At("A", Dmx(), 2, 1, kLeast),
       "首地址应在 -1099511627776–1099511627776 之间，而不是 -9223372036854775808"},
      {"a footprint of a whole half", At("A", Dmx(), 2, kMost, 0),
       "每台地址数应在 1–1099511627776 之间，而不是 9223372036854775807"},
      {"a round step of a whole half", At("A", Dmx(), 4, 1, 0, kMost),
       "对齐步长应在 1–1099511627776 之间，而不是 9223372036854775807"},
      {"more devices than the command line takes", At("A", Dmx(), 4097, 1, 0),
       "设备台数应在 1–4096 之间，而不是 4097"},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.name);
    const Plan plan = Of({row.group});
    // Command-line limits allow starts within ±1099511627776 and counts up to 4096, as the
    // messages in the rows show.
    const ComputedPlan computed = ComputePlan(plan, kCommandLineLimits);
    // A refused group places no device.
    EXPECT_TRUE(computed.devices.empty());
    EXPECT_EQ(computed.groups.front().problem, row.problem);
  }
  // Everything at its bound at once is placed, each device where the sums say.
  const GroupBounds& most = kCommandLineBounds;
  // 4096 devices with footprint kFarthest, starting at -kFarthest and stepping by kFarthest, so
  // device i starts at -kFarthest + i × kFarthest.
  const Plan edge = Of({At("A", Dmx(), most.count.highest, most.footprint.highest,
                           most.start.lowest, most.round.highest)});
  const ComputedPlan computed = ComputePlan(edge, kCommandLineLimits);
  EXPECT_EQ(computed.groups.front().problem, std::nullopt);
  ASSERT_EQ(computed.devices.size(), 4096u);
  // For i = 4095 that gives 4094 × kFarthest. The largest sum, 4096 × kFarthest, stays far below
  // the int64_t limit.
  EXPECT_EQ(computed.devices.back().first, -kFarthest + 4095 * kFarthest);
  EXPECT_EQ(computed.devices.back().last, -kFarthest + 4096 * kFarthest - 1);
  // Every device lies far outside 1–511. The first is below the lowest address and so cannot be
  // set, and the rest run past the last address.
  for (const Device& device : computed.devices) EXPECT_TRUE(device.past_max || device.unsettable);
}

}  // namespace
}  // namespace quorbit::plans
