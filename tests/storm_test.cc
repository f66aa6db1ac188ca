// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded storm of user actions against the real window: typing ASCII, full-width and
// Chinese text, pasting random bytes, long lines and characters GBK lacks, clicking every
// button, lever, check box and radio button, moving the focus, queueing clicks behind a
// generation, and closing the window in a generation's pause. After every action the window
// must still hold together, and whatever was copied or saved is the table the box holds.
//   The test command runs a fixed seed. QUORBIT_STORM_SEED=random runs a new one, whose seed
//   is printed; QUORBIT_STORM_SEED=n replays it; QUORBIT_STORM_ACTIONS=n sets the length.

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <random>

#include "switches/bank.h"
#include "tests/gui_support.h"
#include "window/controls.h"
#include "window/platform.h"
#include "window/widgets.h"

namespace quorbit::testing {
namespace {

constexpr std::uint64_t kFixedSeed = 20261212;

const QString kCopied = QStringLiteral("已复制到剪贴板！");
const std::string_view kQueueable[] = {ctl::按钮_复制,   ctl::按钮_保存,     ctl::按钮_制表,
                                       ctl::单选框1,     ctl::单选框2,       ctl::单选框3,
                                       ctl::选择框_加宽, ctl::选择框_不显示, ctl::选择框_显示位数,
                                       ctl::按钮_复制,   ctl::按钮_保存};

class StormTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Answer every box at once: a 0 ms timer fires inside the box's own event loop.
    watchdog_ = std::make_unique<ModalWatchdog>(0);
    watchdog_->fallback = [this](QWidget* modal) { Answer(modal); };
    AllowMessages();
    Capture();
    on_ = tk().Picture("LeverOnPicture");
  }

  // The pictures the invariants compare with, from the window as it is now.
  void Capture() {
    blank_ = W<window::Canvas>(ctl::画板2)->Image();
    lit_ = W<window::Canvas>(ctl::画板1)->Image();
  }

  // Message boxes are closed; a save dialog gets the storm's file half of the time, the
  // question whether to replace it a yes.
  void Answer(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (box->text() == kCopied) copied_ = true;
      if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
        yes->click();
      } else {
        box->close();
      }
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) {
      modal->close();
      return;
    }
    if (dialog == answering_) return;  // already on its way
    answering_ = dialog;
    if (Pick(2) == 0) {
      dialog->reject();
      return;
    }
    // Accepting may ask about replacing the file, which must find the watchdog free.
    QTimer::singleShot(0, dialog, [this, dialog] {
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      name->setText(save_dir_.filePath(QStringLiteral("storm.txt")));
      saved_ = true;
      QTest::keyClick(name, Qt::Key_Return);
    });
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  QString RandomText() {
    static const QString kPieces[] = {"0",
                                      "1",
                                      "2",
                                      "5",
                                      "9",
                                      "-",
                                      "+",
                                      " ",
                                      ".",
                                      "e",
                                      "d",
                                      "a",
                                      "Z",
                                      "_",
                                      "^",
                                      QStringLiteral("０"),
                                      QStringLiteral("１"),
                                      QStringLiteral("５"),
                                      QStringLiteral("－"),
                                      QStringLiteral("．"),
                                      QStringLiteral("　"),
                                      QStringLiteral("中"),
                                      QStringLiteral("码"),
                                      QStringLiteral("☆")};
    QString text;
    for (int n = 1 + Pick(5); n > 0; --n) {
      text += Pick(4) == 0 ? QString(QChar(0x20 + Pick(0x5F))) : kPieces[Pick(std::size(kPieces))];
    }
    return text;
  }

  QByteArray RandomBytes() {
    QByteArray bytes;
    for (int n = Pick(12); n > 0; --n) bytes += static_cast<char>(Pick(256));
    return bytes;
  }

  // Texts a box should refuse or bound: characters GBK lacks among ones it has, and lines far
  // longer than a paste may make.
  QString HostileText() {
    static const QString kPieces[] = {QStringLiteral("😀"), QStringLiteral("ก"),
                                      QStringLiteral("€"), QStringLiteral("中"),
                                      QStringLiteral("1"), QString(QChar(0))};
    switch (Pick(3)) {
      case 0: {
        QString text;
        for (int n = 1 + Pick(6); n > 0; --n) text += kPieces[Pick(std::size(kPieces))];
        return text;
      }
      case 1:
        // Around the longest text a one-line box takes.
        return QString(100'000 + Pick(60'000), Pick(2) ? u'1' : u' ');
      default:
        return (QString(1 + Pick(30'000), u'0') + u'\n').repeated(1 + Pick(20));
    }
  }

  void QueueClick(std::string_view name) {
    QMetaObject::invokeMethod(W<QAbstractButton>(name), &QAbstractButton::click,
                              Qt::QueuedConnection);
  }

  // Clicks queued behind a generation: they run in its pause.
  void QueuedBurst() {
    for (int n = 1 + Pick(4); n > 0; --n) QueueClick(kQueueable[Pick(std::size(kQueueable))]);
    QTest::mouseClick(W(ctl::按钮_制表), Qt::LeftButton);
  }

  // The window closed in a generation's pause, by Escape, its close button or the window
  // manager: it goes without a word, and the program starts again.
  void CloseInThePause() {
    QApplication::processEvents();  // what earlier actions left to say is said first
    if (Pick(2)) QueueClick(kQueueable[Pick(std::size(kQueueable))]);
    switch (Pick(3)) {
      case 0:
        QMetaObject::invokeMethod(
            window().frame(), [this] { QTest::keyClick(RandomEditBox(), Qt::Key_Escape); },
            Qt::QueuedConnection);
        break;
      case 1:
        QueueClick(ctl::图形按钮0);
        break;
      default:
        QMetaObject::invokeMethod(window().frame(), &QWidget::close, Qt::QueuedConnection);
        break;
    }
    if (Pick(2)) QueueClick(kQueueable[Pick(std::size(kQueueable))]);
    const std::size_t messages = watchdog_->seen.size();
    QTest::mouseClick(W(ctl::按钮_制表), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window().frame(), nullptr) << "the window outlived its close";
    ASSERT_EQ(watchdog_->seen.size(), messages) << "something was said after the close";
    Reopen();
    Capture();
  }

  QWidget* RandomEditBox() {
    static const std::string_view kBoxes[] = {
        ctl::编辑框_地址, ctl::编辑框_地址, ctl::编辑框_列间距, ctl::编辑框_地址数, ctl::编辑框_列,
        ctl::编辑框_0,    ctl::编辑框_1,    ctl::编辑框_十进制, ctl::编辑框_二进制, ctl::编辑框1};
    return W(kBoxes[Pick(std::size(kBoxes))]);
  }

  QAbstractButton* RandomButton() {
    static const std::string_view kButtons[] = {
        ctl::按钮_制表,   ctl::按钮_复制,     ctl::按钮_保存,      ctl::按钮_十转二,
        ctl::按钮_二转十, ctl::单选框1,       ctl::单选框2,        ctl::单选框3,
        ctl::选择框_加宽, ctl::选择框_不显示, ctl::选择框_显示位数};
    if (Pick(3) == 0) {
      const auto lever = tk().FindByTag(1 + Pick(8));
      return lever ? qobject_cast<QAbstractButton*>(window().Widget(*lever)) : nullptr;
    }
    return W<QAbstractButton>(kButtons[Pick(std::size(kButtons))]);
  }

  void Act() {
    copied_ = saved_ = pasted_ = false;
    answering_ = nullptr;
    // The actions that run a generation or paste megabytes are the rarer ones.
    switch (Pick(32)) {
      case 0:
        QueuedBurst();
        return;
      case 1:
        HostileAction();
        return;
      default:
        break;
    }
    switch (Pick(9)) {
      case 0:
      case 1:
        TypeInto(RandomEditBox(), RandomText());
        break;
      case 2: {
        QWidget* box = RandomEditBox();
        box->setFocus(Qt::MouseFocusReason);
        const QByteArray bytes = RandomBytes();
        QGuiApplication::clipboard()->setText(gbk_.Decode(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        pasted_ = true;
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
      }
      case 3: {
        QWidget* box = RandomEditBox();
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Pick(2) ? Qt::Key_Backspace : Qt::Key_Delete);
        if (Pick(3) == 0) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        break;
      }
      case 4:
      case 5:
      case 6:
        if (QAbstractButton* button = RandomButton()) {
          QTest::mouseClick(button, Qt::LeftButton, {},
                            QPoint(button->width() / 2, button->height() / 2));
        }
        break;
      case 7:
        QTest::keyClick(
            QApplication::focusWidget() ? QApplication::focusWidget() : window().frame(),
            Qt::Key_Tab, Pick(2) ? Qt::NoModifier : Qt::ShiftModifier);
        break;
      case 8:
        QTest::mouseClick(W(ctl::按钮_制表), Qt::LeftButton);
        break;
    }
  }

  void HostileAction() {
    if (Pick(6) == 0) {
      CloseInThePause();
      return;
    }
    QWidget* box = RandomEditBox();
    box->setFocus(Qt::MouseFocusReason);
    QGuiApplication::clipboard()->setText(HostileText());
    pasted_ = true;
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // Mostly the user takes a long text out again (and the storm keeps its pace).
    if (Pick(4) != 0) {
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_Delete);
    }
  }

  // The levers, the read-out and the symbol boxes agree with one another.
  void CheckInvariants(std::uint64_t action) {
    SCOPED_TRACE("after action " + std::to_string(action));
    ASSERT_EQ(W(ctl::图片框底)->findChildren<window::PictureButton*>().size(), 8);
    int sum = 0;
    for (int i = 1; i <= 8; ++i) {
      const auto lever = tk().FindByTag(i);
      ASSERT_TRUE(lever.has_value()) << "lever " << i;
      ASSERT_EQ(tk().Tag(*lever), std::to_string(i));
      if (text::BytesEqual(tk().GetPicture(*lever), on_)) sum += 1 << (i - 1);
    }
    QImage expected = blank_;
    if (sum > 0) {
      const int digits[] = {sum / 100, sum / 10 % 10, sum % 10};
      QPainter painter(&expected);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      for (int j = 0; j < 3; ++j)
        painter.drawImage(QPoint(40 * j, 0), lit_, QRect(40 * digits[j], 0, 40, 54));
    }
    ASSERT_EQ(W<window::Canvas>(ctl::画板2)->Image(), expected) << "read-out for " << sum;
    ASSERT_EQ(W(ctl::编辑框_0)->isEnabled(), !W<QAbstractButton>(ctl::选择框_不显示)->isChecked());
    ASSERT_EQ(W(ctl::编辑框_1)->isEnabled(),
              !W<QAbstractButton>(ctl::选择框_显示位数)->isChecked());
    // Every box holds only what GBK holds, after a paste above all.
    for (auto* box : window().frame()->findChildren<QLineEdit*>()) {
      ASSERT_TRUE(window().Holds(box->text())) << box->objectName().toStdString();
    }
    if (pasted_) {
      ASSERT_TRUE(window().Holds(W<QPlainTextEdit>(ctl::编辑框1)->toPlainText()));
    }
    // A copy or save reported during the action holds the table the box holds after it, and
    // no half-written file is ever left beside the saved one.
    if (!copied_ && !saved_) return;
    const Text box_text = tk().GetText(tk().Find(ctl::编辑框1));
    const QByteArray box_bytes(box_text.data(), static_cast<qsizetype>(box_text.size()));
    if (copied_) {
      ASSERT_EQ(QGuiApplication::clipboard()->text(), gbk_.Decode(box_text));
    }
    if (saved_) {
      QFile file(save_dir_.filePath(QStringLiteral("storm.txt")));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      ASSERT_EQ(file.readAll(), box_bytes);
      ASSERT_EQ(QDir(save_dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
  }

  std::mt19937_64 random_;
  QTemporaryDir save_dir_;
  QPointer<QFileDialog> answering_;
  bool copied_ = false;
  bool pasted_ = false;
  bool saved_ = false;
  window::GbkCodec gbk_;
  QImage blank_, lit_;
  ByteSet on_;
};

TEST_F(StormTest, WindowHoldsTogetherUnderRandomUse) {
  const std::uint64_t seed = StormSeed(kFixedSeed);
  const std::uint64_t actions = EnvironmentNumber("QUORBIT_STORM_ACTIONS", 20000);
  AnnounceStorm("storm", seed, actions);
  RecordProperty("seed", std::to_string(seed));
  random_.seed(seed);
  for (std::uint64_t action = 1; action <= actions; ++action) {
    ASSERT_NO_FATAL_FAILURE(Act()) << "seed " << seed << ", action " << action;
    ASSERT_NE(window().frame(), nullptr) << "the window closed at action " << action;
    ASSERT_NO_FATAL_FAILURE(CheckInvariants(action)) << "seed " << seed;
  }
  std::printf("storm: %zu modal boxes answered\n", watchdog_->seen.size());
}

}  // namespace
}  // namespace quorbit::testing
