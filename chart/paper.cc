// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/paper.h"

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "chart/fit_text.h"
#include "chart/switch_drawing.h"

namespace quorbit::chart {
namespace {

// Reads the std::string's bytes as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Millimetres on the device.
class Ruler {
 public:
  // Device units per millimetre, from the logical DPI. At the PDF writer's 600 dpi this is 600 /
  // 25.4 ≈ 23.6, so mm(0.2) is a pen about 4.7 units wide.
  explicit Ruler(const QPaintDevice& device) : per_mm_(device.logicalDpiX() / 25.4) {}
  double operator()(double mm) const { return mm * per_mm_; }
  // A rectangle given wholly in millimetres, with its corner and its size converted alike.
  QRectF Rect(double left, double top, double width, double height) const {
    return {(*this)(left), (*this)(top), (*this)(width), (*this)(height)};
  }

 private:
  double per_mm_;
};

}  // namespace

QFont PaperFont(double points) {
  QFont font;
  // Droid Sans Fallback first: Noto CJK shares glyphs between ideographs and radicals, and
  // the PDF's text would read back as the radicals (⼀ for 一, ⻚ for 页). Regular weight only,
  // sizes make the order: the font has no bold, and each system would make a different one.
  font.setFamilies({QStringLiteral("Droid Sans Fallback"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Microsoft YaHei"), QStringLiteral("SimHei"),
                    QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("AR PL UMing CN"),
                    QStringLiteral("SimSun")});
  font.setPointSizeF(points);
  return font;
}

namespace {

QFont Font(double points) { return PaperFont(points); }

// The device's settings as the plan resolved them, where its switch can be set.
QString Settings(const plans::ComputedPlan& computed, const plans::Device& device) {
  // A device without a pattern has no switch to set, so no settings are listed for it.
  if (device.pattern.empty()) return {};
  QStringList parts;
  for (const plans::Setting& setting : computed.groups[device.group].settings) {
    // Each setting is written as its name, a full-width colon and its label; two spaces separate
    // settings, so they stay on one line unless the box wraps them.
    parts << Q(setting.name) + QStringLiteral("：") + Q(setting.label);
  }
  return parts.join(QStringLiteral("  "));
}

// One address alone, else first and last joined by a hyphen: 5, or 5-8.
QString Range(const plans::Device& device) {
  return device.first == device.last ? QString::number(device.first)
                                     : QStringLiteral("%1-%2").arg(device.first).arg(device.last);
}

void DrawSwitchOrWhy(QPainter& painter, const profiles::Profile& profile,
                     const plans::Device& device, const QRectF& area) {
  // With no pattern there is no switch to draw, so a wrapped note fills the area in its place.
  if (device.pattern.empty()) {
    painter.setFont(Font(9));
    DrawFitted(painter, area, Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("（首地址不能设置）"));
    return;
  }
  // Paint keeps the painter's font family and sets only its pixel size, so the paper font reaches
  // the switch's labels and numbers.
  painter.setFont(Font(8));
  SwitchDrawing(profile, device.pattern, area).Paint(painter, PaperColours());
}

// Asks the caller whether to go on, once a page.
bool GoOn(const Progress& progress, int drawn, int devices) {
  // `drawn` is capped at `devices`. An empty progress never stops the drawing.
  return !progress || progress(std::min(drawn, devices), devices);
}

int DrawChart(QPagedPaintDevice& device, QPainter& painter, const plans::Plan& plan,
              const plans::ComputedPlan& computed, const PaperSettings& settings,
              const Progress& progress) {
  const Ruler mm(device);
  // The printable area in millimetres, inside the margins that DrawPlan set.
  const QSizeF page = device.pageLayout().paintRect(QPageLayout::Millimeter).size();
  constexpr double kHeader = 14, kFooter = 8, kRow = 30;
  // Rows per page come from the height between header and footer. On A4 with 12 mm margins that
  // height is 273 mm: (273 − 14 − 8) / 30 = 8.4, so 8 rows. Any page holds at least 1.
  const int per_page = std::max(1, static_cast<int>((page.height() - kHeader - kFooter) / kRow));
  const int devices = static_cast<int>(computed.devices.size());
  // Rounded up, with at least one page so that an empty plan still prints its header: 20 devices
  // at 8 a page give 3 pages.
  const int pages = std::max(1, (devices + per_page - 1) / per_page);
  painter.setPen(QPen(Qt::black, mm(0.2)));
  for (int p = 0; p < pages; ++p) {
    // Progress is asked before each page after the first, with the devices already drawn; a stop
    // returns 0 at once.
    if (p > 0 && !GoOn(progress, p * per_page, devices)) return 0;
    if (p > 0) device.newPage();
    painter.setFont(Font(14));
    // The name gets 70% of the width, leaving the right-hand part for the date, which is drawn
    // without fitting.
    DrawFitted(painter, mm.Rect(0, 0, page.width() * 0.7, 9), Qt::AlignLeft | Qt::AlignVCenter,
               Q(plan.name));
    painter.setFont(Font(10));
    painter.drawText(mm.Rect(0, 0, page.width(), 9), Qt::AlignRight | Qt::AlignVCenter,
                     settings.date);
    // The header's rule lies at 11 mm, below the 9 mm text band and above the first row at
    // kHeader.
    painter.drawLine(QPointF(0, mm(11)), QPointF(mm(page.width()), mm(11)));
    painter.drawText(mm.Rect(0, page.height() - kFooter + 2, page.width(), kFooter - 2),
                     Qt::AlignCenter, QStringLiteral("第 %1 页，共 %2 页").arg(p + 1).arg(pages));
    for (int r = 0; r < per_page; ++r) {
      const int index = p * per_page + r;
      if (index >= devices) break;
      const plans::Device& d = computed.devices[static_cast<std::size_t>(index)];
      const profiles::Profile& profile = plan.groups[d.group].profile;
      // Row layout in millimetres from the row's top: group name from 2 to 10, number from 10 to
      // 17, addresses from 17 to 27, and the switch from 47 mm across and 3 to 27 down.
      const double top = kHeader + r * kRow;
      painter.setFont(Font(11));
      DrawFitted(painter, mm.Rect(0, top + 2, 45, 8), Qt::AlignLeft | Qt::AlignVCenter,
                 Q(plan.groups[d.group].name));
      painter.setFont(Font(10));
      DrawFitted(painter, mm.Rect(0, top + 10, 45, 7), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("第 %1 台").arg(d.number));
      painter.setFont(Font(16));
      DrawFitted(painter, mm.Rect(0, top + 17, 45, 10), Qt::AlignLeft | Qt::AlignVCenter, Range(d));
      // The switch is 24 mm high and as wide as its proportions need, up to 95 mm. 8 switches give
      // 24 × 9 / 4 = 54 mm; 16 would give 102 mm and are capped.
      const double width = std::min(95.0, 24 * SwitchDrawing::AspectRatio(profile.switches));
      DrawSwitchOrWhy(painter, profile, d, mm.Rect(47, top + 3, width, 24));
      // The notes start 4 mm right of the switch and run to the page's right edge.
      const double text_left = 47 + width + 4;
      painter.setFont(Font(9));
      QString notes = Settings(computed, d);
      // Warnings follow the settings, each on its own line behind a warning sign, so the wrapped
      // box shows them underneath.
      for (const std::string& warning : d.warnings) {
        notes += (notes.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("⚠ ") +
                 Q(warning);
      }
      DrawFitted(painter, mm.Rect(text_left, top + 3, page.width() - text_left, 24),
                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, notes);
      painter.drawLine(QPointF(0, mm(top + kRow)), QPointF(mm(page.width()), mm(top + kRow)));
    }
  }
  // The last report counts every device, and a stop there still makes the whole drawing return 0.
  return GoOn(progress, devices, devices) ? pages : 0;
}

struct LabelSheet {
  int columns, rows;
  double left, top, width, height, gap;  // mm from the paper's edge
};
constexpr LabelSheet kA4Labels{3, 7, 7.2, 15.15, 63.5, 38.1, 2.5};
constexpr LabelSheet kLetterLabels{3, 10, 4.8, 12.7, 66.7, 25.4, 3.2};

int DrawLabels(QPagedPaintDevice& device, QPainter& painter, const plans::Plan& plan,
               const plans::ComputedPlan& computed, const PaperSettings& settings,
               const Progress& progress) {
  const Ruler mm(device);
  // Any size other than A4 uses the 30-up Letter sheet.
  const LabelSheet& sheet = settings.size == PaperSize::kA4 ? kA4Labels : kLetterLabels;
  const int per_page = sheet.columns * sheet.rows;
  const int devices = static_cast<int>(computed.devices.size());
  const int pages = std::max(1, (devices + per_page - 1) / per_page);
  // A page break comes only at a multiple of per_page, before the label that starts the new page.
  for (int index = 0; index < devices; ++index) {
    if (index > 0 && index % per_page == 0) {
      if (!GoOn(progress, index, devices)) return 0;
      device.newPage();
    }
    const int at = index % per_page;
    // Columns are spaced by width plus gap, rows by height alone. On A4, label 4 is in column 1,
    // row 1: left 7.2 + 66 = 73.2 mm, top 15.15 + 38.1 = 53.25 mm.
    const double left = sheet.left + (at % sheet.columns) * (sheet.width + sheet.gap);
    const double top = sheet.top + (at / sheet.columns) * sheet.height;
    const plans::Device& d = computed.devices[static_cast<std::size_t>(index)];
    const profiles::Profile& profile = plan.groups[d.group].profile;
    // Inside the label's edge, where a cutter's tolerance cannot take it.
    const double pad = 3;
    const double inner = sheet.width - 2 * pad;
    // Taller labels (A4's 38.1 mm) get the larger type and a 4.5 mm head; Letter's 25.4 mm labels
    // get a 3.5 mm head.
    const double text = sheet.height > 30 ? 9 : 7;
    // The address first, whole; the name takes what is left of the line.
    const QRectF head = mm.Rect(left + pad, top + pad, inner, text * 0.5);
    painter.setFont(Font(sheet.height > 30 ? 14 : 11));
    // The range's drawn width, measured at the size DrawFitted then uses, sets how much of the
    // head is left for the name and the number.
    const double range = FittedWidth(painter, head.width(), head.height(), Range(d));
    DrawFitted(painter, head, Qt::AlignRight | Qt::AlignVCenter, Range(d));
    // Then the device's number, whole too; the group's name is cut to what is left.
    painter.setFont(Font(sheet.height > 30 ? 9 : 7));
    // `rest` stops 2 mm short of the range. Only the gap needs converting, since the measured
    // widths are already in device units.
    const QRectF rest = head.adjusted(0, 0, -(range + mm(2)), 0);
    const QString number = QStringLiteral(" 第 %1 台").arg(d.number);
    const double number_width = FittedWidth(painter, rest.width(), rest.height(), number);
    const QString name = Q(plan.groups[d.group].name);
    const QRectF name_box = rest.adjusted(0, 0, -number_width, 0);
    // The number is drawn right after the name's fitted width, not at the box's right edge, so it
    // follows a short name directly.
    const double name_width = FittedWidth(painter, name_box.width(), name_box.height(), name);
    DrawFitted(painter, name_box, Qt::AlignLeft | Qt::AlignVCenter, name);
    DrawFitted(painter, QRectF(rest.left() + name_width, rest.top(), number_width, rest.height()),
               Qt::AlignLeft | Qt::AlignVCenter, number);
    // The switch area starts 1 mm below the head and reaches down to the padding at the label's
    // foot.
    const double switch_top = top + pad + text * 0.5 + 1;
    DrawSwitchOrWhy(painter, profile, d,
                    mm.Rect(left + pad, switch_top, inner, top + sheet.height - pad - switch_top));
  }
  return GoOn(progress, devices, devices) ? pages : 0;
}

}  // namespace

QString PrintDate() {
  bool number = false;
  // An unset or non-numeric variable fails to parse, and then today's local date is used.
  const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&number);
  const QDateTime when =
      number ? QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC) : QDateTime::currentDateTime();
  return when.toString(QStringLiteral("yyyy-MM-dd"));
}

int DrawPlan(QPagedPaintDevice& device, const plans::Plan& plan,
             const plans::ComputedPlan& computed, const PaperSettings& settings,
             const Progress& progress) {
  // Any size other than A4 is Letter.
  const QPageSize size(settings.size == PaperSize::kA4 ? QPageSize::A4 : QPageSize::Letter);
  if (settings.layout == PaperLayout::kChart) {
    // Chart margins are 15 mm at the sides and 12 mm at top and bottom.
    device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(15, 12, 15, 12),
                                     QPageLayout::Millimeter));
  } else {
    // The label grid is measured from the paper's edge.
    device.setPageLayout(
        QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  }
  // The painter begins on the device after its page layout is set. If it cannot begin, nothing is
  // drawn and 0 is returned.
  QPainter painter(&device);
  if (!painter.isActive()) return 0;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::black);
  return settings.layout == PaperLayout::kChart
             ? DrawChart(device, painter, plan, computed, settings, progress)
             : DrawLabels(device, painter, plan, computed, settings, progress);
}

QByteArray PlanPdf(const plans::Plan& plan, const plans::ComputedPlan& computed,
                   const PaperSettings& settings, const Progress& progress) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    // At 600 dpi, each of the Ruler's millimetres is about 23.6 units.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Quorbit"));
    writer.setTitle(Q(plan.name));
    // A stopped or failed drawing gives an empty array instead of a partial PDF.
    if (DrawPlan(writer, plan, computed, settings, progress) == 0) return {};
  }
  // The writer exists only inside the block above, so it has been destroyed before `bytes` is
  // returned.
  return bytes;
}

}  // namespace quorbit::chart
