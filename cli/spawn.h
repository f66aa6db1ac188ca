// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a program that lies beside this one, talking to it through its standard input and
// output: the one place of quorbit-cli that knows how the system starts a process and how it
// is stopped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace quorbit::cli {

// The path of a program in this program's folder (the ".exe" added on Windows).
std::string BesideThisProgram(const std::string& name);

struct Finished {
  int status = 0;      // its exit status; 128 + the signal where a signal ended it
  std::string output;  // all it wrote on its standard output
};

// Runs `program` (arguments in UTF-8) with `input` on its standard input and takes its whole
// standard output, both at once so that neither side waits on the other's full pipe; its
// standard error is this program's. Nothing when it could not be started or waited for.
// SIGTERM, SIGINT or SIGHUP meanwhile end the program first and then this one, by the signal;
// on Windows the program ends with this one whatever ends it.
std::optional<Finished> Exchange(const std::string& program, const std::vector<std::string>& args,
                                 std::string_view input);

// While one lives, SIGTERM, SIGINT and SIGHUP wait (and take effect when it goes), so that a
// file being written is finished rather than left half done.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
#if !defined(_WIN32)
  sigset_t saved_;  // the signal mask before
#endif
};

}  // namespace quorbit::cli
