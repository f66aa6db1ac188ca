// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's own small controls, each with one job and its own drawing: a picture button
// that keeps its pictures as encoded bytes, a canvas with a persistent image, the shape
// box, the link button, the transparent title label, the tiled window itself and the
// save-dialog component, which is never drawn.

#include <QAbstractButton>
#include <QByteArray>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

namespace quorbit::window {

// Decodes one of the program's pictures, a JPEG, GIF or PNG told by its first bytes.
QImage DecodePicture(const QByteArray& bytes);

// The same picture drawn at twice its size, for screens with more than one device pixel to a
// window pixel: the resource "NAME@2x" of the resource "NAME" whose bytes these are. Its device
// pixel ratio is 2; null when the program has no such drawing.
QImage DecodeDoubledPicture(const QByteArray& bytes);

// A picture as the screen shows it: the picture itself, and its doubled drawing where there
// is one. What the window knows of a picture (its bytes, its size) is the picture's own.
class ShownPicture {
 public:
  ShownPicture() = default;
  explicit ShownPicture(const QByteArray& bytes);

  bool isNull() const { return once_.isNull(); }
  QSize size() const { return once_.size(); }
  // The one to draw on a device with `ratio` device pixels to a window pixel. The doubled
  // drawing is decoded when first asked for: a screen without high DPI never pays for it.
  const QPixmap& For(qreal ratio) const;

 private:
  QByteArray bytes_;
  QPixmap once_;
  mutable std::optional<QPixmap> twice_;
};

// The top-level window: no frame, a tiled backdrop, a fixed size.
class MainFrame : public QWidget {
  Q_OBJECT

 public:
  explicit MainFrame(const QByteArray& backdrop);
  // Asked before the window closes; false keeps it open (a companion window with unsaved work
  // whose user chose to stay).
  std::function<bool()> may_close;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  ShownPicture backdrop_;
};

// Draws only its text; the window shows through. A left press emits `pressed`.
class TitleLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TitleLabel(QWidget* parent) : QLabel(parent) {}

 signals:
  void pressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// A button drawn from pictures only. Slots left empty fall back to the normal picture, so a
// button with only a normal picture looks the same in every state.
class PictureButton : public QAbstractButton {
  Q_OBJECT

 public:
  enum Slot { kNormal, kHover, kPressed, kDisabled };
  explicit PictureButton(QWidget* parent);

  const QByteArray& Picture(Slot slot) const { return bytes_[slot]; }
  void SetPicture(Slot slot, const QByteArray& bytes);
  // Takes the other button's pictures as they are, already decoded.
  void CopyPictures(const PictureButton& from);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<QByteArray, 4> bytes_;
  std::array<ShownPicture, 4> pixmaps_;
};

// A canvas keeps what it shows in a persistent image the size of its drawing area: its
// background picture, then whatever is copied into it. The image exists while hidden. A second
// image at twice the size takes the same drawing from the doubled pictures, and is what a
// screen with more than one device pixel to a window pixel shows; it is made when first shown
// there (or copied from), and from then on kept in step.
class Canvas : public QWidget {
  Q_OBJECT

 public:
  enum class Mode { kTopLeft, kCentredFit };
  Canvas(QWidget* parent, Mode mode, bool framed);

  const QByteArray& Background() const { return background_; }
  void SetBackground(const QByteArray& bytes);  // rebuilds the image from it alone
  const QImage& Image() const { return image_; }
  void CopyFrom(const Canvas& source, const QRect& source_rect, const QPoint& target);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Rebuild();
  const QImage& Doubled() const;
  void MakeDoubled() const;
  void Draw(QImage& into, const QImage& picture) const;
  QRect DrawingArea() const;

  Mode mode_;
  bool framed_;
  QByteArray background_;
  QImage image_;
  mutable QImage doubled_;  // null until first needed
  bool copied_ = false;     // something was copied in since the background was drawn
};

// A rounded-rectangle outline on the body colour.
class ShapeBox : public QWidget {
  Q_OBJECT

 public:
  explicit ShapeBox(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A picture box: the picture at its top left, or stretched over the box; a label to the
// accessibility tools.
class PictureBox : public QLabel {
  Q_OBJECT

 public:
  PictureBox(QWidget* parent, const QByteArray& bytes, bool stretched);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ShownPicture picture_;
};

// A flat button face with a frame, an icon left of the caption, no focus rectangle.
// A text entry on the title band: light text straight on the band, a lighter red under the
// mouse, a dotted frame when reached from the keyboard.
class BandButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit BandButton(QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  bool keyboard_focus_ = false;
};

class LinkButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit LinkButton(QWidget* parent);
  void SetIconPicture(const QByteArray& bytes);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ShownPicture icon_;
};

// The multi-line box. What the user pastes, drops or types goes in only when `admit` allows
// it; a refusal is the admitting function's to explain.
class TextBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;
  std::function<bool(const QString& text)> admit;
  // Weighs a removal by key (Delete, Backspace, a cut) that joins lines, by the length of the
  // line it would make; false refuses it.
  std::function<bool(qsizetype joined)> admit_join;

 protected:
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
};

// A one-line box whose pastes and drops are weighed before Qt takes them in: Qt inserts a
// paste character by character, a quarter of a second for a pasted megabyte, only for its
// validator to refuse it afterwards. `admit` refuses a text at once, and explains why.
class LineBox : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;
  std::function<bool(const QString& text)> admit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool Admits(QClipboard::Mode mode) const;
};

// The save-dialog component: settings kept between uses; shown only while saving.
class SaveDialogComponent : public QObject {
  Q_OBJECT

 public:
  explicit SaveDialogComponent(QObject* parent) : QObject(parent) {}
  QString filter;             // "name|pattern|name|pattern"
  QString default_extension;  // without the point
  QString file_name;          // the path chosen last

  bool Run(QWidget* owner);
};

}  // namespace quorbit::window
