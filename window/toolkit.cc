// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/toolkit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "window/main_window.h"
#include "window/skin.h"

namespace quorbit {
namespace {

// Views the set's elements as chars for Qt's constructor, which copies them into the new array;
// the size is narrowed to Qt's signed size type.
QByteArray ToQt(const ByteSet& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

// Builds the set element by element from the array's range, so the result holds its own copy.
ByteSet FromQt(const QByteArray& bytes) { return ByteSet(bytes.begin(), bytes.end()); }

// The length is passed explicitly because a string_view carries no terminator; an embedded NUL
// would be kept rather than end the text.
QString FromUtf8(UiText text) {
  return QString::fromUtf8(text.utf8().data(), static_cast<qsizetype>(text.utf8().size()));
}

// The multi-line box holds paragraphs; its texts hold CR LF between lines.
QString ToParagraphs(QString text) {
  // Only CR LF pairs are folded into LF; a lone CR stays as it is.
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
// Every LF becomes CR LF, so "a\nb" reads back as "a\r\nb". GetText's CR LF passed back through
// SetText is folded again, and the round trip is stable.
QString ToCrLf(QString text) { return text.replace(u'\n', QStringLiteral("\r\n")); }

}  // namespace

Toolkit::Toolkit(MainWindowImpl& window) : window_(window) {}

Control Toolkit::Find(std::string_view name) const { return window_.Find(name); }

std::optional<Control> Toolkit::FindByTag(std::int32_t tag) const { return window_.FindByTag(tag); }

Control Toolkit::EventSource() const { return window_.event_source(); }

Control Toolkit::CopyControl(Control original) { return window_.CopyControl(original); }

// The kinds are tried in a fixed order: line edit, multi-line box (returned with CR LF line ends),
// any button, then label. Any other control ends the program.
Text Toolkit::GetText(Control control) const {
  QObject* object = window_.Object(control);
  if (auto* box = qobject_cast<QLineEdit*>(object)) return window_.Encode(box->text());
  if (auto* box = qobject_cast<QPlainTextEdit*>(object)) {
    return window_.Encode(ToCrLf(box->toPlainText()));
  }
  if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    return window_.Encode(button->text());
  }
  if (auto* label = qobject_cast<QLabel*>(object)) return window_.Encode(label->text());
  // qFatal does not return, so no value follows it.
  qFatal("control %d has no text", control.id);
}

void Toolkit::SetText(Control control, const Text& text) {
  QObject* object = window_.Object(control);
  const QString value = window_.Decode(text);
  // The value is cut to the box's maximum length before it is compared, because that cut text is
  // what setText would show. If the cut text equals the shown one, Qt emits nothing, and the
  // change is raised by hand. Either way exactly one text-changed results.
  if (auto* box = qobject_cast<QLineEdit*>(object)) {
    // Qt stays quiet when the text does not change; a written text always counts.
    QString shown = value.left(box->maxLength());
    if (box->text() == shown) {
      window_.RaiseTextChanged(control);
    } else {
      box->setText(shown);
    }
  } else if (auto* box = qobject_cast<QPlainTextEdit*>(object)) {
    // The box holds LF paragraphs, so incoming CR LF pairs are folded first.
    box->setPlainText(ToParagraphs(value));
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(value);
  } else if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(value);
  } else {
    qFatal("control %d has no text", control.id);
  }
}

bool Toolkit::Checked(Control control) const {
  return window_.As<QAbstractButton>(control)->isChecked();
}

void Toolkit::SetChecked(Control control, bool checked) {
  window_.As<QAbstractButton>(control)->setChecked(checked);
}

void Toolkit::SetEnabled(Control control, bool enabled) {
  window_.As<QWidget>(control)->setEnabled(enabled);
}

void Toolkit::SetVisible(Control control, bool visible) {
  window_.As<QWidget>(control)->setVisible(visible);
}

int Toolkit::Left(Control control) const { return window_.As<QWidget>(control)->x(); }

void Toolkit::SetLeft(Control control, int left) {
  QWidget* widget = window_.As<QWidget>(control);
  // Only the horizontal position changes; the current top is passed back unchanged.
  widget->move(left, widget->y());
}

int Toolkit::Width(Control control) const { return window_.As<QWidget>(control)->width(); }

Text Toolkit::Tag(Control control) const { return window_.Tag(control); }

void Toolkit::SetTag(Control control, const Text& tag) { window_.SetTag(control, tag); }

ByteSet Toolkit::GetPicture(Control control) const {
  // A picture button answers with its normal slot; every other control is taken as a canvas.
  QObject* object = window_.Object(control);
  if (auto* button = qobject_cast<window::PictureButton*>(object)) {
    return FromQt(button->Picture(window::PictureButton::kNormal));
  }
  return FromQt(window_.As<window::Canvas>(control)->Background());
}

void Toolkit::SetPicture(Control control, const ByteSet& picture) {
  QObject* object = window_.Object(control);
  if (auto* button = qobject_cast<window::PictureButton*>(object)) {
    button->SetPicture(window::PictureButton::kNormal, ToQt(picture));
  } else {
    window_.As<window::Canvas>(control)->SetBackground(ToQt(picture));
  }
}

ByteSet Toolkit::Picture(std::string_view name) const { return FromQt(window_.Picture(name)); }

void Toolkit::AppendTexts(Control box, const std::function<void(const Sink&)>& produce) {
  auto* edit = window_.As<QPlainTextEdit>(box);
  QTextDocument* document = edit->document();
  // A generated table is not an edit to undo; keeping it on the undo stack costs as much
  // memory as the table itself.
  document->setUndoRedoEnabled(false);
  QTextCursor cursor(document);
  cursor.movePosition(QTextCursor::End);
  // The whole append forms one edit block, so layout and signals are handled once rather than once
  // per piece.
  cursor.beginEditBlock();
  // Each piece is decoded and folded to paragraphs on its own, so a CR LF pair split across two
  // pieces would not be folded.
  produce([&](const Text& piece) { cursor.insertText(ToParagraphs(window_.Decode(piece))); });
  cursor.endEditBlock();
  // Undo comes back on only after the block ends, leaving the appended table off the stack.
  // Disabling it beforehand also cleared whatever stack the box had.
  document->setUndoRedoEnabled(true);
  // The cursor now stands after the last insert; making it the box's own cursor moves the caret
  // there, and the next call scrolls it into view.
  edit->setTextCursor(cursor);
  edit->ensureCursorVisible();
}

void Toolkit::SetAccessibleName(Control control, UiText name, const Text& value) {
  // Name and value are joined with no separator; with the default empty value the name stands
  // alone.
  window_.As<QWidget>(control)->setAccessibleName(FromUtf8(name) + window_.Decode(value));
}

void Toolkit::RepaintNow(Control control) { window_.As<QWidget>(control)->repaint(); }

void Toolkit::CanvasBlockCopy(Control source, int source_left, int source_top, int width,
                              int height, Control target, int target_left, int target_top) {
  window_.As<window::Canvas>(target)->CopyFrom(*window_.As<window::Canvas>(source),
                                               QRect(source_left, source_top, width, height),
                                               QPoint(target_left, target_top));
}

void Toolkit::MessageBox(UiText text, UiText title, Icon icon, UiText more) {
  // `more` is appended directly to the text. Any icon other than kInformation shows no icon.
  window_.ShowMessage(FromUtf8(text) + FromUtf8(more), FromUtf8(title),
                      icon == Icon::kInformation ? QMessageBox::Information : QMessageBox::NoIcon);
}

void Toolkit::SetDialogFilter(Control dialog, UiText filter) {
  // The filter is only stored here; it is split into name and pattern pairs when the dialog runs.
  window_.As<window::SaveDialogComponent>(dialog)->filter = FromUtf8(filter);
}

bool Toolkit::ShowSaveDialog(Control dialog) {
  return window_.As<window::SaveDialogComponent>(dialog)->Run(window_.frame());
}

FilePath Toolkit::DialogFileName(Control dialog) const {
  const QByteArray path = window_.As<window::SaveDialogComponent>(dialog)->file_name.toUtf8();
  // The stored name goes out as UTF-8 bytes unchanged, with no code-page conversion.
  return FilePath(path.constData(), static_cast<std::size_t>(path.size()));
}

bool Toolkit::SetClipboardText(const Text& text) {
  return window_.clipboard_writer(window_.Decode(text));
}

files::WriteFailure Toolkit::WriteFile(const FilePath& path, const ByteSet& bytes) {
  return files::WriteUserFile(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void Toolkit::OpenWebAddress(const Text& address) {
  QDesktopServices::openUrl(QUrl::fromUserInput(window_.Decode(address)));
}

void Toolkit::StartWindowDrag() { window_.StartWindowDrag(); }

void Toolkit::DestroyWindow() {
  // Queued, the close runs only after the current handler has returned and earlier events are
  // handled, so the handler may still touch controls.
  QMetaObject::invokeMethod(window_.frame(), &QWidget::close, Qt::QueuedConnection);
}

bool Toolkit::PumpEvents(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  // The limit is in nanoseconds: 50 ms gives 50,000,000. Widening to 64 bits first keeps the
  // product from overflowing int, which it would above about 2147 ms.
  const qint64 limit = static_cast<qint64>(milliseconds) * 1'000'000;
  // Two passes always run, even for 0 ms; after that the loop continues while elapsed time is
  // within the limit. The window is checked after every pass, so a close is noticed at once.
  for (int pass = 0; pass < 2 || timer.nsecsElapsed() <= limit; ++pass) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!window_.Open()) return false;
  }
  return true;
}

void Toolkit::SetControlSkin() {
  // QApplication takes ownership of the style, which is why it is created with new and never
  // deleted here.
  QApplication::setStyle(new window::SilverStyle);
  // A new style brings back the system's fonts for message boxes, item views, menus and the
  // like (on Windows: the message-box font, which under Wine has no Chinese and falls back
  // to a thin Ming face that reads grey). Every control keeps the one dialog font instead.
  QApplication::setFont(QApplication::font());
}

}  // namespace quorbit
