// SPDX-License-Identifier: GPL-3.0-or-later
// Plans on paper, read back by a real PDF reader (poppler's pdfinfo, pdffonts, pdftotext and
// pdftoppm): pages and their size, the CJK fonts embedded, the text of the chart, each label
// inside its place on the sheet, and the switches drawn as the screen renderer draws them.

#include "chart/paper.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/switch_drawing.h"
#include "tests/dimmer_profile.h"

namespace quorbit::chart {
namespace {

using plans::Plan;

// A stage of three conventions: nine switches, ten inverted ones drawn ON down and printed
// 开/关 with a setting, eight with reserved addresses.
Plan Stage(std::int64_t heads = 4) {
  profiles::Profile dimmer = profiles::Dimmer();
  dimmer.on_side_up = false;
  Plan plan;
  plan.name = "剧场一楼";
  plan.groups = {{"摇头灯", *profiles::FindBuiltIn("dmx"), {}, heads, 24, 1, 0},
                 {"调光", dimmer, {{"模式", "开关"}}, 2, 4, std::nullopt, 20},
                 {"电表", *profiles::FindBuiltIn("modbus"), {}, 3, 1, 244, 0}};
  return plan;
}

class PaperTest : public ::testing::Test {
 protected:
  // The PDF of the plan in a file; its path.
  QString Pdf(const Plan& plan, PaperSettings settings) {
    settings.date = QStringLiteral("2023-11-14");
    const QByteArray bytes = PlanPdf(plan, plans::ComputePlan(plan), settings);
    const QString path = folder_.filePath(QStringLiteral("规划.pdf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }
  static QString Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
  }
  static QString Info(const QString& pdf, const QString& key) {
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(Run(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
  }
  QTemporaryDir folder_;
};

TEST_F(PaperTest, ChartReadsBackWithItsTextPagesAndFonts) {
  const QString pdf = Pdf(Stage(), {});
  EXPECT_EQ(Info(pdf, QStringLiteral("Pages")), QStringLiteral("2"));  // 9 devices, 8 a page
  EXPECT_TRUE(Info(pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842")));
  EXPECT_EQ(Info(pdf, QStringLiteral("Title")), QStringLiteral("剧场一楼"));
  // Every font is in the file, so that it reads the same without ours.
  const QStringList fonts = Run(QStringLiteral("pdffonts"), {pdf}).split(u'\n').mid(2);
  ASSERT_FALSE(fonts.filter(QRegularExpression(QStringLiteral("\\S"))).isEmpty());
  for (const QString& font : fonts) {
    if (font.trimmed().isEmpty()) continue;
    EXPECT_TRUE(font.contains(QRegularExpression(QStringLiteral("\\syes\\s"))))
        << font.toStdString();
  }
  const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
  for (const QString& expected :
       {QStringLiteral("2023-11-14"), QStringLiteral("第 1 页，共 2 页"),
        QStringLiteral("第 2 页，共 2 页"), QStringLiteral("73-96"), QStringLiteral("模式：开关"),
        QStringLiteral("▼开"), QStringLiteral("244")}) {
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
  }
  // The ten-switch dimmer's row: its range, then its switches numbered 1 to 10 as printed.
  EXPECT_TRUE(
      text.contains(QRegularExpression(QStringLiteral("101-104\\s+1\\s+2\\s+3\\s+4\\s+5\\s+"
                                                      "6\\s+7\\s+8\\s+9\\s+10\\b"))))
      << text.toStdString();
  const QString letter = Pdf(Stage(), {PaperLayout::kChart, PaperSize::kLetter, {}});
  EXPECT_TRUE(Info(letter, QStringLiteral("Page size")).startsWith(QStringLiteral("612 x 792")));
}

// Each label's address stands inside its own place of the 21-up A4 grid, and the sheet turns
// after 21.
TEST_F(PaperTest, LabelsKeepToTheSheetsGrid) {
  const Plan plan = Stage(20);  // 20 + 2 + 3 = 25 labels
  const QString pdf = Pdf(plan, {PaperLayout::kLabels, PaperSize::kA4, {}});
  EXPECT_EQ(Info(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
  const QString boxes = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, "-"});
  const auto computed = plans::ComputePlan(plan);
  constexpr double kPoint = 72 / 25.4;
  const QRegularExpression word(
      QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                     "yMax=\"([\\d.]+)\">([^<]*)</word>"));
  const QStringList pages = boxes.split(QStringLiteral("<page "));
  ASSERT_EQ(pages.size(), 3);
  for (std::size_t i = 0; i < computed.devices.size(); ++i) {
    const auto& device = computed.devices[i];
    // The label's address as a technician reads it: the first, or first and last.
    const QString address = device.first == device.last
                                ? QString::number(device.first)
                                : QStringLiteral("%1-%2").arg(device.first).arg(device.last);
    const int at = static_cast<int>(i) % 21;
    const double left = (7.2 + (at % 3) * (63.5 + 2.5)) * kPoint;
    const double top = (15.15 + (at / 3) * 38.1) * kPoint;
    bool found = false;
    for (auto match = word.globalMatch(pages[1 + static_cast<int>(i) / 21]); match.hasNext();) {
      const auto m = match.next();
      if (m.captured(5) != address) continue;
      if (m.captured(1).toDouble() >= left && m.captured(3).toDouble() <= left + 63.5 * kPoint &&
          m.captured(2).toDouble() >= top && m.captured(4).toDouble() <= top + 38.1 * kPoint) {
        found = true;
      }
    }
    EXPECT_TRUE(found) << "label " << i + 1 << " (" << address.toStdString() << ")";
  }
}

// The words of a PDF's pages as pdftotext places them, in points.
struct Word {
  QRectF box;
  QString text;
};
std::vector<std::vector<Word>> Words(const QString& bboxes) {
  static const QRegularExpression kWord(
      QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                     "yMax=\"([\\d.]+)\">([^<]*)</word>"));
  std::vector<std::vector<Word>> pages;
  for (const QString& page : bboxes.split(QStringLiteral("<page ")).mid(1)) {
    pages.emplace_back();
    for (auto match = kWord.globalMatch(page); match.hasNext();) {
      const auto m = match.next();
      pages.back().push_back({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                     QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                              m.captured(5)});
    }
  }
  return pages;
}

// Names and position labels at the longest a profile and a plan allow keep to their boxes on
// the chart and on labels: no word over another, the group's name inside its column, each
// label's words inside the label, and the names cut short with "…".
TEST_F(PaperTest, LongNamesKeepToTheirBoxes) {
  Plan plan = Stage();
  const std::string longest(profiles::kLongestName, 'W');
  plan.name = longest;
  plan.groups[0].name = longest;
  plan.groups[1].name = std::string(profiles::kLongestName / 2, 'M') + " " +
                        std::string(profiles::kLongestName / 2 - 1, 'M');
  plan.groups[1].profile.on_label = "接通位置在这一侧接通位置在这一侧";
  plan.groups[1].profile.off_label = "断开位置在那一侧断开位置在那一侧";
  ASSERT_FALSE(plans::ComputePlan(plan).groups[0].problem.has_value());
  constexpr double kPoint = 72 / 25.4;
  // Boxes may touch where glyphs' advances meet; an overlap is more than that.
  auto overlap = [](const QRectF& a, const QRectF& b) {
    const QRectF both = a.intersected(b);
    return both.width() > 0.5 && both.height() > 0.5;
  };
  for (const PaperLayout layout : {PaperLayout::kChart, PaperLayout::kLabels}) {
    SCOPED_TRACE(layout == PaperLayout::kChart ? "chart" : "labels");
    const QString pdf = Pdf(plan, {layout, PaperSize::kA4, {}});
    const auto pages = Words(Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, "-"}));
    ASSERT_FALSE(pages.empty());
    bool elided = false;
    for (const std::vector<Word>& words : pages) {
      for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& word = words[i];
        elided = elided || word.text.endsWith(u'…');
        EXPECT_LT(word.text.size(), 150) << word.text.toStdString();
        for (std::size_t j = i + 1; j < words.size(); ++j) {
          EXPECT_FALSE(overlap(word.box, words[j].box))
              << word.text.toStdString() << " over " << words[j].text.toStdString();
        }
        if (layout == PaperLayout::kChart && word.text.startsWith(u'W') &&
            word.box.top() > 30 * kPoint) {
          // The group's column: 45 mm from the margin of 15 mm.
          EXPECT_LE(word.box.right(), (15 + 45) * kPoint + 1) << word.text.toStdString();
        }
        if (layout == PaperLayout::kLabels) {
          bool inside = false;
          for (int at = 0; at < 21; ++at) {
            const QRectF label((7.2 + (at % 3) * (63.5 + 2.5)) * kPoint,
                               (15.15 + (at / 3) * 38.1) * kPoint, 63.5 * kPoint, 38.1 * kPoint);
            inside = inside || label.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box);
          }
          EXPECT_TRUE(inside) << word.text.toStdString();
        }
      }
    }
    EXPECT_TRUE(elided);
    // Each label keeps its device's number whole, however long its group's name.
    if (layout == PaperLayout::kLabels) {
      const auto numbered = std::count_if(pages[0].begin(), pages[0].end(),
                                          [](const Word& word) { return word.text == u"台"; });
      EXPECT_EQ(numbered, static_cast<long>(plans::ComputePlan(plan).devices.size()));
    }
  }
}

// Long paper tells how far it has come after each page, and stops where it is told to: no
// PDF then, and no page past the one that said stop.
TEST_F(PaperTest, ProgressCountsEveryDeviceAndCanStop) {
  const Plan plan = Stage(60);
  const auto computed = plans::ComputePlan(plan);
  const int devices = static_cast<int>(computed.devices.size());
  ASSERT_GT(devices, 2 * 21);  // three sheets of labels at least
  for (const PaperLayout layout : {PaperLayout::kChart, PaperLayout::kLabels}) {
    SCOPED_TRACE(layout == PaperLayout::kChart ? "chart" : "labels");
    std::vector<int> told;
    const QByteArray whole =
        PlanPdf(plan, computed, {layout, PaperSize::kA4, {}}, [&](int drawn, int all) {
          EXPECT_EQ(all, devices);
          told.push_back(drawn);
          return true;
        });
    EXPECT_TRUE(whole.startsWith("%PDF-"));
    ASSERT_GE(told.size(), 3u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), devices);
    int calls = 0;
    const QByteArray stopped = PlanPdf(plan, computed, {layout, PaperSize::kA4, {}},
                                       [&](int, int) { return ++calls < 2; });
    EXPECT_TRUE(stopped.isEmpty());
    EXPECT_EQ(calls, 2);
  }
}

// The first row's switch on the page, as pdftoppm shows it at 100 dpi, against the screen
// renderer drawing the same switch in the same place at the same scale.
TEST_F(PaperTest, PageSwitchesAreTheRenderersDrawing) {
  const Plan plan = Stage();
  const QString pdf = Pdf(plan, {});
  const QString prefix = folder_.filePath(QStringLiteral("page"));
  Run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QStringLiteral("1"),
       QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-gray"), pdf, prefix});
  QImage page(prefix + QStringLiteral("-1.pgm"));
  ASSERT_FALSE(page.isNull());
  constexpr double kDots = 100 / 25.4;
  const double width = 24 * SwitchDrawing::AspectRatio(9);
  const QRectF area((15 + 47) * kDots, (12 + 14 + 3) * kDots, width * kDots, 24 * kDots);
  const QRect crop = area.toAlignedRect();
  QImage drawn(crop.size(), QImage::Format_Grayscale8);
  drawn.setDotsPerMeterX(static_cast<int>(std::lround(100 / 0.0254)));
  drawn.setDotsPerMeterY(static_cast<int>(std::lround(100 / 0.0254)));
  drawn.fill(Qt::white);
  {
    QPainter painter(&drawn);
    painter.translate(-crop.topLeft());
    painter.setFont(PaperFont(8));
    const auto computed = plans::ComputePlan(plan);
    SwitchDrawing(plan.groups[0].profile, computed.devices[0].pattern, area)
        .Paint(painter, PaperColours());
  }
  const QImage printed = page.copy(crop).convertToFormat(QImage::Format_Grayscale8);
  // Darkness of a part of each picture, 0 (white) to 255.
  auto darkness = [&](const QImage& image, QRectF part) {
    const QRect pixels = part.translated(-crop.topLeft()).toAlignedRect() & image.rect();
    double sum = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
      for (int x = pixels.left(); x <= pixels.right(); ++x) sum += 255 - qGray(image.pixel(x, y));
    }
    return sum / std::max(1, pixels.width() * pixels.height());
  };
  // Each lever stands on the same side in both, and the whole pictures differ only by how the
  // two rasterisers smooth thin lines.
  const SwitchDrawing drawing(plan.groups[0].profile, plans::ComputePlan(plan).devices[0].pattern,
                              area);
  for (int number = 1; number <= 9; ++number) {
    SCOPED_TRACE(number);
    const QRectF slot = drawing.SlotRect(number);
    const QRectF upper(slot.left(), slot.top(), slot.width(), slot.height() / 2);
    const QRectF lower = upper.translated(0, slot.height() / 2);
    EXPECT_EQ(darkness(printed, upper) > darkness(printed, lower),
              darkness(drawn, upper) > darkness(drawn, lower));
    EXPECT_GT(std::abs(darkness(printed, upper) - darkness(printed, lower)), 60);
  }
  EXPECT_NEAR(darkness(printed, area), darkness(drawn, area), 25);
}

}  // namespace
}  // namespace quorbit::chart
