// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window is busy with very long texts, in the real window on Qt's offscreen
// platform: an 8 MB line pasted into the table box or a converter box (refused, with its
// message shown and closed), and a keystroke, or a repaint as the caret blinks, in a box that
// holds the longest text a paste may leave there.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "app/app.h"
#include "bench/bench_app.h"
#include "window/controls.h"

namespace quorbit {
namespace {

MainWindowImpl* bench_window = nullptr;

template <typename T>
T* Find(std::string_view name) {
  return bench_window->frame()->findChild<T*>(
      QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

// Closes every message box as soon as it shows, as a user's Enter would a moment later.
void CloseModalsAtOnce() {
  auto* timer = new QTimer(qApp);
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  timer->start();
}

void PasteEightMegabytes(benchmark::State& state, std::string_view box_name) {
  QWidget* box = Find<QWidget>(box_name);
  box->setFocus();
  QGuiApplication::clipboard()->setText(QString(8 * 1024 * 1024, u'7'));
  for (auto _ : state) {
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();  // a one-line box tells the user once its change is over
  }
  const auto* line = qobject_cast<QLineEdit*>(box);
  const qsizetype held = line != nullptr ? line->text().size()
                                         : qobject_cast<QPlainTextEdit*>(box)->toPlainText().size();
  if (held > 1024 * 1024) state.SkipWithError("the paste went in");
}

void KeystrokeInTableBox(benchmark::State& state, bool blink_only) {
  auto* box = Find<QPlainTextEdit>(ctl::编辑框1);
  box->setPlainText(QString(32 * 1024 - 2, u'7'));
  box->setFocus();
  box->moveCursor(QTextCursor::End);
  for (auto _ : state) {
    if (!blink_only) QTest::keyClick(box, Qt::Key_8);
    box->viewport()->repaint();
    if (!blink_only) QTest::keyClick(box, Qt::Key_Backspace);
    box->viewport()->repaint();
  }
  state.SetItemsProcessed(state.iterations() * 2);  // keystrokes or blinks
}

void KeystrokeInConverterBox(benchmark::State& state) {
  auto* box = Find<QLineEdit>(ctl::编辑框_十进制);
  box->setText(QString(128 * 1024 - 1, u'7'));
  box->setFocus();
  box->end(false);
  for (auto _ : state) {
    QTest::keyClick(box, Qt::Key_8);
    box->repaint();
    QTest::keyClick(box, Qt::Key_Backspace);
    box->repaint();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

}  // namespace
}  // namespace quorbit

int main(int argc, char** argv) {
  quorbit::BenchApplication application(argc, argv);
  auto window = quorbit::app::OpenMainWindow();
  quorbit::bench_window = window.get();
  quorbit::CloseModalsAtOnce();
  using quorbit::ctl::编辑框1;
  using quorbit::ctl::编辑框_十进制;
  const auto configure = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
  };
  configure(benchmark::RegisterBenchmark("Paste8MB/table_box_refused", quorbit::PasteEightMegabytes,
                                         编辑框1));
  configure(benchmark::RegisterBenchmark("Paste8MB/converter_box_refused",
                                         quorbit::PasteEightMegabytes, 编辑框_十进制));
  configure(benchmark::RegisterBenchmark("TwoKeystrokes/table_box_32K_line",
                                         quorbit::KeystrokeInTableBox, false));
  configure(benchmark::RegisterBenchmark("TwoBlinks/table_box_32K_line",
                                         quorbit::KeystrokeInTableBox, true));
  configure(benchmark::RegisterBenchmark("TwoKeystrokes/converter_box_128K",
                                         quorbit::KeystrokeInConverterBox));
  return quorbit::BenchApplication::Run(argc, argv);
}
