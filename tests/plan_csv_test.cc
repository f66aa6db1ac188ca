// SPDX-License-Identifier: GPL-3.0-or-later
// The plan as a spreadsheet file: the exact bytes of a small plan of three conventions, with a
// group name a spreadsheet must see quoted, a shorter switch leaving its columns empty, a
// setting and the warnings.

#include "plans/plan_csv.h"

#include <gtest/gtest.h>

#include "tests/dimmer_profile.h"

namespace quorbit::plans {
namespace {

using namespace profiles;  // the conventions these plans are made of

TEST(PlanCsvTest, RowsAreExactWithABomCrLfAndQuotes) {
  Plan plan;
  plan.name = "测试";
  plan.groups = {
      {"灯, \"前排\"", *FindBuiltIn("dmx"), {}, 1, 24, 1, 0},
      {"调光", Dimmer(), {{"模式", "开关"}}, 1, 4, 5, 0},
      {"电表", *FindBuiltIn("modbus"), {}, 1, 1, 0, 0},
  };
  const std::string csv = PlanToCsv(plan, ComputePlan(plan));
  EXPECT_EQ(csv,
            "\xEF\xBB\xBF"
            "组,序号,首地址,末地址,开关1,开关2,开关3,开关4,开关5,开关6,开关7,开关8,开关9,开关10,"
            "模式,提示\r\n"
            "\"灯, \"\"前排\"\"\",1,1,24,ON,OFF,OFF,OFF,OFF,OFF,OFF,OFF,OFF,,,"
            "与“调光”第 1 台重叠\r\n"
            // OFF adds: value 1 (address 5) and the mode's value 1 on switch 9.
            "调光,1,5,8,关,开,开,开,开,开,开,开,关,开,开关,\"与“灯, \"\"前排\"\"”第 1 台重叠\"\r\n"
            "电表,1,0,0,OFF,OFF,OFF,OFF,OFF,OFF,OFF,OFF,,,,占用保留地址 0：广播地址\r\n");
}

TEST(PlanCsvTest, ADeviceWhoseSwitchCannotBeSetLeavesItsColumnsEmpty) {
  Plan plan;
  plan.name = "x";
  plan.groups = {{"调光", Dimmer(), {}, 1, 1, 6, 0}};
  const std::string csv = PlanToCsv(plan, ComputePlan(plan));
  EXPECT_NE(csv.find("\r\n调光,1,6,6,,,,,,,,,,,,首地址不能设置："), std::string::npos) << csv;
}

// A cell a spreadsheet would run as a formula is written as text, with an apostrophe before it;
// numbers, negative ones too, stay numbers.
TEST(PlanCsvTest, TextThatLooksLikeAFormulaIsNotRun) {
  Profile labelled = *FindBuiltIn("standard");
  labelled.on_label = "+开";
  labelled.off_label = "@关";
  Plan plan;
  plan.name = "x";
  plan.groups = {
      {"=HYPERLINK(\"http://x\")", labelled, {}, 1, 1, 1, 0},
      {"-1", labelled, {}, 1, 1, 2, 0},
  };
  const std::string csv = PlanToCsv(plan, ComputePlan(plan, kCommandLineLimits));
  EXPECT_NE(csv.find("\r\n\"'=HYPERLINK(\"\"http://x\"\")\",1,1,1,'+开,'@关,"), std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\r\n'-1,1,2,2,'@关,'+开,"), std::string::npos) << csv;
  Plan below;
  below.groups = {{"A", labelled, {}, 1, 1, -5, 0}};
  EXPECT_NE(PlanToCsv(below, ComputePlan(below, kCommandLineLimits)).find("\r\nA,1,-5,-5,,"),
            std::string::npos);
}

}  // namespace
}  // namespace quorbit::plans
