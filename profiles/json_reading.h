// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JSON reading of profile files, which plan files (plans/) read with too: a plan carries
// whole profiles, and they are read by the same code as a profile file, so that both refuse the
// same faults with the same words and a refusal names its key's path from the file's top.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "profiles/file.h"
#include "profiles/profile.h"

namespace quorbit::profiles::reading {

using Json = nlohmann::ordered_json;

// Reads one object's keys, each once, and refuses any the object should not have.
class Object {
 public:
  Object(const Json& json, std::string path) : json_(json), path_(std::move(path)) {
    if (!json_.is_object()) throw Refusal{path_, "应是一个对象 {…}"};
  }
  void Only(std::initializer_list<std::string_view> keys) const {
    for (const auto& [key, value] : json_.items()) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        throw Refusal{Child(key), "未知的键（拼写错误？）"};
      }
    }
  }
  bool Has(std::string_view key) const { return json_.contains(std::string(key)); }
  std::string Child(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }

  const Json& At(std::string_view key) const {
    if (!Has(key)) throw Refusal{Child(key), "缺少这个键"};
    return json_.at(std::string(key));
  }
  std::string Text(std::string_view key) const {
    const Json& value = At(key);
    if (!value.is_string()) throw Refusal{Child(key), "应是文本"};
    return value.get<std::string>();
  }
  std::int64_t Integer(std::string_view key) const { return IntegerOf(At(key), Child(key)); }
  bool Boolean(std::string_view key) const {
    const Json& value = At(key);
    if (!value.is_boolean()) throw Refusal{Child(key), "应是 true 或 false"};
    return value.get<bool>();
  }
  std::vector<int> Switches(std::string_view key) const {
    const Json& value = At(key);
    if (!value.is_array()) throw Refusal{Child(key), "应是开关号的列表 […]"};
    std::vector<int> numbers;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const std::string where = Child(key) + "[" + std::to_string(i) + "]";
      const std::int64_t number = IntegerOf(value[i], where);
      if (number < 0 || number > std::numeric_limits<int>::max()) {
        throw Refusal{where, "开关号 " + std::to_string(number) + " 不存在"};
      }
      numbers.push_back(static_cast<int>(number));
    }
    return numbers;
  }
  // Each element of an array of objects, with its path.
  template <typename Each>
  void ForEach(std::string_view key, Each each) const {
    const Json& value = At(key);
    if (!value.is_array()) throw Refusal{Child(key), "应是一个列表 […]"};
    for (std::size_t i = 0; i < value.size(); ++i) {
      each(Object(value[i], Child(key) + "[" + std::to_string(i) + "]"));
    }
  }
  const Json& json() const { return json_; }

  static std::int64_t IntegerOf(const Json& value, const std::string& where) {
    if (value.is_number_unsigned()) {
      // The parser keeps numbers past 2^63 - 1 unsigned; taken as they are they would wrap.
      if (value.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) {
        throw Refusal{where, "整数太大"};
      }
      return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
      // 2e3 and 8.0 are whole numbers too (within what a double holds exactly).
      const double number = value.get<double>();
      if (std::abs(number) < 9.0e15 && number == std::trunc(number)) {
        return static_cast<std::int64_t>(number);
      }
      if (number == std::trunc(number)) throw Refusal{where, "整数太大"};
    }
    throw Refusal{where, "应是整数"};
  }

 private:
  const Json& json_;
  std::string path_;
};

// A profile from its object at `path` ("" for a profile file's top); refuses what a profile
// file may not hold, and a profile with a Problem().
Profile ReadProfile(const Json& json, const std::string& path);
// The profile's object, every key written, in the order the file's description gives.
Json ProfileJson(const Profile& profile);

// Line and column (from 1) of a byte position (from 1) in the text.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t byte);

// Nothing these files hold is nested this deep; deeper text is refused before it is parsed, so
// that no input can exhaust the stack of a reader or of whatever walks the result.
inline constexpr int kDeepestNesting = 64;

// Text that is not JSON, or nested too deep: where (a byte position from 1) and what.
struct SyntaxError {
  std::size_t byte = 0;
  std::string what;
};

// The JSON of `text`. Throws SyntaxError, and Refusal for a key given twice in one object (the
// later one would silently win), naming the key's path.
Json Parse(std::string_view text);

// Parses `json` and reads it with `read` (Json -> T); a syntax error or a refusal becomes
// `refusal`.
template <typename T, typename Read>
std::optional<T> ReadJson(std::string_view json, Read read, Refusal& refusal) {
  try {
    return read(Parse(json));
  } catch (const SyntaxError& syntax) {
    const auto [line, column] = LineAndColumn(json, syntax.byte);
    refusal = Refusal{"", syntax.what, line, column};
  } catch (Refusal& refused) {
    refusal = std::move(refused);
  } catch (const Json::exception&) {
    // Not expected past the parse; a reader's slip must still not show the library's English.
    refusal = Refusal{"", "不是合法的 JSON"};
  }
  return std::nullopt;
}

// The bytes of the file at `path`, or nothing with `refusal` saying why.
std::optional<std::string> FileBytes(const std::string& path, Refusal& refusal);

}  // namespace quorbit::profiles::reading
