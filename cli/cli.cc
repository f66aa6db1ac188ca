// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/gbk.h"
#include "cli/paper_request.h"
#include "cli/spawn.h"
#include "files/writer.h"
#include "plans/plan.h"
#include "plans/plan_csv.h"
#include "plans/plan_file.h"
#include "profiles/file.h"
#include "profiles/profile.h"
#include "table/generator.h"

#ifndef QUORBIT_VERSION
// Used when the build defines no version.
#define QUORBIT_VERSION "0"
#endif

namespace quorbit::cli {
namespace {

using profiles::Profile;

// Each verb's synopsis and what it prints; `quorbit-cli VERB --help` shows its own.
struct VerbText {
  // `name` is matched against the verb typed. `usage` goes into every synopsis; `help` goes only
  // into the full help or into that verb's own help.
  std::string_view name, usage, help;
};
constexpr VerbText kVerbs[] = {
    {"switches", "  quorbit-cli switches [--profile P] [--field 名称=标签]... 地址...\n",
     "switches  每个地址一行：地址、开关图样，保留地址再加一列原因。\n"},
    {"address", "  quorbit-cli address  [--profile P] 开关图样...\n",
     "address   每个开关图样一行：图样、地址，再加各设置项（名称=标签）；地址是保留地址、超出\n"
     "          设备接受的范围，或固定开关不在应在的位置时，最后一列是警告（“保留地址：…”\n"
     "          或“不能使用：…”，后者退出状态为 1）。\n"},
    {"plan",
     "  quorbit-cli plan     [--profile P] --start S --count N [--footprint K] [--round R]\n"
     "  quorbit-cli plan     --plan 规划文件\n"
     "                       （两种都可再加 [--csv 文件] [--pdf 文件 [--layout chart|labels]\n"
     "                        [--paper a4|letter]]）\n",
     "plan      从 S 起依次排 N 台设备，每台占 K 个地址（默认 1）；给出 R 时每台从下一个\n"
     "          与 S 同余（模 R）的地址开始。每台一行：序号、首地址、末地址、开关图样、警告。\n"
     "          给出 --plan 时按规划文件排出各组设备，每台一行：组名、序号、首地址、末地址、\n"
     "          开关图样、警告；末行是“下一个空闲地址”。不能排的组写在标准错误上。\n"
     "          --csv 另存电子表格（UTF-8 带 BOM，CR LF）；--pdf 另存 PDF：chart 为设备图表，\n"
     "          labels 为标签（A4：3×7 张 63.5×38.1 mm；Letter：3×10 张 66.7×25.4 mm）。\n"
     "          输出文件不能是规划文件、方案文件或另一个输出文件（/dev/null 这类设备除外）。\n"},
    {"table",
     "  quorbit-cli table    [--count T] [--columns T] [--spacing T] [--off T] [--on T]\n"
     "                       [--hide-off] [--positions] [--widen] [--style 1|2|default]\n",
     "table     与主窗口“生成编码表”完全相同的编码表（GBK 编码，CR LF 换行）；各选项的文本\n"
     "          按窗口读取对应输入框的方式读取，--style 先套用样式，再套用其余选项。\n"},
    {"profiles", "  quorbit-cli profiles [--profile P]\n",
     "profiles  不带 --profile 时列出内置方案；带上时输出该方案的 JSON 文件内容。\n"},
};

// Appended to every help text, both the general help and each verb's help.
constexpr std::string_view kCommon =
    "\n"
    "P 是内置方案的名字（standard、reversed、inverted、dmx、modbus）或方案文件的路径，\n"
    "默认 standard。开关图样从开关 1 写起，1 表示拨在 ON，0 表示拨在 OFF。“--”之后的\n"
    "都是参数，不是选项（例如以 -- 开头的文件名）。\n"
    "退出状态：0 完成；1 有地址、图样或设备不能设置或不能使用，设备地址重叠，或输出写不了\n"
    "（原因写在标准错误上或警告中）；2 用法错误。\n";

// The synopsis lists each verb's usage lines in table order, then the line for help and version.
std::string Usage() {
  std::string usage = "用法：\n";
  for (const VerbText& verb : kVerbs) usage += verb.usage;
  usage += "  quorbit-cli [命令] --help | --version\n";
  return usage;
}

// Help for one verb shows its usage and help, then the shared notes. An unknown name gets only the
// heading and the notes.
std::string Help(std::string_view name) {
  std::string help = "用法：\n";
  for (const VerbText& verb : kVerbs) {
    if (verb.name == name) help += std::string(verb.usage) + "\n" + std::string(verb.help);
  }
  return help + std::string(kCommon);
}

// Full help: the whole synopsis, then every verb's help and the shared notes.
std::string Help() {
  std::string help = Usage() + "\n";
  for (const VerbText& verb : kVerbs) help += verb.help;
  return help + std::string(kCommon);
}

// A usage error: the message and where to read more; the status is 2.
struct UsageError {
  std::string what;
};
// Something asked for that cannot be done at all (a profile that does not load): status 1.
struct Failure {
  std::string what;
};
// --help among a verb's options.
struct HelpAsked {};

// The options of one verb, each with its value, and the other arguments in order.
struct Parsed {
  // A multimap keeps every value of a repeated option in the order given, which --field needs; One
  // refuses repeats for all other options.
  std::multimap<std::string, std::string, std::less<>> options;
  std::vector<std::string> operands;

  std::optional<std::string> One(std::string_view name) const {
    const auto [from, to] = options.equal_range(name);
    if (from == to) return std::nullopt;
    // Any option read through One may appear only once; a second occurrence throws even when both
    // values are equal.
    if (std::next(from) != to) throw UsageError{"--" + std::string(name) + " 只能给一次"};
    return from->second;
  }
};

// `known` take a value; `flags` take none.
Parsed Parse(std::span<const std::string> args, std::initializer_list<std::string_view> known,
             std::initializer_list<std::string_view> flags = {}) {
  Parsed parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--", every argument is an operand, even one that starts with "--".
    if (arg == "--") {
      parsed.operands.insert(parsed.operands.end(), args.begin() + i + 1, args.end());
      break;
    }
    // Help wins over whatever has not yet been parsed. "--help --bogus" prints help, but "--bogus
    // --help" is a usage error, because the unknown option throws first.
    if (arg == "--help" || arg == "-h") throw HelpAsked{};
    // A single "-" and short forms such as "-x" are operands; only "-h" is read as an option.
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      parsed.operands.push_back(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    // The name is what follows "--", up to any "=": "--profile=dmx" gives the name "profile" and
    // the value "dmx".
    const std::string name =
        arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
      if (equals != std::string::npos) throw UsageError{"选项 --" + name + " 不带值"};
      parsed.options.emplace(name, "");
      continue;
    }
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      throw UsageError{"未知的选项 " + arg};
    }
    // A value after "=" may be empty. Otherwise the next argument is taken whole, so "--csv
    // --help" names a file called "--help" and does not ask for help.
    if (equals != std::string::npos) {
      parsed.options.emplace(name, arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      parsed.options.emplace(name, args[++i]);
    } else {
      throw UsageError{"选项 " + arg + " 缺少值"};
    }
  }
  return parsed;
}

// Returns a whole number within `bounds`, or `fallback` when the option is absent. Text that is
// not a whole number and a number out of range get the same message.
std::int64_t Number(const Parsed& parsed, std::string_view name, std::int64_t fallback,
                    const plans::Bounds& bounds) {
  const auto text = parsed.One(name);
  if (!text) return fallback;
  const auto value = profiles::WholeNumber(*text);
  if (!value || !bounds.Holds(*value)) {
    throw UsageError{"--" + std::string(name) + " 应是 " + std::to_string(bounds.lowest) + "–" +
                     std::to_string(bounds.highest) + " 之间的整数，而不是 " + *text};
  }
  return *value;
}

Profile TheProfile(const Parsed& parsed) {
  const std::string name = parsed.One("profile").value_or("standard");
  // A built-in name wins over a file, so a profile file named like a built-in must be given with a
  // path such as "./standard".
  if (const Profile* built_in = profiles::FindBuiltIn(name)) return *built_in;
  profiles::Loaded loaded = profiles::LoadProfileFile(name);
  // A file that does not load stops the verb with status 1 and the loader's message.
  if (!loaded.profile) throw Failure{loaded.error};
  return std::move(*loaded.profile);
}

// The profile's address range, joined with an en dash; `profiles` lists it this way.
std::string Range(const Profile& profile) {
  return std::to_string(profiles::LowestAddress(profile)) + "–" +
         std::to_string(profiles::HighestAddress(profile));
}

int Switches(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  const Parsed parsed = Parse(args, {"profile", "field"});
  if (parsed.operands.empty()) throw UsageError{"缺少地址"};
  const Profile profile = TheProfile(parsed);
  std::vector<std::pair<std::string, std::string>> given;
  // Each --field is split at its first "=", so a label may itself contain "=". A name given twice
  // is refused.
  const auto [from, to] = parsed.options.equal_range("field");
  for (auto it = from; it != to; ++it) {
    const std::size_t equals = it->second.find('=');
    if (equals == std::string::npos) throw UsageError{"--field 应写成 名称=标签：" + it->second};
    std::string name = it->second.substr(0, equals);
    for (const auto& before : given) {
      if (before.first == name) throw UsageError{"--field " + name + " 只能给一次"};
    }
    given.emplace_back(std::move(name), it->second.substr(equals + 1));
  }
  // The settings as the planner reads a group's: by label, or a whole number the field holds.
  std::string why;
  // Resolving the fields succeeds or fails as a whole, before any address is printed.
  const auto settings = plans::ResolveSettings(profile, given, &why);
  if (!settings) throw Failure{why};
  std::vector<std::pair<std::string, std::int64_t>> fields;
  for (const plans::Setting& setting : *settings) fields.emplace_back(setting.name, setting.value);
  int status = 0;
  // A bad address is reported on the error stream and skipped. Later addresses still print, and
  // the status ends as 1.
  for (const std::string& text : parsed.operands) {
    const auto address = profiles::WholeNumber(text);
    if (!address) {
      err << text << "：不是地址（应是整数）\n";
      status = 1;
      continue;
    }
    if (const auto why = profiles::WhyNotSettable(profile, *address)) {
      err << text << "：" << *why << "\n";
      status = 1;
      continue;
    }
    // Each row is the address, a tab and the pattern; a reserved address adds a third column with
    // its reason.
    out << *address << '\t' << profiles::PatternFor(profile, *address, fields);
    if (const auto reserved = profiles::WhyReserved(profile, *address)) {
      out << '\t' << "保留地址：" << *reserved;
    }
    out << '\n';
  }
  return status;
}

int Address(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  const Parsed parsed = Parse(args, {"profile"});
  if (parsed.operands.empty()) throw UsageError{"缺少开关图样"};
  const Profile profile = TheProfile(parsed);
  int status = 0;
  for (const std::string& pattern : parsed.operands) {
    std::string why;
    // An unreadable pattern goes to the error stream and sets status 1; the remaining patterns are
    // still read.
    const auto reading = profiles::ReadPattern(profile, pattern, &why);
    if (!reading) {
      err << pattern << "：" << why << "\n";
      status = 1;
      continue;
    }
    out << pattern << '\t' << reading->address;
    for (std::size_t i = 0; i < reading->fields.size(); ++i) {
      // reading->fields and profile.fields are read at the same index, so each value is printed
      // with its field's label.
      out << '\t' << reading->fields[i].first << '='
          << profiles::FieldLabel(profile.fields[i], reading->fields[i].second);
    }
    // In the planner's words: what the device cannot use, else what its protocol sets aside.
    const profiles::PatternWarnings warned = profiles::WarningsFor(profile, pattern, *reading);
    // A pattern whose warnings mark it unusable sets status 1, but its row is still printed.
    if (!warned.usable) status = 1;
    if (!warned.warnings.empty()) out << '\t' << profiles::Joined(warned.warnings);
    out << '\n';
  }
  return status;
}

// The files `plan` writes besides its rows: a PDF (drawn by quorbit-paper, so that no verb of
// this program loads Qt) and a spreadsheet.
struct Paper {
  std::optional<std::string> pdf, csv;
  std::string layout = "chart", size = "a4";
};

Paper PaperOptions(const Parsed& parsed) {
  // The PDF and CSV paths; layout and paper keep their defaults unless they are given.
  Paper paper{parsed.One("pdf"), parsed.One("csv")};
  if (const auto layout = parsed.One("layout")) {
    // --layout and --paper are checked for a valid value first and refused without --pdf second,
    // so a bad value is reported even when --pdf is missing.
    if (*layout != "chart" && *layout != "labels")
      throw UsageError{"--layout 应是 chart 或 labels"};
    if (!paper.pdf) throw UsageError{"--layout 只与 --pdf 同用"};
    paper.layout = *layout;
  }
  if (const auto size = parsed.One("paper")) {
    if (*size != "a4" && *size != "letter") throw UsageError{"--paper 应是 a4 或 letter"};
    if (!paper.pdf) throw UsageError{"--paper 只与 --pdf 同用"};
    paper.size = *size;
  }
  return paper;
}

std::string WhyNotWritten(const std::string& path, files::WriteFailure failure) {
  return path + "：保存失败！" + std::string(files::Reason(failure));
}

namespace fs = std::filesystem;

// The bytes are read as UTF-8 through a u8string, whatever the platform's narrow encoding is.
fs::path Path(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// Whether two names lead to one file: where both exist, the same file however reached (links,
// "./x" and "x", hard links); where neither does yet, the same place. Character devices (such
// as /dev/null) take any number of writers.
bool SameFile(const std::string& one, const std::string& other) {
  std::error_code error;
  // Errors are not checked here. A name that cannot be looked up gets a status that does not
  // exist, and falls to the cases below.
  const fs::file_status one_status = fs::status(Path(one), error);
  const fs::file_status other_status = fs::status(Path(other), error);
  // A character device on either side never counts as the same file, so /dev/null can serve as
  // several outputs.
  if (fs::is_character_file(one_status) || fs::is_character_file(other_status)) return false;
  if (fs::exists(one_status) && fs::exists(other_status)) {
    return fs::equivalent(Path(one), Path(other), error);
  }
  // A name that exists and one that does not can never be the same file.
  if (fs::exists(one_status) || fs::exists(other_status)) return false;
  // Made absolute first: a name none of whose parts exist is otherwise left as it is.
  const fs::path one_place = fs::weakly_canonical(fs::absolute(Path(one), error), error);
  const fs::path other_place = fs::weakly_canonical(fs::absolute(Path(other), error), error);
  // When neither exists, their resolved places are compared, so "out.pdf" and "./out.pdf" match in
  // the same directory. A failure in the last step counts as different.
  return !error && one_place == other_place;
}

// Refuses, before anything is read or written, an output that would replace an input or the
// other output.
void RefuseSameFiles(const Parsed& parsed) {
  std::vector<std::pair<std::string, std::string>> taken;  // option, path
  // Inputs are entered first, so each output is checked against them and then against any output
  // entered before it.
  if (const auto plan = parsed.One("plan")) taken.emplace_back("plan", *plan);
  // A built-in profile name names no file, so it is not entered.
  if (const auto profile = parsed.One("profile"); profile && !profiles::FindBuiltIn(*profile)) {
    taken.emplace_back("profile", *profile);
  }
  // The CSV is checked against the inputs, then the PDF against the inputs and the CSV: with
  // "--csv out --pdf ./out", --pdf is refused.
  for (const char* output : {"csv", "pdf"}) {
    const auto path = parsed.One(output);
    if (!path) continue;
    for (const auto& [option, other] : taken) {
      if (SameFile(other, *path)) {
        throw Failure{"--" + std::string(output) + " 与 --" + option + " 是同一个文件（" + *path +
                      "），不能覆盖它"};
      }
    }
    taken.emplace_back(output, *path);
  }
}

// Where quorbit-paper is: beside this program, or where the package puts programs that only
// other programs run.
std::string PaperProgram() {
  // The file beside this program is used when it exists. Otherwise the libexec path is returned
  // without a check, and a missing program shows up when Exchange fails.
  const std::string beside = BesideThisProgram("quorbit-paper");
  std::error_code error;
  if (fs::exists(Path(beside), error)) return beside;
  return BesideThisProgram("../libexec/quorbit/quorbit-paper");
}

// The PDF drawn by quorbit-paper, asked for on its standard input and read from its output.
std::string DrawPdf(const Paper& paper, const plans::Plan& plan, bool strict) {
  // The program is run with no arguments; the request built from the plan and the paper options is
  // its whole input.
  const std::optional<Finished> finished =
      Exchange(PaperProgram(), {}, WritePaperRequest({plan, paper.layout, paper.size, strict}));
  if (!finished) throw Failure{"找不到、启动不了或等不到 quorbit-paper（画 PDF 的程序）"};
  // An exit status other than 0, or no output at all, counts as no PDF.
  if (finished->status != 0 || finished->output.empty()) {
    throw Failure{"quorbit-paper 没有画出 PDF（状态 " + std::to_string(finished->status) + "）"};
  }
  return finished->output;
}

void WritePaper(const Paper& paper, const plans::Plan& plan, const plans::ComputedPlan& computed,
                bool strict) {
  // The PDF first: a signal while it is drawn leaves no file written at all.
  const std::string pdf = paper.pdf ? DrawPdf(paper, plan, strict) : std::string();
  // The PDF is drawn before any file is written, and only the writes happen while `held` is in
  // scope.
  const HeldSignals held;
  if (paper.csv) {
    // The CSV is written before the PDF. A CSV failure throws before the PDF is written; a PDF
    // failure leaves the CSV already written.
    const auto failure = files::WriteUserFile(*paper.csv, plans::PlanToCsv(plan, computed));
    if (failure != files::WriteFailure::kNone) throw Failure{WhyNotWritten(*paper.csv, failure)};
  }
  if (paper.pdf) {
    const auto failure = files::WriteUserFile(*paper.pdf, pdf);
    if (failure != files::WriteFailure::kNone) throw Failure{WhyNotWritten(*paper.pdf, failure)};
  }
}

// A device's warnings after its row, joined as one column.
void PrintWarnings(const plans::Device& device, std::ostream& out) {
  // Every row ends here, with or without a warnings column.
  if (!device.warnings.empty()) out << '\t' << profiles::Joined(device.warnings);
  out << '\n';
}

int PlanFile(const std::string& path, const Paper& paper, std::ostream& out, std::ostream& err) {
  plans::LoadedPlan loaded = plans::LoadPlanFile(path);
  // A plan file that does not load stops with status 1 and the loader's message, before anything
  // is printed.
  if (!loaded.plan) throw Failure{loaded.error};
  const plans::Plan& plan = *loaded.plan;
  const plans::ComputedPlan computed = plans::ComputePlan(plan);
  int status = 0;
  for (std::size_t g = 0; g < plan.groups.size(); ++g) {
    // Each group that cannot be placed is reported by its number, counting from 1, and its quoted
    // name, and the status becomes 1.
    if (const auto& problem = computed.groups[g].problem) {
      err << "第 " << g + 1 << " 组" << profiles::Quoted(plan.groups[g].name) << "：" << *problem
          << '\n';
      status = 1;
    }
  }
  for (const plans::Device& device : computed.devices) {
    // "-" stands for a device with no pattern.
    out << plan.groups[device.group].name << '\t' << device.number << '\t' << device.first << '\t'
        << device.last << '\t' << (device.pattern.empty() ? "-" : device.pattern);
    PrintWarnings(device, out);
    // Overlapping devices count as a failure here, alongside unsettable and past-max ones.
    if (device.unsettable || device.past_max || device.overlaps) status = 1;
  }
  // "-" when the computation found no next free address.
  out << "下一个空闲地址\t"
      << (computed.next_free ? std::to_string(*computed.next_free) : std::string("-")) << '\n';
  // The files are written after every row is printed, even when the status is 1; strict is true
  // for plan files.
  WritePaper(paper, plan, computed, true);
  return status;
}

int Plan(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  const Parsed parsed = Parse(args, {"profile", "start", "count", "footprint", "round", "plan",
                                     "pdf", "layout", "paper", "csv"});
  // `plan` takes no operands.
  if (!parsed.operands.empty()) throw UsageError{"多余的参数 " + parsed.operands.front()};
  const Paper paper = PaperOptions(parsed);
  // Checked before --plan is read or any file is written.
  RefuseSameFiles(parsed);
  if (const auto path = parsed.One("plan")) {
    // A plan file brings its own groups, so the options that build a single group are refused
    // alongside it.
    for (const char* option : {"start", "count", "profile", "footprint", "round"}) {
      if (parsed.One(option)) throw UsageError{"--plan 不能与 --" + std::string(option) + " 同用"};
    }
    return PlanFile(*path, paper, out, err);
  }
  if (!parsed.One("start")) throw UsageError{"缺少 --start"};
  if (!parsed.One("count")) throw UsageError{"缺少 --count"};
  const plans::GroupBounds& bounds = plans::kCommandLineLimits.bounds;
  plans::Group group;
  // start and count are known to be present here, so their fallback of 0 is never used. footprint
  // defaults to 1 and round to 0.
  group.start = Number(parsed, "start", 0, bounds.start);
  group.count = Number(parsed, "count", 0, bounds.count);
  group.footprint = Number(parsed, "footprint", 1, bounds.footprint);
  group.round = Number(parsed, "round", 0, bounds.round);
  group.profile = TheProfile(parsed);
  plans::Plan plan;
  plan.groups.push_back(std::move(group));
  // Its own bounds on the count; and a start or footprint outside the profile's range is
  // printed device by device, with the warnings, as it always was.
  const plans::ComputedPlan computed = plans::ComputePlan(plan, plans::kCommandLineLimits);
  // A group that cannot be computed stops the verb with status 1 before any row is printed.
  if (const auto& problem = computed.groups.front().problem) throw Failure{*problem};
  int status = 0;
  for (const plans::Device& device : computed.devices) {
    out << device.number << '\t' << device.first << '\t' << device.last << '\t'
        << (device.pattern.empty() ? "-" : device.pattern);
    PrintWarnings(device, out);
    // Unlike a plan file, overlaps are not counted here: only unsettable and past-max devices set
    // status 1.
    if (device.unsettable || device.past_max) status = 1;
  }
  // strict is false for a group built from options.
  WritePaper(paper, plan, computed, false);
  return status;
}

// The table's settings as the window's boxes would hold them: each text within its box's
// length and in GBK.
text::Text BoxText(const Parsed& parsed, std::string_view option, const char* initial,
                   std::size_t limit, std::string_view box) {
  // The window's initial text is used when the option is absent.
  const std::string given = parsed.One(option).value_or(initial);
  const auto gbk = Utf8ToGbk(given);
  // Text that GBK cannot hold is refused first, and text too long for its box second.
  if (!gbk) {
    throw UsageError{"--" + std::string(option) + " 中有 GBK 编码不能保存的字符（窗口也不接受）"};
  }
  std::size_t characters = 0;
  // Characters are counted as UTF-8 lead bytes, skipping continuation bytes (10xxxxxx): a
  // two-character Chinese word is 6 bytes but counts as 2.
  for (const char byte : given) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  if (characters > limit) {
    throw UsageError{"--" + std::string(option) + " 最多 " + std::to_string(limit) +
                     " 个字符，与窗口的“" + std::string(box) + "”框相同"};
  }
  return *gbk;
}

int Table(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  const Parsed parsed = Parse(args, {"count", "columns", "spacing", "off", "on", "style"},
                              {"hide-off", "positions", "widen"});
  if (!parsed.operands.empty()) throw UsageError{"多余的参数 " + parsed.operands.front()};
  // The window's initial texts and states, then the style, then what is given.
  const char* columns = "5";
  const char* off_symbol = "0";
  table::TableSettings settings;
  // A style sets the columns, the off symbol and the three flags. Options given with it still
  // override the texts.
  if (const auto style = parsed.One("style")) {
    const table::Preset* preset = *style == "1"         ? &table::kStyle1
                                  : *style == "2"       ? &table::kStyle2
                                  : *style == "default" ? &table::kStyleDefault
                                                        : nullptr;
    if (preset == nullptr) throw UsageError{"--style 应是 1、2 或 default"};
    columns = preset->columns;
    off_symbol = preset->off_symbol;
    settings.hide_off = preset->hide_off;
    settings.show_positions = preset->show_positions;
    settings.widen = preset->widen;
  }
  // A box without a limit of its own holds 131 072 characters.
  settings.count = BoxText(parsed, "count", "255", 3, "编码生成到");
  settings.columns = BoxText(parsed, "columns", columns, 131072, "列显示");
  settings.spacing = BoxText(parsed, "spacing", "3", 4, "列间距");
  settings.off_symbol = BoxText(parsed, "off", off_symbol, 1, "断开位显示成");
  settings.on_symbol = BoxText(parsed, "on", "1", 1, "接通位显示成");
  // A flag can only turn on what the style left off; no option turns a style's flag off.
  settings.hide_off = settings.hide_off || parsed.One("hide-off");
  settings.show_positions = settings.show_positions || parsed.One("positions");
  settings.widen = settings.widen || parsed.One("widen");
  // PlanTable judges the size first. A table that is too large prints only the message and returns
  // 1.
  const table::TablePlan plan = table::PlanTable(settings);
  if (plan.outcome == table::PlanOutcome::kTooLarge) {
    err << "编码表太大，请减少编码数、列数或列间距。\n";
    return 1;
  }
  // Each line goes straight to `out` as GBK text as soon as it is generated.
  table::GenerateTable(settings, plan, [&](const text::Text& line) { out << line; });
  return 0;
}

int Profiles(std::span<const std::string> args, std::ostream& out, std::ostream&) {
  const Parsed parsed = Parse(args, {"profile"});
  if (!parsed.operands.empty()) throw UsageError{"多余的参数 " + parsed.operands.front()};
  // With --profile, the chosen profile, built-in or from a file, is printed as JSON.
  if (parsed.One("profile")) {
    out << profiles::ProfileToJson(TheProfile(parsed));
    return 0;
  }
  for (const profiles::BuiltIn& built_in : profiles::BuiltIns()) {
    // One tab-separated row per built-in: its id, name, switch count and address range.
    out << built_in.id << '\t' << built_in.profile.name << '\t' << built_in.profile.switches << '\t'
        << Range(built_in.profile) << '\n';
  }
  return 0;
}

}  // namespace

bool WritesGbk(std::span<const std::string> args) {
  // True only when `args` run the table verb for its table, the one output here written in GBK.
  if (args.empty() || args.front() != "table") return false;
  // Its help is text like every other verb's.
  for (const std::string& arg : args.subspan(1)) {
    if (arg == "--") break;
    // A help option after "--" is an operand, so it does not count.
    if (arg == "--help" || arg == "-h") return false;
  }
  return true;
}

int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  // An empty argument list gives an empty verb, which is reported as a missing command.
  const std::string verb = args.empty() ? std::string() : args.front();
  const auto rest = args.empty() ? args : args.subspan(1);
  try {
    if (verb == "--help" || verb == "-h") {
      // "--help plan" is "plan --help".
      const bool of_a_verb =
          rest.size() == 1 && std::any_of(std::begin(kVerbs), std::end(kVerbs),
                                          [&](const VerbText& v) { return v.name == rest[0]; });
      // "--help" alone prints the full help, and "--help plan" prints that verb's help. Anything
      // else, such as "--help plan x" or "--help nope", is a usage error naming the last extra
      // argument.
      if (!rest.empty() && !of_a_verb) throw UsageError{"多余的参数 " + rest.back()};
      out << (of_a_verb ? Help(rest[0]) : Help());
      return 0;
    }
    if (verb == "--version") {
      if (!rest.empty()) throw UsageError{"多余的参数 " + rest.front()};
      out << "quorbit-cli " << QUORBIT_VERSION << '\n';
      return 0;
    }
    // HelpAsked is caught only around the verbs, where `verb` names one of them, so Help(verb)
    // prints that verb's help.
    try {
      if (verb == "switches") return Switches(rest, out, err);
      if (verb == "address") return Address(rest, out, err);
      if (verb == "plan") return Plan(rest, out, err);
      if (verb == "profiles") return Profiles(rest, out, err);
      if (verb == "table") return Table(rest, out, err);
    } catch (const HelpAsked&) {
      out << Help(verb);
      return 0;
    }
    // Reached only when no verb matched.
    throw UsageError{verb.empty() ? "缺少命令" : "未知的命令 " + verb};
  } catch (const UsageError& error) {
    // Usage errors exit with 2 and a pointer to --help; failures exit with 1 and their message
    // alone.
    err << "quorbit-cli：" << error.what << "\n试试 quorbit-cli --help\n";
    return 2;
  } catch (const Failure& failure) {
    err << "quorbit-cli：" << failure.what << "\n";
    return 1;
  }
}

}  // namespace quorbit::cli
