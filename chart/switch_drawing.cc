// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/switch_drawing.h"

#include <QFont>
#include <QPainterPath>
#include <algorithm>

#include "chart/fit_text.h"

namespace quorbit::chart {
namespace {

// In units of one slot pitch: a margin each side, a band for the labels above and the
// numbers below, the slots between.
constexpr double kSide = 0.5;
constexpr double kLabelBand = 0.95;
constexpr double kSlotHeight = 2.1;
constexpr double kNumberBand = 0.95;
constexpr double kHeight = kLabelBand + kSlotHeight + kNumberBand;
constexpr double kSlotWidth = 0.62;

}  // namespace

// The colours are given in the order body, slot, lever, text, outline.
SwitchColours ScreenColours() {
  return {QColor(200, 24, 38), QColor(246, 246, 246), QColor(120, 120, 128), QColor(255, 255, 255),
          QColor(140, 10, 20)};
}

// A white body and white slots, with black levers, text and outline.
SwitchColours PaperColours() { return {Qt::white, Qt::white, Qt::black, Qt::black, Qt::black}; }

double SwitchDrawing::AspectRatio(int switches) {
  // The slots plus a half-pitch margin on each side, over the 4-pitch height: 8 switches give 9 /
  // 4 = 2.25. Zero or fewer switches count as one.
  return (std::max(switches, 1) + 2 * kSide) / kHeight;
}

SwitchDrawing::SwitchDrawing(const profiles::Profile& profile, std::string_view pattern,
                             const QRectF& area)
    : profile_(profile), pattern_(pattern) {
  const int n = std::max(profile.switches, 1);
  // A pattern of the wrong length is replaced by n zeros, which puts every lever at OFF.
  if (pattern_.size() != static_cast<std::size_t>(profile.switches)) {
    pattern_.assign(static_cast<std::size_t>(n), '0');
  }
  // The largest pitch at which the drawing fits both ways. In a 100 × 40 area with 8 switches, 100
  // / 9 ≈ 11.1 and 40 / 4 = 10, so the pitch is 10 and the body is 90 × 40, centred with 5 to
  // spare on each side.
  unit_ = std::min(area.width() / (n + 2 * kSide), area.height() / kHeight);
  const QSizeF size(unit_ * (n + 2 * kSide), unit_ * kHeight);
  body_ = QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF SwitchDrawing::SlotRect(int number) const {
  // Switch `number`, counted from 1, sits in pitch number − 1 after the side margin, inset by (1 −
  // 0.62) / 2 = 0.19. Switch 1's slot therefore starts 0.69 pitch from the body's left.
  const double left = body_.left() + unit_ * (kSide + (number - 1) + (1 - kSlotWidth) / 2);
  return {left, body_.top() + unit_ * kLabelBand, unit_ * kSlotWidth, unit_ * kSlotHeight};
}

std::optional<int> SwitchDrawing::SwitchAt(const QPointF& point) const {
  for (int number = 1; number <= profile_.switches; ++number) {
    // The whole column of the switch takes the click, not only its slot.
    const QRectF slot = SlotRect(number);
    // A column is one pitch wide and the full body high, so a click on the label or number above
    // or below a slot also finds its switch.
    const QRectF column(slot.left() - unit_ * (1 - kSlotWidth) / 2, body_.top(), unit_,
                        body_.height());
    if (column.contains(point)) return number;
  }
  return std::nullopt;
}

void SwitchDrawing::Paint(QPainter& painter, const SwitchColours& colours) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Lines are at least half a unit thick, so a small drawing keeps visible lines.
  const double line = std::max(unit_ * 0.04, 0.5);
  painter.setPen(QPen(colours.outline, line));
  painter.setBrush(colours.body);
  painter.drawRoundedRect(body_, unit_ * 0.18, unit_ * 0.18);

  QFont font = painter.font();
  // Text is half a pitch high in pixels, and at least 1 pixel.
  font.setPixelSize(std::max(1, static_cast<int>(unit_ * 0.5)));
  painter.setFont(font);
  const bool up = profile_.on_side_up;
  // The label band leaves out the side margins; the number band spans the whole body.
  const QRectF top_band(body_.left() + unit_ * kSide, body_.top(),
                        body_.width() - 2 * unit_ * kSide, unit_ * kLabelBand);
  const QRectF bottom_band(body_.left(), body_.bottom() - unit_ * kNumberBand, body_.width(),
                           unit_ * kNumberBand);
  // Both labels on the band above the levers, each with an arrow to its side: ON left, OFF
  // right.
  const QString on = QString::fromUtf8(up ? "▲" : "▼") + QString::fromStdString(profile_.on_label);
  const QString off =
      QString::fromStdString(profile_.off_label) + QString::fromUtf8(up ? "▼" : "▲");
  painter.setPen(colours.text);
  // Each label keeps to its half of the band, however long the part's printing is.
  const double half = (top_band.width() - unit_ * 0.2) / 2;
  // The two halves keep 0.2 pitch clear between them.
  DrawFitted(painter, QRectF(top_band.left(), top_band.top(), half, top_band.height()),
             Qt::AlignLeft | Qt::AlignVCenter, on);
  DrawFitted(painter, QRectF(top_band.right() - half, top_band.top(), half, top_band.height()),
             Qt::AlignRight | Qt::AlignVCenter, off);

  for (int number = 1; number <= profile_.switches; ++number) {
    const QRectF slot = SlotRect(number);
    painter.setPen(QPen(colours.outline, line));
    painter.setBrush(colours.slot);
    painter.drawRoundedRect(slot, unit_ * 0.06, unit_ * 0.06);
    const bool at_on = pattern_[static_cast<std::size_t>(number - 1)] == '1';
    // The lever takes the upper half when its position is the side the profile puts up: ON with
    // on_side_up, or OFF without it. Any character other than '1' counts as OFF.
    const bool lever_up = at_on == up;
    const double inset = unit_ * 0.08;
    const double half = (slot.height() - 2 * inset) / 2;
    // The lever is inset 0.08 pitch inside its slot and fills half of the slot's inner height.
    const QRectF lever(slot.left() + inset, slot.top() + inset + (lever_up ? 0 : half),
                       slot.width() - 2 * inset, half);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.lever);
    painter.drawRect(lever);
    painter.setPen(colours.text);
    // Each number is centred in a cell one pitch wide under its slot.
    const QRectF cell(slot.center().x() - unit_ / 2, bottom_band.top(), unit_,
                      bottom_band.height());
    painter.drawText(cell, Qt::AlignCenter, QString::number(number));
  }
  painter.restore();
}

}  // namespace quorbit::chart
