// SPDX-License-Identifier: GPL-3.0-or-later
// The planner at work, offscreen: opening it the first time (built, shown and painted once),
// and an edit of a plan of 512 devices in 8 groups, from the edit until the plan is computed
// again and the window has painted what changed; that plan's chart, labels and spreadsheet.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <string>

#include "bench/bench_app.h"
#include "chart/paper.h"
#include "planner/window.h"
#include "plans/plan_csv.h"
#include "profiles/profile.h"

namespace quorbit {
namespace {

// 8 groups of 64 devices on one bus of 1 023 addresses: nine- and ten-switch conventions, one
// of them inverted, half placed at a start, half "next free", one with a round step.
plans::Plan BigPlan() {
  profiles::Profile ten;
  ten.name = "十位开关";
  ten.switches = 10;
  ten.address_bits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ten.min = 1;
  profiles::Profile inverted_ten = ten;
  inverted_ten.on_adds = false;
  plans::Plan plan;
  plan.name = "大型规划";
  for (int i = 0; i < 8; ++i) {
    plans::Group group;
    group.name = "组 " + std::to_string(i + 1);
    group.profile = i < 2 ? *profiles::FindBuiltIn("dmx") : i % 2 == 0 ? ten : inverted_ten;
    group.count = 64;
    group.footprint = i == 3 ? 2 : 1;
    if (i % 2 == 0) group.start = 1 + i * 100;
    group.round = i == 5 ? 3 : 0;
    plan.groups.push_back(group);
  }
  return plan;
}

void OpenFirstTime(benchmark::State& state) {
  for (auto _ : state) {
    planner::PlannerWindow* window = planner::OpenPlanner();
    window->repaint();
    QApplication::processEvents();
    state.PauseTiming();
    planner::DeletePlanner();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(OpenFirstTime)->Unit(benchmark::kMillisecond);

void EditOf512Devices(benchmark::State& state) {
  planner::PlannerWindow* window = planner::OpenPlanner();
  const plans::Plan plan = BigPlan();
  for (std::size_t i = 0; i < plan.groups.size(); ++i) {
    if (i == 0) {
      window->model().SetGroup(0, plan.groups[0]);
    } else {
      window->model().AddGroup(plan.groups[i]);
    }
  }
  window->SelectGroup(2);
  QApplication::processEvents();
  const auto& computed = window->model().computed();
  if (computed.devices.size() != 512) {
    std::string why = std::to_string(computed.devices.size()) + " devices";
    for (const auto& group : computed.groups) why += "; " + group.problem.value_or("");
    state.SkipWithError(why.c_str());
  }
  auto* count = window->findChild<QLineEdit*>(QStringLiteral("编辑框_每台地址数"));
  int footprint = 1;
  for (auto _ : state) {
    // The footprint of the third group, typed: the plan is computed again and shown.
    footprint = footprint == 1 ? 2 : 1;
    count->setText(QString::number(footprint));
    emit count->textEdited(count->text());
    window->repaint();
  }
  planner::DeletePlanner();
}
BENCHMARK(EditOf512Devices)->Unit(benchmark::kMillisecond);

// Paper of the same plan: the chart (64 pages) and the labels as PDF, and the spreadsheet.
void PaperOf512Devices(benchmark::State& state) {
  const plans::Plan plan = BigPlan();
  const plans::ComputedPlan computed = plans::ComputePlan(plan);
  chart::PaperSettings settings;
  settings.layout = state.range(0) == 0 ? chart::PaperLayout::kChart : chart::PaperLayout::kLabels;
  settings.date = QStringLiteral("2023-11-14");
  for (auto _ : state) benchmark::DoNotOptimize(chart::PlanPdf(plan, computed, settings));
}
BENCHMARK(PaperOf512Devices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void CsvOf512Devices(benchmark::State& state) {
  const plans::Plan plan = BigPlan();
  const plans::ComputedPlan computed = plans::ComputePlan(plan);
  for (auto _ : state) benchmark::DoNotOptimize(plans::PlanToCsv(plan, computed));
}
BENCHMARK(CsvOf512Devices)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorbit

int main(int argc, char** argv) {
  quorbit::BenchApplication application(argc, argv);
  // The first opening in a process is the one a user waits for: fonts and styles come cold.
  QElapsedTimer timer;
  timer.start();
  quorbit::planner::OpenPlanner()->repaint();
  QApplication::processEvents();
  std::printf("first opening in this process: %.1f ms\n", timer.nsecsElapsed() / 1e6);
  quorbit::planner::DeletePlanner();
  return quorbit::BenchApplication::Run(argc, argv);
}
