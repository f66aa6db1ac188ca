// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up: the main window with every control and the whole wiring of the program.

#include <QTranslator>
#include <memory>
#include <span>

#include "window/main_window.h"

namespace quorbit::app {

// Every handled control event; every other event is left to the toolkit.
std::span<const window::Binding> Bindings();

// Sets up the application-wide fonts and look that the window relies on, and has Qt's own
// dialogs speak Chinese through `qt_texts`, which must live as long as the application.
// Call once after the QApplication exists.
void SetUpApplication(QTranslator& qt_texts);

// Builds the window from the layout and the bindings, shows it and runs its created
// handling. The window closes itself; the returned object may outlive it.
std::unique_ptr<MainWindowImpl> OpenMainWindow();

}  // namespace quorbit::app
