// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/paper_request.h"

#include <nlohmann/json.hpp>

#include "plans/plan_file.h"

namespace quorbit::cli {

using Json = nlohmann::ordered_json;

// Turns a PaperRequest into one line of JSON and reads such a line back. Writing nests the plan as
// a JSON object, not a string. Reading checks, in order: that the text is an object, that it holds
// only the five known keys, that the version is an integer equal to kPaperRequestVersion, that
// layout and paper take allowed values and strict is boolean, and then that the plan parses. The
// first failure sets `why` and returns nothing.
std::string WritePaperRequest(const PaperRequest& request) {
  Json json;
  json["version"] = kPaperRequestVersion;
  json["layout"] = request.layout;
  json["paper"] = request.paper;
  json["strict"] = request.strict;
  // Parsing PlanToJson's text embeds the plan as an object, so the reader's ParsePlan sees the
  // same shape a plan file has.
  json["plan"] = Json::parse(plans::PlanToJson(request.plan));
  return json.dump() + "\n";
}

std::optional<PaperRequest> ReadPaperRequest(std::string_view text, std::string& why) {
  // With exceptions off, text that is not JSON gives a discarded value, which is no object and
  // fails below.
  const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) {
    why = "请求不是一个 JSON 对象";
    return std::nullopt;
  }
  for (const auto& [key, value] : json.items()) {
    if (key != "version" && key != "layout" && key != "paper" && key != "strict" && key != "plan") {
      why = "请求中有不认识的键 " + key;
      return std::nullopt;
    }
  }
  const auto version = json.find("version");
  if (version == json.end() || !version->is_number_integer()) {
    why = "请求缺少版本号";
    return std::nullopt;
  }
  if (*version != kPaperRequestVersion) {
    why = "请求的版本 " + version->dump() + " 不是本程序所能读的 " +
          std::to_string(kPaperRequestVersion);
    return std::nullopt;
  }
  PaperRequest request;
  const auto layout = json.find("layout");
  const auto paper = json.find("paper");
  const auto strict = json.find("strict");
  const auto plan = json.find("plan");
  // A non-string layout or paper compares unequal to every literal, so it is refused here, before
  // get<std::string> runs.
  if (layout == json.end() || (*layout != "chart" && *layout != "labels") || paper == json.end() ||
      (*paper != "a4" && *paper != "letter") || strict == json.end() || !strict->is_boolean() ||
      plan == json.end()) {
    why = "请求应有 layout（chart 或 labels）、paper（a4 或 letter）、strict 和 plan";
    return std::nullopt;
  }
  request.layout = layout->get<std::string>();
  request.paper = paper->get<std::string>();
  request.strict = strict->get<bool>();
  // The plan is dumped back to text for ParsePlan, and "请求" is the name its errors carry.
  plans::LoadedPlan loaded = plans::ParsePlan(plan->dump(), "请求");
  if (!loaded.plan) {
    why = loaded.error;
    return std::nullopt;
  }
  request.plan = std::move(*loaded.plan);
  return request;
}

}  // namespace quorbit::cli
