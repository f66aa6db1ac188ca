// SPDX-License-Identifier: GPL-3.0-or-later
// quorbit-cli's verbs as a script meets them: what each prints on standard output and standard
// error, and its exit status, for good and bad requests.

#include "cli/cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/paper_request.h"

namespace quorbit::cli {
namespace {

// What one in-process run of the command line produced: both streams as text, and its exit status.
struct Outcome {
  std::string out;
  std::string err;
  int status = 0;
};

// Runs the verbs against string streams instead of the console, so each test compares the exact
// bytes written and the status returned.
Outcome Call(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = Run(args, out, err);
  return {out.str(), err.str(), status};
}

// Each row is one command, its whole standard output and its status. Patterns put switch 1 first:
// 5 = 1 + 4 gives 10100000, the reversed profile gives 00000101, and the inverted one, where OFF
// adds, gives 01011111.
TEST(CliTest, VerbsPrintOneLinePerRequest) {
  const struct {
    std::vector<std::string> args;
    const char* out;
    int status;
  } rows[] = {
      {{"switches", "1", "5", "255"}, "1\t10000000\n5\t10100000\n255\t11111111\n", 0},
      {{"switches", "--profile", "reversed", "5"}, "5\t00000101\n", 0},
      {{"switches", "--profile=inverted", "5"}, "5\t01011111\n", 0},
      {{"switches", "--profile", "dmx", "256", "511"}, "256\t000000001\n511\t111111111\n", 0},
      // A reserved address is set, with a warning, and is no failure.
      {{"switches", "--profile", "modbus", "0", "248"},
       "0\t00000000\t保留地址：广播地址\n248\t00011111\t保留地址：协议保留\n",
       0},
      {{"address", "10100000", "11111111"}, "10100000\t5\n11111111\t255\n", 0},
      {{"address", "--profile", "inverted", "01011111"}, "01011111\t5\n", 0},
      // Start 1, footprint 7, round 10: 1, 11, 21.
      {{"plan", "--start", "1", "--count", "3", "--footprint", "7", "--round", "10"},
       "1\t1\t7\t10000000\n2\t11\t17\t11010000\n3\t21\t27\t10101000\n",
       0},
      {{"plan", "--start", "28", "--count", "2", "--footprint", "3"},
       "1\t28\t30\t00111000\n2\t31\t33\t11111000\n",
       0},
      {{"plan", "--profile", "modbus", "--start", "244", "--count", "2", "--footprint", "4"},
       "1\t244\t247\t00101111\n2\t248\t251\t00011111\t占用保留地址 248：协议保留\n",
       0},
      // Past the end: the plan is printed whole, and the status says so.
      {{"plan", "--start", "250", "--count", "3", "--footprint", "4"},
       "1\t250\t253\t01011111\n2\t254\t257\t01111111\t末地址超出最大地址 255\n3\t258\t261\t-\t"
       "首地址不能设置：超出设备接受的地址范围 1–255；末地址超出最大地址 255\n",
       1},
      {{"--version"}, "quorbit-cli 1.5.12.610\n", 0},
  };
  // Each row runs on its own, so one failing row does not hide the others.
  for (const auto& row : rows) {
    std::string command;
    // The arguments are joined with spaces only to name the failing command in the trace.
    for (const auto& arg : row.args) command += arg + " ";
    SCOPED_TRACE(command);
    const Outcome outcome = Call(row.args);
    EXPECT_EQ(outcome.out, row.out);
    EXPECT_EQ(outcome.status, row.status);
    // Standard error is required to be empty only where the row expects success.
    if (row.status == 0) {
      EXPECT_EQ(outcome.err, "");
    }
  }
}

// Good requests are still printed on standard output while each bad one gets its own line on
// standard error. Any bad request, or a profile file that cannot be read, makes the status 1.
TEST(CliTest, WhatCannotBeDoneIsSaidAndTheRestDone) {
  const struct {
    std::vector<std::string> args;
    const char* out;
    const char* err;
  } rows[] = {
      {{"switches", "5", "256", "abc", "7"},
       "5\t10100000\n7\t11100000\n",
       "256：超出设备接受的地址范围 1–255\nabc：不是地址（应是整数）\n"},
      {{"address", "1010000", "10100000", "1010000x"},
       "10100000\t5\n",
       "1010000：开关图样应有 8 位，这里有 7 位\n1010000x：开关图样只能由 0（断开）和 "
       "1（接通）组成\n"},
      {{"switches", "--profile", "/nonexistent.json", "5"},
       "",
       "quorbit-cli：/nonexistent.json：没有这个文件\n"},
  };
  for (const auto& row : rows) {
    // The verb alone names the row, since each row here uses a different first argument.
    SCOPED_TRACE(row.args.front());
    const Outcome outcome = Call(row.args);
    EXPECT_EQ(outcome.out, row.out);
    EXPECT_EQ(outcome.err, row.err);
    EXPECT_EQ(outcome.status, 1);
  }
}

// Usage errors print nothing on standard output and exit with 2. The cases include a missing or
// unknown verb, a bad or repeated option, an out-of-range count, and extra operands.
TEST(CliTest, UsageErrorsSayWhatAndWhereToReadMoreWithStatus2) {
  const std::vector<std::vector<std::string>> rows = {
      {},
      {"bogus"},
      {"switches"},
      {"switches", "--nope", "5"},
      {"switches", "--profile"},
      {"plan", "--start", "1"},
      {"plan", "--start", "1", "--count", "0"},
      {"plan", "--start", "1", "--count", "4097"},
      {"plan", "--start", "x", "--count", "1"},
      {"plan", "--plan", "p.json", "--start", "1"},
      {"plan", "--plan", "p.json", "--profile", "dmx"},
      {"profiles", "extra"},
      {"table", "--count", "1234"},  // longer than the window's box
      {"table", "--off", "😀"},       // a character GBK lacks
      {"table", "--style", "3"},
      {"table", "--widen=1"},
      {"--version", "extra"},
      {"--help", "nothing"},
      {"--help", "switches", "plan"},
      {"plan", "--pdf", "a.pdf", "--pdf", "b.pdf", "--start", "1", "--count", "1"},
  };
  for (const auto& args : rows) {
    // An empty argument list has no last element, so the trace names it "(nothing)".
    SCOPED_TRACE(args.empty() ? "(nothing)" : args.back());
    const Outcome outcome = Call(args);
    EXPECT_EQ(outcome.out, "");
    // One line that says what is wrong, then where to read more: never the whole usage.
    ASSERT_TRUE(outcome.err.starts_with("quorbit-cli：")) << outcome.err;
    // Everything from the first line break on must be exactly the hint line, which holds the
    // message itself to one line.
    EXPECT_EQ(outcome.err.substr(outcome.err.find('\n')), "\n试试 quorbit-cli --help\n");
    EXPECT_EQ(outcome.status, 2);
  }
}

TEST(CliTest, EveryVerbHasItsOwnHelp) {
  // The general help, read once and searched for each verb's usage line and for the exit-status
  // section.
  const std::string whole = Call({"--help"}).out;
  EXPECT_NE(whole.find("退出状态"), std::string::npos);
  for (const std::string verb : {"switches", "address", "plan", "table", "profiles"}) {
    SCOPED_TRACE(verb);
    // The leading line break and two spaces pin this to a usage line of its own, not a mention in
    // running text.
    EXPECT_NE(whole.find("\n  quorbit-cli " + verb), std::string::npos);
    // --help, or -h, before anything wrong.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {verb, "--help"}, {verb, "-h"}, {verb, "--help", "--nope", "5"}, {"--help", verb}}) {
      // Each form must give the same verb help with status 0, including a form where an unknown
      // option follows --help.
      const Outcome outcome = Call(args);
      // The verb's help opens with its own usage line.
      EXPECT_TRUE(outcome.out.starts_with("用法：\n  quorbit-cli " + verb)) << outcome.out;
      EXPECT_NE(outcome.out.find("\n" + verb + " "), std::string::npos) << outcome.out;
      EXPECT_NE(outcome.out.find("退出状态"), std::string::npos);
      for (const std::string other : {"switches", "address", "plan", "table", "profiles"}) {
        if (other != verb) {
          // Other verbs' usage lines are kept out, so a verb's help stays about that verb.
          EXPECT_EQ(outcome.out.find("quorbit-cli " + other + " "), std::string::npos);
        }
      }
      EXPECT_EQ(outcome.err, "");
      EXPECT_EQ(outcome.status, 0);
      // On Windows a console shows it as the UTF-8 it is, the table's help too.
      EXPECT_FALSE(WritesGbk(args));
    }
  }
  // A table request is the case checked to give true here, against the help requests above that
  // all give false.
  EXPECT_TRUE(WritesGbk(std::vector<std::string>{"table", "--count", "8"}));
}

// After "--" every argument is an operand, even one that looks like an option. So "--5" is refused
// as an address, and "--help" is read as a six-character pattern.
TEST(CliTest, TwoDashesEndTheOptions) {
  const struct {
    std::vector<std::string> args;
    const char* out;
    const char* err;
    int status;
  } rows[] = {
      {{"switches", "--profile", "reversed", "--", "5"}, "5\t00000101\n", "", 0},
      {{"switches", "--", "--5", "7"}, "7\t11100000\n", "--5：不是地址（应是整数）\n", 1},
      {{"address", "--", "--help"}, "", "--help：开关图样应有 8 位，这里有 6 位\n", 1},
      {{"switches", "5", "--", "--"}, "5\t10100000\n", "--：不是地址（应是整数）\n", 1},
  };
  for (const auto& row : rows) {
    // The second argument tells the rows apart.
    SCOPED_TRACE(row.args[1]);
    const Outcome outcome = Call(row.args);
    EXPECT_EQ(outcome.out, row.out);
    EXPECT_EQ(outcome.err, row.err);
    EXPECT_EQ(outcome.status, row.status);
  }
}

// A pattern reads as an address, and what the device makes of that address follows it.
TEST(CliTest, AddressWarnsOfWhatTheDeviceCannotUse) {
  // A ten-switch profile: switches 1–8 carry the address, switch 9 is a one-bit field, and switch
  // 10 must stay ON. In 1010000001 the first eight give 5, switch 9 at 0 picks 调光, and switch 10
  // is ON as required.
  const std::string path = ::testing::TempDir() + "quorbit_cli_fixed.json";
  std::ofstream(path) << R"({"name": "带固定位", "switches": 10,
    "address_bits": [1, 2, 3, 4, 5, 6, 7, 8], "min": 1, "max": 200,
    "fields": [{"name": "模式", "bits": [9], "values": {"调光": 0, "开关": 1}}],
    "fixed": [{"switch": 10, "on": true, "why": "终端电阻"}], "labels": {"on": "开", "off": "关"}})";
  const struct {
    std::vector<std::string> args;
    const char* out;
    int status;
  } rows[] = {
      {{"address", "00000000"}, "00000000\t0\t不能使用：超出设备接受的地址范围 1–255\n", 1},
      {{"address", "--profile", "modbus", "00011111", "00000000", "10101111"},
       "00011111\t248\t保留地址：协议保留\n00000000\t0\t保留地址：广播地址\n10101111\t245\n",
       0},
      {{"address", "--profile", "dmx", "000000000", "111111111"},
       "000000000\t0\t不能使用：超出设备接受的地址范围 1–511\n111111111\t511\n",
       1},
      {{"address", "--profile", path, "1010000001", "1010000011"},
       "1010000001\t5\t模式=调光\n1010000011\t5\t模式=开关\n",
       0},
      // The fixed switch at 关, and past max: both said, in one column, after the settings.
      {{"address", "--profile", path, "1010000010", "1111111101"},
       "1010000010\t5\t模式=开关\t不能使用：开关 10 应固定在 开：终端电阻\n"
       "1111111101\t255\t模式=调光\t不能使用：超出设备接受的地址范围 1–200\n",
       1},
      {{"address", "--profile", path, "1111111100"},
       "1111111100\t255\t模式=调光\t不能使用：开关 10 应固定在 开：终端电阻；"
       "不能使用：超出设备接受的地址范围 1–200\n",
       1},
  };
  // The status is 1 when any pattern is unusable, as with a fixed switch out of place or an
  // address past max. A reserved address alone leaves it 0, as the Modbus row shows.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.args.back());
    const Outcome outcome = Call(row.args);
    EXPECT_EQ(outcome.out, row.out);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, row.status);
  }
  // The temporary profile is removed after all rows run.
  std::remove(path.c_str());
}

TEST(CliTest, FieldsAndProfilesFromAFile) {
  const std::string path = ::testing::TempDir() + "quorbit_cli_dimmer.json";
  // In this dimmer a switch at OFF adds, and address = value × 4 + 1. Address 5 needs value 1, so
  // switch 1 is OFF and switches 2–8 are ON. Field value 3 sets both field bits, so switches 9 and
  // 10 are OFF, giving 0111111100. Address 6 would need value 1.25 and is refused.
  std::ofstream(path) << R"({"name": "四路调光器", "switches": 10,
    "address_bits": [1, 2, 3, 4, 5, 6, 7, 8], "on_means": 0, "scale": 4, "offset": 1,
    "fields": [{"name": "模式", "bits": [9, 10], "values": {"调光": 0, "开关": 1, "测试": 3}}]})";
  Outcome outcome = Call({"switches", "--profile", path, "--field", "模式=测试", "5", "6"});
  EXPECT_EQ(outcome.out, "5\t0111111100\n");
  EXPECT_EQ(outcome.err, "6：开关不能设出这个地址（地址 = 开关值 × 4 + 1）\n");
  EXPECT_EQ(outcome.status, 1);
  // Read back, 0111111110 has switch 9 ON and switch 10 OFF. With OFF adding, that is field value
  // 2, which has no label and so prints as the number.
  outcome = Call({"address", "--profile", path, "0111111100", "0111111110"});
  EXPECT_EQ(outcome.out, "0111111100\t5\t模式=测试\n0111111110\t5\t模式=2\n");
  // An unknown label is a failed request (status 1), not a usage error.
  outcome = Call({"switches", "--profile", path, "--field", "模式=快", "5"});
  EXPECT_EQ(outcome.err, "quorbit-cli：设置项“模式”没有值“快”\n");
  EXPECT_EQ(outcome.status, 1);
  // One field set twice is refused, as any option given twice; never the first taken quietly.
  outcome =
      Call({"switches", "--profile", path, "--field", "模式=测试", "--field", "模式=调光", "5"});
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "quorbit-cli：--field 模式 只能给一次\n试试 quorbit-cli --help\n");
  EXPECT_EQ(outcome.status, 2);
  // The built-ins are listed; a profile is printed as the file that loads it.
  outcome = Call({"profiles"});
  EXPECT_NE(outcome.out.find("modbus\tModbus RTU 从站（1–247）\t8\t0–255\n"), std::string::npos);
  // With --profile the verb prints that profile as JSON.
  outcome = Call({"profiles", "--profile", path});
  EXPECT_NE(outcome.out.find("\"name\": \"四路调光器\""), std::string::npos);
  std::remove(path.c_str());
}

TEST(CliTest, PlanFromAFile) {
  const std::string path = ::testing::TempDir() + "quorbit_cli_plan.json";
  const std::string dmx = R"({"name": "灯具", "switches": 9, "address_bits": [1, 2, 3, 4, 5, 6,
      7, 8, 9], "min": 1, "max": 511})";
  const std::string modbus = R"({"name": "从站", "switches": 8, "address_bits": [1, 2, 3, 4, 5,
      6, 7, 8], "reserved": [{"from": 0, "to": 0, "why": "广播地址"},
      {"from": 248, "to": 255, "why": "协议保留"}]})";
  const std::string dimmer = R"({"name": "四路调光器", "switches": 10,
      "address_bits": [1, 2, 3, 4, 5, 6, 7, 8], "on_means": 0, "scale": 4, "offset": 1})";
  // Wraps group objects in a plan document of format version 1, each group carrying its profile
  // inline.
  auto plan = [](const std::string& groups) {
    return R"({"format": "quorbit-plan", "version": 1, "groups": [)" + groups + "]}";
  };
  // Worked case from the first row: two fixtures of footprint 24 from 1 take 1–24 and 25–48, the
  // strobe without a start follows at 49–51, and the next free address is 52.
  const struct {
    const char* name;
    std::string file;
    const char* out;
    const char* err;
    int status;
  } rows[] = {
      {"fixtures from a start, then a strobe at the next free address",
       plan(R"({"name": "面光", "profile": )" + dmx + R"(, "count": 2, "footprint": 24,
           "start": 1}, {"name": "频闪", "profile": )" +
            dmx + R"(, "footprint": 3})"),
       "面光\t1\t1\t24\t100000000\n面光\t2\t25\t48\t100110000\n频闪\t1\t49\t51\t100011000\n"
       "下一个空闲地址\t52\n",
       "", 0},
      {"warnings in a column, a group that cannot be placed on standard error",
       plan(R"({"name": "电表", "profile": )" + modbus + R"(, "count": 2, "footprint": 4,
           "start": 244}, {"name": "网关", "profile": )" +
            modbus + R"(, "start": 250},
           {"name": "调光", "profile": )" +
            dimmer + R"(, "footprint": 4, "start": 6},
           {"name": "坏组", "profile": )" +
            dmx + R"(, "count": 0})"),
       "电表\t1\t244\t247\t00101111\n"
       "电表\t2\t248\t251\t00011111\t占用保留地址 248：协议保留；与“网关”第 1 台重叠\n"
       "网关\t1\t250\t250\t01011111\t占用保留地址 250：协议保留；与“电表”第 2 台重叠\n"
       "调光\t1\t6\t9\t-\t首地址不能设置：开关不能设出这个地址（地址 = 开关值 × 4 + 1）\n"
       "下一个空闲地址\t256\n",
       "第 4 组“坏组”：设备台数应在 1–1024 之间，而不是 0\n", 1},
      {"a reserved address alone is no failure; a full bus has no next free address",
       plan(R"({"name": "A", "profile": )" + dmx + R"(, "footprint": 511, "start": 1},
           {"name": "B", "profile": )" +
            modbus + R"(, "start": 0})"),
       "A\t1\t1\t511\t100000000\nB\t1\t0\t0\t00000000\t占用保留地址 0：广播地址\n"
       "下一个空闲地址\t-\n",
       "", 0},
      {"a file that is not a plan", dmx, "", "quorbit-cli：{path}：不是 Quorbit 规划文件\n", 1},
  };
  // Every row reuses one path; writing in binary keeps the file's bytes exactly as given.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::ofstream(path, std::ios::binary) << row.file;
    const Outcome outcome = Call({"plan", "--plan", path});
    EXPECT_EQ(outcome.out, row.out);
    std::string err = row.err;
    // The expected message names the temporary file, whose path is known only at run time, so
    // "{path}" stands in for it in the row.
    if (const auto at = err.find("{path}"); at != std::string::npos) err.replace(at, 6, path);
    EXPECT_EQ(outcome.err, err);
    EXPECT_EQ(outcome.status, row.status);
  }
  std::remove(path.c_str());
  // A plan file that cannot be opened is reported with status 1, like a missing profile file.
  const Outcome missing = Call({"plan", "--plan", "/nonexistent/plan.json"});
  EXPECT_EQ(missing.err, "quorbit-cli：/nonexistent/plan.json：没有这个文件\n");
  EXPECT_EQ(missing.status, 1);
}

// What quorbit-cli asks quorbit-paper for comes back whole, and what a later or a broken
// quorbit-cli might send is refused rather than half read.
TEST(CliTest, PaperRequestsAreVersionedAndReadBackWhole) {
  PaperRequest request;
  request.plan.name = "剧场一楼";
  plans::Group group;
  group.name = "面光";
  group.profile = *profiles::FindBuiltIn("modbus");
  group.count = 3;
  group.footprint = 2;
  group.start = 244;
  request.plan.groups = {group, group};
  // The second group has no start, so the round trip covers both a set and an unset start.
  request.plan.groups[1].start.reset();
  request.layout = "labels";
  request.paper = "letter";
  request.strict = false;
  // Written, then read back; the read must equal the request field by field, including the whole
  // plan.
  const std::string written = WritePaperRequest(request);
  std::string why;
  const auto read = ReadPaperRequest(written, why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->plan, request.plan);
  EXPECT_EQ(read->layout, "labels");
  EXPECT_EQ(read->paper, "letter");
  EXPECT_FALSE(read->strict);

  // The written tail from the "plan" key on; each refused text below puts hand-written keys in
  // front of it, changing only the header under test.
  const std::string plan = written.substr(written.find("\"plan\""));
  const struct {
    std::string text;
    const char* why;
  } refused[] = {
      {"", "不是一个 JSON 对象"},
      {written.substr(0, written.size() / 2), "不是一个 JSON 对象"},
      {R"({"layout": "chart", "paper": "a4", "strict": true, )" + plan, "缺少版本号"},
      {R"({"version": 2, "layout": "chart", "paper": "a4", "strict": true, )" + plan, "版本 2"},
      {R"({"version": 1, "sheets": 2, "layout": "chart", "paper": "a4", "strict": true, )" + plan,
       "不认识的键 sheets"},
      {R"({"version": 1, "layout": "poster", "paper": "a4", "strict": true, )" + plan, "layout"},
      {R"({"version": 1, "layout": "chart", "paper": "a4", "strict": true})", "plan"},
      {R"({"version": 1, "layout": "chart", "paper": "a4", "strict": true, "plan": {}})",
       "不是 Quorbit 规划文件"},
  };
  // Each text must be refused, and `why` must contain the expected fragment.
  for (const auto& row : refused) {
    SCOPED_TRACE(row.text.substr(0, 60));
    // Clearing `why` keeps a message from an earlier row from satisfying this row's check.
    why.clear();
    EXPECT_FALSE(ReadPaperRequest(row.text, why));
    EXPECT_NE(why.find(row.why), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace quorbit::cli
