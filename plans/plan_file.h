// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plan files: a plan as one UTF-8 JSON object with a format version, each group carrying its
// whole profile, so that a plan opens the same on a machine without the profile files:
//   {"format": "quorbit-plan", "version": 1, "name": "…",
//    "groups": [{"name": "…", "profile": {…a profile file's object…},
//                "settings": {"波特率": "9600"}, "count": 4, "footprint": 24,
//                "start": 1 or "next", "round": 0}]}
// Only "format", "version" and each group's "profile" must be given; what is left out is read
// as version 1 files always were: "name" "", "groups" none, "settings" none (each field 0),
// "count" 1, "footprint" 1, "start" "next", "round" 0. A file that is not one, is broken (a key
// given twice, nesting past 64 levels), or comes from a newer version is refused with a message
// (Chinese, UTF-8) naming the file and the line and column or the key; nothing half-read.

#include <optional>
#include <string>
#include <string_view>

#include "plans/plan.h"
#include "profiles/file.h"

namespace quorbit::plans {

inline constexpr int kPlanFileVersion = 1;

struct LoadedPlan {
  std::optional<Plan> plan;
  profiles::Refusal refusal;  // when there is no plan
  std::string error;          // the same, described
};

// `file` names the file in messages.
LoadedPlan ParsePlan(std::string_view json, std::string_view file);
LoadedPlan LoadPlanFile(const std::string& path);

// The plan as a file that loads back to the same plan.
std::string PlanToJson(const Plan& plan);

}  // namespace quorbit::plans
