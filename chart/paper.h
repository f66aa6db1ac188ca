// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plan on paper, drawn onto any paged device (a PDF writer or a printer) by the same switch
// renderer as the screen: a chart of every device with its switch drawn large, or a sheet of
// labels, one a device. Black on white, vector only.
//
// Chart: A4 or Letter, portrait; a header with the plan's name and the date, page numbers at
// the foot; per device its group, number, addresses, switch and settings.
// Labels: on A4, the common 21-up sheet (3 columns × 7 rows of 63.5 × 38.1 mm, 7.2 mm from the
// left edge and 15.15 mm from the top, 2.5 mm between columns); on Letter, the common 30-up
// sheet (3 × 10 of 66.7 × 25.4 mm, 4.8 mm from the left, 12.7 mm from the top, 3.2 mm between
// columns). A label never spans two pages.

#include <QByteArray>
#include <QFont>
#include <QPagedPaintDevice>
#include <QString>
#include <functional>

#include "plans/plan.h"

namespace quorbit::chart {

enum class PaperLayout { kChart, kLabels };
enum class PaperSize { kA4, kLetter };

struct PaperSettings {
  PaperLayout layout = PaperLayout::kChart;
  PaperSize size = PaperSize::kA4;
  QString date;  // as printed in the chart's header
};

// The typeface of paper, at a size in points.
QFont PaperFont(double points);

// The date to print: that of SOURCE_DATE_EPOCH (UTC) when it is set, so that tests and
// builds get the same pages, else today's.
QString PrintDate();

// Told after each page with the devices drawn so far and all of them; false stops the drawing
// there. A page is quick, so a caller can keep a progress bar and its event loop going from it.
using Progress = std::function<bool(int drawn, int devices)>;

// Sets the device's page and draws every page; the number of pages drawn, 0 when the device
// could not be painted on or `progress` stopped the drawing.
int DrawPlan(QPagedPaintDevice& device, const plans::Plan& plan,
             const plans::ComputedPlan& computed, const PaperSettings& settings,
             const Progress& progress = {});

// The plan as the bytes of a PDF file, its CJK text embedded; empty when `progress` stopped it.
QByteArray PlanPdf(const plans::Plan& plan, const plans::ComputedPlan& computed,
                   const PaperSettings& settings, const Progress& progress = {});

}  // namespace quorbit::chart
