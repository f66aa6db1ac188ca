// SPDX-License-Identifier: GPL-3.0-or-later
// How long a plan takes to compute, save and load: 512 devices in 8 groups of four profiles,
// half from a start and half at the next free addresses, as the planner recomputes on every
// edit; and the worst shapes for the sweep and the search (8 × 1024 devices on one address, a
// next-free group past 1024 scattered devices).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "plans/plan.h"
#include "plans/plan_file.h"
#include "tests/dimmer_profile.h"

namespace quorbit::plans {
namespace {

using namespace profiles;  // the conventions these plans are made of

Profile Wide16() {
  Profile wide;
  wide.name = "16 位网关";
  wide.switches = 16;
  for (int bit = 1; bit <= 16; ++bit) wide.address_bits.push_back(bit);
  return wide;
}

Group MakeGroup(std::string name, Profile profile, std::int64_t count, std::int64_t footprint,
                std::optional<std::int64_t> start, std::int64_t round = 0) {
  Group group;
  group.name = std::move(name);
  group.profile = std::move(profile);
  group.count = count;
  group.footprint = footprint;
  group.start = start;
  group.round = round;
  return group;
}

Plan Stage() {
  const Profile& dmx = *FindBuiltIn("dmx");
  const Profile& modbus = *FindBuiltIn("modbus");
  Plan plan;
  plan.name = "512 台";
  plan.groups = {
      MakeGroup("面光", dmx, 64, 3, 1),
      MakeGroup("LED", dmx, 64, 2, std::nullopt),
      MakeGroup("调光", Dimmer(), 64, 4, 513),
      MakeGroup("调光 2", Dimmer(), 64, 4, std::nullopt),
      MakeGroup("网关", Wide16(), 64, 8, 2000, 10),
      MakeGroup("传感器", Wide16(), 64, 5, std::nullopt, 16),
      MakeGroup("电表", modbus, 64, 1, 200),
      MakeGroup("备用", Wide16(), 64, 1, std::nullopt),
  };
  plan.groups[3].settings = {{"模式", "开关"}};
  return plan;
}

bool Placed(const ComputedPlan& computed) {
  for (const GroupOutcome& outcome : computed.groups) {
    if (outcome.problem) return false;
  }
  return computed.devices.size() == 512;
}

void ComputeStage(benchmark::State& state) {
  const Plan plan = Stage();
  if (!Placed(ComputePlan(plan))) state.SkipWithError("the stage has a group problem");
  for (auto _ : state) benchmark::DoNotOptimize(ComputePlan(plan));
}
BENCHMARK(ComputeStage)->Unit(benchmark::kMicrosecond);

void SaveStage(benchmark::State& state) {
  const Plan plan = Stage();
  for (auto _ : state) benchmark::DoNotOptimize(PlanToJson(plan));
}
BENCHMARK(SaveStage)->Unit(benchmark::kMicrosecond);

void LoadStage(benchmark::State& state) {
  const std::string json = PlanToJson(Stage());
  if (!ParsePlan(json, "stage.json").plan) state.SkipWithError("the stage does not load");
  for (auto _ : state) benchmark::DoNotOptimize(ParsePlan(json, "stage.json"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(LoadStage)->Unit(benchmark::kMicrosecond);

// Every device overlaps seven others.
void ComputeCrowded(benchmark::State& state) {
  Plan plan;
  for (int g = 0; g < 8; ++g) {
    plan.groups.push_back(MakeGroup("组" + std::to_string(g), *FindBuiltIn("dmx"), 1024, 1, 1));
  }
  for (auto _ : state) benchmark::DoNotOptimize(ComputePlan(plan));
}
BENCHMARK(ComputeCrowded)->Unit(benchmark::kMillisecond);

// Every other address taken: each next-free device of two addresses jumps the rest.
void ComputeNextFreePastScattered(benchmark::State& state) {
  Plan plan;
  plan.groups.push_back(MakeGroup("散", Wide16(), 1024, 1, 0, 2));
  plan.groups.push_back(MakeGroup("后", Wide16(), 1024, 2, std::nullopt));
  for (auto _ : state) benchmark::DoNotOptimize(ComputePlan(plan));
}
BENCHMARK(ComputeNextFreePastScattered)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorbit::plans

BENCHMARK_MAIN();
