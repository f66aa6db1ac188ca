// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/fit_text.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace quorbit::chart {
namespace {

// Each step a twentieth smaller: a label stays as large as its box allows.
constexpr double kStep = 0.95;

// Keeps the font's unit. A pixel-sized font is scaled in whole pixels and never below 1, so at
// share 0.95 a 10 px font becomes 9 px (9.5 truncated); a point-sized font is scaled exactly.
QFont Scaled(const QFont& font, double share) {
  QFont scaled = font;
  if (font.pixelSize() > 0) {
    scaled.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * share)));
  } else {
    scaled.setPointSizeF(font.pointSizeF() * share);
  }
  return scaled;
}

// The lines of `text` wrapped at `width` (paragraphs at its line ends), at most `most` of them;
// the last one kept ends in "…" when some were left out.
QStringList Wrapped(const QString& text, const QFont& font, QPaintDevice* device, double width,
                    int most) {
  QStringList lines;
  bool cut = false;
  const QFontMetricsF metrics(font, device);
  // Each paragraph gets its own layout, so a line end in `text` always starts a new line.
  for (const QString& paragraph : text.split(u'\n')) {
    QTextLayout layout(paragraph, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      // The check comes after a line is made, so running out is found only when a further line
      // exists; `cut` then records that text was left out. Exactly `most` lines are kept whole.
      if (lines.size() == most) {
        cut = true;
        break;
      }
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (cut) break;
  }
  if (cut && !lines.isEmpty()) {
    // The ellipsis is appended and the line is elided again at `width`, so the line still fits
    // when it was already full.
    lines.back() = metrics.elidedText(lines.back() + QStringLiteral("…"), Qt::ElideRight, width);
  }
  return lines;
}

struct Fitted {
  QFont font;
  QStringList lines;
};

// Tries the start font, then each 95% step, and returns the first size at which the text fits;
// `last` is the step after which the share would fall under `smallest`. With smallest 0.6 the
// shares run 1, 0.95, 0.9025 … 0.6302, and 0.6302 is last because 0.5987 < 0.6. There the text is
// cut rather than shrunk further.
Fitted Fit(const QFont& start, QPaintDevice* device, const QRectF& box, bool wrap,
           const QString& text, double smallest) {
  for (double share = 1;; share *= kStep) {
    const bool last = share * kStep < smallest;
    const QFont font = Scaled(start, share);
    const QFontMetricsF metrics(font, device);
    if (!wrap) {
      if (metrics.horizontalAdvance(text) <= box.width()) return {font, {text}};
      if (last) return {font, {metrics.elidedText(text, Qt::ElideRight, box.width())}};
      continue;
    }
    // Always at least one line, even in a box lower than a line: a box 24 high with a line spacing
    // of 10 holds 2.
    const int most = std::max(1, static_cast<int>(box.height() / metrics.lineSpacing()));
    // The limit of 1 << 20 keeps every wrapped line, so `all.size()` tells whether the whole text
    // fits at this size.
    const QStringList all = Wrapped(text, font, device, box.width(), 1 << 20);
    if (all.size() <= most) return {font, all};
    if (last) return {font, Wrapped(text, font, device, box.width(), most)};
  }
}

}  // namespace

void DrawFitted(QPainter& painter, const QRectF& box, int flags, const QString& text,
                double smallest) {
  if (text.isEmpty() || box.width() <= 0 || box.height() <= 0) return;
  const Fitted fitted =
      Fit(painter.font(), painter.device(), box, (flags & Qt::TextWordWrap) != 0, text, smallest);
  painter.save();
  painter.setFont(fitted.font);
  const QFontMetricsF metrics(fitted.font, painter.device());
  const double height = metrics.lineSpacing() * static_cast<double>(fitted.lines.size());
  double top = box.top();
  // Lines stack down from `top`. AlignVCenter is tested after AlignBottom, so it wins when both
  // are set. For a box spanning 0 to 30 with 2 lines of 10, the centred top is 15 − 10 = 5.
  if (flags & Qt::AlignBottom) top = box.bottom() - height;
  if (flags & Qt::AlignVCenter) top = box.center().y() - height / 2;
  const int across = flags & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
  for (const QString& line : fitted.lines) {
    // Each line is drawn in its own band one line high and centred in it; only the horizontal
    // alignment is kept from `flags`.
    painter.drawText(QRectF(box.left(), top, box.width(), metrics.lineSpacing()),
                     across | Qt::AlignVCenter, line);
    top += metrics.lineSpacing();
  }
  painter.restore();
}

// Measures the single line that DrawFitted would draw unwrapped, at the size it would pick. The
// unwrapped fit never reads the box's height.
double FittedWidth(const QPainter& painter, double width, double height, const QString& text,
                   double smallest) {
  const QRectF box(0, 0, width, height);
  const Fitted fitted = Fit(painter.font(), painter.device(), box, false, text, smallest);
  return QFontMetricsF(fitted.font, painter.device()).horizontalAdvance(fitted.lines.front());
}

}  // namespace quorbit::chart
