// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quorbit-cli: switch patterns, addresses, plans and profiles for scripts. Pure: the verbs see
// their arguments and two streams, and the platform's main hands them over.

#include <ostream>
#include <span>
#include <string>

namespace quorbit::cli {

// Runs the command line (UTF-8 arguments, without the program's name), writing UTF-8 text;
// returns the exit status: 0 done, 1 something asked for could not be done (said on `err`),
// 2 a usage error.
int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// Whether the command line's standard output is GBK (the table, as the window saves it) rather
// than UTF-8.
bool WritesGbk(std::span<const std::string> args);

}  // namespace quorbit::cli
