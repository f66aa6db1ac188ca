// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Profile files: a profile as a UTF-8 JSON object whose keys are the profile's fields
//   name, switches, address_bits, on_means (1: ON adds; 0: OFF adds), scale, offset, min, max,
//   reserved [{from, to, why}], fields [{name, bits, values {label: number}}],
//   fixed [{switch, on, why}], labels {on, off}, on_side ("up" or "down")
// of which only name, switches and address_bits must be given. A bad file is refused with a
// message (Chinese, UTF-8) that names the file, the line and column or the key, and what is
// wrong; an unknown key is refused, so that a typo is never silently ignored.

#include <optional>
#include <string>
#include <string_view>

#include "profiles/profile.h"

namespace quorbit::profiles {

struct Loaded {
  std::optional<Profile> profile;
  std::string error;  // when there is no profile
};

// `file` names the file in messages.
Loaded ParseProfile(std::string_view json, std::string_view file);
Loaded LoadProfileFile(const std::string& path);

// What is wrong with a profile (a switch outside 1..n or used twice, a range its bits cannot
// reach, a scale below 1, a field value its bits cannot hold), or nothing.
std::optional<std::string> Problem(const Profile& profile);

// The profile as a file that loads back to the same profile.
std::string ProfileToJson(const Profile& profile);

}  // namespace quorbit::profiles
