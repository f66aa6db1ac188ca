// SPDX-License-Identifier: GPL-3.0-or-later
// Quorbit: set field-bus device addresses with an eight-way DIP switch.

#include <QApplication>
#include <QTranslator>

#include "app/app.h"
#include "window/platform.h"

int main(int argc, char** argv) {
  quorbit::window::PrepareEnvironment();
  QApplication application(argc, argv);
  QTranslator qt_texts;
  quorbit::app::SetUpApplication(qt_texts);
  quorbit::window::EndOnTerminationRequests();
  auto window = quorbit::app::OpenMainWindow();
  return QApplication::exec();
}
