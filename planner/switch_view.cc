// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/switch_view.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "chart/switch_drawing.h"

namespace quorbit::planner {

SwitchView::SwitchView(QWidget* parent) : QWidget(parent) {
  // StrongFocus lets both Tab and a click give the view focus, which the arrow keys and Space
  // need.
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QStringLiteral("拨码开关"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void SwitchView::Show(const profiles::Profile& profile, const std::string& pattern) {
  // The pattern is taken as given, then checked against the profile's switch count below.
  profile_ = profile;
  pattern_ = pattern;
  // A pattern of the wrong length, such as the empty one the window passes for an address that
  // cannot be set, becomes all '0' of the switch count. A negative count gives an empty pattern.
  if (pattern_.size() != static_cast<std::size_t>(profile_.switches)) {
    pattern_.assign(static_cast<std::size_t>(std::max(profile_.switches, 0)), '0');
  }
  // The keyboard lever is kept but clamped, so lever 8 on a 4-switch profile becomes 4. The max
  // with 1 keeps the bounds ordered when the profile has no switches.
  current_ = std::clamp(current_, 1, std::max(profile_.switches, 1));
  Describe();
  update();
}

QSize SwitchView::sizeHint() const {
  // The width follows the renderer's aspect ratio for the switch count, so a profile with more
  // switches asks for a wider view.
  const int height = 120;
  return {static_cast<int>(height * chart::SwitchDrawing::AspectRatio(profile_.switches)), height};
}

QSize SwitchView::minimumSizeHint() const {
  const int height = 80;
  return {static_cast<int>(height * chart::SwitchDrawing::AspectRatio(profile_.switches)), height};
}

QRectF SwitchView::Area() const { return QRectF(rect()).adjusted(4, 4, -4, -4); }

QRect SwitchView::SwitchRect(int number) const {
  // SwitchRect builds the same drawing on the same Area as paintEvent, so the rectangle matches
  // what is painted.
  return chart::SwitchDrawing(profile_, pattern_, Area()).SlotRect(number).toAlignedRect();
}

void SwitchView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  const chart::SwitchDrawing drawing(profile_, pattern_, Area());
  drawing.Paint(painter, chart::ScreenColours());
  if (hasFocus()) {
    // The lever the keyboard works on.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // The focus frame is drawn 3 px outside the lever's slot, with 3 px rounding.
    painter.drawRoundedRect(drawing.SlotRect(current_).adjusted(-3, -3, 3, 3), 3, 3);
  }
}

void SwitchView::Toggle(int number) {
  // Numbers run from 1 to the switch count; anything else is ignored, which covers a profile with
  // no switches.
  if (number < 1 || number > profile_.switches) return;
  char& position = pattern_[static_cast<std::size_t>(number - 1)];
  position = position == '1' ? '0' : '1';
  // The keyboard lever moves to the one just turned, so Space after a click works on that lever.
  current_ = number;
  Describe();
  update();
  emit Toggled(number);
}

void SwitchView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const chart::SwitchDrawing drawing(profile_, pattern_, Area());
  // A press between or outside the levers finds no switch and changes nothing.
  if (const auto number = drawing.SwitchAt(event->position())) Toggle(*number);
}

void SwitchView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      current_ = std::max(1, current_ - 1);
      break;
    case Qt::Key_Right:
      current_ = std::min(profile_.switches, current_ + 1);
      break;
    case Qt::Key_Space:
      // Toggle already describes and repaints, so Space returns without the shared steps below.
      Toggle(current_);
      return;
    default:
      // Other keys go to QWidget, so Tab and shortcuts keep working.
      QWidget::keyPressEvent(event);
      return;
  }
  Describe();
  update();
}

// What a lever is for, as a tooltip and for screen readers.
void SwitchView::Describe() {
  // With labels "ON" and "OFF" and pattern "101", the description is "1 ON，2 OFF，3 ON".
  QString positions;
  for (int number = 1; number <= profile_.switches; ++number) {
    if (number > 1) positions += QStringLiteral("，");
    positions += QStringLiteral("%1 %2").arg(number).arg(QString::fromStdString(
        pattern_[static_cast<std::size_t>(number - 1)] == '1' ? profile_.on_label
                                                              : profile_.off_label));
  }
  setAccessibleDescription(positions);
}

bool SwitchView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const chart::SwitchDrawing drawing(profile_, pattern_, Area());
    const auto number = drawing.SwitchAt(help->pos());
    if (!number) {
      QToolTip::hideText();
      // The event counts as handled with any tooltip hidden, so no stale tip stays over an empty
      // spot.
      return true;
    }
    // Later checks overwrite earlier ones: a fixed switch wins over a setting, and a setting over
    // an address bit. A switch in none of them is "未用".
    QString role = QStringLiteral("未用");
    const auto& bits = profile_.address_bits;
    if (const auto at = std::find(bits.begin(), bits.end(), *number); at != bits.end()) {
      // The weight is 2 to the switch's place in address_bits, so a switch listed third has weight
      // 4.
      role = QStringLiteral("地址位，权值 %1").arg(std::int64_t{1} << (at - bits.begin()));
    }
    for (const profiles::Field& field : profile_.fields) {
      if (std::find(field.bits.begin(), field.bits.end(), *number) != field.bits.end()) {
        role = QStringLiteral("设置项“%1”").arg(QString::fromStdString(field.name));
      }
    }
    for (const profiles::Fixed& fixed : profile_.fixed) {
      if (fixed.number == *number) {
        role = QStringLiteral("固定在 %1：%2")
                   .arg(QString::fromStdString(fixed.on ? profile_.on_label : profile_.off_label),
                        QString::fromStdString(fixed.why));
      }
    }
    QToolTip::showText(help->globalPos(), QStringLiteral("开关 %1：%2").arg(*number).arg(role),
                       this);
    return true;
  }
  return QWidget::event(event);
}

}  // namespace quorbit::planner
