// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a program that lies beside this one and waits for it: the one place of quorbit-cli that
// knows how the system starts a process.

#include <optional>
#include <string>
#include <vector>

namespace quorbit::cli {

// The path of a program in this program's folder (the ".exe" added on Windows).
std::string BesideThisProgram(const std::string& name);

// Its exit status, or nothing when it could not be started. Arguments in UTF-8.
std::optional<int> RunAndWait(const std::string& program, const std::vector<std::string>& args);

}  // namespace quorbit::cli
