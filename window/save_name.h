// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name a save dialog answered, made the one file that is written. A dialog asks about
// replacing only the name it was given; a type's suffix added after it would write another
// file than the one confirmed, so every save dialog of the program adds it here and asks
// again itself. Defined in widgets.cc, beside the main window's own save dialog.

#include <QString>

class QWidget;

namespace quorbit::window {

// `chosen` with `suffix` (without its point) when its file name has no point and nothing of
// that name exists; a device, a FIFO or a file named without a suffix is written as named.
QString WithSuffix(const QString& chosen, const QString& suffix);

// The file to write for the dialog's answer `chosen`: WithSuffix, and when that added the
// suffix and a file of the new name exists, the user is asked whether to replace it. Empty
// when the user would rather not.
QString ConfirmSaveName(QWidget* parent, const QString& title, const QString& chosen,
                        const QString& suffix);

// The platform's save dialog (Qt's own where it has none), asked again until the name to
// write is confirmed; empty when the user cancels.
QString AskSaveName(QWidget* parent, const QString& title, const QString& proposed,
                    const QString& filter, const QString& suffix);

}  // namespace quorbit::window
