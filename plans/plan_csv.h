// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A computed plan as a spreadsheet file: a header row, then one row per device (group, number,
// first and last address, the position label of each switch up to the plan's largest switch
// count, each setting of the plan's profiles, the warnings). UTF-8 with a byte-order mark and
// CR LF line ends, fields quoted as RFC 4180 says, so that a spreadsheet on a Chinese Windows
// opens it as it is meant; a text cell a spreadsheet would run as a formula starts with an
// apostrophe.

#include <string>

#include "plans/plan.h"

namespace quorbit::plans {

std::string PlanToCsv(const Plan& plan, const ComputedPlan& computed);

}  // namespace quorbit::plans
