// SPDX-License-Identifier: GPL-3.0-or-later
// quorbit-paper: the PDF of a plan, for quorbit-cli, which runs it for `plan --pdf` so that its
// text verbs never load Qt. Drawn by the same renderer as the planner's, on Qt's offscreen
// platform on Linux and the system's own on Windows (neither needs a display).
//   quorbit-cli's request (cli/paper_request.h) on standard input -> the PDF on standard output
// Status: 0 the whole PDF written; 2 a request it cannot read (said on standard error); 1 the
// PDF could not be drawn or written. On a terminal, standard error shows the progress.

#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <string>

#include "chart/paper.h"
#include "cli/paper_request.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <csignal>

namespace {

// Qt makes a runtime folder of its own in the temporary folder when the session names none; a
// folder made for this run goes when it ends, by a signal too (if Qt left it empty, as it does).
std::string runtime_folder_made;

void RemoveRuntimeFolderMade() { ::rmdir(runtime_folder_made.c_str()); }

void EndBySignal(int signal) {
  RemoveRuntimeFolderMade();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void CleanUpRuntimeFolder() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const passwd* user = ::getpwuid(::geteuid());
  if (user == nullptr) return;
  const QString folder =
      QDir::tempPath() + QStringLiteral("/runtime-") + QString::fromLocal8Bit(user->pw_name);
  if (QFileInfo::exists(folder)) return;
  runtime_folder_made = folder.toLocal8Bit().toStdString();
  std::atexit(RemoveRuntimeFolderMade);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    if (::signal(signal, EndBySignal) == SIG_IGN) ::signal(signal, SIG_IGN);
  }
}

}  // namespace
#endif

namespace {

// A line for the person at the terminal, in a console's own characters on Windows.
void Say(const std::string& utf8) {
#if defined(_WIN32)
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = QString::fromStdString(utf8).toStdWString();
    DWORD done = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr);
    return;
  }
#endif
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
}

bool ErrorIsATerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stderr)) != 0;
#else
  return ::isatty(2) != 0;
#endif
}

// A long PDF (100 000 devices take many seconds) shows how far it has come on a terminal, on
// one line rewritten at each whole percent; a script's standard error gets nothing.
quorbit::chart::Progress TerminalProgress() {
  if (!ErrorIsATerminal()) return {};
  return [shown = -1](int drawn, int devices) mutable {
    const int percent = devices > 0 ? static_cast<int>(std::int64_t{drawn} * 100 / devices) : 100;
    if (percent != shown) {
      shown = percent;
      Say("\rquorbit-paper：已画 " + std::to_string(drawn) + " / " + std::to_string(devices) +
          " 台设备（" + std::to_string(percent) + "%）" + (drawn == devices ? "\n" : ""));
    }
    return true;
  };
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#else
  // Ends with quorbit-cli even where it could not tell us (killed outright).
  const pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) return 1;
#endif
  // quorbit-cli tells what went wrong; Qt's own remarks (a missing runtime folder) would only
  // clutter a script's standard error.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
#if !defined(_WIN32)
  // No display needed. (Windows' own platform needs none either, and its fonts are the
  // system's: the offscreen one there would look for font files beside Qt.)
  qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  if (argc != 1) {
    Say("quorbit-paper：只读标准输入上 quorbit-cli 的请求，不带参数\n");
    return 2;
  }
  std::string text;
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
    text.append(buffer, got);
  }
  std::string why;
  const auto request = quorbit::cli::ReadPaperRequest(text, why);
  if (!request) {
    Say("quorbit-paper：" + why + "\n");
    return 2;
  }
#if !defined(_WIN32)
  CleanUpRuntimeFolder();
#endif
  QGuiApplication application(argc, argv);
  const auto computed = quorbit::plans::ComputePlan(
      request->plan,
      request->strict ? quorbit::plans::kPlannerLimits : quorbit::plans::kCommandLineLimits);
  quorbit::chart::PaperSettings settings;
  settings.layout = request->layout == "chart" ? quorbit::chart::PaperLayout::kChart
                                               : quorbit::chart::PaperLayout::kLabels;
  settings.size =
      request->paper == "a4" ? quorbit::chart::PaperSize::kA4 : quorbit::chart::PaperSize::kLetter;
  settings.date = quorbit::chart::PrintDate();
  const QByteArray pdf =
      quorbit::chart::PlanPdf(request->plan, computed, settings, TerminalProgress());
  if (pdf.isEmpty()) return 1;
  const bool written = std::fwrite(pdf.constData(), 1, static_cast<std::size_t>(pdf.size()),
                                   stdout) == static_cast<std::size_t>(pdf.size()) &&
                       std::fflush(stdout) == 0;
  return written ? 0 : 1;
}
