// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/group_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "planner/controls.h"

namespace quorbit::planner {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* Line(QWidget* parent, std::string_view name, const QString& accessible) {
  auto* line = new QLineEdit(parent);
  line->setObjectName(ctl::Name(name));
  line->setAccessibleName(accessible);
  return line;
}

}  // namespace

GroupEditor::GroupEditor(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* form = new QFormLayout;
  name_ = Line(this, ctl::编辑框_组名称, QStringLiteral("组名称"));
  built_in_ = new QComboBox(this);
  built_in_->setObjectName(ctl::Name(ctl::选择框_方案));
  built_in_->setAccessibleName(QStringLiteral("方案"));
  for (const profiles::BuiltIn& built_in : profiles::BuiltIns()) {
    built_in_->addItem(
        Q(built_in.profile.name),
        QString::fromLatin1(built_in.id.data(), static_cast<qsizetype>(built_in.id.size())));
  }
  built_in_->addItem(QStringLiteral("（自定义方案）"), QString());
  count_ = Line(this, ctl::编辑框_台数, QStringLiteral("台数"));
  footprint_ = Line(this, ctl::编辑框_每台地址数, QStringLiteral("每台地址数"));
  auto* start_row = new QHBoxLayout;
  next_free_ = new QCheckBox(QStringLiteral("下一空闲"), this);
  next_free_->setObjectName(ctl::Name(ctl::选择框_下一空闲));
  start_ = Line(this, ctl::编辑框_起始地址, QStringLiteral("起始地址"));
  start_row->addWidget(start_, 1);
  start_row->addWidget(next_free_);
  round_ = Line(this, ctl::编辑框_间隔, QStringLiteral("取整间隔"));
  round_->setPlaceholderText(QStringLiteral("留空：紧接着排"));
  form->addRow(QStringLiteral("组名称："), name_);
  form->addRow(QStringLiteral("方案："), built_in_);
  form->addRow(QStringLiteral("台数："), count_);
  form->addRow(QStringLiteral("每台地址数："), footprint_);
  form->addRow(QStringLiteral("起始地址："), start_row);
  form->addRow(QStringLiteral("取整间隔："), round_);
  column->addLayout(form);
  settings_form_ = new QFormLayout;
  column->addLayout(settings_form_);
  problem_ = new QLabel(this);
  problem_->setObjectName(ctl::Name(ctl::提示_组));
  problem_->setWordWrap(true);
  problem_->setStyleSheet(QStringLiteral("color: #b00000;"));
  problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Three lines kept for it, message or none, so that a message moves no field being typed in.
  problem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  problem_->setFixedHeight(3 * problem_->fontMetrics().lineSpacing() + 4);
  column->addWidget(problem_);

  // Any change of a box's text, not only typing: an assistive tool sets it whole, through the
  // accessibility interface. Filling the boxes from the plan is no edit (`showing_`).
  for (QLineEdit* line : {name_, count_, footprint_, start_, round_}) {
    connect(line, &QLineEdit::textChanged, this, [this] { FieldsEdited(); });
  }
  connect(next_free_, &QCheckBox::toggled, this, [this](bool next_free) {
    if (showing_) return;
    // Leaving "next free" keeps the group where it stands now.
    if (!next_free) {
      start_->setText(
          QString::number(placed_start_.value_or(profiles::LowestAddress(group_.profile))));
    }
    FieldsEdited();
  });
  connect(built_in_, &QComboBox::activated, this, [this] {
    const QString id = built_in_->currentData().toString();
    if (id.isEmpty()) return;
    TakeProfile(*profiles::FindBuiltIn(id.toStdString()));
    emit BuiltInChosen();
  });
}

void GroupEditor::Show(const plans::Group& group, const plans::GroupOutcome& outcome) {
  showing_ = true;
  group_ = group;
  placed_start_ = outcome.start;
  auto set = [](QLineEdit* line, const QString& text) {
    if (line->text() != text && !line->hasFocus()) line->setText(text);
  };
  set(name_, Q(group.name));
  set(count_, QString::number(group.count));
  set(footprint_, QString::number(group.footprint));
  if (group.start) set(start_, QString::number(*group.start));
  next_free_->setChecked(!group.start);
  start_->setEnabled(group.start.has_value());
  set(round_, group.round > 0 ? QString::number(group.round) : QString());
  int chosen = built_in_->count() - 1;
  for (int i = 0; i + 1 < built_in_->count(); ++i) {
    const auto* built_in = profiles::FindBuiltIn(built_in_->itemData(i).toString().toStdString());
    if (built_in != nullptr && *built_in == group.profile) chosen = i;
  }
  built_in_->setCurrentIndex(chosen);

  // One choice per field of the profile, made again only when the fields change.
  const auto& fields = group.profile.fields;
  bool same = settings_.size() == fields.size();
  for (std::size_t i = 0; same && i < fields.size(); ++i) {
    same = settings_[i]->objectName() == ctl::Name(ctl::设置_, Q(fields[i].name)) &&
           settings_[i]->count() == static_cast<int>(fields[i].values.size());
  }
  if (!same) {
    while (settings_form_->rowCount() > 0) settings_form_->removeRow(0);
    settings_.clear();
    for (const profiles::Field& field : fields) {
      // The field's labels to choose from, and any value its switches hold to type, as a plan
      // file may give it: a field may have no labels at all.
      auto* choice = new QComboBox(this);
      choice->setObjectName(ctl::Name(ctl::设置_, Q(field.name)));
      choice->setAccessibleName(Q(field.name));
      choice->setEditable(true);
      choice->setInsertPolicy(QComboBox::NoInsert);
      choice->lineEdit()->setPlaceholderText(QStringLiteral("标签或数值"));
      for (const auto& [label, value] : field.values) choice->addItem(Q(label));
      connect(choice, &QComboBox::activated, this, [this] { FieldsEdited(); });
      connect(choice->lineEdit(), &QLineEdit::textChanged, this, [this] { FieldsEdited(); });
      settings_form_->addRow(Q(field.name) + QStringLiteral("："), choice);
      settings_.push_back(choice);
    }
  }
  // Each field's setting as the group gives it, or the value every field has unless given.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    QString text = Q(profiles::FieldLabel(fields[i], 0));
    for (const auto& [name, label] : group.settings) {
      if (name == fields[i].name) text = Q(label);
    }
    if (settings_[i]->currentText() != text && !settings_[i]->hasFocus()) {
      settings_[i]->setCurrentIndex(settings_[i]->findText(text));
      settings_[i]->setEditText(text);
    }
  }
  ShowProblem(outcome.problem ? Q(*outcome.problem) : QString());
  showing_ = false;
}

void GroupEditor::TakeProfile(const profiles::Profile& profile) {
  if (group_.profile == profile) return;
  plans::Group group = group_;
  group.profile = profile;
  std::erase_if(group.settings, [&](const auto& setting) {
    return std::none_of(profile.fields.begin(), profile.fields.end(),
                        [&](const profiles::Field& field) { return field.name == setting.first; });
  });
  emit Edited(group);
}

// The whole message is the label's tool tip too, should it be longer than its three lines.
void GroupEditor::ShowProblem(const QString& text) {
  problem_->setText(text);
  problem_->setToolTip(text);
  problem_->setAccessibleDescription(text);
}

void GroupEditor::FieldsEdited() {
  if (showing_) return;
  plans::Group group = group_;
  group.name = name_->text().toStdString();
  // A box that does not hold a whole number keeps the group's number as it was, and says so.
  QStringList wrong;
  auto number = [&](QLineEdit* line, const QString& what, std::int64_t& into, bool may_be_empty) {
    const std::string text = line->text().trimmed().toStdString();
    if (may_be_empty && text.empty()) {
      into = 0;
    } else if (const auto value = profiles::WholeNumber(text)) {
      into = *value;
    } else {
      wrong << QStringLiteral("%1应是整数").arg(what);
    }
  };
  number(count_, QStringLiteral("台数"), group.count, false);
  number(footprint_, QStringLiteral("每台地址数"), group.footprint, false);
  number(round_, QStringLiteral("取整间隔"), group.round, true);
  start_->setEnabled(!next_free_->isChecked());
  if (next_free_->isChecked()) {
    group.start.reset();
  } else {
    std::int64_t start = group.start.value_or(0);
    number(start_, QStringLiteral("起始地址"), start, false);
    group.start = start;
  }
  group.settings.clear();
  for (std::size_t i = 0; i < settings_.size(); ++i) {
    group.settings.emplace_back(group.profile.fields[i].name,
                                settings_[i]->currentText().toStdString());
  }
  emit Edited(group);
  if (!wrong.isEmpty()) {
    ShowProblem(wrong.join(QStringLiteral("；")) + QStringLiteral("（未采用）"));
  }
}

}  // namespace quorbit::planner
