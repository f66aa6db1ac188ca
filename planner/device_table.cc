// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/device_table.h"

#include <QColor>
#include <QPainter>

#include "chart/switch_drawing.h"

namespace quorbit::planner {
namespace {

// Joins a device's warnings with profiles::Joined, so the warnings column and the tool tip show
// the same text.
QString Joined(const std::vector<std::string>& warnings) {
  return QString::fromStdString(profiles::Joined(warnings));
}

}  // namespace

// The table keeps a reference to the plan model, so that model must outlive it. Every Changed
// resets the whole table: views drop their indexes and ask for the row count again.
DeviceTable::DeviceTable(const PlanModel& model, QObject* parent)
    : QAbstractTableModel(parent), model_(model) {
  // The plan changes whole: the table is read again, which costs only the rows in view.
  connect(&model, &PlanModel::Changed, this, [this] {
    beginResetModel();
    endResetModel();
  });
}

int DeviceTable::rowCount(const QModelIndex& parent) const {
  // Only the invisible root has rows, and any valid parent gets none, which keeps the model a flat
  // table.
  return parent.isValid() ? 0 : static_cast<int>(model_.computed().devices.size());
}

int DeviceTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

const plans::Device& DeviceTable::DeviceAt(int row) const {
  // There is no range check here, so callers must pass a row below rowCount(), as data() makes
  // sure of first.
  return model_.computed().devices[static_cast<std::size_t>(row)];
}

const profiles::Profile& DeviceTable::ProfileAt(int row) const {
  // The device's group index picks the group in the plan, so it must be valid in plan().groups.
  return model_.plan().groups[DeviceAt(row).group].profile;
}

QVariant DeviceTable::data(const QModelIndex& index, int role) const {
  // Rejects rows past the end before DeviceAt, which does not check them.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const plans::Device& device = DeviceAt(index.row());
  const bool wrong = !device.warnings.empty();
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case kGroup:
          return QString::fromStdString(model_.plan().groups[device.group].name);
        case kNumber:
          return QVariant::fromValue(device.number);
        case kFirst:
          return QVariant::fromValue(device.first);
        case kLast:
          return QVariant::fromValue(device.last);
        case kSwitch:
          // The switch cell has no text because SwitchDelegate draws it, and a screen reader gets
          // the pattern through AccessibleTextRole instead.
          return {};
        case kWarnings:
          return Joined(device.warnings);
      }
      return {};
    case Qt::AccessibleTextRole:
      if (index.column() == kSwitch) {
        return device.pattern.empty() ? QStringLiteral("不能设置")
                                      : QString::fromStdString(device.pattern);
      }
      // Other columns are read aloud as they are shown, by asking this method again for
      // DisplayRole.
      return data(index, Qt::DisplayRole).toString();
    case Qt::ToolTipRole:
      if (index.column() == kSwitch) return QString::fromStdString(device.pattern);
      return wrong ? Joined(device.warnings) : QVariant();
    case Qt::BackgroundRole:
      // One warning is enough to tint every column of that device's row red.
      return wrong ? QColor(255, 226, 226) : QVariant();
    case Qt::TextAlignmentRole:
      return index.column() == kGroup || index.column() == kWarnings
                 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                 : QVariant(Qt::AlignCenter);
  }
  return {};
}

QVariant DeviceTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  static const char* const kTitles[] = {"组", "序号", "首地址", "末地址", "开关", "提示"};
  // The titles follow the order of Column, so section 2 (kFirst) is titled 首地址.
  return QString::fromUtf8(kTitles[section]);
}

SwitchDelegate::SwitchDelegate(const DeviceTable& table, QObject* parent)
    : QStyledItemDelegate(parent), table_(table) {}

void SwitchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  // The base paint draws the selection and the red warning background first, and the switch is
  // then drawn on top, inset by 2 pixels.
  QStyledItemDelegate::paint(painter, option, index);
  const plans::Device& device = table_.DeviceAt(index.row());
  const QRectF area = QRectF(option.rect).adjusted(2, 2, -2, -2);
  if (device.pattern.empty()) {
    painter->drawText(area, Qt::AlignCenter, QStringLiteral("—"));
    return;
  }
  // Saving and restoring the painter keeps the bold font from reaching the next cells painted with
  // it.
  painter->save();
  QFont bold = painter->font();
  bold.setBold(true);
  painter->setFont(bold);
  chart::SwitchDrawing(table_.ProfileAt(index.row()), device.pattern, area)
      .Paint(*painter, chart::ScreenColours());
  painter->restore();
}

QSize SwitchDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  // The width follows the profile's switch aspect ratio at a fixed height of 34; a ratio of 3
  // would give 102 by 34.
  const int height = 34;
  return {static_cast<int>(
              height * chart::SwitchDrawing::AspectRatio(table_.ProfileAt(index.row()).switches)),
          height};
}

}  // namespace quorbit::planner
