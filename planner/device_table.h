// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computed plan as a table, one row per device: its group, number, first and last address,
// its switch drawn small in its own profile's convention, and what is wrong with it.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "planner/model.h"

namespace quorbit::planner {

class DeviceTable : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kGroup, kNumber, kFirst, kLast, kSwitch, kWarnings, kColumns };
  explicit DeviceTable(const PlanModel& model, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  const plans::Device& DeviceAt(int row) const;
  const profiles::Profile& ProfileAt(int row) const;

 private:
  const PlanModel& model_;
};

// Draws the switch column with the chart renderer.
class SwitchDelegate : public QStyledItemDelegate {
 public:
  SwitchDelegate(const DeviceTable& table, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const DeviceTable& table_;
};

}  // namespace quorbit::planner
