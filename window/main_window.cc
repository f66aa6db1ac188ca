// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBlock>
#include <QValidator>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace quorbit {
namespace {

using window::Kind;
using window::Row;

constexpr int kWindowWidth = 698;
constexpr int kWindowHeight = 522;
// The sizes the window icon comes in: those of the program file and of the installed hicolor
// icons, so that docks and task switchers need not scale one up.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
// Qt lays out a line whole on every keystroke and every blink of the caret: at 32 K
// characters that takes a few milliseconds, at 2 M the better part of a second. So the
// multi-line box takes no line longer than generated lines may be, and a one-line box without
// a limit of its own takes any number a user may mean (40 000 spaces and a digit, say) but no
// text that would freeze it.
constexpr qsizetype kMaxBoxLine = 32 * 1024;
constexpr qsizetype kMaxUnlimitedBoxText = 128 * 1024;
// The title of the refusals' messages, as of the tools' own.
const QString kHint = QStringLiteral("提示");

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor Rgb(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The family "宋体" lands on, named directly: asked for a name no font has, Qt first has
// fontconfig sort every installed font for it, and only then tries the substitutes.
QString SongFamily() {
  const QString song = QStringLiteral("宋体");
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : QStringList{song} + QFont::substitutes(song)) {
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  }
  return song;
}

QFont FontFor(const Row& row) {
  if (row.font == window::FontKind::kDialog) return QApplication::font();
  QFont font(SongFamily());
  font.setPixelSize(row.font_pixels);
  font.setBold(row.font == window::FontKind::kSongBold);
  // Unhinted, the Song font is drawn from its outlines alone; hinted, FreeType's auto-hinter
  // first measures dozens of sample glyphs across the 21 MB font file, 3 MB of it then resident.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

// From the keyboard the integer box takes only digits and the minus sign; pasting is free.
// Leaving it rewrites the text, but not when the focus goes to one of our own modal boxes.
class IntegerBoxFilter : public QObject {
 public:
  IntegerBoxFilter(QObject* parent, MainWindowImpl& window) : QObject(parent), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
      for (const QChar c : key->text()) {
        if (c.unicode() >= 0x20 && !(c >= u'0' && c <= u'9') && c != u'-') return true;
      }
    } else if (event->type() == QEvent::InputMethod) {
      return true;  // composed input is never a digit typed on the keyboard
    } else if (event->type() == QEvent::FocusOut) {
      // The focus going to one of our own windows (a message box, which may already have
      // closed by the time this arrives) is not the user leaving the box.
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      const QWidget* active = QApplication::activeWindow();
      const bool to_own_window =
          reason == Qt::ActiveWindowFocusReason && active != nullptr && active != box->window();
      const bool to_modal = QApplication::activeModalWidget() != nullptr;
      if (reason != Qt::PopupFocusReason && !to_modal && !to_own_window) {
        const QString normalised =
            window_.Decode(text::NormalisedInteger(window_.Encode(box->text())));
        if (normalised != box->text()) box->setText(normalised);
      }
    }
    return false;
  }

 private:
  MainWindowImpl& window_;
};

qsizetype LongestLine(QStringView text) {
  qsizetype longest = 0;
  qsizetype run = 0;
  for (const QChar c : text) {
    run = (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator) ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

// The one-line boxes hold GBK text, and a box without a limit of its own no more than it can
// lay out at typing speed. A change beyond that is refused whole, and the user told why.
class BoxValidator : public QValidator {
 public:
  BoxValidator(QObject* parent, MainWindowImpl& window, qsizetype longest)
      : QValidator(parent), window_(window), longest_(longest) {}
  State validate(QString& input, int&) const override {
    // A one-line box draws its whole text as one line, line breaks and all.
    const QString refusal = window_.Refusal(input, longest_, longest_, true);
    if (refusal.isEmpty()) return Acceptable;
    window_.TellSoon(refusal);  // not inside the box's own change
    return Invalid;
  }

 private:
  MainWindowImpl& window_;
  qsizetype longest_;
};

// Escape closes the main window from wherever the focus is inside it.
class EscapeFilter : public QObject {
 public:
  EscapeFilter(QWidget* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) return false;
    window_->close();
    return true;
  }

 private:
  QWidget* window_;
};

}  // namespace

MainWindowImpl::MainWindowImpl(std::span<const window::Binding> bindings) : toolkit_(*this) {
  clipboard_writer = [](const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    return clipboard->text() == text;
  };
  frame_ = new window::MainFrame(Picture("WindowBackdrop"));
  frame_->setObjectName(QStringLiteral("主窗口"));
  frame_->setAttribute(Qt::WA_DeleteOnClose);
  frame_->setFixedSize(kWindowWidth, kWindowHeight);
  frame_->setWindowTitle(FromUtf8(window::kWindowTitle));
  QIcon icon;
  for (const int size : kIconSizes) {
    icon.addPixmap(
        QPixmap::fromImage(window::DecodePicture(Picture("AppIcon" + std::to_string(size)))));
  }
  frame_->setWindowIcon(icon);
  QPalette palette = frame_->palette();
  palette.setColor(QPalette::Window, QColor(236, 236, 236));
  palette.setColor(QPalette::WindowText, Qt::black);
  frame_->setPalette(palette);
  qApp->installEventFilter(new EscapeFilter(frame_));

  const auto rows = window::Layout();
  for (const Row& row : rows) Build(row);
  // Qt stacks later siblings above earlier ones; the layout lists the top one first.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    if (auto* widget = Widget(Find(row->name)); widget != nullptr) widget->raise();
  }
  // Tab order follows the layout, with the multi-line box last.
  QWidget* previous = nullptr;
  QWidget* last = nullptr;
  for (const Row& row : rows) {
    QWidget* widget = Widget(Find(row.name));
    if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus) continue;
    if (row.kind == Kind::kMultiLineBox) {
      last = widget;
      continue;
    }
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
  if (previous != nullptr && last != nullptr) QWidget::setTabOrder(previous, last);
  Bind(bindings);
}

MainWindowImpl::~MainWindowImpl() { delete frame_.data(); }

QByteArray MainWindowImpl::Picture(std::string_view name) const {
  if (const auto found = pictures_.find(name); found != pictures_.end()) return found->second;
  QFile file(QStringLiteral(":/") + FromUtf8(name));
  if (!file.open(QIODevice::ReadOnly)) qFatal("no picture named %s", std::string(name).c_str());
  return pictures_.emplace(std::string(name), file.readAll()).first->second;
}

QString MainWindowImpl::Decode(std::string_view gbk) { return gbk_.Decode(gbk); }

Text MainWindowImpl::Encode(const QString& text) {
  QByteArray bytes = gbk_.Encode(text);
  bytes.replace('\0', "");  // a Text never holds a zero byte
  return Text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool MainWindowImpl::Holds(QStringView text) {
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit > 0 && unit < 0x80) continue;
    // GBK has no zero byte in a text and no character beyond the Basic Multilingual Plane.
    if (unit == 0 || c.isSurrogate()) return false;
    if (held_.empty()) held_.resize(0x10000);
    std::uint8_t& held = held_[unit];
    if (held == 0) {
      const QString one(c);
      held = Decode(Encode(one)) == one ? 1 : 2;
    }
    if (held == 2) return false;
  }
  return true;
}

QString MainWindowImpl::Refusal(QStringView text, qsizetype room, qsizetype line_limit,
                                bool one_line) {
  if (!Holds(text)) {
    const auto lost = std::find_if(text.begin(), text.end(),
                                   [this](const QChar& c) { return !Holds(QStringView(&c, 1)); });
    // A character beyond the Basic Multilingual Plane is shown whole, not as half a pair.
    const qsizetype at = lost - text.begin();
    const QStringView shown = text.mid(at, lost->isHighSurrogate() ? 2 : 1);
    return QStringLiteral("文本中有 GBK 编码不能保存的字符“%1”，没有输入。").arg(shown);
  }
  if ((one_line ? text.size() : LongestLine(text)) > room) {
    return QStringLiteral("文本中有一行太长（一行最多 %1 个字符），没有输入。").arg(line_limit);
  }
  return {};
}

bool MainWindowImpl::Admit(QStringView text, qsizetype room, qsizetype line_limit, bool one_line) {
  const QString refusal = Refusal(text, room, line_limit, one_line);
  if (refusal.isEmpty()) return true;
  ShowMessage(refusal, kHint, QMessageBox::NoIcon);
  return false;
}

void MainWindowImpl::TellSoon(const QString& refusal) {
  if (pending_refusals_.contains(refusal)) return;
  pending_refusals_.insert(refusal);
  QMetaObject::invokeMethod(
      frame_,
      [this, refusal] {
        pending_refusals_.remove(refusal);
        ShowMessage(refusal, kHint, QMessageBox::NoIcon);
      },
      Qt::QueuedConnection);
}

void MainWindowImpl::ShowMessage(const QString& text, const QString& title,
                                 QMessageBox::Icon icon) {
  QMessageBox box(icon, title, text, QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

Control MainWindowImpl::Register(QObject* object, Kind kind, std::string name) {
  const int id = static_cast<int>(entries_.size());
  if (!name.empty()) {
    object->setObjectName(FromUtf8(name));
    by_name_.emplace(name, id);
  }
  entries_.push_back({object, kind, std::move(name), {}, {}});
  return Control{id};
}

QObject* MainWindowImpl::Object(Control control) const {
  if (control.id < 0 || control.id >= static_cast<int>(entries_.size())) {
    qFatal("no control %d", control.id);
  }
  QObject* object = entries_[control.id].object.data();
  if (object == nullptr) qFatal("control %d is gone with its window", control.id);
  return object;
}

QWidget* MainWindowImpl::Widget(Control control) const {
  return qobject_cast<QWidget*>(Object(control));
}

Control MainWindowImpl::Find(std::string_view name) const {
  const auto found = by_name_.find(name);
  if (found == by_name_.end()) qFatal("no control named %s", std::string(name).c_str());
  return Control{found->second};
}

std::optional<Control> MainWindowImpl::FindByTag(std::int32_t tag) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    if (!entry.tag.empty() && entry.object && text::TextToInt(entry.tag) == tag) {
      return Control{static_cast<int>(i)};
    }
  }
  return std::nullopt;
}

Text MainWindowImpl::Tag(Control control) const {
  Object(control);
  return entries_[control.id].tag;
}

void MainWindowImpl::SetTag(Control control, const Text& tag) {
  Object(control);
  entries_[control.id].tag = tag;
}

void MainWindowImpl::Build(const Row& row) {
  QWidget* parent = row.parent.empty() ? frame_.data() : Widget(Find(row.parent));
  const QString text = FromUtf8(row.text);
  QWidget* widget = nullptr;
  switch (row.kind) {
    case Kind::kLabel:
    case Kind::kTitleLabel: {
      QLabel* label =
          row.kind == Kind::kTitleLabel ? new window::TitleLabel(parent) : new QLabel(parent);
      label->setText(text);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      label->setWordWrap(false);
      label->setAutoFillBackground(row.kind == Kind::kLabel);
      if (row.framed) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
      }
      widget = label;
      break;
    }
    case Kind::kEditBox: {
      auto* box = new window::LineBox(parent);
      box->setText(text);
      box->setAlignment(row.centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
      // Qt's own default would cut a box at 32 767 characters; the validator bounds the rest.
      const bool limited = row.max_length > 0;
      box->setMaxLength(limited ? row.max_length : std::numeric_limits<int>::max());
      box->setValidator(
          new BoxValidator(box, *this, limited ? row.max_length : kMaxUnlimitedBoxText));
      // A paste longer than the box takes is refused before Qt inserts it; one the box cuts
      // at its length limit goes in cut, as Qt does.
      box->admit = [this, limited](const QString& pasted) {
        return Admit(pasted, limited ? pasted.size() : kMaxUnlimitedBoxText, kMaxUnlimitedBoxText,
                     true);
      };
      if (row.integer_input) box->installEventFilter(new IntegerBoxFilter(box, *this));
      widget = box;
      break;
    }
    case Kind::kMultiLineBox: {
      auto* box = new window::TextBox(parent);
      box->admit = [this, box](const QString& text) {
        // The box's longest line after the change is at most its present line and the
        // longest line coming in, together.
        const qsizetype room = kMaxBoxLine - box->textCursor().block().length();
        return Admit(text, std::max<qsizetype>(room, 0), kMaxBoxLine);
      };
      box->admit_join = [this](qsizetype joined) {
        if (joined <= kMaxBoxLine) return true;
        ShowMessage(
            QStringLiteral("这样会使一行太长（一行最多 %1 个字符），没有删除。").arg(kMaxBoxLine),
            kHint, QMessageBox::NoIcon);
        return false;
      };
      box->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
      box->setLineWrapMode(QPlainTextEdit::NoWrap);
      box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      box->setTabChangesFocus(true);
      widget = box;
      break;
    }
    case Kind::kPushButton: {
      auto* button = new QPushButton(text, parent);
      button->setAutoDefault(false);
      widget = button;
      break;
    }
    case Kind::kPictureButton: {
      auto* button = new window::PictureButton(parent);
      button->SetPicture(window::PictureButton::kNormal, Picture(row.picture));
      if (!row.hover_picture.empty()) {
        button->SetPicture(window::PictureButton::kHover, Picture(row.hover_picture));
      }
      button->setCursor(row.tag.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
      widget = button;
      break;
    }
    case Kind::kLinkButton: {
      auto* button = new window::LinkButton(parent);
      button->setText(text);
      button->SetIconPicture(Picture(row.picture));
      widget = button;
      break;
    }
    case Kind::kBandButton: {
      auto* button = new window::BandButton(parent);
      button->setText(text);
      widget = button;
      break;
    }
    case Kind::kCheckBox: {
      auto* box = new QCheckBox(text, parent);
      if (row.caption_left) box->setLayoutDirection(Qt::RightToLeft);
      box->setBackgroundRole(QPalette::Window);  // a button's own role would be Button
      box->setAutoFillBackground(true);
      widget = box;
      break;
    }
    case Kind::kRadioButton: {
      auto* button = new QRadioButton(text, parent);
      button->setBackgroundRole(QPalette::Window);
      button->setAutoFillBackground(true);
      widget = button;
      break;
    }
    case Kind::kGroupBox: {
      auto* box = new QGroupBox(text, parent);
      box->setAutoFillBackground(true);
      widget = box;
      break;
    }
    case Kind::kPictureBox: {
      widget = new window::PictureBox(parent, Picture(row.picture),
                                      row.picture_mode == window::PictureMode::kStretch);
      break;
    }
    case Kind::kShapeBox:
      widget = new window::ShapeBox(parent);
      break;
    case Kind::kCanvas: {
      auto* canvas = new window::Canvas(parent,
                                        row.picture_mode == window::PictureMode::kCentredFit
                                            ? window::Canvas::Mode::kCentredFit
                                            : window::Canvas::Mode::kTopLeft,
                                        row.framed);
      canvas->setGeometry(row.left, row.top, row.width, row.height);
      canvas->SetBackground(Picture(row.picture));
      widget = canvas;
      break;
    }
    case Kind::kSaveDialog: {
      auto* dialog = new window::SaveDialogComponent(frame_);
      dialog->default_extension = QStringLiteral("txt");
      Register(dialog, row.kind, std::string(row.name));
      return;
    }
  }
  widget->setGeometry(row.left, row.top, row.width, row.height);
  widget->setFont(FontFor(row));
  if (row.text_rgb >= 0) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Rgb(row.text_rgb));
    widget->setPalette(palette);
  }
  widget->setVisible(!row.hidden);
  if (!row.accessible.empty()) widget->setAccessibleName(FromUtf8(row.accessible));
  const Control control = Register(widget, row.kind, std::string(row.name));
  if (!row.tag.empty()) SetTag(control, Text(row.tag));
  Connect(control);
}

void MainWindowImpl::Connect(Control control) {
  QObject* object = Object(control);
  if (auto* title = qobject_cast<window::TitleLabel*>(object); title != nullptr) {
    QObject::connect(title, &window::TitleLabel::pressed, frame_,
                     [this, control] { Raise(control, Event::kLeftPressed); });
  } else if (auto* button = qobject_cast<QAbstractButton*>(object); button != nullptr) {
    QObject::connect(button, &QAbstractButton::clicked, frame_,
                     [this, control] { Raise(control, Event::kClicked); });
  } else if (auto* box = qobject_cast<QLineEdit*>(object); box != nullptr) {
    QObject::connect(box, &QLineEdit::textChanged, frame_,
                     [this, control] { Raise(control, Event::kTextChanged); });
  }
}

void MainWindowImpl::Bind(std::span<const window::Binding> bindings) {
  for (const window::Binding& binding : bindings) {
    if (binding.control.empty()) {
      created_.push_back(binding.handler);
    } else {
      entries_[Find(binding.control).id].handlers.emplace_back(binding.event, binding.handler);
    }
  }
}

void MainWindowImpl::Raise(Control source, Event event) {
  // Copy: a handler may add controls, which moves the entries.
  const auto handlers = entries_[source.id].handlers;
  for (const auto& [bound_event, handler] : handlers) {
    if (bound_event != event) continue;
    const Control previous = event_source_;
    event_source_ = source;
    handler(toolkit_);
    event_source_ = previous;
  }
}

Control MainWindowImpl::CopyControl(Control original) {
  auto* button = qobject_cast<window::PictureButton*>(Object(original));
  if (button == nullptr) qFatal("only picture buttons are copied");
  auto* copy = new window::PictureButton(button->parentWidget());
  copy->hide();
  copy->CopyPictures(*button);
  copy->setGeometry(button->geometry());
  copy->setCursor(button->cursor());
  copy->setFont(button->font());
  const Entry& from = entries_[original.id];
  const Kind kind = from.kind;
  Text tag = from.tag;
  auto handlers = from.handlers;
  const Control control = Register(copy, kind, {});
  entries_[control.id].tag = std::move(tag);
  entries_[control.id].handlers = std::move(handlers);
  Connect(control);
  return control;
}

void MainWindowImpl::Show() {
  // Centred by integer division, so a small screen gives a negative place.
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
    const QRect geometry = screen->geometry();
    frame_->move(geometry.x() + (geometry.width() - kWindowWidth) / 2,
                 geometry.y() + (geometry.height() - kWindowHeight) / 2);
  }
  frame_->show();
  for (Handler handler : created_) handler(toolkit_);
}

void MainWindowImpl::StartWindowDrag() {
  QWindow* window = frame_->windowHandle();
  if (window != nullptr && window->startSystemMove()) return;
  DragManually();
}

// Without a window manager to move the window, follow the mouse until the button is up.
void MainWindowImpl::DragManually() {
  if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
  class Follower : public QObject {
   public:
    Follower(QWidget* window, QEventLoop* loop)
        : window_(window), loop_(loop), offset_(QCursor::pos() - window->pos()) {}

   protected:
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::MouseMove) {
        window_->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - offset_);
        return true;
      }
      if (event->type() == QEvent::MouseButtonRelease) {
        loop_->quit();
        return true;
      }
      return false;
    }

   private:
    QWidget* window_;
    QEventLoop* loop_;
    QPoint offset_;
  };
  QEventLoop loop;
  Follower follower(frame_, &loop);
  QPointer<window::MainFrame> frame = frame_;
  qApp->installEventFilter(&follower);
  frame_->grabMouse();
  QObject::connect(frame_, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
  if (frame) frame->releaseMouse();
  qApp->removeEventFilter(&follower);
}

}  // namespace quorbit
