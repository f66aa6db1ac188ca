// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What quorbit-cli asks quorbit-paper for: one small JSON object on the drawing program's
// standard input, with a version so that later kinds of paper can be asked for without
// breaking an older pair of programs:
//   {"version": 1, "layout": "chart"|"labels", "paper": "a4"|"letter", "strict": true|false,
//    "plan": {…a plan file's object…}}
// The PDF comes back on quorbit-paper's standard output.

#include <optional>
#include <string>
#include <string_view>

#include "plans/plan.h"

namespace quorbit::cli {

inline constexpr int kPaperRequestVersion = 1;

struct PaperRequest {
  plans::Plan plan;
  std::string layout = "chart";
  std::string paper = "a4";
  bool strict = true;  // the planner's bounds (a plan file), or the command line's own
};

std::string WritePaperRequest(const PaperRequest& request);

// The request, or nothing with `why` (Chinese) when it is broken, incomplete, holds a key it
// does not know or comes from a newer quorbit-cli.
std::optional<PaperRequest> ReadPaperRequest(std::string_view json, std::string& why);

}  // namespace quorbit::cli
