// SPDX-License-Identifier: GPL-3.0-or-later
#include "plans/plan.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <numeric>
#include <string_view>
#include <utility>

#include "profiles/file.h"

namespace quorbit::plans {
namespace {

using profiles::FieldLabel;
using profiles::Quoted;
using profiles::Reserved;
using profiles::WholeNumber;
using profiles::WhyNotName;

// Starts, footprints and round steps may be anything a file holds: sums of them are worked out
// in 128 bits, where no two 64-bit values can overflow, and checked back into 64 bits.
__extension__ typedef __int128 Wide;

constexpr Wide kLeast = std::numeric_limits<std::int64_t>::min();
constexpr Wide kMost = std::numeric_limits<std::int64_t>::max();

using Values = std::vector<std::pair<std::string, std::int64_t>>;

Wide Mod(Wide value, Wide modulus) {
  const Wide rest = value % modulus;
  return rest < 0 ? rest + modulus : rest;
}

// x with value × x ≡ 1 (mod modulus), for value and modulus without a common factor.
Wide Inverse(Wide value, Wide modulus) {
  Wide r0 = Mod(value, modulus);
  Wide r1 = modulus;
  Wide s0 = 1;
  Wide s1 = 0;
  while (r1 != 0) {
    const Wide q = r0 / r1;
    r0 = std::exchange(r1, r0 - q * r1);
    s0 = std::exchange(s1, s0 - q * s1);
  }
  return Mod(s0, modulus);
}

// The addresses residue + k × step: where a "next free" device may start.
struct Lattice {
  Wide residue = 0;
  Wide step = 1;
  Wide From(Wide address) const { return address + Mod(residue - address, step); }
};

// The addresses the profile can set (value × scale + offset), and with a round step only those
// congruent to its lowest address modulo the step; nothing when no address is both. The two
// congruences are joined into one, so that the search jumps straight to the next start.
std::optional<Lattice> Starts(const Profile& profile, std::int64_t round) {
  Lattice settable{Mod(profile.offset, profile.scale), profile.scale};
  if (round <= 0) return settable;
  const Wide lowest = LowestAddress(profile);
  const Wide common = std::gcd(profile.scale, round);
  const Wide apart = Mod(lowest, round) - settable.residue;
  if (apart % common != 0) return std::nullopt;
  const Wide other = round / common;
  const Wide times =
      Mod(Mod(apart / common, other) * Inverse(settable.step / common, other), other);
  const Wide step = settable.step * other;
  return Lattice{Mod(settable.residue + settable.step * times, step), step};
}

// Disjoint address ranges by first address; touching ones are merged, so that a free address
// is always right past a range's end.
class Ranges {
 public:
  void Add(std::int64_t first, std::int64_t last) {
    auto next = ranges_.upper_bound(first);
    if (next != ranges_.begin()) {
      const auto before = std::prev(next);
      if (Wide{before->second} + 1 >= first) {
        first = before->first;
        last = std::max(last, before->second);
        next = ranges_.erase(before);
      }
    }
    while (next != ranges_.end() && Wide{next->first} <= Wide{last} + 1) {
      last = std::max(last, next->second);
      next = ranges_.erase(next);
    }
    ranges_.emplace_hint(next, first, last);
  }

  // The last address of the last range that shares an address with from..to, or nothing.
  std::optional<std::int64_t> EndOfLastMeeting(Wide from, Wide to) const {
    if (from > to || to < kLeast) return std::nullopt;
    auto after = to > kMost ? ranges_.end() : ranges_.upper_bound(static_cast<std::int64_t>(to));
    if (after == ranges_.begin()) return std::nullopt;
    const auto meeting = std::prev(after);
    if (Wide{meeting->second} < from) return std::nullopt;
    return meeting->second;
  }

 private:
  std::map<std::int64_t, std::int64_t> ranges_;
};

std::optional<std::string> Check(const Group& group, const PlanLimits& limits) {
  // A profile the file reader would refuse could divide by a zero scale further on.
  if (const auto problem = Problem(group.profile)) {
    return "方案有误：" + (problem->key.empty() ? "" : problem->key + "：") + problem->what;
  }
  if (const auto why = WhyNotName(group.name)) return "组名" + *why;
  const GroupBounds& bounds = limits.bounds;
  const bool limit_range = limits.within_range;
  auto outside = [](std::string_view what, const Bounds& allowed, std::int64_t value) {
    return std::string(what) + "应在 " + std::to_string(allowed.lowest) + "–" +
           std::to_string(allowed.highest) + " 之间，而不是 " + std::to_string(value);
  };
  if (!bounds.count.Holds(group.count)) return outside("设备台数", bounds.count, group.count);
  if (group.footprint < 1) {
    return "每台地址数应至少为 1，而不是 " + std::to_string(group.footprint);
  }
  if (!bounds.footprint.Holds(group.footprint)) {
    return outside("每台地址数", bounds.footprint, group.footprint);
  }
  if (group.round < 0) {
    return "对齐步长应为 0（不对齐）或正数，而不是 " + std::to_string(group.round);
  }
  const std::int64_t lowest = LowestAddress(group.profile);
  const std::int64_t highest = HighestAddress(group.profile);
  if (limit_range && Wide{group.footprint} > Wide{highest} - lowest + 1) {
    return "每台地址数 " + std::to_string(group.footprint) + " 大于总线的全部地址 " +
           std::to_string(lowest) + "–" + std::to_string(highest);
  }
  if (limit_range && group.start && *group.start < lowest) {
    return "首地址 " + std::to_string(*group.start) + " 低于最小地址 " + std::to_string(lowest);
  }
  if (limit_range && group.start && *group.start > highest) {
    return "首地址 " + std::to_string(*group.start) + " 超出最大地址 " + std::to_string(highest);
  }
  // Past the profile's range, the bounds; within them no sum below leaves 64 bits.
  if (group.round > bounds.round.highest) return outside("对齐步长", bounds.round, group.round);
  if (group.start && !bounds.start.Holds(*group.start)) {
    return outside("首地址", bounds.start, *group.start);
  }
  std::string why;
  if (!ResolveSettings(group.profile, group.settings, &why)) return why;
  return std::nullopt;
}

// Puts a group's device number n at first..last.
using Place = std::function<void(std::int64_t, std::int64_t, std::int64_t)>;

// From the group's start, each device where the one before ends, moved on to the next address
// congruent to the start modulo the round step.
std::optional<std::string> PlaceFromStart(const Group& group, const Place& place) {
  const Wide start = *group.start;
  Wide first = start;
  for (std::int64_t number = 1; number <= group.count; ++number) {
    const Wide last = first + group.footprint - 1;
    if (last > kMost) {
      return "第 " + std::to_string(number) + " 台的地址超出可表示的范围";
    }
    place(number, static_cast<std::int64_t>(first), static_cast<std::int64_t>(last));
    first = last + 1;
    if (group.round > 0) {
      first = start + (first - start + group.round - 1) / group.round * group.round;
    }
  }
  return std::nullopt;
}

// Each device at the lowest start past the device before where its footprint meets no taken and
// no reserved address. A start that meets one jumps past the range it meets, then to the next
// start the lattice allows, so the search takes a step per range passed, not per address.
// `taken` grows as `place` puts each device.
std::optional<std::string> PlaceNextFree(const Group& group, const Ranges& taken,
                                         const Place& place) {
  const Profile& profile = group.profile;
  const Wide highest = HighestAddress(profile);
  auto no_room = [&](std::int64_t number) {
    return "从第 " + std::to_string(number) + " 台起找不到空闲地址（到最大地址 " +
           std::to_string(HighestAddress(profile)) + " 为止）";
  };
  const std::optional<Lattice> starts = Starts(profile, group.round);
  if (!starts) return no_room(1);
  Ranges reserved;
  for (const Reserved& range : profile.reserved) reserved.Add(range.from, range.to);
  Wide from = LowestAddress(profile);
  for (std::int64_t number = 1; number <= group.count; ++number) {
    Wide first = from;
    Wide last = 0;
    for (;;) {
      first = starts->From(first);
      last = first + group.footprint - 1;
      if (last > highest) return no_room(number);
      if (const auto end = taken.EndOfLastMeeting(first, last)) {
        first = Wide{*end} + 1;
      } else if (const auto end_reserved = reserved.EndOfLastMeeting(first, last)) {
        first = Wide{*end_reserved} + 1;
      } else {
        break;
      }
    }
    // Both lie within the profile's range, so within 64 bits.
    place(number, static_cast<std::int64_t>(first), static_cast<std::int64_t>(last));
    from = last + 1;
  }
  return std::nullopt;
}

// The devices one device shares an address with: how many, and the first few of them.
struct Overlap {
  std::size_t count = 0;
  std::vector<std::size_t> first_few;  // the one reaching furthest from below, then by address
};
constexpr std::size_t kOverlapsNamed = 3;

// Sorted by first address, the devices a device meets are those starting within it, and those
// starting below it that reach it; their number is (the devices starting by its last address) -
// (those ending below its first) - itself, so each device costs two binary searches.
std::vector<Overlap> Overlaps(const std::vector<Device>& devices) {
  const std::size_t n = devices.size();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return devices[a].first < devices[b].first;
  });
  std::vector<std::int64_t> firsts(n);
  std::vector<std::int64_t> lasts(n);
  for (std::size_t i = 0; i < n; ++i) {
    firsts[i] = devices[order[i]].first;
    lasts[i] = devices[i].last;
  }
  std::sort(lasts.begin(), lasts.end());
  // reaching[k]: of the first k in address order, the one whose last address is largest.
  std::vector<std::size_t> reaching(n + 1, n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t best = reaching[k];
    reaching[k + 1] = best == n || devices[order[k]].last > devices[best].last ? order[k] : best;
  }
  std::vector<Overlap> overlaps(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Device& device = devices[i];
    const auto starting_by_last = static_cast<std::size_t>(
        std::upper_bound(firsts.begin(), firsts.end(), device.last) - firsts.begin());
    const auto ending_below = static_cast<std::size_t>(
        std::lower_bound(lasts.begin(), lasts.end(), device.first) - lasts.begin());
    Overlap& overlap = overlaps[i];
    overlap.count = starting_by_last - ending_below - 1;
    if (overlap.count == 0) continue;
    const auto below = static_cast<std::size_t>(
        std::lower_bound(firsts.begin(), firsts.end(), device.first) - firsts.begin());
    if (const std::size_t from_below = reaching[below];
        from_below != n && devices[from_below].last >= device.first) {
      overlap.first_few.push_back(from_below);
    }
    for (std::size_t k = below; k < starting_by_last && overlap.first_few.size() < kOverlapsNamed;
         ++k) {
      if (order[k] != i) overlap.first_few.push_back(order[k]);
    }
  }
  return overlaps;
}

// Patterns and warnings, in the order quorbit-cli plan has always printed them, overlaps last.
void Mark(const Plan& plan, const std::vector<std::vector<Setting>>& settings,
          std::vector<Device>& devices) {
  std::vector<Values> values(plan.groups.size());
  for (std::size_t g = 0; g < plan.groups.size(); ++g) {
    for (const Setting& setting : settings[g]) values[g].emplace_back(setting.name, setting.value);
  }
  const auto overlaps = Overlaps(devices);
  for (std::size_t i = 0; i < devices.size(); ++i) {
    Device& device = devices[i];
    const Profile& profile = plan.groups[device.group].profile;
    if (const auto why = WhyNotSettable(profile, device.first)) {
      device.unsettable = true;
      device.warnings.push_back("首地址不能设置：" + *why);
    } else {
      device.pattern = PatternFor(profile, device.first, values[device.group]);
    }
    const std::int64_t highest = HighestAddress(profile);
    if (device.last > highest) {
      device.past_max = true;
      device.warnings.push_back("末地址超出最大地址 " + std::to_string(highest));
    }
    for (const Reserved& range : profile.reserved) {
      if (range.from <= device.last && range.to >= device.first) {
        device.reserved = true;
        device.warnings.push_back("占用保留地址 " +
                                  std::to_string(std::max(range.from, device.first)) + "：" +
                                  range.why);
        break;
      }
    }
    if (const Overlap& overlap = overlaps[i]; overlap.count > 0) {
      device.overlaps = true;
      std::string with;
      for (const std::size_t other : overlap.first_few) {
        with += (with.empty() ? "" : "、") + Quoted(plan.groups[devices[other].group].name) +
                "第 " + std::to_string(devices[other].number) + " 台";
      }
      if (overlap.count > overlap.first_few.size()) {
        with += "等 " + std::to_string(overlap.count) + " 台";
      }
      device.warnings.push_back("与" + with + "重叠");
    }
  }
}

std::optional<std::int64_t> NextFree(const Plan& plan, const std::vector<Device>& devices) {
  if (plan.groups.empty()) return std::nullopt;
  Wide lowest = kMost;
  Wide highest = kLeast;
  for (const Group& group : plan.groups) {
    lowest = std::min<Wide>(lowest, LowestAddress(group.profile));
    highest = std::max<Wide>(highest, HighestAddress(group.profile));
  }
  // Past the bus's last device, where the next one would go (a hole below is not "next"), and
  // on no address a protocol of the bus sets aside.
  Wide free = lowest;
  for (const Device& device : devices) free = std::max<Wide>(free, Wide{device.last} + 1);
  Ranges reserved;
  for (const Group& group : plan.groups) {
    for (const Reserved& range : group.profile.reserved) reserved.Add(range.from, range.to);
  }
  while (free <= highest) {
    const auto end = reserved.EndOfLastMeeting(free, free);
    if (!end) break;
    free = Wide{*end} + 1;
  }
  if (free > highest) return std::nullopt;
  return static_cast<std::int64_t>(free);
}

}  // namespace

std::optional<std::int64_t> SettingValue(const Field& field, std::string_view label) {
  for (const auto& [labelled, value] : field.values) {
    if (labelled == label) return value;
  }
  const auto number = WholeNumber(label);
  if (!number || *number < 0 || field.bits.size() >= 63 ||
      *number >= (std::int64_t{1} << field.bits.size())) {
    return std::nullopt;
  }
  return number;
}

std::optional<std::vector<Setting>> ResolveSettings(
    const Profile& profile, std::span<const std::pair<std::string, std::string>> given,
    std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<std::vector<Setting>> {
    if (why != nullptr) *why = std::move(reason);
    return std::nullopt;
  };
  std::vector<std::optional<std::int64_t>> values(profile.fields.size());
  for (const auto& setting : given) {
    const std::string& name = setting.first;
    const std::string& label = setting.second;
    const auto field = std::find_if(profile.fields.begin(), profile.fields.end(),
                                    [&](const Field& candidate) { return candidate.name == name; });
    if (field == profile.fields.end()) return refuse("方案中没有设置项" + Quoted(name));
    auto& value = values[static_cast<std::size_t>(field - profile.fields.begin())];
    if (value) return refuse("设置项" + Quoted(name) + "给了两次");
    value = SettingValue(*field, label);
    if (!value) return refuse("设置项" + Quoted(name) + "没有值" + Quoted(label));
  }
  std::vector<Setting> settings;
  for (std::size_t f = 0; f < profile.fields.size(); ++f) {
    const Field& field = profile.fields[f];
    const std::int64_t value = values[f].value_or(0);
    settings.push_back({field.name, value, FieldLabel(field, value)});
  }
  return settings;
}

std::optional<std::string> GroupProblem(const Group& group, const PlanLimits& limits) {
  return Check(group, limits);
}

ComputedPlan ComputePlan(const Plan& plan, const PlanLimits& limits) {
  ComputedPlan computed;
  computed.groups.resize(plan.groups.size());
  Ranges taken;
  for (std::size_t g = 0; g < plan.groups.size(); ++g) {
    const Group& group = plan.groups[g];
    GroupOutcome& outcome = computed.groups[g];
    outcome.problem = Check(group, limits);
    if (outcome.problem) continue;
    outcome.settings = *ResolveSettings(group.profile, group.settings);
    const Place place = [&](std::int64_t number, std::int64_t first, std::int64_t last) {
      Device device;
      device.group = g;
      device.number = number;
      device.first = first;
      device.last = last;
      computed.devices.push_back(std::move(device));
      taken.Add(first, last);
      if (number == 1) outcome.start = first;
    };
    outcome.problem =
        group.start ? PlaceFromStart(group, place) : PlaceNextFree(group, taken, place);
  }
  std::vector<std::vector<Setting>> settings;
  for (const GroupOutcome& outcome : computed.groups) settings.push_back(outcome.settings);
  Mark(plan, settings, computed.devices);
  computed.next_free = NextFree(plan, computed.devices);
  return computed;
}

}  // namespace quorbit::plans
