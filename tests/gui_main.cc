// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests run against the real widgets on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTranslator>

#include "app/app.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  QTranslator qt_texts;
  quorbit::app::SetUpApplication(qt_texts);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
