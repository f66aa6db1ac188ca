// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/profile_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "planner/controls.h"
#include "profiles/file.h"

namespace quorbit::planner {
namespace {

QString Quoted(const QString& text) {
  QString quoted = QStringLiteral("\"");
  for (const QChar c : text) {
    if (c == u'"' || c == u'\\') {
      quoted += u'\\';
      quoted += c;
    } else if (c.unicode() < 0x20) {
      quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    } else {
      quoted += c;
    }
  }
  return quoted + u'"';
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A whole number stands as it is; anything else goes in quoted, for the loader to refuse.
QString NumberOrText(const QString& text) {
  // The pattern is static, so it is compiled once. It accepts an optional minus and digits only,
  // so "+5", "1.5" and "" are quoted and the loader sees a string there and refuses it.
  static const QRegularExpression kInteger(QStringLiteral("^-?[0-9]+$"));
  // Trimming first lets " 12 " pass as the number 12.
  const QString trimmed = text.trimmed();
  return kInteger.match(trimmed).hasMatch() ? trimmed : Quoted(trimmed);
}

// "1 2 3", "1,2,3" or "1、2、3": a list of switch numbers.
QString SwitchList(const QString& text) {
  // Any run of whitespace, ASCII comma, full-width comma or ideographic comma separates items. "1,
  // 2、3" becomes [1,2,3], an empty box becomes [], and "a" becomes ["a"].
  static const QRegularExpression kSeparators(QStringLiteral("[\\s,，、]+"));
  const QStringList parts = text.trimmed().split(kSeparators, Qt::SkipEmptyParts);
  QStringList numbers;
  for (const QString& part : parts) numbers << NumberOrText(part);
  return u'[' + numbers.join(u',') + u']';
}

// key is the profile file's key, except label_on and label_off, which Values folds into one
// "labels" object. label is the caption and accessible name; hint is the placeholder.
struct FormField {
  const char* key;
  const char* label;
  const char* hint;
};
// The form's rows in the order of a profile file.
constexpr FormField kFormFields[] = {
    {"name", "名称", ""},
    {"switches", "开关数", "1–16"},
    {"address_bits", "地址开关", "从最低位写起，如 1 2 3 4 5 6 7 8"},
    {"on_means", "加权", ""},
    {"scale", "比例", "地址 = 开关值 × 比例 + 偏移"},
    {"offset", "偏移", ""},
    {"min", "最小地址", "留空：开关能设的最小值"},
    {"max", "最大地址", "留空：开关能设的最大值"},
    {"reserved", "保留地址", "[{\"from\": 0, \"to\": 0, \"why\": \"广播地址\"}]"},
    {"fields", "设置项", "[{\"name\": \"波特率\", \"bits\": [9, 10], \"values\": {\"9600\": 0}}]"},
    {"fixed", "固定开关", "[{\"switch\": 10, \"on\": false, \"why\": \"…\"}]"},
    {"label_on", "ON 标记", ""},
    {"label_off", "OFF 标记", ""},
    {"on_side", "ON 一侧", ""},
};

}  // namespace

// For a key other than the three list keys, items stays empty and the result is "[]". One reserved
// range 0–0 with why "x" gives [{"from": 0, "to": 0, "why": "x"}].
QString FormatList(const profiles::Profile& profile, const QString& key) {
  QStringList items;
  if (key == u"reserved") {
    for (const profiles::Reserved& range : profile.reserved) {
      items << QStringLiteral("{\"from\": %1, \"to\": %2, \"why\": %3}")
                   .arg(range.from)
                   .arg(range.to)
                   .arg(Quoted(Q(range.why)));
    }
  } else if (key == u"fields") {
    for (const profiles::Field& field : profile.fields) {
      QStringList bits, values;
      for (const int bit : field.bits) bits << QString::number(bit);
      // Values are written in the map's own iteration order, each label quoted and each number
      // bare.
      for (const auto& [label, value] : field.values) {
        values << Quoted(Q(label)) + QStringLiteral(": ") + QString::number(value);
      }
      items << QStringLiteral("{\"name\": %1, \"bits\": [%2], \"values\": {%3}}")
                   .arg(Quoted(Q(field.name)), bits.join(QStringLiteral(", ")),
                        values.join(QStringLiteral(", ")));
    }
  } else if (key == u"fixed") {
    for (const profiles::Fixed& fixed : profile.fixed) {
      items << QStringLiteral("{\"switch\": %1, \"on\": %2, \"why\": %3}")
                   .arg(fixed.number)
                   .arg(fixed.on ? QStringLiteral("true") : QStringLiteral("false"))
                   .arg(Quoted(Q(fixed.why)));
    }
  }
  return u'[' + items.join(QStringLiteral(", ")) + u']';
}

ProfileForm::ProfileForm(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* form = new QFormLayout;
  outer->addLayout(form);
  // One row per kFormFields entry, in the same order, so rows_ follows the profile file's key
  // order.
  for (const FormField& row : kFormFields) {
    const QString key = QString::fromLatin1(row.key);
    const QString label = QString::fromUtf8(row.label);
    QWidget* editor = nullptr;
    // Only on_means and on_side are choices. Their item data, 1/0 and "up"/"down", is what Text
    // returns and what Values writes.
    if (key == u"on_means" || key == u"on_side") {
      auto* choice = new QComboBox(this);
      if (key == u"on_means") {
        choice->addItem(QStringLiteral("ON 加权（拨到 ON 的开关计入）"), 1);
        choice->addItem(QStringLiteral("OFF 加权（拨到 OFF 的开关计入）"), 0);
      } else {
        choice->addItem(QStringLiteral("上"), QStringLiteral("up"));
        choice->addItem(QStringLiteral("下"), QStringLiteral("down"));
      }
      // A changed choice is checked like a typed edit; during Show, showing_ makes Check return at
      // once.
      connect(choice, &QComboBox::currentIndexChanged, this, [this] { Check(); });
      editor = choice;
    } else {
      auto* line = new QLineEdit(this);
      line->setPlaceholderText(QString::fromUtf8(row.hint));
      // Typed, or set whole by an assistive tool; not while the form is filled (Check knows).
      connect(line, &QLineEdit::textChanged, this, [this] { Check(); });
      editor = line;
    }
    editor->setObjectName(ctl::Name(ctl::方案_, key));
    editor->setAccessibleName(label);
    // Each row has its own hidden message label under its editor; ShowMessages fills at most one
    // of them.
    auto* message = new QLabel(this);
    message->setObjectName(ctl::Name(ctl::方案提示_, key));
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: #b00000;"));
    message->hide();
    auto* cell = new QWidget(this);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(editor);
    column->addWidget(message);
    auto* caption = new QLabel(label + QStringLiteral("："), this);
    caption->setBuddy(editor);
    form->addRow(caption, cell);
    rows_.push_back({key, editor, message});
  }
  // whole_ sits under the form and takes a refusal whose key matches no row.
  whole_ = new QLabel(this);
  whole_->setObjectName(ctl::Name(ctl::方案提示));
  whole_->setWordWrap(true);
  whole_->setStyleSheet(QStringLiteral("color: #b00000;"));
  whole_->hide();
  outer->addWidget(whole_);
}

// A line edit gives its text and a choice gives its item data as text ("1", "0", "up" or "down").
// A key with no row gives an empty string. The cast relies on every other editor being a combo
// box, as the constructor makes them.
QString ProfileForm::Text(const QString& key) const {
  for (const Row& row : rows_) {
    if (row.key != key) continue;
    if (auto* line = qobject_cast<QLineEdit*>(row.editor)) return line->text();
    return static_cast<QComboBox*>(row.editor)->currentData().toString();
  }
  return {};
}

void ProfileForm::Show(const profiles::Profile& profile) {
  // showing_ stays set while the editors are filled, so their change signals reach Check without
  // emitting Edited. The messages are then refreshed once, at the end.
  showing_ = true;
  for (const Row& row : rows_) {
    const QString& key = row.key;
    if (auto* choice = qobject_cast<QComboBox*>(row.editor)) {
      const QVariant value =
          key == u"on_means"
              ? QVariant(profile.on_adds ? 1 : 0)
              : QVariant(profile.on_side_up ? QStringLiteral("up") : QStringLiteral("down"));
      // The values looked up are exactly those the constructor stored, so findData finds an item.
      choice->setCurrentIndex(choice->findData(value));
      continue;
    }
    QString text;
    if (key == u"name") text = Q(profile.name);
    if (key == u"switches") text = QString::number(profile.switches);
    if (key == u"address_bits") {
      QStringList bits;
      for (const int bit : profile.address_bits) bits << QString::number(bit);
      text = bits.join(u' ');
    }
    if (key == u"scale") text = QString::number(profile.scale);
    if (key == u"offset") text = QString::number(profile.offset);
    // An unset min or max leaves its box empty, matching its "留空" hint; Values then leaves the key
    // out.
    if (key == u"min" && profile.min) text = QString::number(*profile.min);
    if (key == u"max" && profile.max) text = QString::number(*profile.max);
    if (key == u"reserved" || key == u"fields" || key == u"fixed") text = FormatList(profile, key);
    if (key == u"label_on") text = Q(profile.on_label);
    if (key == u"label_off") text = Q(profile.off_label);
    static_cast<QLineEdit*>(row.editor)->setText(text);
    // The cursor goes back to the start so a long list of JSON shows its beginning, not its end.
    static_cast<QLineEdit*>(row.editor)->setCursorPosition(0);
  }
  showing_ = false;
  ShowMessages();
}

// Each key's value as JSON, as the loader takes a form; the boxes' own shorthands (a list of
// switch numbers, a label without quotes) are written out here.
std::vector<std::pair<std::string, std::string>> ProfileForm::Values() const {
  // The order follows the profile file's keys; every key is present except min and max when their
  // boxes are empty.
  std::vector<std::pair<std::string, std::string>> values;
  auto add = [&](const char* key, const QString& value) {
    values.emplace_back(key, value.toStdString());
  };
  add("name", Quoted(Text(QStringLiteral("name"))));
  add("switches", NumberOrText(Text(QStringLiteral("switches"))));
  add("address_bits", SwitchList(Text(QStringLiteral("address_bits"))));
  // The combo's data is written unquoted, so on_means is the number 1 or 0.
  add("on_means", Text(QStringLiteral("on_means")));
  add("scale", NumberOrText(Text(QStringLiteral("scale"))));
  add("offset", NumberOrText(Text(QStringLiteral("offset"))));
  for (const char* key : {"min", "max"}) {
    const QString text = Text(QString::fromLatin1(key));
    // An empty bound is left out rather than sent as an empty value, so the loader uses the bound
    // the switches allow.
    if (!text.trimmed().isEmpty()) add(key, NumberOrText(text));
  }
  for (const char* key : {"reserved", "fields", "fixed"}) {
    const QString list = Text(QString::fromLatin1(key)).trimmed();
    // An empty list box counts as []. Any other text goes to the loader as typed, so its JSON
    // errors come back with a column.
    add(key, list.isEmpty() ? QStringLiteral("[]") : list);
  }
  // The two label boxes are joined into one labels object; Current maps a refusal of "labels.off"
  // back to the label_off row.
  add("labels", QStringLiteral("{\"on\": %1, \"off\": %2}")
                    .arg(Quoted(Text(QStringLiteral("label_on"))),
                         Quoted(Text(QStringLiteral("label_off")))));
  // on_side is quoted, so the loader receives the string "up" or "down".
  add("on_side", Quoted(Text(QStringLiteral("on_side"))));
  return values;
}

std::optional<profiles::Profile> ProfileForm::Current(QString* problem, QString* field) const {
  // The same parser that reads profile files judges the form. The result is returned unchanged;
  // only a refusal fills the two outputs.
  profiles::Loaded loaded = profiles::ParseProfileValues(Values());
  if (!loaded.profile) {
    // The row of the refusal's key: its first part, and the labels' rows by their own key.
    const std::string& path = loaded.refusal.key;
    // The row key is the path up to its first "." or "[", so "fields[1].bits" blames "fields". Any
    // other "labels…" path blames label_on.
    QString key = Q(path.substr(0, path.find_first_of(".[")));
    if (key == u"labels") {
      key = path == "labels.off" ? QStringLiteral("label_off") : QStringLiteral("label_on");
    }
    // Beside the field its message, and where the refusal lies deeper, the path to it.
    QString message = Q(loaded.refusal.what);
    if (loaded.refusal.line > 0) {
      // Only the column is named, with the refusal's own message after it.
      message = QStringLiteral("第 %1 列：").arg(loaded.refusal.column) + message;
    }
    // A deeper path is put in front of the message, as in "fields[1].bits：…". The label rows skip
    // it because the row already says which label.
    if (path.find_first_of(".[") != std::string::npos && !key.startsWith(u"label_")) {
      message = Q(path) + QStringLiteral("：") + message;
    }
    if (problem != nullptr) *problem = message;
    if (field != nullptr) *field = key;
  }
  return loaded.profile;
}

// A key with no row falls through to the message no single field is blamed for.
QString ProfileForm::MessageFor(const QString& key) const {
  for (const Row& row : rows_) {
    if (row.key == key) return row.message->text();
  }
  return whole_->text();
}

// At most one message shows: on the row whose key matches, or on whole_ when no row matches (for
// an empty key, say). Every other message is cleared and hidden. The parsed profile is returned so
// Check need not parse again.
std::optional<profiles::Profile> ProfileForm::ShowMessages() {
  QString message, key;
  auto profile = Current(&message, &key);
  bool placed = false;
  for (const Row& row : rows_) {
    const bool here = !profile && row.key == key;
    row.message->setText(here ? message : QString());
    row.message->setVisible(here);
    placed = placed || here;
  }
  whole_->setText(!profile && !placed ? message : QString());
  whole_->setVisible(!profile && !placed);
  return profile;
}

void ProfileForm::Check() {
  // Edited is sent only for an accepted profile. A refused edit shows its message and sends
  // nothing, so the plan keeps its last accepted profile.
  if (showing_) return;
  if (const auto profile = ShowMessages()) emit Edited(*profile);
}

}  // namespace quorbit::planner
