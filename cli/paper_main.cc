// SPDX-License-Identifier: GPL-3.0-or-later
// quorbit-paper: the PDF of a plan, for quorbit-cli, which runs it for `plan --pdf` so that its
// text verbs never load Qt. Drawn by the same renderer as the planner's, on Qt's offscreen
// platform on Linux and the system's own on Windows (neither needs a display), and written as
// every file the user names is.
//   quorbit-paper PLAN.json OUT.pdf chart|labels a4|letter strict|loose
// Status: 0 written; 2 wrong arguments; 3 the plan file was not read; 10 + the writer's failure.

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "chart/paper.h"
#include "files/writer.h"
#include "profiles/plan_file.h"

int main(int argc, char** argv) {
  // The command line speaks through its status; Qt's own remarks (a missing runtime folder)
  // would only clutter a script's standard error.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
#if !defined(_WIN32)
  // No display needed. (Windows' own platform needs none either, and its fonts are the
  // system's: the offscreen one there would look for font files beside Qt.)
  qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  QGuiApplication application(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 6 || (args[3] != u"chart" && args[3] != u"labels") ||
      (args[4] != u"a4" && args[4] != u"letter") || (args[5] != u"strict" && args[5] != u"loose")) {
    std::fputs("usage: quorbit-paper PLAN.json OUT.pdf chart|labels a4|letter strict|loose\n",
               stderr);
    return 2;
  }
  QFile file(args[1]);
  if (!file.open(QIODevice::ReadOnly)) return 3;
  const QByteArray bytes = file.readAll();
  const auto loaded = quorbit::profiles::ParsePlan(
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "");
  if (!loaded.plan) return 3;
  const bool strict = args[5] == u"strict";
  const auto computed = quorbit::profiles::ComputePlan(*loaded.plan, strict, strict);
  quorbit::chart::PaperSettings settings;
  settings.layout = args[3] == u"chart" ? quorbit::chart::PaperLayout::kChart
                                        : quorbit::chart::PaperLayout::kLabels;
  settings.size =
      args[4] == u"a4" ? quorbit::chart::PaperSize::kA4 : quorbit::chart::PaperSize::kLetter;
  settings.date = quorbit::chart::PrintDate();
  const QByteArray pdf = quorbit::chart::PlanPdf(*loaded.plan, computed, settings);
  const auto failure = quorbit::files::WriteUserFile(
      args[2].toStdString(),
      std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
  return failure == quorbit::files::WriteFailure::kNone ? 0 : 10 + static_cast<int>(failure);
}
