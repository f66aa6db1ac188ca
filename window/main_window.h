// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window built from the layout table, the registry of its controls, and the
// dispatch of control events to the handlers of the binding table.

#include <QByteArray>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "window/layout.h"
#include "window/platform.h"
#include "window/toolkit.h"
#include "window/widgets.h"

namespace quorbit::window {

enum class Event { kCreated, kClicked, kTextChanged, kLeftPressed };

struct Binding {
  std::string_view control;  // empty: the window itself
  Event event;
  Handler handler;
};

}  // namespace quorbit::window

namespace quorbit {

class MainWindowImpl {
 public:
  explicit MainWindowImpl(std::span<const window::Binding> bindings);
  ~MainWindowImpl();
  MainWindowImpl(const MainWindowImpl&) = delete;
  MainWindowImpl& operator=(const MainWindowImpl&) = delete;

  // Centres the window on the primary screen, shows it and runs the created handlers.
  void Show();

  Toolkit& toolkit() { return toolkit_; }
  window::MainFrame* frame() const { return frame_; }
  // Until the window is closed; then its controls are about to go.
  bool Open() const { return frame_ != nullptr && frame_->isVisible(); }
  QObject* Object(Control control) const;
  QWidget* Widget(Control control) const;
  template <typename T>
  T* As(Control control) const {
    auto* object = qobject_cast<T*>(Object(control));
    if (object == nullptr) qFatal("control %d is of another kind", control.id);
    return object;
  }
  Control Find(std::string_view name) const;
  std::optional<Control> FindByTag(std::int32_t tag) const;
  Control CopyControl(Control original);
  Text Tag(Control control) const;
  void SetTag(Control control, const Text& tag);
  Control event_source() const { return event_source_; }
  void StartWindowDrag();
  // Raises the text-changed event of an edit box whose text was written unchanged.
  void RaiseTextChanged(Control control) { Raise(control, Event::kTextChanged); }

  QString Decode(std::string_view gbk);
  Text Encode(const QString& text);
  // Whether a GBK text can hold every character of the text, so that it comes back unchanged.
  bool Holds(QStringView text);
  // Why a text may not go into a box (a character GBK lacks, a line longer than `room`, where
  // the box's lines may be `line_limit` long; in a one-line box the whole text is one line), or
  // nothing when it may.
  QString Refusal(QStringView text, qsizetype room, qsizetype line_limit, bool one_line = false);
  // True when the text may go in; else the user is told why at once.
  bool Admit(QStringView text, qsizetype room, qsizetype line_limit, bool one_line = false);
  // Shows a refusal once the event loop next runs, not inside the change it refuses.
  void TellSoon(const QString& refusal);
  void ShowMessage(const QString& text, const QString& title, QMessageBox::Icon icon);
  QByteArray Picture(std::string_view name) const;

  // What writes the clipboard; tests swap it for one that refuses.
  std::function<bool(const QString&)> clipboard_writer;

 private:
  using Kind = window::Kind;
  using Event = window::Event;
  struct Entry {
    QPointer<QObject> object;
    Kind kind;
    std::string name;
    Text tag;
    std::vector<std::pair<Event, Handler>> handlers;
  };

  Control Register(QObject* object, Kind kind, std::string name);
  void Build(const window::Row& row);
  void Bind(std::span<const window::Binding> bindings);
  void Raise(Control source, Event event);  // runs the handlers bound to the event
  void Connect(Control control);            // routes the widget's signals to Raise
  void DragManually();

  Toolkit toolkit_;
  QPointer<window::MainFrame> frame_;  // deletes itself when closed
  std::vector<Entry> entries_;
  std::map<std::string, int, std::less<>> by_name_;
  // The program's pictures, read once: the levers compare theirs on every change.
  mutable std::map<std::string, QByteArray, std::less<>> pictures_;
  std::vector<Handler> created_;
  Control event_source_;
  window::GbkCodec gbk_;
  // Per character of the Basic Multilingual Plane: 0 not yet asked, 1 held, 2 not held.
  std::vector<std::uint8_t> held_;
  QSet<QString> pending_refusals_;
};

}  // namespace quorbit
