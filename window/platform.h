// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program asks of the operating system beyond Qt: the few things that differ
// between systems live behind these functions.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <string_view>

namespace quorbit::window {

// GBK (code page 936) to and from Unicode: Qt's converter where Qt has one (ICU, on Linux),
// the system's code page 936 on Windows. A character GBK lacks encodes as "?".
class GbkCodec {
 public:
  QString Decode(std::string_view gbk);
  QByteArray Encode(const QString& text);

#if !defined(Q_OS_WIN)
 private:
  void Open();
  QStringDecoder decoder_;  // opened by the first use: ICU's converter costs a megabyte
  QStringEncoder encoder_;
#endif
};

// The families of the dialog font, in the order each character is looked for: the platform's
// own dialog font, then Chinese fonts for what it lacks (under Wine, the Linux fonts
// fontconfig offers). Call once the application exists, before any font is set.
QStringList DialogFontFamilies();

// Before Qt starts. Where no session bus is running, Qt's libraries must not start one of
// their own: that would write into the user's home.
void PrepareEnvironment();

// The program keeps nothing between runs, and what Qt's own dialogs would remember (the
// save dialog's folders and sizes) is kept nowhere. Call once the application exists.
void KeepNoSettings();

// A request from the system to end (on POSIX systems SIGTERM, SIGINT and SIGHUP) ends the
// event loop as closing the window does: open dialogs are dismissed, a handler under way
// finishes, and the program ends with status 0. Call once the application exists.
void EndOnTerminationRequests();

}  // namespace quorbit::window
