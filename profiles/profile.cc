// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/profile.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace quorbit::profiles {
namespace {

// The largest value the address bits hold.
std::int64_t LargestValue(const Profile& profile) {
  // With 8 address switches this is (1 << 8) - 1 = 255, and with none it is 0.
  return (std::int64_t{1} << profile.address_bits.size()) - 1;
}

// value * scale + offset, or nothing where that leaves 64 bits.
std::optional<std::int64_t> AddressOf(const Profile& profile, std::int64_t value) {
  std::int64_t scaled = 0;
  std::int64_t address = 0;
  // Either step may leave 64 bits, and both are checked. For example, value 3 with scale 2 and
  // offset 1 gives 7, while a huge value times a scale above 1 gives nothing.
  if (__builtin_mul_overflow(value, profile.scale, &scaled) ||
      __builtin_add_overflow(scaled, profile.offset, &address)) {
    return std::nullopt;
  }
  return address;
}

// The lever's position for a logical bit: ON where ON adds and the bit is set, or where OFF
// adds and it is not.
char Position(const Profile& profile, bool bit) { return bit == profile.on_adds ? '1' : '0'; }
// This is the inverse of Position. Where OFF adds (on_adds false), a '0' lever reads as a set bit.
bool Bit(const Profile& profile, char position) { return (position == '1') == profile.on_adds; }

void Put(const Profile& profile, std::string& pattern, std::span<const int> bits,
         std::int64_t value) {
  // Bit i of the value goes to switch bits[i], counted from 1. With bits {8, 7, …}, a value of 1
  // sets switch 8. A switch number outside 1..pattern size is skipped, so it never writes past the
  // pattern.
  for (std::size_t i = 0; i < bits.size(); ++i) {
    const int number = bits[i];
    if (number >= 1 && number <= static_cast<int>(pattern.size())) {
      pattern[static_cast<std::size_t>(number - 1)] = Position(profile, (value >> i) & 1);
    }
  }
}

std::int64_t Get(const Profile& profile, std::string_view pattern, std::span<const int> bits) {
  std::int64_t value = 0;
  // This mirrors Put: switch bits[i] sets bit i. A switch number out of range reads as an unset
  // bit.
  for (std::size_t i = 0; i < bits.size(); ++i) {
    const int number = bits[i];
    if (number >= 1 && number <= static_cast<int>(pattern.size()) &&
        Bit(profile, pattern[static_cast<std::size_t>(number - 1)])) {
      value |= std::int64_t{1} << i;
    }
  }
  return value;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> numbers;
  // Counts inclusively in either direction: Range(8, 1) gives 8, 7, …, 1, and Range(3, 3) gives
  // just {3}.
  for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) numbers.push_back(i);
  return numbers;
}

// Every built-in made here has 8 switches and a maximum of 255. Scale, offset and the other
// members keep whatever Profile starts them at.
Profile Eight(std::string name, std::vector<int> bits, bool on_adds, std::int64_t min) {
  Profile profile;
  profile.name = std::move(name);
  profile.switches = 8;
  profile.address_bits = std::move(bits);
  profile.on_adds = on_adds;
  profile.min = min;
  profile.max = 255;
  return profile;
}

std::vector<BuiltIn> MakeBuiltIns() {
  std::vector<BuiltIn> all;
  all.push_back(
      {"standard", Eight("标准（8 位，开关 1 为最低位，ON 加权）", Range(1, 8), true, 1)});
  all.push_back({"reversed", Eight("反序（开关 1 为最高位）", Range(8, 1), true, 1)});
  all.push_back({"inverted", Eight("反逻辑（OFF 加权）", Range(1, 8), false, 1)});
  Profile dmx;
  dmx.name = "DMX512 灯具（9 位，1–511）";
  dmx.switches = 9;
  dmx.address_bits = Range(1, 9);
  dmx.min = 1;
  dmx.max = 511;
  all.push_back({"dmx", std::move(dmx)});
  Profile modbus = Eight("Modbus RTU 从站（1–247）", Range(1, 8), true, 0);
  // Modbus starts at 0 so that addresses 0 and 248–255 can still be read, but WarningsFor marks
  // them as reserved.
  modbus.reserved = {{0, 0, "广播地址"}, {248, 255, "协议保留"}};
  all.push_back({"modbus", std::move(modbus)});
  return all;
}

}  // namespace

// from_chars does not take a leading '+', so one is stripped first. "+-5" is refused so it is not
// read as -5. Empty text, trailing characters or a value beyond 64 bits give nothing: "+12" gives
// 12, "12a" gives nothing.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view text) { return "“" + std::string(text) + "”"; }

std::size_t Characters(std::string_view text) {
  // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx). "开" is three bytes but one
  // character.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

std::optional<std::string> WhyNotName(std::string_view text) {
  if (std::any_of(text.begin(), text.end(), [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        return code < 0x20 || code == 0x7F;
      })) {
    return "不能含制表符、换行等控制字符";
  }
  // The limit is in characters, not bytes, so a Chinese name is not cut to a third of the limit.
  if (const std::size_t characters = Characters(text); characters > kLongestName) {
    return "最多 " + std::to_string(kLongestName) + " 个字符，这里有 " +
           std::to_string(characters) + " 个";
  }
  return std::nullopt;
}

std::int64_t LowestAddress(const Profile& profile) {
  // An explicit min wins. Otherwise the lowest address is the one for switch value 0, which is the
  // offset; on overflow it falls back to the int64 minimum, which sets no bound.
  if (profile.min) return *profile.min;
  return AddressOf(profile, 0).value_or(std::numeric_limits<std::int64_t>::min());
}

std::int64_t HighestAddress(const Profile& profile) {
  if (profile.max) return *profile.max;
  // An explicit max wins. Otherwise it is the address of the largest switch value: with 9 bits,
  // scale 1 and offset 0, that is 511.
  return AddressOf(profile, LargestValue(profile))
      .value_or(std::numeric_limits<std::int64_t>::max());
}

std::optional<std::string> WhyNotSettable(const Profile& profile, std::int64_t address) {
  const std::int64_t lowest = LowestAddress(profile);
  const std::int64_t highest = HighestAddress(profile);
  // The first check is the device's range.
  if (address < lowest || address > highest) {
    return "超出设备接受的地址范围 " + std::to_string(lowest) + "–" + std::to_string(highest);
  }
  std::int64_t from_offset = 0;
  // Next the address must be the offset plus a whole multiple of scale. With scale 2 and offset 1,
  // address 6 leaves 5, which is refused, while address 7 gives value 3. Dividing by scale relies
  // on scale being at least 1, as Problem requires.
  if (__builtin_sub_overflow(address, profile.offset, &from_offset) || from_offset < 0 ||
      from_offset % profile.scale != 0) {
    return "开关不能设出这个地址（地址 = 开关值 × " + std::to_string(profile.scale) + " + " +
           std::to_string(profile.offset) + "）";
  }
  // Last, the switch value must fit in the address bits.
  if (from_offset / profile.scale > LargestValue(profile)) {
    return "超出 " + std::to_string(profile.address_bits.size()) + " 个地址开关所能表示的范围";
  }
  return std::nullopt;
}

std::optional<std::string> WhyReserved(const Profile& profile, std::int64_t address) {
  for (const Reserved& range : profile.reserved) {
    // Both ends are inclusive. Where ranges overlap, the earlier one's reason is given.
    if (address >= range.from && address <= range.to) return range.why;
  }
  return std::nullopt;
}

std::string PatternFor(const Profile& profile, std::int64_t address,
                       std::span<const std::pair<std::string, std::int64_t>> fields) {
  // The pattern starts all '0' and is empty for a negative switch count. The address is not
  // checked here, so callers check it with WhyNotSettable first.
  std::string pattern(static_cast<std::size_t>(std::max(profile.switches, 0)), '0');
  Put(profile, pattern, profile.address_bits, (address - profile.offset) / profile.scale);
  for (const Field& field : profile.fields) {
    const auto given = std::find_if(fields.begin(), fields.end(),
                                    [&](const auto& named) { return named.first == field.name; });
    // A field the caller did not name is written as 0.
    Put(profile, pattern, field.bits, given == fields.end() ? 0 : given->second);
  }
  // Fixed switches are written last, so they override any address or field bit on the same switch.
  // They take the literal lever position, not one mapped through on_adds.
  for (const Fixed& fixed : profile.fixed) {
    if (fixed.number >= 1 && fixed.number <= profile.switches) {
      pattern[static_cast<std::size_t>(fixed.number - 1)] = fixed.on ? '1' : '0';
    }
  }
  return pattern;
}

std::optional<Reading> ReadPattern(const Profile& profile, std::string_view pattern,
                                   std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<Reading> {
    if (why != nullptr) *why = std::move(reason);
    return std::nullopt;
  };
  // The length is counted in characters, so multibyte input is reported with a count the user
  // recognises.
  if (const std::size_t length = Characters(pattern);
      length != static_cast<std::size_t>(profile.switches)) {
    return refuse("开关图样应有 " + std::to_string(profile.switches) + " 位，这里有 " +
                  std::to_string(length) + " 位");
  }
  if (pattern.find_first_not_of("01") != std::string_view::npos) {
    return refuse("开关图样只能由 0（断开）和 1（接通）组成");
  }
  Reading reading;
  // Get yields at most LargestValue, but a large scale or offset can still overflow here.
  const std::optional<std::int64_t> address =
      AddressOf(profile, Get(profile, pattern, profile.address_bits));
  if (!address) return refuse("地址超出可表示的范围");
  reading.address = *address;
  for (const Field& field : profile.fields) {
    reading.fields.emplace_back(field.name, Get(profile, pattern, field.bits));
  }
  return reading;
}

PatternWarnings WarningsFor(const Profile& profile, std::string_view pattern,
                            const Reading& reading) {
  PatternWarnings result;
  for (const Fixed& fixed : profile.fixed) {
    // A switch number of 0 or below wraps to a huge index and fails the size check, so it is
    // skipped.
    const auto at = static_cast<std::size_t>(fixed.number - 1);
    if (at < pattern.size() && pattern[at] != (fixed.on ? '1' : '0')) {
      result.warnings.push_back("不能使用：开关 " + std::to_string(fixed.number) + " 应固定在 " +
                                (fixed.on ? profile.on_label : profile.off_label) +
                                (fixed.why.empty() ? "" : "：" + fixed.why));
    }
  }
  if (const auto why_not = WhyNotSettable(profile, reading.address)) {
    result.warnings.push_back("不能使用：" + *why_not);
  }
  // A reserved address is checked only when nothing else is wrong. It adds a warning but leaves
  // the pattern usable.
  result.usable = result.warnings.empty();
  if (result.usable) {
    if (const auto reserved = WhyReserved(profile, reading.address)) {
      result.warnings.push_back("保留地址：" + *reserved);
    }
  }
  return result;
}

std::string Joined(std::span<const std::string> warnings) {
  std::string text;
  for (const std::string& warning : warnings) {
    // Warnings are joined with a full-width semicolon; an empty list gives empty text.
    if (!text.empty()) text += "；";
    text += warning;
  }
  return text;
}

std::string FieldLabel(const Field& field, std::int64_t value) {
  for (const auto& [label, labelled] : field.values) {
    // The first label whose number equals the value is used. With no match, the value is shown as
    // decimal text.
    if (labelled == value) return label;
  }
  return std::to_string(value);
}

std::span<const BuiltIn> BuiltIns() {
  // Built once, on the first call. The span and the pointers FindBuiltIn returns stay valid for
  // the rest of the program.
  static const std::vector<BuiltIn> all = MakeBuiltIns();
  return all;
}

const Profile* FindBuiltIn(std::string_view id) {
  for (const BuiltIn& built_in : BuiltIns()) {
    if (built_in.id == id) return &built_in.profile;
  }
  // An unknown id gives nullptr.
  return nullptr;
}

}  // namespace quorbit::profiles
