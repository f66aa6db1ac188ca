// SPDX-License-Identifier: GPL-3.0-or-later
// Prints where the window's controls stand, for the scripts that drive the real binary: the
// window's title, then one line per control, "NAME LEFT TOP WIDTH HEIGHT" in window
// coordinates. The window is built from its layout as the program builds it (on the offscreen
// platform), so a control moved in the layout moves in every script. The levers made at start
// are "开关1" to "开关8", by their tags.
//   window_places
// With "planner", the same of the planner window as its entry on the title band opens it, asked
// of the live window once its layouts have placed everything: every named control, and the
// levers of its switch as "开关图1" to "开关图N".
//   window_places planner

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTranslator>
#include <QWidget>
#include <cstdio>

#include "app/app.h"
#include "planner/controls.h"
#include "planner/switch_view.h"
#include "planner/window.h"
#include "window/controls.h"
#include "window/layout.h"
#include "window/platform.h"

namespace {

void Print(const QString& name, QWidget* widget, QWidget* window) {
  const QPoint at = widget->mapTo(window, QPoint(0, 0));
  std::printf("%s %d %d %d %d\n", name.toUtf8().constData(), at.x(), at.y(), widget->width(),
              widget->height());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  quorbit::window::PrepareEnvironment();
  QApplication application(argc, argv);
  QTranslator qt_texts;
  quorbit::app::SetUpApplication(qt_texts);
  const auto window = quorbit::app::OpenMainWindow();
  QWidget* frame = window->frame();
  if (argc > 1 && QByteArrayView(argv[1]) == "planner") {
    window->frame()->show();
    qobject_cast<QAbstractButton*>(window->Widget(window->Find(quorbit::ctl::按钮_地址规划)))
        ->click();
    QWidget* planner = quorbit::planner::OpenedPlanner();
    if (planner == nullptr || !QTest::qWaitForWindowExposed(planner)) return 1;
    std::printf(
        "title %s\n",
        planner->windowTitle().replace(QStringLiteral("[*]"), QString()).toUtf8().constData());
    Print(QStringLiteral("窗口"), planner, planner);
    // A name of the vocabulary that the window no longer has fails here, before a script
    // clicks where it is not.
    for (const std::string_view name : quorbit::planner::ctl::kAll) {
      if (planner->objectName() != quorbit::planner::ctl::Name(name) &&
          planner->findChild<QWidget*>(quorbit::planner::ctl::Name(name)) == nullptr) {
        std::fprintf(stderr, "the planner has no control %s\n", name.data());
        return 1;
      }
    }
    for (QWidget* widget : planner->findChildren<QWidget*>()) {
      if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_") &&
          widget->isVisible()) {
        Print(widget->objectName(), widget, planner);
      }
    }
    auto* view = planner->findChild<quorbit::planner::SwitchView*>();
    for (int i = 1; view != nullptr && i <= static_cast<int>(view->pattern().size()); ++i) {
      const QRect lever = view->SwitchRect(i);
      const QPoint at = view->mapTo(planner, lever.topLeft());
      std::printf("开关图%d %d %d %d %d\n", i, at.x(), at.y(), lever.width(), lever.height());
    }
    return 0;
  }
  std::printf("title %s\n", frame->windowTitle().toUtf8().constData());
  Print(QStringLiteral("窗口"), frame, frame);
  for (const auto& row : quorbit::window::Layout()) {
    if (row.kind == quorbit::window::Kind::kSaveDialog) continue;
    const auto name = QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size()));
    Print(name, window->Widget(window->Find(row.name)), frame);
  }
  for (int i = 1; i <= 8; ++i) {
    if (const auto lever = window->FindByTag(i)) {
      Print(QStringLiteral("开关%1").arg(i), window->Widget(*lever), frame);
    }
  }
  return 0;
}
