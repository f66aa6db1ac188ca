// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/model.h"

#include <utility>

#include "files/reader.h"
#include "files/writer.h"
#include "plans/plan_file.h"

namespace quorbit::planner {

// The constructor calls Reset, so a model always starts with one group, a computed plan, no path
// and modified false. The Changed it emits here reaches no one, because nothing can connect before
// construction ends.
PlanModel::PlanModel(QObject* parent) : QObject(parent) { Reset(); }

// Assumes the built-in "dmx" exists, since the lookup is dereferenced directly. The name comes
// from the number, so 3 gives "第 3 组". Count 4 and footprint 1 are the defaults.
plans::Group PlanModel::NewGroup(std::size_t number) {
  plans::Group group;
  group.name = "第 " + std::to_string(number) + " 组";
  group.profile = *profiles::FindBuiltIn("dmx");
  group.count = 4;
  group.footprint = 1;
  return group;
}

void PlanModel::Reset() {
  // The plan is cleared to its default before the name and first group are set, so nothing of the
  // old plan survives.
  plan_ = {};
  plan_.name = "新规划";
  plan_.groups.push_back(NewGroup(1));
  path_.clear();
  computed_ = plans::ComputePlan(plan_);
  // Changed is emitted before the flag is cleared. A Changed handler therefore still sees the old
  // modified(), and ModifiedChanged follows only if the flag really changes.
  emit Changed();
  SetModified(false);
}

void PlanModel::SetName(const std::string& name) {
  // A name alone calls neither ComputePlan nor Changed; only the modified flag can change.
  if (plan_.name == name) return;
  plan_.name = name;
  SetModified(true);
}

void PlanModel::SetGroup(std::size_t index, plans::Group group) {
  // An out-of-range index, or a group equal to the stored one, does nothing: no recompute, no
  // Changed, and the modified flag stays as it was.
  if (index >= plan_.groups.size() || plan_.groups[index] == group) return;
  plan_.groups[index] = std::move(group);
  Edited();
}

std::size_t PlanModel::AddGroup(plans::Group group) {
  plan_.groups.push_back(std::move(group));
  Edited();
  // The new group's index is the old size, so with 2 groups the added one is index 2.
  return plan_.groups.size() - 1;
}

void PlanModel::RemoveGroup(std::size_t index) {
  // Nothing here stops the list from becoming empty; the window refuses to remove the last group.
  if (index >= plan_.groups.size()) return;
  plan_.groups.erase(plan_.groups.begin() + static_cast<std::ptrdiff_t>(index));
  Edited();
}

void PlanModel::MoveGroup(std::size_t from, std::size_t to) {
  if (from >= plan_.groups.size() || to >= plan_.groups.size() || from == to) return;
  // This swaps rather than shifts. For neighbours, as the window passes them, that is a one-step
  // move. For distant indices the two groups trade places.
  std::swap(plan_.groups[from], plan_.groups[to]);
  Edited();
}

void PlanModel::Edited() {
  // Every group edit recomputes before Changed is emitted, so Changed handlers read a computed_
  // that matches plan_.
  computed_ = plans::ComputePlan(plan_);
  emit Changed();
  SetModified(true);
}

void PlanModel::SetModified(bool modified) {
  // ModifiedChanged fires only on a real change of the flag, so a run of edits emits it once.
  if (modified_ == modified) return;
  modified_ = modified;
  emit ModifiedChanged(modified);
}

QString PlanModel::Open(const QString& path) {
  // Bounded and without waiting: a pipe, a device or a huge file typed into the dialog must not
  // hold the window.
  const std::string name = path.toStdString();
  const files::ReadResult read = files::ReadUserFile(name);
  if (read.failure != files::ReadFailure::kNone) {
    const std::string_view reason = files::Reason(read.failure);
    return path + QStringLiteral("：") +
           QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size()));
  }
  plans::LoadedPlan loaded = plans::ParsePlan(read.bytes, name);
  // On a parse failure the parser's message is returned, and plan_ is untouched because it is
  // assigned only below.
  if (!loaded.plan) return QString::fromStdString(loaded.error);
  plan_ = std::move(*loaded.plan);
  // A file may hold no group; the planner always has one to edit, as a new plan has.
  if (plan_.groups.empty()) plan_.groups.push_back(NewGroup(1));
  path_ = path;
  computed_ = plans::ComputePlan(plan_);
  emit Changed();
  SetModified(false);
  return {};
}

QString PlanModel::Save(const QString& path) {
  const files::WriteFailure failure =
      files::WriteUserFile(path.toStdString(), plans::PlanToJson(plan_));
  if (failure != files::WriteFailure::kNone) {
    const std::string_view reason = files::Reason(failure);
    return QStringLiteral("保存失败！") +
           QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size()));
  }
  path_ = path;
  SetModified(false);
  return {};
}

}  // namespace quorbit::planner
