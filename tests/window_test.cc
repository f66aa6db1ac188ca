// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it opens, and the ways it closes.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "tests/gbk.h"
#include "tests/gui_support.h"
#include "window/controls.h"
#include "window/layout.h"
#include "window/widgets.h"

namespace quorbit::testing {
namespace {

// The frame's top-left is the screen's centre minus half of 698×522, with integer division. On a
// 1920×1080 screen that is ((1920-698)/2, (1080-522)/2) = (611, 279). Equal minimum and maximum
// sizes mean the frame cannot be resized.
TEST_F(WindowTest, OpensCentredFramelessAndFixed) {
  QWidget* frame = window().frame();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(frame->pos(), QPoint((screen.width() - 698) / 2, (screen.height() - 522) / 2));
  EXPECT_EQ(frame->size(), QSize(698, 522));
  EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
  EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quorbit v1.4"));
  // The title and the application version are checked separately, so the version in the title does
  // not have to match the application version.
  EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("1.5.12.610"));
  // The icon comes in the installed hicolor sizes, so nothing scales a small one up.
  QList<QSize> sizes;
  for (const int n : {16, 24, 32, 48, 64, 128, 256}) sizes << QSize(n, n);
  EXPECT_EQ(frame->windowIcon().availableSizes(), sizes);
}

// Every picture the window shows has a drawing at twice its size for high-DPI screens; the
// small pictures of the legend and the application icon do not need one.
TEST_F(WindowTest, EveryShownPictureHasADrawingAtTwiceItsSize) {
  // Each name is read from the Qt resource root as ":/name". A missing resource fails the ASSERT
  // and ends the whole test there, rather than moving on to the next picture.
  for (const char* name : {"WindowBackdrop", "CloseButtonPicture", "CloseButtonHoverPicture",
                           "SwitchBodyPicture", "LeverOnPicture", "LeverOffPicture",
                           "LitDigitStrip", "UnlitDigitStrip", "HomePageIcon", "SupportIcon"}) {
    SCOPED_TRACE(name);
    QFile file(QStringLiteral(":/") + QLatin1String(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Both decoders read the same bytes. The doubled image must be exactly twice the size in both
    // dimensions and carry a device pixel ratio of 2, so it covers the same logical area as the
    // single one.
    const QImage once = window::DecodePicture(bytes);
    const QImage twice = window::DecodeDoubledPicture(bytes);
    ASSERT_FALSE(twice.isNull());
    EXPECT_EQ(twice.size(), once.size() * 2);
    EXPECT_EQ(twice.devicePixelRatio(), 2);
  }
  // Bytes that are not a picture must give a null image, not some default drawing.
  EXPECT_TRUE(window::DecodeDoubledPicture(QByteArray("not a picture")).isNull());
}

TEST_F(WindowTest, EveryControlStandsWhereTheLayoutPutsIt) {
  // Save-dialog rows are skipped. Every other row must name a widget whose geometry (in its
  // parent's coordinates) is exactly the row's rectangle, and whose hidden flag matches the row.
  for (const window::Row& row : window::Layout()) {
    if (row.kind == window::Kind::kSaveDialog) continue;
    SCOPED_TRACE(std::string(row.name));
    QWidget* widget = W(std::string(row.name).c_str());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), QRect(row.left, row.top, row.width, row.height));
    EXPECT_EQ(widget->isHidden(), row.hidden);
  }
}

TEST_F(WindowTest, StartsWithTheInitialTextsAndNothingChosen) {
  const struct {
    std::string_view name;
    const char* text;
  } boxes[] = {
      {ctl::编辑框_列间距, "3"}, {ctl::编辑框_地址数, "255"}, {ctl::编辑框_列, "5"},
      {ctl::编辑框_0, "0"},      {ctl::编辑框_1, "1"},        {ctl::编辑框_地址, ""},
      {ctl::编辑框_十进制, ""},  {ctl::编辑框_二进制, ""},    {ctl::编辑框_倒序二进制, ""}};
  // Each listed line edit must start enabled and hold exactly its initial text. The name is
  // streamed into the failure message so a mismatch names the box.
  for (const auto& box : boxes) {
    EXPECT_EQ(W<QLineEdit>(box.name)->text(), QString::fromUtf8(box.text)) << box.name;
    EXPECT_TRUE(W(box.name)->isEnabled()) << box.name;
  }
  // Only check boxes and radio buttons are required to be unchecked; other buttons in the frame
  // are not looked at.
  for (auto* button : window().frame()->findChildren<QAbstractButton*>()) {
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
      EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
    }
  }
  EXPECT_EQ(W<QLabel>(ctl::透明标签1)->text(), QStringLiteral("     Quorbitv1.5"));
  EXPECT_EQ(W<QGroupBox>(ctl::分组框2)->title(), QStringLiteral("编码表生成设置"));
}

TEST_F(WindowTest, IntroductionTextIsExactAndShownFromItsTop) {
  // The text is read through tk() as GBK bytes, not through the widget. The first 15 bytes are
  // eleven spaces and two two-byte characters (11 + 2×2), and the text ends with CR, LF and a
  // space. A scroll value of 0 means the box shows its first line.
  const Text intro = tk().GetText(tk().Find(ctl::编辑框1));
  EXPECT_EQ(intro.size(), 573u);
  EXPECT_EQ(intro.substr(0, 15), Gbk("           简介"));
  EXPECT_EQ(intro.substr(intro.size() - 3), "\r\n ");
  auto* box = W<QPlainTextEdit>(ctl::编辑框1);
  EXPECT_EQ(box->verticalScrollBar()->value(), 0);
}

TEST_F(WindowTest, MultiLineBoxIsLastInTheTabOrder) {
  QWidget* frame = window().frame();
  QStringList order;
  // Walks the focus chain once round, from the frame back to itself. It keeps only widgets that
  // take Tab focus and would be visible when the frame is shown, so the picture button must fall
  // out.
  for (QWidget* w = frame->nextInFocusChain(); w != frame; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(frame)) order << w->objectName();
  }
  ASSERT_FALSE(order.isEmpty());
  EXPECT_EQ(order.back(), Name(ctl::编辑框1));
  EXPECT_TRUE(order.contains(Name(ctl::超级按钮1)));
  EXPECT_TRUE(order.contains(Name(ctl::单选框1)));
  EXPECT_FALSE(order.contains(Name(ctl::图形按钮1)));
}

// The label's width must fit the caption up to its colon, but not the caption with a trailing "T",
// so that character is always cut off.
TEST_F(WindowTest, TagCutsTheLastTOfTheCountCaption) {
  auto* label = W<QLabel>(ctl::标签6);
  const QFontMetrics metrics(label->font());
  EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("编码生成到：")), label->width());
  EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("编码生成到：T")), label->width());
}

// The skin's frame colour. All comparisons with it are exact, so any change in shade at a sampled
// pixel fails the check.
constexpr QRgb kSilver = qRgb(198, 197, 215);

// Converting to RGB32 makes pixel() return opaque values whatever format grab() produced, so they
// compare equal to kSilver.
QImage Picture(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the pixels exactly equal to kSilver; each comparison adds 0 or 1.
int SilverPixels(QWidget* widget) {
  const QImage image = Picture(widget);
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == kSilver;
  }
  return count;
}

// The middles of the left, right and bottom edges, and of the top edge unless a caption
// stands there, are in the frame colour.
bool FramedInSilver(QWidget* widget, bool top = true) {
  // Only four single pixels are sampled, so a frame broken away from the edge middles still
  // passes. With top false the top sample is not taken, as for a group box whose title sits on its
  // top edge.
  const QImage image = Picture(widget);
  const int w = image.width(), h = image.height();
  return image.pixel(0, h / 2) == kSilver && image.pixel(w - 1, h / 2) == kSilver &&
         image.pixel(w / 2, h - 1) == kSilver && (!top || image.pixel(w / 2, 0) == kSilver);
}

TEST_F(WindowTest, StandardControlsHaveOnePixelSilverFrames) {
  for (const std::string_view name :
       {ctl::按钮_复制, ctl::按钮_十转二, ctl::编辑框_列, ctl::编辑框_地址, ctl::编辑框1}) {
    EXPECT_TRUE(FramedInSilver(W(name))) << name;
  }
  EXPECT_TRUE(FramedInSilver(W(ctl::分组框2), false));
  // A selection in the table box looks the same when the focus has gone to a button.
  const QPalette palette = W(ctl::编辑框1)->palette();
  EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
            palette.color(QPalette::Active, QPalette::Highlight));
  // The box of a check box is a square frame; a radio button's is a circle.
  EXPECT_GE(SilverPixels(W(ctl::选择框_不显示)), 4 * 12);
  EXPECT_GT(SilverPixels(W(ctl::单选框1)), 0);
  // Controls that draw themselves keep their own look.
  for (const std::string_view name : {ctl::标签7, ctl::图片框底, ctl::透明标签1}) {
    // Controls that draw themselves must show no pixel of the frame colour at all.
    EXPECT_EQ(SilverPixels(W(name)), 0) << name;
  }
}

// Qt's own boxes, opened as the user opens them: a message box by an address above 255, the
// save dialog by the save button. Each is handed to the check before it is closed.
class QtBoxesTest : public WindowTest {
 protected:
  // The expectation is set before typing because the box opens during TypeInto. The callback runs
  // on whatever modal appears: seen records whether it was a QMessageBox, and the modal is closed
  // either way so the test does not stay blocked.
  void WithMessageBox(const std::function<void(QMessageBox*)>& check) {
    bool seen = false;
    watchdog_->Expect([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      seen = box != nullptr;
      if (box != nullptr) check(box);
      modal->close();
    });
    TypeInto(W(ctl::编辑框_地址), QStringLiteral("300"));
    EXPECT_TRUE(seen) << "expected a message box";
    TakeMessages();
  }
  // The same pattern as above, with the save button as the trigger. A modal of any other class
  // leaves seen false and is still closed.
  void WithSaveDialog(const std::function<void(QFileDialog*)>& check) {
    bool seen = false;
    watchdog_->Expect([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      seen = dialog != nullptr;
      if (dialog != nullptr) check(dialog);
      modal->close();
    });
    Click(ctl::按钮_保存);
    EXPECT_TRUE(seen) << "expected the save dialog";
  }
};

TEST_F(QtBoxesTest, MessageBoxesAndTheSaveDialogShareTheSkin) {
  // The dialog font too: no system font for message boxes or lists (Windows has both).
  const QString family = QApplication::font().family();
  WithMessageBox([&family](QMessageBox* box) {
    EXPECT_TRUE(FramedInSilver(box->buttons().value(0)));
    for (QLabel* label : box->findChildren<QLabel*>()) {
      EXPECT_EQ(label->font().family(), family) << label->text().toStdString();
    }
  });
  WithSaveDialog([&family](QFileDialog* dialog) {
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
      EXPECT_EQ(view->font().family(), family) << view->objectName().toStdString();
    }
  });
  // A second opening of the dialog collects every visible push button or line edit lacking the
  // silver frame. Because it gathers them all, a single failure lists every unframed control by
  // class and object name.
  WithSaveDialog([](QFileDialog* dialog) {
    QStringList unframed;
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
      const bool standard = qobject_cast<QPushButton*>(control) != nullptr ||
                            qobject_cast<QLineEdit*>(control) != nullptr;
      if (standard && control->isVisibleTo(dialog) && !FramedInSilver(control)) {
        unframed << control->metaObject()->className() + (u' ' + control->objectName());
      }
    }
    EXPECT_TRUE(unframed.isEmpty()) << unframed.join(u", ").toStdString();
  });
}

// Qt's translations come with the test command's packages.
TEST_F(QtBoxesTest, QtsOwnButtonsAndDialogSpeakChinese) {
  WithMessageBox(
      [](QMessageBox* box) { EXPECT_EQ(box->buttons().value(0)->text(), QStringLiteral("确定")); });
  WithSaveDialog([](QFileDialog* dialog) {
    QStringList buttons;
    for (auto* button : dialog->findChildren<QPushButton*>()) {
      // Shortcut ampersands are removed so the texts can be matched without them.
      if (button->isVisibleTo(dialog)) buttons << button->text().remove(u'&');
    }
    const QString all = buttons.join(u' ');
    EXPECT_TRUE(all.contains(QStringLiteral("取消"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("保存"))) << all.toStdString();
    EXPECT_EQ(dialog->labelText(QFileDialog::LookIn), QStringLiteral("查找范围："));
  });
}

// The hover state is produced by hand: an enter event plus the WA_UnderMouse attribute before the
// grab. After the leave event and clearing the attribute, the next grab must equal the first
// exactly, so the hover look does not stick.
TEST_F(WindowTest, CloseButtonShowsItsHoverPictureUnderTheMouse) {
  auto* button = W<window::PictureButton>(ctl::图形按钮0);
  const QImage normal = button->grab().toImage();
  QTest::mouseMove(button, QPoint(11, 11));
  QEnterEvent enter(QPointF(11, 11), QPointF(11, 11), button->mapToGlobal(QPointF(11, 11)));
  QApplication::sendEvent(button, &enter);
  button->setAttribute(Qt::WA_UnderMouse, true);
  const QImage hover = button->grab().toImage();
  button->setAttribute(Qt::WA_UnderMouse, false);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(button, &leave);
  EXPECT_NE(normal, hover);
  EXPECT_EQ(button->grab().toImage(), normal);
}

// Runs the event loop until the window goes, with a guard against waiting for ever.
int RunUntilClosed(QWidget* frame, const std::function<void()>& act) {
  // Quit-on-last-window is on only during this run, so closing the frame ends exec() with 0. The
  // 5000 ms timer exits with 99, so a window that never closes shows as status 99 instead of
  // hanging. The action is queued with the frame as its context, so it runs inside exec().
  QApplication::setQuitOnLastWindowClosed(true);
  QTimer::singleShot(0, frame, act);
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
  const int status = QApplication::exec();
  QApplication::setQuitOnLastWindowClosed(false);
  return status;
}

TEST_F(WindowTest, EscapeInAnEditBoxEndsTheProgram) {
  // The QPointer turns null when the frame is deleted, so isNull() shows the window was destroyed,
  // not just hidden. Status 0 rules out the 99 guard.
  QPointer<QWidget> frame = window().frame();
  auto* box = W<QLineEdit>(ctl::编辑框_地址);
  const int status = RunUntilClosed(frame, [box] {
    // Text is typed first, so Escape must end the program even when the box is not empty.
    TypeInto(box, QStringLiteral("12"));
    QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(frame.isNull());
}

TEST_F(WindowTest, EscapeInTheTableBoxEndsTheProgram) {
  QPointer<QWidget> frame = window().frame();
  auto* box = W(ctl::编辑框1);
  const int status = RunUntilClosed(frame, [box] { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(frame.isNull());
}

TEST_F(WindowTest, CloseButtonEndsTheProgram) {
  QPointer<QWidget> frame = window().frame();
  auto* button = W(ctl::图形按钮0);
  const int status = RunUntilClosed(frame, [button] { QTest::mouseClick(button, Qt::LeftButton); });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(frame.isNull());
}

}  // namespace
}  // namespace quorbit::testing
