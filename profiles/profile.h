// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A switch profile: how one kind of device reads its DIP switch, as its manual describes it
// (how many switches, which carry the address and in what order, whether ON or OFF adds, scale
// and offset, the addresses its protocol accepts or sets aside, settings on other switches,
// switches that must stay put). Pure: no Qt, texts in UTF-8.
//
// A pattern is what the technician sees: one character per switch, switch 1 first, '1' where
// the lever stands at ON and '0' where it stands at OFF; the physical position, never the
// logical bit. Logical bits never leave this folder.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorbit::profiles {

struct Reserved {
  std::int64_t from = 0;
  std::int64_t to = 0;
  std::string why;
  friend bool operator==(const Reserved&, const Reserved&) = default;
};

// A named setting on switches of its own (a baud rate, a mode).
struct Field {
  std::string name;
  std::vector<int> bits;  // switch numbers, least significant first
  std::vector<std::pair<std::string, std::int64_t>> values;  // label and value, in file order
  friend bool operator==(const Field&, const Field&) = default;
};

// A switch that must stand in one position.
struct Fixed {
  int number = 0;
  bool on = false;  // the lever's physical position
  std::string why;
  friend bool operator==(const Fixed&, const Fixed&) = default;
};

struct Profile {
  std::string name;
  int switches = 8;               // numbered 1..switches as printed on the part
  std::vector<int> address_bits;  // switch numbers, least significant first
  bool on_adds = true;            // false: a switch at OFF adds its weight (fields too)
  std::int64_t scale = 1;         // address = value * scale + offset
  std::int64_t offset = 0;
  std::optional<std::int64_t> min;  // unset: the lowest address the bits reach
  std::optional<std::int64_t> max;  // unset: the highest
  std::vector<Reserved> reserved;
  std::vector<Field> fields;
  std::vector<Fixed> fixed;
  std::string on_label = "ON";
  std::string off_label = "OFF";
  bool on_side_up = true;  // how a chart draws the switch: ON up or down
  friend bool operator==(const Profile&, const Profile&) = default;
};

// Names and labels are shown in one line of a table, a label, a tab-separated row.
inline constexpr std::size_t kLongestName = 200;

// A whole decimal number with an optional sign and nothing else ("+5", "-3"), or nothing.
std::optional<std::int64_t> WholeNumber(std::string_view text);

// A name in Chinese quotation marks, as messages name things: “模式”.
std::string Quoted(std::string_view text);

// The characters of a UTF-8 text (its bytes that begin one).
std::size_t Characters(std::string_view text);

// Why a text cannot be a name or a label (a control character such as a tab or a line break,
// which would break a row; more than kLongestName characters), in Chinese; nothing when it can.
std::optional<std::string> WhyNotName(std::string_view text);

// The lowest and highest address the device accepts.
std::int64_t LowestAddress(const Profile& profile);
std::int64_t HighestAddress(const Profile& profile);

// Why the switch cannot be set to the address (out of range, not reachable through scale and
// offset, beyond the bits), in Chinese; nothing when it can.
std::optional<std::string> WhyNotSettable(const Profile& profile, std::int64_t address);
// Why the protocol sets the address aside, or nothing.
std::optional<std::string> WhyReserved(const Profile& profile, std::int64_t address);

// The pattern that sets a settable address, with field values (by field name; a field not
// given has the value 0) and the fixed switches applied.
std::string PatternFor(const Profile& profile, std::int64_t address,
                       std::span<const std::pair<std::string, std::int64_t>> fields = {});

struct Reading {
  std::int64_t address = 0;
  std::vector<std::pair<std::string, std::int64_t>> fields;  // in the profile's order
};
// What a pattern sets; a pattern of the wrong length or with other characters than '0' and
// '1' gives nothing, and `why` (when given) says what is wrong.
std::optional<Reading> ReadPattern(const Profile& profile, std::string_view pattern,
                                   std::string* why = nullptr);

// What the device makes of a pattern it reads, besides its address: "不能使用：…" for each fixed
// switch out of place and for an address it does not accept (then `usable` is false), or else
// "保留地址：…" where its protocol sets the address aside. In the words every view shows.
struct PatternWarnings {
  std::vector<std::string> warnings;
  bool usable = true;
};
PatternWarnings WarningsFor(const Profile& profile, std::string_view pattern,
                            const Reading& reading);

// Warnings as one text, joined with "；".
std::string Joined(std::span<const std::string> warnings);

// The label a field gives a value, or the value as a number where it has none.
std::string FieldLabel(const Field& field, std::int64_t value);

// The built-in profiles, each with its short id.
struct BuiltIn {
  std::string_view id;
  Profile profile;
};
std::span<const BuiltIn> BuiltIns();
const Profile* FindBuiltIn(std::string_view id);

}  // namespace quorbit::profiles
