// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Profile files: a profile as a UTF-8 JSON object whose keys are the profile's fields
//   name, switches, address_bits, on_means (1: ON adds; 0: OFF adds), scale, offset, min, max,
//   reserved [{from, to, why}], fields [{name, bits, values {label: number}}],
//   fixed [{switch, on, why}], labels {on, off}, on_side ("up" or "down")
// of which only name, switches and address_bits must be given. A bad file is refused with a
// message (Chinese, UTF-8) that names the file, the line and column or the key, and what is
// wrong; an unknown key is refused, so that a typo is never silently ignored.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "profiles/profile.h"

namespace quorbit::profiles {

// Why a profile or a plan was refused, as data, so that a form can put it beside its field.
struct Refusal {
  // The key's path from the file's top ("switches", "fields[1].bits[0]", "labels.off",
  // "groups[0].profile.name"); empty where the text as a whole is refused.
  std::string key;
  std::string what;  // in Chinese
  // From 1, where the text is not JSON or is nested too deep; 0 otherwise.
  std::size_t line = 0;
  std::size_t column = 0;
};

// The refusal as it is shown, naming the file: "p.json：键 “switches”：应是整数",
// "p.json：第 2 行第 17 列：不是合法的 JSON", "p.json：没有这个文件"; a value of a form that is
// not JSON names both ("方案：键 “fields”：第 1 行第 9 列：不是合法的 JSON").
std::string Describe(std::string_view file, const Refusal& refusal);

struct Loaded {
  std::optional<Profile> profile;
  Refusal refusal;    // when there is no profile
  std::string error;  // the same, described
};

// `file` names the file in messages.
Loaded ParseProfile(std::string_view json, std::string_view file);
Loaded LoadProfileFile(const std::string& path);

// A profile from its keys' values, each a JSON text of its own, as a form holds them
// ({"switches", "8"}, {"labels", R"({"on": "开", "off": "关"})"}); a key left out is as a file
// leaves it out. A value that is not JSON is refused with its key, and the line and column
// within that value.
Loaded ParseProfileValues(std::span<const std::pair<std::string, std::string>> values);

// What is wrong with a profile (a name or label that cannot be, a switch outside 1..n or used
// twice, a range its bits cannot reach, a scale below 1, a field value its bits cannot hold),
// with the key it is about, or nothing.
std::optional<Refusal> Problem(const Profile& profile);

// The profile as a file that loads back to the same profile.
std::string ProfileToJson(const Profile& profile);

}  // namespace quorbit::profiles
