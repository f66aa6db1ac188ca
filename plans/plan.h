// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plan of devices on one bus: groups of devices, each group with its own profile, placed in
// one address space whatever their profiles. The plan is computed here, once, for the planner
// window and for quorbit-cli alike. Pure: no Qt, texts in UTF-8.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "profiles/profile.h"

namespace quorbit::plans {

// The switch conventions a plan places devices of.
using profiles::Field;
using profiles::Profile;

inline constexpr std::int64_t kMostDevicesPerGroup = 1024;

// The numbers a group may hold, from lowest to highest.
struct Bounds {
  std::int64_t lowest = 0;
  std::int64_t highest = 0;
  bool Holds(std::int64_t value) const { return value >= lowest && value <= highest; }
};
struct GroupBounds {
  Bounds count, footprint, start, round;  // a round step of 0: none
};
// Far past any bus, and near enough that no sum of these leaves 64 bits.
inline constexpr std::int64_t kFarthest = std::int64_t{1} << 40;
// The planner and plan files; the planner also holds a group to its profile's range.
inline constexpr GroupBounds kPlannerBounds{
    {1, kMostDevicesPerGroup}, {1, kFarthest}, {-kFarthest, kFarthest}, {0, kFarthest}};
// quorbit-cli plan's options: more devices, and starts and footprints outside the profile's range
// placed and marked with warnings; leaving --round out is no step.
inline constexpr GroupBounds kCommandLineBounds{
    {1, 4096}, {1, kFarthest}, {-kFarthest, kFarthest}, {1, kFarthest}};

// What a plan is held to: its groups' numbers, and whether each group must start, and its
// devices fit, within its profile's range (a group outside it is a problem) or may lie outside
// (placed, its devices marked).
struct PlanLimits {
  GroupBounds bounds;
  bool within_range = true;
};
// The planner's, and plan files' wherever they are read.
inline constexpr PlanLimits kPlannerLimits{kPlannerBounds, true};
// quorbit-cli plan's own options, as it has always printed them.
inline constexpr PlanLimits kCommandLineLimits{kCommandLineBounds, false};

struct Group {
  std::string name;
  Profile profile;
  // The group's settings (baud, mode) by field name and value label; a field not named is 0.
  std::vector<std::pair<std::string, std::string>> settings;
  std::int64_t count = 1;             // devices in the group
  std::int64_t footprint = 1;         // addresses (channels) each device takes
  std::optional<std::int64_t> start;  // unset: the next free address
  std::int64_t round = 0;             // > 0: each device starts R after a round of the start
  friend bool operator==(const Group&, const Group&) = default;
};

struct Plan {
  std::string name;
  std::vector<Group> groups;
  friend bool operator==(const Plan&, const Plan&) = default;
};

// A field's value in a group.
struct Setting {
  std::string name;  // the field's
  std::int64_t value = 0;
  std::string label;  // the field's label for the value, or the value as a number
};

// The value a setting's text gives a field: one of its labels, or a whole number its switches
// hold (a field may have no labels at all); nothing otherwise.
std::optional<std::int64_t> SettingValue(const Field& field, std::string_view text);

// Settings given by field name and text, resolved against the profile: every field of it in its
// order, with the value given or 0; or nothing, and `why` (when given) says which setting names
// no field, is given twice or names no value. Every reader of a group's settings (the plan, the
// planner's switch, quorbit-cli's --field, the CSV and the chart) goes through here.
std::optional<std::vector<Setting>> ResolveSettings(
    const Profile& profile, std::span<const std::pair<std::string, std::string>> given,
    std::string* why = nullptr);

// What is wrong with a group on its own (a number outside the limits' bounds, a footprint larger
// than the profile's whole range or a start the profile cannot reach where the limits hold
// groups within it, a setting the profile has
// no field or value for or that is given twice, a name WhyNotName refuses, a profile that has a
// Problem()), in Chinese; nothing when it can be placed. A setting's label may also be a whole
// number the field's switches hold, as quorbit-cli's --field takes it.
std::optional<std::string> GroupProblem(const Group& group,
                                        const PlanLimits& limits = kPlannerLimits);

struct Device {
  std::size_t group = 0;    // index into Plan::groups
  std::int64_t number = 1;  // 1.. within its group
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::string pattern;                // empty where the first address cannot be set
  std::vector<std::string> warnings;  // in Chinese, in a fixed order
  bool overlaps = false;              // shares an address with another device
  bool reserved = false;              // takes an address the protocol sets aside
  bool past_max = false;              // its last address lies past the profile's highest
  bool unsettable = false;
};

struct GroupOutcome {
  // The group was not placed, and why; or, where a "next free" group ran out of room, why its
  // devices from that one on were not (those before it stay placed, to show where room ends).
  std::optional<std::string> problem;
  std::optional<std::int64_t> start;  // where its first device starts
  std::vector<Setting> settings;      // resolved, where the group has no problem of its own
};

struct ComputedPlan {
  std::vector<Device> devices;       // group by group, in order
  std::vector<GroupOutcome> groups;  // one per group
  // The address after the highest one any device takes (the lowest any group's profile accepts
  // when no device is placed) and reserved by no group's profile, where the next device would
  // go; nothing when it lies past the
  // highest address any profile accepts, or there is no group.
  std::optional<std::int64_t> next_free;
};

// Places every group in order. A group with a start: its first device starts there, each next
// one where the one before ends, moved on with a round step to the next address congruent to
// the start modulo the step (as quorbit-cli plan always did). A group without ("next free"):
// each device goes to the lowest address, past the end of the group's device before it, where
// its whole footprint fits without overlapping a device placed so far (the groups above it and
// its own), touches no reserved address and can be set by its profile; with a round step, only
// addresses congruent to the profile's lowest address modulo the step. Then marks overlaps
// between any two devices, devices past their profile's max, devices on reserved addresses and
// devices whose first address cannot be set. A next-free device must end by the profile's
// highest address; where none can, the group's problem says from which device on. Never slower
// than n log n in the devices, whatever the addresses. A group outside the limits is a problem,
// not placed.
ComputedPlan ComputePlan(const Plan& plan, const PlanLimits& limits = kPlannerLimits);

}  // namespace quorbit::plans
