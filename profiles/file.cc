// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/file.h"

#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "files/reader.h"
#include "profiles/json_reading.h"

namespace quorbit::profiles {
namespace {

using reading::Json;
using reading::Object;

// The most switches a profile may have. Because address and field switches must be distinct
// numbers in 1..switches, it also keeps every 1 << count shift below 1 << 16.
constexpr int kMostSwitches = 16;

}  // namespace

namespace reading {

// Reads each key with the checks that need only that key, and leaves keys not given at Profile's
// defaults. Problem then checks the profile as a whole. `path` is put in front of the key of any
// refusal Problem gives.
Profile ReadProfile(const Json& json, const std::string& path) {
  const Object top(json, path);
  top.Only({"name", "switches", "address_bits", "on_means", "scale", "offset", "min", "max",
            "reserved", "fields", "fixed", "labels", "on_side"});
  Profile profile;
  profile.name = top.Text("name");
  const std::int64_t switches = top.Integer("switches");
  // Checked here, and not only in Problem, because the fixed switches below are checked against
  // this count as they are read.
  if (switches < 1 || switches > kMostSwitches) {
    throw Refusal{top.Child("switches"), "开关数应在 1–" + std::to_string(kMostSwitches) + " 之间"};
  }
  profile.switches = static_cast<int>(switches);
  profile.address_bits = top.Switches("address_bits");
  // 1 sets on_adds and 0 clears it. When the key is absent, Profile's default stays.
  if (top.Has("on_means")) {
    const std::int64_t on_means = top.Integer("on_means");
    if (on_means != 0 && on_means != 1)
      throw Refusal{top.Child("on_means"), "应是 1（ON 加权）或 0（OFF 加权）"};
    profile.on_adds = on_means == 1;
  }
  if (top.Has("scale")) profile.scale = top.Integer("scale");
  if (top.Has("offset")) profile.offset = top.Integer("offset");
  if (top.Has("min")) profile.min = top.Integer("min");
  if (top.Has("max")) profile.max = top.Integer("max");
  if (top.Has("reserved")) {
    // Ranges are kept in file order with an optional reason. A range whose start is past its end
    // is left for Problem to refuse.
    top.ForEach("reserved", [&](const Object& range) {
      range.Only({"from", "to", "why"});
      profile.reserved.push_back({range.Integer("from"), range.Integer("to"),
                                  range.Has("why") ? range.Text("why") : std::string()});
    });
  }
  if (top.Has("fields")) {
    top.ForEach("fields", [&](const Object& field) {
      field.Only({"name", "bits", "values"});
      Field read{field.Text("name"), field.Switches("bits"), {}};
      if (field.Has("values")) {
        const Object values(field.At("values"), field.Child("values"));
        // Each label is paired with a whole number. Whether the number fits the field's switches,
        // and whether two labels share a value, is left to Problem.
        for (const auto& [label, value] : values.json().items()) {
          read.values.emplace_back(label, Object::IntegerOf(value, values.Child(label)));
        }
      }
      profile.fields.push_back(std::move(read));
    });
  }
  if (top.Has("fixed")) {
    top.ForEach("fixed", [&](const Object& fixed) {
      fixed.Only({"switch", "on", "why"});
      const std::int64_t number = fixed.Integer("switch");
      // Only the range is checked here. Whether the switch is already used for an address or a
      // field is checked in Problem.
      if (number < 1 || number > profile.switches) {
        throw Refusal{fixed.Child("switch"), "开关 " + std::to_string(number) + " 不在 1–" +
                                                 std::to_string(profile.switches) + " 之内"};
      }
      profile.fixed.push_back({static_cast<int>(number), fixed.Boolean("on"),
                               fixed.Has("why") ? fixed.Text("why") : std::string()});
    });
  }
  if (top.Has("labels")) {
    const Object labels(top.At("labels"), top.Child("labels"));
    labels.Only({"on", "off"});
    if (labels.Has("on")) profile.on_label = labels.Text("on");
    if (labels.Has("off")) profile.off_label = labels.Text("off");
  }
  if (top.Has("on_side")) {
    const std::string side = top.Text("on_side");
    if (side != "up" && side != "down")
      throw Refusal{top.Child("on_side"), "应是 \"up\" 或 \"down\""};
    profile.on_side_up = side == "up";
  }
  if (auto problem = Problem(profile)) {
    // Joins the two keys. With path "groups[0].profile" and key "min" the result is
    // "groups[0].profile.min"; with key "" it is the path alone.
    problem->key = path.empty()           ? problem->key
                   : problem->key.empty() ? path
                                          : path + "." + problem->key;
    throw *problem;
  }
  return profile;
}

std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t byte) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;  // a character, not a continuation byte
    }
  }
  return {line, column};
}

namespace {

// The byte (from 1) of the first bracket that opens a level past kDeepestNesting, or nothing.
// Brackets inside strings do not count; text that is not JSON at all is the parser's to refuse.
std::optional<std::size_t> TooDeep(std::string_view text) {
  // A single pass keeps the depth and whether the scan is inside a string literal.
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // Returns the byte of the bracket counted from 1, as LineAndColumn takes it.
      if (++depth > kDeepestNesting) return i + 1;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

// Builds the document as the library's own reader does, and on the way refuses a key given
// twice in one object and turns the library's errors (English, with a position of their own)
// into ours.
class Reader {
 public:
  // The DOM builder fills `result`. Every value event below passes through this class first.
  explicit Reader(Json& result) : dom_(result, true) {}

  // Each value first counts itself as the next element of an enclosing array, then goes to the
  // builder.
  bool null() { return Element() && dom_.null(); }
  bool boolean(bool value) { return Element() && dom_.boolean(value); }
  bool number_integer(Json::number_integer_t value) {
    return Element() && dom_.number_integer(value);
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    return Element() && dom_.number_unsigned(value);
  }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return Element() && dom_.number_float(value, text);
  }
  bool string(Json::string_t& value) { return Element() && dom_.string(value); }
  bool binary(Json::binary_t& value) { return Element() && dom_.binary(value); }
  bool start_object(std::size_t size) {
    // Counted before the new level is pushed, so the object counts as an element of the array
    // around it and not of itself.
    Element();
    levels_.push_back({true, {}, 0, {}});
    return dom_.start_object(size);
  }
  bool key(Json::string_t& name) {
    Level& level = levels_.back();
    // Each object level has its own set of keys. A repeated key throws at once, named by its full
    // path.
    if (!level.keys.insert(name).second) throw Refusal{Path(name), "这个键出现了两次"};
    level.key = name;
    return dom_.key(name);
  }
  bool end_object() {
    // Popping the level drops its key set, so a later sibling object starts with none.
    levels_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t size) {
    Element();
    levels_.push_back({false, {}, 0, {}});
    return dom_.start_array(size);
  }
  bool end_array() {
    levels_.pop_back();
    return dom_.end_array();
  }
  // The library's English message and its position text are dropped. Only the byte is kept.
  bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& error) {
    // 406: a number past what a double holds (1e400).
    throw SyntaxError{byte, error.id == 406 ? "数字超出能表示的范围" : "不是合法的 JSON"};
  }

 private:
  // One level per open object or array, innermost last.
  struct Level {
    bool object = false;
    std::string key;       // an object's current key
    std::size_t next = 0;  // an array's next index
    std::set<std::string> keys;
  };

  // A value starts: in an array, the next element.
  bool Element() {
    // Always true, so it can be chained with && in front of the builder's call.
    if (!levels_.empty() && !levels_.back().object) ++levels_.back().next;
    return true;
  }

  // The path of `name` in the innermost object, as refusals name keys.
  std::string Path(const std::string& name) const {
    // Levels outside the innermost object give the prefix. For {"groups":[{"a":1,"a":2}]} the
    // result is "groups[0].a".
    std::string path;
    for (std::size_t i = 0; i + 1 < levels_.size(); ++i) {
      const Level& level = levels_[i];
      if (level.object) {
        path += (path.empty() ? "" : ".") + level.key;
      } else {
        // next was already moved on when this element started, so next - 1 is its index.
        path += "[" + std::to_string(level.next - 1) + "]";
      }
    }
    return path + (path.empty() ? "" : ".") + name;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<Level> levels_;
};

}  // namespace

Json Parse(std::string_view text) {
  // The depth is checked before parsing, so a document nested too deep is refused before the
  // library reads it.
  if (const auto byte = TooDeep(text)) {
    throw SyntaxError{*byte, "嵌套超过 " + std::to_string(kDeepestNesting) + " 层"};
  }
  Json result;
  Reader reader(result);
  Json::sax_parse(text.begin(), text.end(), &reader);
  return result;
}

// On failure there is no key. The refusal holds only the reason the read gave.
std::optional<std::string> FileBytes(const std::string& path, Refusal& refusal) {
  files::ReadResult read = files::ReadUserFile(path);
  if (read.failure != files::ReadFailure::kNone) {
    refusal = Refusal{"", std::string(files::Reason(read.failure))};
    return std::nullopt;
  }
  return std::move(read.bytes);
}

// Writes every key, defaults included, so that a profile embedded in a plan file does not depend
// on defaults elsewhere.
Json ProfileJson(const Profile& profile) {
  Json json;
  json["name"] = profile.name;
  json["switches"] = profile.switches;
  json["address_bits"] = profile.address_bits;
  json["on_means"] = profile.on_adds ? 1 : 0;
  json["scale"] = profile.scale;
  json["offset"] = profile.offset;
  // min and max are written only when set. A profile read back then leaves them unset, and they
  // again follow the switches' range.
  if (profile.min) json["min"] = *profile.min;
  if (profile.max) json["max"] = *profile.max;
  json["reserved"] = Json::array();
  for (const Reserved& range : profile.reserved) {
    json["reserved"].push_back({{"from", range.from}, {"to", range.to}, {"why", range.why}});
  }
  json["fields"] = Json::array();
  for (const Field& field : profile.fields) {
    Json values = Json::object();
    for (const auto& [label, value] : field.values) values[label] = value;
    json["fields"].push_back({{"name", field.name}, {"bits", field.bits}, {"values", values}});
  }
  json["fixed"] = Json::array();
  for (const Fixed& fixed : profile.fixed) {
    json["fixed"].push_back({{"switch", fixed.number}, {"on", fixed.on}, {"why", fixed.why}});
  }
  json["labels"] = {{"on", profile.on_label}, {"off", profile.off_label}};
  json["on_side"] = profile.on_side_up ? "up" : "down";
  return json;
}

}  // namespace reading

namespace {

// An inclusive range as text, from and to joined by a dash, such as "1–256".
std::string Range(std::int64_t from, std::int64_t to) {
  return std::to_string(from) + "–" + std::to_string(to);
}

// Why a name or label cannot be; empty ones only where allowed.
std::optional<Refusal> NameProblem(std::string key, std::string_view text,
                                   bool may_be_empty = false) {
  // Empty text is allowed only where the caller says so. Reasons may be empty, names and labels
  // may not.
  if (text.empty() && !may_be_empty) return Refusal{std::move(key), "不能为空"};
  if (auto why = WhyNotName(text)) return Refusal{std::move(key), std::move(*why)};
  return std::nullopt;
}

std::string At(std::string_view list, std::size_t index) {
  return std::string(list) + "[" + std::to_string(index) + "]";
}

// What is wrong with the profile's texts: names, labels and reasons, each shown in a row of its
// own; a field's names and its labels each say one thing.
std::optional<Refusal> TextProblem(const Profile& profile) {
  // Only the first problem is returned. Texts are checked in the order the profile file lists
  // them.
  if (auto problem = NameProblem("name", profile.name)) return problem;
  std::set<std::string_view> field_names;
  for (std::size_t f = 0; f < profile.fields.size(); ++f) {
    const Field& field = profile.fields[f];
    const std::string key = At("fields", f);
    if (auto problem = NameProblem(key + ".name", field.name)) return problem;
    // Field names must differ, because settings find their field by name.
    if (!field_names.insert(field.name).second) {
      return Refusal{key + ".name", "已有设置项叫" + Quoted(field.name)};
    }
    for (std::size_t i = 0; i < field.values.size(); ++i) {
      const auto& [label, value] = field.values[i];
      const std::string label_key = key + ".values." + label;
      if (auto problem = NameProblem(label_key, label)) return problem;
      // Labels in one field must name different values. With {"9600":0,"19200":0}, "19200" is
      // refused.
      for (std::size_t j = 0; j < i; ++j) {
        if (field.values[j].second == value) {
          return Refusal{label_key, "与标签" + Quoted(field.values[j].first) + "是同一个值 " +
                                        std::to_string(value)};
        }
      }
    }
  }
  for (std::size_t i = 0; i < profile.reserved.size(); ++i) {
    if (auto problem = NameProblem(At("reserved", i) + ".why", profile.reserved[i].why, true))
      return problem;
  }
  for (std::size_t i = 0; i < profile.fixed.size(); ++i) {
    if (auto problem = NameProblem(At("fixed", i) + ".why", profile.fixed[i].why, true))
      return problem;
  }
  if (auto problem = NameProblem("labels.on", profile.on_label)) return problem;
  if (auto problem = NameProblem("labels.off", profile.off_label)) return problem;
  // The two labels must differ, or a switch row could not show which way a switch is set.
  if (profile.on_label == profile.off_label) {
    return Refusal{"labels.off", "与 ON 的标签相同，分不出来"};
  }
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> Problem(const Profile& profile) {
  // Text problems are reported before any number problem.
  if (auto problem = TextProblem(profile)) return problem;
  const int n = profile.switches;
  if (n < 1 || n > kMostSwitches) {
    return Refusal{"switches", "开关数应在 1–" + std::to_string(kMostSwitches) + " 之间"};
  }
  if (profile.address_bits.empty()) return Refusal{"address_bits", "至少要有一个地址开关"};
  std::set<int> used;
  // The set of used switch numbers is shared by address, field and fixed switches, so one switch
  // given two roles is refused under the second key that names it.
  auto take = [&](int number, std::string key) -> std::optional<Refusal> {
    if (number < 1 || number > n) {
      return Refusal{std::move(key),
                     "开关 " + std::to_string(number) + " 不在 1–" + std::to_string(n) + " 之内"};
    }
    if (!used.insert(number).second) {
      return Refusal{std::move(key), "开关 " + std::to_string(number) + " 已有别的用途"};
    }
    return std::nullopt;
  };
  for (std::size_t i = 0; i < profile.address_bits.size(); ++i) {
    if (auto problem = take(profile.address_bits[i], At("address_bits", i))) return problem;
  }
  for (std::size_t f = 0; f < profile.fields.size(); ++f) {
    const Field& field = profile.fields[f];
    const std::string key = At("fields", f);
    if (field.bits.empty()) return Refusal{key + ".bits", "至少要有一个开关"};
    for (std::size_t i = 0; i < field.bits.size(); ++i) {
      if (auto problem = take(field.bits[i], At(key + ".bits", i))) return problem;
    }
    // The largest value the field's switches can hold. For 3 switches it is 7.
    const std::int64_t largest = (std::int64_t{1} << field.bits.size()) - 1;
    for (const auto& [label, value] : field.values) {
      if (value < 0 || value > largest) {
        return Refusal{key + ".values." + label, "值 " + std::to_string(value) + " 超出 " +
                                                     std::to_string(field.bits.size()) +
                                                     " 个开关能表示的 " + Range(0, largest)};
      }
    }
  }
  for (std::size_t i = 0; i < profile.fixed.size(); ++i) {
    if (auto problem = take(profile.fixed[i].number, At("fixed", i) + ".switch")) return problem;
  }
  if (profile.scale < 1) return Refusal{"scale", "比例应至少为 1"};
  // The addresses the switches can set run from offset (every switch 0) to largest * scale +
  // offset. With 8 switches, scale 1 and offset 1 that is 1–256. Any overflow is refused.
  const std::int64_t largest = (std::int64_t{1} << profile.address_bits.size()) - 1;
  std::int64_t low = 0;
  std::int64_t high = 0;
  if (__builtin_mul_overflow(largest, profile.scale, &high) ||
      __builtin_add_overflow(high, profile.offset, &high) ||
      __builtin_add_overflow(std::int64_t{0}, profile.offset, &low)) {
    return Refusal{"scale", "比例与偏移使地址超出可表示的范围"};
  }
  // min and max default to the ends of that range, and when given they must lie inside it.
  const std::int64_t min = profile.min.value_or(low);
  const std::int64_t max = profile.max.value_or(high);
  if (min < low || min > high) {
    return Refusal{"min",
                   "开关设不出 " + std::to_string(min) + "（可设 " + Range(low, high) + "）"};
  }
  if (max < low || max > high) {
    return Refusal{"max",
                   "开关设不出 " + std::to_string(max) + "（可设 " + Range(low, high) + "）"};
  }
  if (min > max) return Refusal{"max", "最大地址小于最小地址"};
  for (std::size_t i = 0; i < profile.reserved.size(); ++i) {
    const Reserved& range = profile.reserved[i];
    // Only the order of each reserved range is checked. A range may lie outside min..max.
    if (range.from > range.to) {
      return Refusal{At("reserved", i), "范围 " + Range(range.from, range.to) + " 起点大于终点"};
    }
  }
  return std::nullopt;
}

// With key "min" and no line, this gives "file：键 “min”：what". A line above 0 adds its line and
// column before the reason.
std::string Describe(std::string_view file, const Refusal& refusal) {
  std::string text(file);
  text += "：";
  if (!refusal.key.empty()) text += "键 " + Quoted(refusal.key) + "：";
  if (refusal.line > 0) {
    text +=
        "第 " + std::to_string(refusal.line) + " 行第 " + std::to_string(refusal.column) + " 列：";
  }
  return text + refusal.what;
}

Loaded ParseProfileValues(std::span<const std::pair<std::string, std::string>> values) {
  Loaded loaded;
  Json top = Json::object();
  for (const auto& [key, text] : values) {
    // Each value is its own JSON text, parsed with the same checks as a whole file.
    auto value = reading::ReadJson<Json>(
        text, [](const Json& json) { return json; }, loaded.refusal);
    if (!value || top.contains(key)) {
      // A key given twice in `values` is refused under that key.
      if (value) loaded.refusal = Refusal{"", "这个键出现了两次"};
      std::string& inner = loaded.refusal.key;
      // An inner key is put under the outer one: "reserved" with "[0].from" gives
      // "reserved[0].from", and with "" it gives "reserved".
      inner = inner.empty() ? key : inner.front() == '[' ? key + inner : key + "." + inner;
      loaded.error = Describe("方案", loaded.refusal);
      return loaded;
    }
    top[key] = std::move(*value);
  }
  try {
    // The assembled object is checked as a file's top object would be. A refusal is caught and
    // kept instead of thrown.
    loaded.profile = reading::ReadProfile(top, "");
  } catch (Refusal& refusal) {
    loaded.refusal = std::move(refusal);
    loaded.error = Describe("方案", loaded.refusal);
  }
  return loaded;
}

// The top object is read with an empty path, so its refusals name keys from the file's top level.
Loaded ParseProfile(std::string_view json, std::string_view file) {
  Loaded loaded;
  loaded.profile = reading::ReadJson<Profile>(
      json, [](const Json& top) { return reading::ReadProfile(top, ""); }, loaded.refusal);
  if (!loaded.profile) loaded.error = Describe(file, loaded.refusal);
  return loaded;
}

Loaded LoadProfileFile(const std::string& path) {
  Loaded loaded;
  if (const auto bytes = reading::FileBytes(path, loaded.refusal))
    return ParseProfile(*bytes, path);
  loaded.error = Describe(path, loaded.refusal);
  return loaded;
}

// Indented by 2 and not escaped to ASCII. Invalid UTF-8 is replaced rather than throwing.
std::string ProfileToJson(const Profile& profile) {
  return reading::ProfileJson(profile).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace quorbit::profiles
