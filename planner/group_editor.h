// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One group of the plan in a form: its name, its profile among the built-in ones, the values of
// its profile's settings, its count, footprint, start or "下一空闲", round step, and what is
// wrong with it. It shows a group and says how the user changed it; the window puts the change
// into the plan, and shows the group again as the plan then has it.

#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "plans/plan.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace quorbit::planner {

class GroupEditor : public QWidget {
  Q_OBJECT

 public:
  explicit GroupEditor(QWidget* parent = nullptr);

  // The group and what the plan made of it; a field being typed in keeps its text.
  void Show(const plans::Group& group, const plans::GroupOutcome& outcome);
  // A profile from elsewhere (the profile form, a file) for the group: its settings of fields
  // the profile no longer has go, the others stay as chosen.
  void TakeProfile(const profiles::Profile& profile);

 signals:
  void Edited(const plans::Group& group);
  // A built-in profile was chosen (and has been taken).
  void BuiltInChosen();

 private:
  void FieldsEdited();
  void ShowProblem(const QString& text);

  plans::Group group_;                        // as last shown
  std::optional<std::int64_t> placed_start_;  // where the plan put its first device
  bool showing_ = false;

  QLineEdit* name_ = nullptr;
  QComboBox* built_in_ = nullptr;
  QLineEdit* count_ = nullptr;
  QLineEdit* footprint_ = nullptr;
  QCheckBox* next_free_ = nullptr;
  QLineEdit* start_ = nullptr;
  QLineEdit* round_ = nullptr;
  QFormLayout* settings_form_ = nullptr;
  std::vector<QComboBox*> settings_;
  QLabel* problem_ = nullptr;
};

}  // namespace quorbit::planner
