// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The planner's state: the plan (its groups, each with its profile), the plan computed from it,
// and where it was last saved. The window is a view of it: it shows what is here and sends
// edits, and every edit computes the plan again at once.

#include <QObject>
#include <QString>

#include "plans/plan.h"

namespace quorbit::planner {

class PlanModel : public QObject {
  Q_OBJECT

 public:
  explicit PlanModel(QObject* parent = nullptr);

  const plans::Plan& plan() const { return plan_; }
  const plans::ComputedPlan& computed() const { return computed_; }
  bool modified() const { return modified_; }
  // The file the plan came from or went to last; empty for a new plan.
  const QString& path() const { return path_; }

  void SetName(const std::string& name);
  void SetGroup(std::size_t index, plans::Group group);
  std::size_t AddGroup(plans::Group group);
  void RemoveGroup(std::size_t index);
  void MoveGroup(std::size_t from, std::size_t to);
  // A new plan of one group, unmodified.
  void Reset();

  // Each gives the message to show when it fails, empty when it did not; a failed open leaves
  // the plan as it was, a failed save the file as it was. A plan opened without groups gets the
  // one a new plan starts with.
  QString Open(const QString& path);
  QString Save(const QString& path);

  // The group numbered `number` (counted from 1), as a new plan or "添加组" makes it.
  static plans::Group NewGroup(std::size_t number);

 signals:
  void Changed();  // the plan, and so what was computed of it
  void ModifiedChanged(bool modified);

 private:
  void Edited();
  void SetModified(bool modified);

  plans::Plan plan_;
  plans::ComputedPlan computed_;
  bool modified_ = false;
  QString path_;
};

}  // namespace quorbit::planner
