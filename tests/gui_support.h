// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window tests share: the real main window on the offscreen platform, a way to
// reach its controls by their layout names, and a watchdog that answers modal boxes so that
// no test hangs on one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"

namespace quorbit::testing {

// A modal box that was open, as the watchdog found it.
struct SeenModal {
  QString title;
  QString text;  // a message box's text; empty for other dialogs
};

// Polls for modal widgets. Each one is handed to the next queued answer, or, when none is
// queued, recorded as unexpected and closed.
class ModalWatchdog {
 public:
  using Answer = std::function<void(QWidget* modal)>;
  explicit ModalWatchdog(int interval_ms = 15);
  void Expect(Answer answer) { answers_.push_back(std::move(answer)); }
  // While set, modal widgets are left to the test (one it keeps open for a while).
  bool paused = false;
  // Answers what no queued answer is left for; by default it is recorded as unexpected and
  // closed (a message box is only recorded and closed).
  Answer fallback;
  std::vector<SeenModal> seen;
  std::vector<SeenModal> unexpected;

 private:
  void Poll();
  QTimer timer_;
  QPointer<QWidget> answered_;
  QElapsedTimer since_answer_;
  std::vector<Answer> answers_;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  template <typename T = QWidget>
  T* W(std::string_view name) const {
    auto* widget = window_->frame()->findChild<T*>(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (widget == nullptr) ADD_FAILURE() << "no control " << name;
    return widget;
  }
  Toolkit& tk() { return window_->toolkit(); }
  // Replaces an edit box's text by typing, and clicks a control, as a user would.
  void Enter(std::string_view box, const QString& text);
  void Click(std::string_view name);
  // Some tables of cases need the window as it opens for each row.
  void Reopen();
  MainWindowImpl& window() { return *window_; }

  // The messages the watchdog met since the last call, as "title|text".
  QStringList TakeMessages();
  void AllowMessages() { allow_unexpected_ = true; }

  std::unique_ptr<MainWindowImpl> window_;
  std::unique_ptr<ModalWatchdog> watchdog_;
  bool allow_unexpected_ = false;
};

// A control's layout name as Qt spells its object name.
inline QString Name(std::string_view name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Types into a widget as a user would, key by key.
void TypeInto(QWidget* widget, const QString& text);

// A whole number from the environment, or `fallback`.
std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback);
// A storm's seed: QUORBIT_STORM_SEED, a number to replay or "random" for a new one; else `fixed`.
std::uint64_t StormSeed(std::uint64_t fixed);
// Says which storm runs and how to replay it, before its first action.
void AnnounceStorm(const char* name, std::uint64_t seed, std::uint64_t actions);

}  // namespace quorbit::testing
