// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets.h"

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <optional>

#include "window/save_name.h"

namespace quorbit::window {
namespace {

const QColor kBody(236, 236, 236);

const char* FormatOf(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xD8\xFF")) return "JPG";
  if (bytes.startsWith("GIF8")) return "GIF";
  if (bytes.startsWith("\x89PNG")) return "PNG";
  return nullptr;
}

// The doubled drawings of the program's pictures, by the bytes of the picture itself.
const QHash<QByteArray, QString>& DoubledDrawings() {
  static const QHash<QByteArray, QString> drawings = [] {
    QHash<QByteArray, QString> found;
    QDirIterator resources(QStringLiteral(":/"), QDir::Files);
    while (resources.hasNext()) {
      const QString path = resources.next();
      if (!path.endsWith(QLatin1String("@2x"))) continue;
      QFile picture(path.chopped(3));
      if (picture.open(QIODevice::ReadOnly)) found.insert(picture.readAll(), path);
    }
    return found;
  }();
  return drawings;
}

// Draws `picture` with smooth scaling where the painter's device and the picture differ in
// pixels to a window pixel (a screen at 150 %, say).
void DrawSmoothly(QPainter& painter, const QPointF& at, const QPixmap& picture) {
  painter.setRenderHint(QPainter::SmoothPixmapTransform,
                        painter.device()->devicePixelRatioF() != picture.devicePixelRatio());
  painter.drawPixmap(at, picture);
}

// Qt's own save dialog, which also refuses a file in a folder that does not exist.
class SaveFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty()) {
      const QFileInfo file(chosen.front());
      if (!file.isDir() && !file.absoluteDir().exists()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("文件夹不存在：%1").arg(file.absolutePath()));
        return;
      }
    }
    // The dialog adds its suffix before asking about replacing, but to any name without a
    // point: a name that is there (a device, say) is taken as typed, and asked about as such.
    const QString suffix = defaultSuffix();
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name != nullptr && !name->text().isEmpty()) {
      const QString typed = directory().absoluteFilePath(name->text());
      if (WithSuffix(typed, suffix) == typed) setDefaultSuffix({});
    }
    QFileDialog::accept();
    // Kept cleared once accepted: the name is read from the dialog after it closes.
    if (result() != QDialog::Accepted) setDefaultSuffix(suffix);
  }
};

// Tells a file's type and icon from its name alone. Qt's own provider reads the start of
// every file the dialog lists, and a file that blocks when read (/proc/kmsg, say) would stop
// the dialog's file thread for good, and the window with it once the dialog closes. The icons of
// places (the computer, a drive, a folder) are the style's, as Qt's widget provider gives them:
// the bare provider asks an icon theme, and without one the dialog drew nothing there.
class NameOnlyIconProvider : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override {
    if (!info.isFile()) return icon(info.isDir() ? Folder : File);
    return QIcon::fromTheme(TypeOf(info).iconName(), icon(File));
  }
  QString type(const QFileInfo& info) const override {
    if (!info.isFile()) return QFileIconProvider::type(info);
    const QMimeType mime = TypeOf(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
  }

 private:
  QMimeType TypeOf(const QFileInfo& info) const {
    return mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  }
  QMimeDatabase mimes_;
};

}  // namespace

QImage DecodeDoubledPicture(const QByteArray& bytes) {
  const auto found = DoubledDrawings().constFind(bytes);
  if (found == DoubledDrawings().constEnd()) return {};
  QFile file(found.value());
  if (!file.open(QIODevice::ReadOnly)) return {};
  QImage image = DecodePicture(file.readAll());
  image.setDevicePixelRatio(2);
  return image;
}

ShownPicture::ShownPicture(const QByteArray& bytes)
    : bytes_(bytes), once_(QPixmap::fromImage(DecodePicture(bytes))) {}

const QPixmap& ShownPicture::For(qreal ratio) const {
  if (ratio <= 1) return once_;
  if (!twice_) twice_ = QPixmap::fromImage(DecodeDoubledPicture(bytes_));
  return twice_->isNull() ? once_ : *twice_;
}

QImage DecodePicture(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  const char* format = FormatOf(bytes);
  QImageReader reader(&buffer, format);
  // Told the format, Qt would still load one image plugin after another and ask each
  // whether it reads it; without the asking it loads only the one for that format.
  if (format != nullptr) reader.setAutoDetectImageFormat(false);
  return reader.read();
}

MainFrame::MainFrame(const QByteArray& backdrop) : backdrop_(backdrop) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void MainFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (backdrop_.isNull()) {
    painter.fillRect(rect(), kBody);
  } else {
    painter.drawTiledPixmap(rect(), backdrop_.For(devicePixelRatioF()));
  }
}

void MainFrame::closeEvent(QCloseEvent* event) {
  if (may_close && !may_close()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

BandButton::BandButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
}

QSize BandButton::sizeHint() const {
  return {fontMetrics().horizontalAdvance(text()) + 12, fontMetrics().height() + 6};
}

void BandButton::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  keyboard_focus_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                    reason == Qt::ShortcutFocusReason;
  QAbstractButton::focusInEvent(event);
}

void BandButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (isDown() || underMouse()) {
    painter.setPen(QColor(255, 255, 255, 110));
    painter.setBrush(QColor(255, 255, 255, isDown() ? 70 : 40));
    painter.drawRoundedRect(face, 3, 3);
  }
  if (hasFocus() && keyboard_focus_) {
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(face.adjusted(1, 1, -1, -1), 2, 2);
  }
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect().translated(isDown() ? 1 : 0, isDown() ? 1 : 0), Qt::AlignCenter, text());
}

void TitleLabel::mousePressEvent(QMouseEvent* event) {
  // A double click arrives as its own event type and is left alone.
  if (event->button() == Qt::LeftButton) {
    emit pressed();
    event->accept();
    return;
  }
  QLabel::mousePressEvent(event);
}

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
}

void PictureButton::SetPicture(Slot slot, const QByteArray& bytes) {
  bytes_[slot] = bytes;
  pixmaps_[slot] = ShownPicture(bytes);
  repaint();
}

void PictureButton::CopyPictures(const PictureButton& from) {
  bytes_ = from.bytes_;
  pixmaps_ = from.pixmaps_;
  update();
}

void PictureButton::paintEvent(QPaintEvent*) {
  Slot slot = kNormal;
  if (!isEnabled()) {
    slot = kDisabled;
  } else if (isDown()) {
    slot = kPressed;
  } else if (underMouse()) {
    slot = kHover;
  }
  const ShownPicture& picture = pixmaps_[slot].isNull() ? pixmaps_[kNormal] : pixmaps_[slot];
  QPainter painter(this);
  DrawSmoothly(painter, QPointF(0, 0), picture.For(devicePixelRatioF()));
}

Canvas::Canvas(QWidget* parent, Mode mode, bool framed)
    : QWidget(parent), mode_(mode), framed_(framed) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect Canvas::DrawingArea() const {
  const int frame = framed_ ? 1 : 0;
  return rect().adjusted(frame, frame, -frame, -frame);
}

void Canvas::SetBackground(const QByteArray& bytes) {
  background_ = bytes;
  Rebuild();
  repaint();
}

void Canvas::Rebuild() {
  image_ = QImage(DrawingArea().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  Draw(image_, DecodePicture(background_));
  copied_ = false;
  if (!doubled_.isNull()) MakeDoubled();
}

const QImage& Canvas::Doubled() const {
  if (doubled_.isNull()) MakeDoubled();
  return doubled_;
}

void Canvas::MakeDoubled() const {
  doubled_ = QImage(image_.size() * 2, QImage::Format_RGB32);
  doubled_.setDevicePixelRatio(2);
  if (copied_) {
    // What was copied in is only in the image at its own size: that, doubled, is the start.
    QPainter painter(&doubled_);
    painter.drawImage(QRect(QPoint(0, 0), image_.size()), image_);
    return;
  }
  QImage twice = DecodeDoubledPicture(background_);
  if (twice.isNull()) {
    const QImage picture = DecodePicture(background_);
    if (!picture.isNull()) {
      twice = picture.scaled(picture.size() * 2);
      twice.setDevicePixelRatio(2);
    }
  }
  Draw(doubled_, twice);
}

// Both images are drawn in window pixels; the doubled one has two device pixels to each.
void Canvas::Draw(QImage& into, const QImage& picture) const {
  into.fill(kBody);
  if (picture.isNull()) return;
  QPainter painter(&into);
  if (mode_ == Mode::kTopLeft) {
    painter.drawImage(0, 0, picture);
    return;
  }
  // Centred, shrunk to fit (keeping its proportions) only when larger than the canvas.
  const QSize canvas = image_.size();
  QSize size = picture.deviceIndependentSize().toSize();
  if (size.width() > canvas.width() || size.height() > canvas.height()) {
    size.scale(canvas, Qt::KeepAspectRatio);
  }
  const QRect target((canvas.width() - size.width()) / 2, (canvas.height() - size.height()) / 2,
                     size.width(), size.height());
  painter.drawImage(target, picture);
}

void Canvas::CopyFrom(const Canvas& source, const QRect& source_rect, const QPoint& target) {
  QPainter painter(&image_);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(target, source.image_, source_rect);
  painter.end();
  if (!doubled_.isNull()) {
    QPainter twice(&doubled_);
    twice.setCompositionMode(QPainter::CompositionMode_Source);
    twice.drawImage(target, source.Doubled(),
                    QRect(source_rect.topLeft() * 2, source_rect.size() * 2));
  }
  copied_ = true;
  repaint();
}

void Canvas::resizeEvent(QResizeEvent*) {
  if (image_.size() != DrawingArea().size()) Rebuild();
}

void Canvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (framed_) {
    painter.setPen(QColor(0, 0, 0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (devicePixelRatioF() > 1) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatioF() != 2);
    painter.drawImage(DrawingArea().topLeft(), Doubled());
  } else {
    painter.drawImage(DrawingArea().topLeft(), image_);
  }
}

PictureBox::PictureBox(QWidget* parent, const QByteArray& bytes, bool stretched)
    : QLabel(parent), picture_(bytes) {
  setPixmap(picture_.For(1));
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setScaledContents(stretched);
}

void PictureBox::paintEvent(QPaintEvent* event) {
  const QPixmap& shown = picture_.For(devicePixelRatioF());
  if (shown.devicePixelRatio() == 1) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  if (hasScaledContents()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), shown);
  } else {
    DrawSmoothly(painter, QPointF(0, 0), shown);
  }
}

void ShapeBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBody);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(192, 192, 192), 1));
  painter.setBrush(Qt::NoBrush);
  // The corner ellipse is a fifth of the box's width and height; radii are its halves.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.drawRoundedRect(box, width() / 10.0, height() / 10.0);
}

LinkButton::LinkButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
}

void LinkButton::SetIconPicture(const QByteArray& bytes) {
  icon_ = ShownPicture(bytes);
  update();
}

void LinkButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect face = rect().adjusted(0, 0, -1, -1);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, isDown() ? QColor(226, 226, 230) : QColor(250, 250, 252));
  gradient.setColorAt(1, isDown() ? QColor(242, 242, 246) : QColor(228, 228, 234));
  painter.fillRect(rect(), kBody);
  painter.setPen(underMouse() ? QColor(150, 148, 175) : QColor(198, 197, 215));
  painter.setBrush(gradient);
  painter.drawRoundedRect(face, 2, 2);

  const QFontMetrics metrics(font());
  const int text_width = metrics.horizontalAdvance(text());
  const int gap = icon_.isNull() ? 0 : 3;
  const int content = icon_.size().width() + gap + text_width;
  int x = (width() - content) / 2 + (isDown() ? 1 : 0);
  const int y_shift = isDown() ? 1 : 0;
  if (!icon_.isNull()) {
    DrawSmoothly(painter, QPointF(x, (height() - icon_.size().height()) / 2 + y_shift),
                 icon_.For(devicePixelRatioF()));
    x += icon_.size().width() + gap;
  }
  painter.setPen(QColor(0, 0, 0));
  painter.drawText(QRect(x, y_shift, text_width + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text());
}

void TextBox::insertFromMimeData(const QMimeData* source) {
  if (source->hasText() && admit && !admit(source->text())) return;
  QPlainTextEdit::insertFromMimeData(source);
}

namespace {

// The line that removing what the key removes would leave, where the removal joins lines:
// what precedes the removed span on its first line and what follows it on its last.
std::optional<qsizetype> JoinedLine(const QPlainTextEdit& box, QKeyEvent* event) {
  QTextCursor span = box.textCursor();
  if (!span.hasSelection()) {
    if (event->matches(QKeySequence::Delete)) {
      span.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
      span.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
      span.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
    } else if (event->key() == Qt::Key_Backspace) {
      span.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    } else {
      return std::nullopt;
    }
  } else if (!event->matches(QKeySequence::Delete) && !event->matches(QKeySequence::Cut) &&
             event->key() != Qt::Key_Backspace) {
    return std::nullopt;
  }
  const QTextDocument* document = box.document();
  const QTextBlock first = document->findBlock(span.selectionStart());
  const QTextBlock last = document->findBlock(span.selectionEnd());
  if (first == last) return std::nullopt;
  return (span.selectionStart() - first.position()) +
         (last.position() + last.length() - 1 - span.selectionEnd());
}

}  // namespace

void TextBox::keyPressEvent(QKeyEvent* event) {
  if (admit_join && !isReadOnly()) {
    if (const auto joined = JoinedLine(*this, event); joined && !admit_join(*joined)) {
      event->accept();
      return;
    }
  }
  // Keys that edit or move (Backspace, Enter, Ctrl+V) carry control characters only.
  const QString text = event->text();
  const bool typed = std::any_of(
      text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; });
  if (typed && admit && !admit(text)) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() && admit && !admit(event->commitString())) {
    // The composition ends without its text.
    QInputMethodEvent empty(QString(), {});
    QPlainTextEdit::inputMethodEvent(&empty);
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

bool LineBox::Admits(QClipboard::Mode mode) const {
  return !admit || admit(QGuiApplication::clipboard()->text(mode));
}

void LineBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) && !isReadOnly() && !Admits(QClipboard::Clipboard)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void LineBox::mouseReleaseEvent(QMouseEvent* event) {
  // The X11 selection, pasted with the middle button.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
      !isReadOnly() && !Admits(QClipboard::Selection)) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void LineBox::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (admit && data != nullptr && data->hasText() && !admit(data->text())) {
    event->ignore();
    return;
  }
  QLineEdit::dropEvent(event);
}

void LineBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
    paste->disconnect();
    connect(paste, &QAction::triggered, this, [this] {
      if (Admits(QClipboard::Clipboard)) this->paste();
    });
  }
  menu->popup(event->globalPos());
}

bool SaveDialogComponent::Run(QWidget* owner) {
  // "name|pattern|name|pattern" becomes Qt's "name (pattern)" list.
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    filters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
  }
  NameOnlyIconProvider icons;  // outlives the dialog and its file thread
  SaveFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setIconProvider(&icons);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
  // Qt's own dialog (never the platform's) adds the suffix before it asks about replacing.
  dialog.setDefaultSuffix(default_extension);
  if (!file_name.isEmpty()) dialog.selectFile(file_name);
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  file_name = chosen.front();
  return true;
}

namespace {

// A dangling link is a name taken, too.
bool Taken(const QString& path) {
  const QFileInfo file(path);
  return file.exists() || file.isSymLink();
}

}  // namespace

QString WithSuffix(const QString& chosen, const QString& suffix) {
  const QFileInfo file(chosen);
  if (suffix.isEmpty() || file.fileName().contains(u'.') || Taken(chosen)) return chosen;
  return chosen + u'.' + suffix;
}

QString ConfirmSaveName(QWidget* parent, const QString& title, const QString& chosen,
                        const QString& suffix) {
  const QString path = WithSuffix(chosen, suffix);
  if (path == chosen || !Taken(path)) return path;
  const auto answer = QMessageBox::warning(
      parent, title, QStringLiteral("%1 已存在。\n要替换它吗？").arg(QFileInfo(path).fileName()),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  return answer == QMessageBox::Yes ? path : QString();
}

QString AskSaveName(QWidget* parent, const QString& title, const QString& proposed,
                    const QString& filter, const QString& suffix) {
  QString name = proposed;
  for (;;) {
    name = QFileDialog::getSaveFileName(parent, title, name, filter);
    if (name.isEmpty()) return {};
    const QString path = ConfirmSaveName(parent, title, name, suffix);
    if (!path.isEmpty()) return path;
  }
}

}  // namespace quorbit::window
