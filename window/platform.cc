// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#if QT_CONFIG(settings)
#include <QSettings>
#endif
#include <QSocketNotifier>
#include <csignal>
#include <cstdlib>
#include <string>

#if defined(Q_OS_UNIX)
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>
#endif
#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace quorbit::window {

#if defined(Q_OS_WIN)

QString GbkCodec::Decode(std::string_view gbk) {
  const int size = static_cast<int>(gbk.size());
  const int length = size == 0 ? 0 : MultiByteToWideChar(936, 0, gbk.data(), size, nullptr, 0);
  QString text(length, Qt::Uninitialized);
  if (length > 0) {
    MultiByteToWideChar(936, 0, gbk.data(), size, reinterpret_cast<wchar_t*>(text.data()), length);
  }
  return text;
}

QByteArray GbkCodec::Encode(const QString& text) {
  // No "best fit": a character code page 936 lacks becomes "?", never a look-alike.
  const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
  const int size = static_cast<int>(text.size());
  const int length = size == 0 ? 0
                               : WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide, size, nullptr,
                                                     0, nullptr, nullptr);
  QByteArray bytes(length, Qt::Uninitialized);
  if (length > 0) {
    WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide, size, bytes.data(), length, nullptr,
                        nullptr);
  }
  return bytes;
}

#else

void GbkCodec::Open() {
  if (decoder_.isValid() && encoder_.isValid()) return;
  decoder_ = QStringDecoder("GBK");
  encoder_ = QStringEncoder("GBK");
  if (!decoder_.isValid() || !encoder_.isValid()) qFatal("this Qt has no GBK converter");
}

namespace {

// Whether the text ends in the first byte of a two-byte character with nothing after it.
bool EndsInLeadByte(std::string_view gbk) {
  std::size_t i = 0;
  while (i < gbk.size()) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    if (byte < 0x81 || byte > 0xFE) {
      ++i;
    } else if (i + 1 == gbk.size()) {
      return true;
    } else {
      i += 2;
    }
  }
  return false;
}

}  // namespace

QString GbkCodec::Decode(std::string_view gbk) {
  Open();
  decoder_.resetState();
  // A lead byte with nothing after it reads as "?", as in code page 936; the converter would
  // hold it back for more bytes that never come, and the text would lose it.
  const bool cut = EndsInLeadByte(gbk);
  if (cut) gbk.remove_suffix(1);
  QString text = decoder_.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
  if (cut) text += u'?';
  return text;
}

QByteArray GbkCodec::Encode(const QString& text) {
  Open();
  encoder_.resetState();
  return encoder_.encode(text);
}

#endif

#if defined(Q_OS_UNIX)

namespace {

int signal_pipe[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  // Only async-signal-safe calls here; a full pipe already carries the request.
  [[maybe_unused]] const auto written = ::write(signal_pipe[1], &byte, 1);
}

// Qt makes a runtime folder of its own in the temporary folder when the session names none; a
// folder made for this run goes when it ends (if Qt left it empty, as it does).
std::string runtime_folder_made;

void RemoveRuntimeFolderMade() { ::rmdir(runtime_folder_made.c_str()); }

}  // namespace

void PrepareEnvironment() {
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    if (const passwd* user = ::getpwuid(::geteuid())) {
      const QString folder =
          QDir::tempPath() + QStringLiteral("/runtime-") + QString::fromLocal8Bit(user->pw_name);
      if (!QFileInfo::exists(folder)) {
        runtime_folder_made = folder.toLocal8Bit().toStdString();
        std::atexit(RemoveRuntimeFolderMade);
      }
    }
  }
  // With no address and no bus at the standard place, the D-Bus library would "autolaunch" a
  // bus, which keeps its address under ~/.dbus. A socket that is no bus fails at once instead,
  // and Qt goes on without the services a bus offers.
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"))) return;
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
}

QStringList DialogFontFamilies() { return {QStringLiteral("Noto Sans CJK SC")}; }

void KeepNoSettings() {
  // The settings would go below a file, where no folder can be made (not even by root): so
  // nothing is written, and nothing is left to remove however the program ends.
  for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
  }
}

void EndOnTerminationRequests() {
  if (signal_pipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) != 0) return;
  auto* notifier =
      new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char byte = 0;
    [[maybe_unused]] const auto read = ::read(signal_pipe[0], &byte, 1);
    // Every event loop returns, the nested ones of dialogs first, and none starts again.
    QCoreApplication::exit(0);
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

#else

void PrepareEnvironment() {}
QStringList DialogFontFamilies() {
  // The system's message font (Microsoft YaHei UI on a Chinese Windows, Segoe UI elsewhere,
  // Tahoma under Wine), then where Windows itself finds Chinese characters.
  return {QApplication::font("QMessageBox").family(), QStringLiteral("Microsoft YaHei UI"),
          QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")};
}

void KeepNoSettings() {}
void EndOnTerminationRequests() {}

#endif

}  // namespace quorbit::window
