// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text that keeps to its box: a name typed at any length, a position label printed on a part.
// Drawn at the painter's font when it fits, else smaller down to a floor, and then cut short
// with "…"; nothing is drawn outside the box, on a screen or on paper.

#include <QPainter>
#include <QRectF>
#include <QString>

namespace quorbit::chart {

// The smallest size text is shrunk to, as a share of the painter's font.
inline constexpr double kSmallestShare = 0.6;

// Draws `text` into `box` with the alignment of `flags`; Qt::TextWordWrap wraps it over as
// many lines as the box holds. The painter's font is left as it was.
void DrawFitted(QPainter& painter, const QRectF& box, int flags, const QString& text,
                double smallest = kSmallestShare);

// The width `text` takes when drawn into a box `width` wide and `height` high by DrawFitted.
double FittedWidth(const QPainter& painter, double width, double height, const QString& text,
                   double smallest = kSmallestShare);

}  // namespace quorbit::chart
