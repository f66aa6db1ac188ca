// SPDX-License-Identifier: GPL-3.0-or-later
#include "plans/plan_csv.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace quorbit::plans {
namespace {

using profiles::Joined;

// A field in quotes where it holds a quote, a comma or a line break, its quotes doubled.
void Quote(std::string& out, std::string_view text) {
  if (text.find_first_of("\",\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// A text as a cell: one that a spreadsheet would take for a formula (=, +, -, @ first, or a tab
// or carriage return that some read past) gets an apostrophe before it, as spreadsheets advise.
// Numbers are written as numbers.
std::string Text(std::string_view text) {
  std::string cell;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
    cell += '\'';
  }
  cell += text;
  return cell;
}

void Row(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    Quote(out, fields[i]);
  }
  out += "\r\n";
}

}  // namespace

std::string PlanToCsv(const Plan& plan, const ComputedPlan& computed) {
  int switches = 0;
  std::vector<std::string> settings;  // every field name of the plan's profiles, first seen first
  for (const Group& group : plan.groups) {
    switches = std::max(switches, group.profile.switches);
    for (const Field& field : group.profile.fields) {
      if (std::find(settings.begin(), settings.end(), field.name) == settings.end()) {
        settings.push_back(field.name);
      }
    }
  }
  std::string out = "\xEF\xBB\xBF";
  std::vector<std::string> header = {"组", "序号", "首地址", "末地址"};
  for (int i = 1; i <= switches; ++i) header.push_back("开关" + std::to_string(i));
  for (const std::string& name : settings) header.push_back(Text(name));
  header.push_back("提示");
  Row(out, header);
  for (const Device& device : computed.devices) {
    const Group& group = plan.groups[device.group];
    const Profile& profile = group.profile;
    std::vector<std::string> row = {Text(group.name), std::to_string(device.number),
                                    std::to_string(device.first), std::to_string(device.last)};
    for (int i = 0; i < switches; ++i) {
      const bool has = !device.pattern.empty() && i < profile.switches;
      row.push_back(!has                                                 ? std::string()
                    : device.pattern[static_cast<std::size_t>(i)] == '1' ? Text(profile.on_label)
                                                                         : Text(profile.off_label));
    }
    const std::vector<Setting>& resolved = computed.groups[device.group].settings;
    for (const std::string& name : settings) {
      const auto setting = std::find_if(resolved.begin(), resolved.end(),
                                        [&](const Setting& s) { return s.name == name; });
      row.push_back(setting == resolved.end() || device.pattern.empty() ? std::string()
                                                                        : Text(setting->label));
    }
    row.push_back(Text(Joined(device.warnings)));
    Row(out, row);
  }
  return out;
}

}  // namespace quorbit::plans
