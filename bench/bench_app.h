// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window benchmarks share: the application with the real window's fonts, look and
// translations on Qt's offscreen platform, and the run of the registered benchmarks.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTranslator>

#include "app/app.h"

namespace quorbit {

class BenchApplication {
 public:
  BenchApplication(int& argc, char** argv)
      : offscreen_((qputenv("QT_QPA_PLATFORM", "offscreen"), true)), application_(argc, argv) {
    app::SetUpApplication(qt_texts_);
  }

  // Runs the benchmarks registered so far with the command line's options.
  static int Run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }

 private:
  bool offscreen_;
  QApplication application_;
  QTranslator qt_texts_;
};

}  // namespace quorbit
