// SPDX-License-Identifier: GPL-3.0-or-later
// Properties of plan files for any bytes: a file is either refused with a message or loads into
// a plan that saves back to a file loading to the same plan; the plan is then computed in
// bounded time, and every device it places reads back from its pattern, lies within 64 bits,
// and is marked for what is wrong with it, its group's name fits in a row; its spreadsheet has
// a row per device.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plans/plan_csv.h"
#include "plans/plan_file.h"
#include "tests/fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorbit::plans;
  using namespace quorbit::profiles;
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  const LoadedPlan loaded = ParsePlan(json, "fuzz.json");
  if (!loaded.plan) {
    CHECK(!loaded.error.empty());
    return 0;
  }
  const Plan& plan = *loaded.plan;
  const LoadedPlan again = ParsePlan(PlanToJson(plan), "saved.json");
  CHECK(again.plan);
  CHECK(*again.plan == plan);
  const ComputedPlan computed = ComputePlan(plan);
  CHECK(computed.groups.size() == plan.groups.size());
  for (const Device& device : computed.devices) {
    CHECK(device.group < plan.groups.size());
    // A placed group's name keeps a tab-separated row whole.
    CHECK(!WhyNotName(plan.groups[device.group].name));
    CHECK(device.first <= device.last);
    const Profile& profile = plan.groups[device.group].profile;
    CHECK(device.unsettable == device.pattern.empty());
    if (!device.pattern.empty()) {
      const auto reading = ReadPattern(profile, device.pattern);
      CHECK(reading);
      CHECK(reading->address == device.first);
    }
    CHECK(device.past_max == (device.last > HighestAddress(profile)));
    CHECK(device.overlaps || device.reserved || device.past_max || device.unsettable ||
          device.warnings.empty());
  }
  const std::string csv = PlanToCsv(plan, computed);
  CHECK(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')) >=
        computed.devices.size() + 1);
  return 0;
}
