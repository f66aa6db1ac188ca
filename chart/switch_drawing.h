// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A profile's DIP switch drawn as the part looks: its switches numbered as printed, each lever
// at ON or OFF, the ON side up or down as the profile says, its position labels. Vector only,
// onto any QPainter, so it is sharp on a screen at any scale and on paper alike.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <optional>
#include <string>
#include <string_view>

#include "profiles/profile.h"

namespace quorbit::chart {

struct SwitchColours {
  QColor body, slot, lever, text, outline;
};
// The red part of the main window, for screens.
SwitchColours ScreenColours();
// Black on white, for paper and monochrome printers.
SwitchColours PaperColours();

class SwitchDrawing {
 public:
  // Fits the switch into `area`, centred, keeping its proportions. A pattern of the wrong
  // length is drawn with every lever at OFF.
  SwitchDrawing(const profiles::Profile& profile, std::string_view pattern, const QRectF& area);

  // Width over height of the drawing of `switches` switches.
  static double AspectRatio(int switches);

  // In the painter's font, at the drawing's own size: bold on screens, regular on paper.
  void Paint(QPainter& painter, const SwitchColours& colours) const;
  // The switch (1..n) whose lever slot holds the point, if any.
  std::optional<int> SwitchAt(const QPointF& point) const;
  QRectF SlotRect(int number) const;
  QRectF Bounds() const { return body_; }

 private:
  const profiles::Profile& profile_;
  std::string pattern_;
  QRectF body_;
  double unit_ = 0;
};

}  // namespace quorbit::chart
