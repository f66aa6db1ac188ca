// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/gui_support.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <cstdio>
#include <random>

namespace quorbit::testing {

// The timer starts at once and fires every interval_ms (15 by default), but Poll only runs while
// the event loop turns, e.g. inside a modal's exec or a QTest wait.
ModalWatchdog::ModalWatchdog(int interval_ms) {
  timer_.setInterval(interval_ms);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

// Each new modal is logged in seen, then handed to the oldest queued answer, else to fallback,
// else rejected or closed.
void ModalWatchdog::Poll() {
  if (paused) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) return;
  // A modal answered a moment ago may still be closing (a file dialog accepting is slow under
  // Wine): it is the same one, not a new one. One that stays open is answered again after that.
  if (modal == answered_ && since_answer_.elapsed() < 500) return;
  // answered_ is a QPointer, so a deleted modal turns it null and a later modal at the same
  // address is not taken for the old one.
  answered_ = modal;
  since_answer_.restart();
  SeenModal entry{modal->windowTitle(), {}};
  if (auto* box = qobject_cast<QMessageBox*>(modal)) entry.text = box->text();
  seen.push_back(entry);
  // Answers are used once each, in the order Expect queued them.
  if (!answers_.empty()) {
    Answer answer = std::move(answers_.front());
    answers_.erase(answers_.begin());
    answer(modal);
    return;
  }
  if (fallback) {
    fallback(modal);
    return;
  }
  // Message boxes are closed without counting as unexpected; they reach the test only through seen
  // and TakeMessages.
  if (!qobject_cast<QMessageBox*>(modal)) unexpected.push_back(entry);
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
}

// The watchdog exists before the window opens, so a modal raised while opening is answered too.
void WindowTest::SetUp() {
  watchdog_ = std::make_unique<ModalWatchdog>();
  window_ = app::OpenMainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_->frame()));
}

void WindowTest::Reopen() {
  if (window_->frame() != nullptr) window_->frame()->close();
  window_ = app::OpenMainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_->frame()));
}

void WindowTest::TearDown() {
  if (window_->frame() != nullptr) window_->frame()->close();
  window_.reset();
  // Lets the closing window's events run, so the modals they raise are logged before unexpected is
  // checked.
  QApplication::processEvents();
  if (!allow_unexpected_) {
    for (const SeenModal& modal : watchdog_->unexpected) {
      ADD_FAILURE() << "unexpected modal dialog: " << modal.title.toStdString();
    }
  }
  watchdog_.reset();
}

void WindowTest::Enter(std::string_view box, const QString& text) {
  // Clearing first makes the typed text replace the box's contents instead of adding to them.
  W<QLineEdit>(box)->clear();
  TypeInto(W(box), text);
}

void WindowTest::Click(std::string_view name) { QTest::mouseClick(W(name), Qt::LeftButton); }

QStringList WindowTest::TakeMessages() {
  QStringList messages;
  for (const SeenModal& modal : watchdog_->seen) messages << modal.title + u'|' + modal.text;
  // Clearing seen makes each call return only the messages met since the previous one.
  watchdog_->seen.clear();
  return messages;
}

void TypeInto(QWidget* widget, const QString& text) {
  widget->setFocus(Qt::OtherFocusReason);
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClicks(widget, QString(c));
      continue;
    }
    // Qt's key simulation knows only ASCII keys; other characters come as key text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
  bool ok = false;
  // Unset, empty or non-numeric text fails the conversion and gives fallback.
  const auto value = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? value : fallback;
}

std::uint64_t StormSeed(std::uint64_t fixed) {
  if (qEnvironmentVariable("QUORBIT_STORM_SEED") == QStringLiteral("random")) {
    return std::random_device{}();
  }
  return EnvironmentNumber("QUORBIT_STORM_SEED", fixed);
}

void AnnounceStorm(const char* name, std::uint64_t seed, std::uint64_t actions) {
  std::printf(
      "%s seed %llu, %llu actions (QUORBIT_STORM_SEED=%llu replays it, "
      "QUORBIT_STORM_SEED=random runs a new one)\n",
      name, static_cast<unsigned long long>(seed), static_cast<unsigned long long>(actions),
      static_cast<unsigned long long>(seed));
  // Flushing puts the replay line out even if the storm then crashes the test.
  std::fflush(stdout);
}

}  // namespace quorbit::testing
