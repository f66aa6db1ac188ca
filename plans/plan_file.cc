// SPDX-License-Identifier: GPL-3.0-or-later
#include "plans/plan_file.h"

#include <string>
#include <utility>

#include "profiles/json_reading.h"

namespace quorbit::plans {
namespace {

namespace reading = profiles::reading;
using profiles::Describe;
using profiles::Refusal;

using reading::Json;
using reading::Object;

// The "format" value a plan file must carry. ReadPlan refuses any file without it before reading
// anything else.
constexpr std::string_view kFormat = "quorbit-plan";
// The "start" text for a group with no start of its own. PlanToJson writes it and ReadStart reads
// it back as an unset start.
constexpr std::string_view kNext = "next";

// A number is taken as a whole number. The text "next" gives nothing, so the group goes to the
// next free address. Any other value is refused under the group's "start" key.
std::optional<std::int64_t> ReadStart(const Object& group) {
  const Json& start = group.At("start");
  if (start.is_number()) return Object::IntegerOf(start, group.Child("start"));
  if (!start.is_string() || start.get<std::string>() != kNext) {
    throw Refusal{group.Child("start"), "应是整数或 \"next\""};
  }
  return std::nullopt;
}

// A group's values are not checked against its profile here: a plan may be saved while a group
// is being edited, and the planner shows what is wrong with it (GroupProblem).
Group ReadGroup(const Object& object) {
  object.Only({"name", "profile", "settings", "count", "footprint", "start", "round"});
  Group group;
  if (object.Has("name")) group.name = object.Text("name");
  // The profile is read with this group's own key path, so a refusal inside it names the key under
  // this group.
  group.profile = reading::ReadProfile(object.At("profile"), object.Child("profile"));
  if (object.Has("settings")) {
    const Object settings(object.At("settings"), object.Child("settings"));
    for (const auto& [name, label] : settings.json().items()) {
      // A label must be text even when it is a number, such as "9600"; SettingValue and
      // ResolveSettings turn it into a value later.
      if (!label.is_string()) throw Refusal{settings.Child(name), "应是文本"};
      group.settings.emplace_back(name, label.get<std::string>());
    }
  }
  // Keys left out keep Group's defaults: count 1, footprint 1, start unset, round 0.
  if (object.Has("count")) group.count = object.Integer("count");
  if (object.Has("footprint")) group.footprint = object.Integer("footprint");
  if (object.Has("start")) group.start = ReadStart(object);
  if (object.Has("round")) group.round = object.Integer("round");
  return group;
}

Plan ReadPlan(const Json& json) {
  const Object top(json, "");
  // The format first, then the version: a newer file may well have keys this one does not know.
  if (!top.Has("format") || !top.At("format").is_string() ||
      top.At("format").get<std::string>() != kFormat) {
    throw Refusal{"", "不是 Quorbit 规划文件"};
  }
  const std::int64_t version = top.Integer("version");
  if (version > kPlanFileVersion) {
    throw Refusal{"", "这个规划文件来自较新的版本 " + std::to_string(version) +
                          "，本程序只读到版本 " + std::to_string(kPlanFileVersion)};
  }
  // A version of 0 or below is refused under the "version" key.
  if (version < 1) throw Refusal{"version", "版本号应至少为 1"};
  top.Only({"format", "version", "name", "groups"});
  Plan plan;
  if (top.Has("name")) plan.name = top.Text("name");
  if (top.Has("groups")) {
    // Groups keep the order of the file's array, and ComputePlan places them in that order.
    top.ForEach("groups", [&](const Object& group) { plan.groups.push_back(ReadGroup(group)); });
  }
  return plan;
}

}  // namespace

// ReadJson gives a plan or nothing, and on nothing it has filled the refusal. The error then puts
// `file` in front of it.
LoadedPlan ParsePlan(std::string_view json, std::string_view file) {
  LoadedPlan loaded;
  loaded.plan = reading::ReadJson<Plan>(json, ReadPlan, loaded.refusal);
  if (!loaded.plan) loaded.error = Describe(file, loaded.refusal);
  return loaded;
}

LoadedPlan LoadPlanFile(const std::string& path) {
  LoadedPlan loaded;
  // A file that cannot be read gets the same kind of message, named by its path.
  if (const auto bytes = reading::FileBytes(path, loaded.refusal)) return ParsePlan(*bytes, path);
  loaded.error = Describe(path, loaded.refusal);
  return loaded;
}

// Every key is written, defaults included, and an unset start is written as "next". ReadPlan then
// finds each value it would otherwise default.
std::string PlanToJson(const Plan& plan) {
  Json json;
  json["format"] = kFormat;
  json["version"] = kPlanFileVersion;
  json["name"] = plan.name;
  json["groups"] = Json::array();
  for (const Group& group : plan.groups) {
    Json settings = Json::object();
    for (const auto& [name, label] : group.settings) settings[name] = label;
    Json object;
    object["name"] = group.name;
    object["profile"] = reading::ProfileJson(group.profile);
    object["settings"] = std::move(settings);
    object["count"] = group.count;
    object["footprint"] = group.footprint;
    object["start"] = group.start ? Json(*group.start) : Json(kNext);
    object["round"] = group.round;
    json["groups"].push_back(std::move(object));
  }
  // Indented by 2 and not escaped to ASCII, so Chinese text stays readable. Invalid UTF-8 is
  // replaced rather than throwing.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace quorbit::plans
