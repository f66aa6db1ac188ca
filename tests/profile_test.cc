// SPDX-License-Identifier: GPL-3.0-or-later
// Switch profiles: the patterns of the built-ins against their conventions, every settable
// address of each read back from its pattern, and a device of a manual's kind (more switches,
// OFF adds, scale and offset, a setting on switches of its own, a switch that must stay put).

#include "profiles/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/dimmer_profile.h"

namespace quorbit::profiles {
namespace {

// Looks up a built-in by id and records a test failure when no built-in has that id.
const Profile& Get(std::string_view id) {
  const Profile* profile = FindBuiltIn(id);
  if (profile == nullptr) ADD_FAILURE() << "no built-in " << id;
  return *profile;
}

TEST(ProfileTest, BuiltInsSetTheirConventions) {
  // In a pattern, character i is switch i and '1' is ON. "reversed" puts the lowest bit on switch
  // 8. "inverted" adds at OFF, so 255 is all zeros. "dmx" uses a ninth switch worth 256. "modbus"
  // can set 0.
  const struct {
    const char* id;
    std::int64_t address;
    const char* pattern;
  } rows[] = {
      {"standard", 1, "10000000"},   {"standard", 5, "10100000"},   {"standard", 255, "11111111"},
      {"reversed", 5, "00000101"},   {"reversed", 128, "10000000"}, {"inverted", 5, "01011111"},
      {"inverted", 255, "00000000"}, {"dmx", 256, "000000001"},     {"dmx", 511, "111111111"},
      {"modbus", 247, "11101111"},   {"modbus", 0, "00000000"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.id) + " " + std::to_string(row.address));
    const Profile& profile = Get(row.id);
    // Each address must be settable, give the expected pattern, and read back from that pattern to
    // the same address.
    EXPECT_EQ(WhyNotSettable(profile, row.address), std::nullopt);
    EXPECT_EQ(PatternFor(profile, row.address), row.pattern);
    const auto reading = ReadPattern(profile, row.pattern);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->address, row.address);
  }
}

TEST(ProfileTest, EverySettableAddressReadsBackFromItsPattern) {
  const struct {
    const char* id;
    std::int64_t lowest, highest, settable;
  } rows[] = {
      {"standard", 1, 255, 255}, {"reversed", 1, 255, 255}, {"inverted", 1, 255, 255},
      {"dmx", 1, 511, 511},      {"modbus", 0, 255, 256},
  };
  // The table must list every built-in, so a new built-in cannot go unchecked.
  ASSERT_EQ(BuiltIns().size(), std::size(rows));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    const Profile& profile = Get(row.id);
    EXPECT_EQ(LowestAddress(profile), row.lowest);
    EXPECT_EQ(HighestAddress(profile), row.highest);
    std::int64_t settable = 0;
    // The sweep starts two below the lowest address and ends two above the highest, so addresses
    // just out of range must be refused. Only settable addresses are counted and read back.
    for (std::int64_t address = row.lowest - 2; address <= row.highest + 2; ++address) {
      if (WhyNotSettable(profile, address)) continue;
      ++settable;
      const auto reading = ReadPattern(profile, PatternFor(profile, address));
      ASSERT_TRUE(reading);
      EXPECT_EQ(reading->address, address);
    }
    // Modbus counts 256 because 0 is settable alongside 1–255.
    EXPECT_EQ(settable, row.settable);
    EXPECT_FALSE(Get(row.id).name.empty());
  }
}

TEST(ProfileTest, ReservedAddressesAreSettableButSaySo) {
  const Profile& modbus = Get("modbus");
  EXPECT_EQ(WhyReserved(modbus, 0), "广播地址");
  EXPECT_EQ(WhyReserved(modbus, 1), std::nullopt);
  EXPECT_EQ(WhyReserved(modbus, 247), std::nullopt);
  EXPECT_EQ(WhyReserved(modbus, 248), "协议保留");
  EXPECT_EQ(WhyReserved(modbus, 255), "协议保留");
  // A reserved address is still settable. WhyReserved only explains it.
  EXPECT_EQ(WhyNotSettable(modbus, 248), std::nullopt);
  EXPECT_EQ(WhyReserved(Get("standard"), 0), std::nullopt);
}

TEST(ProfileTest, ScaleOffsetFieldsAndInvertedLogic) {
  const Profile dimmer = Dimmer();
  // With address = value × 4 + 1, eight bits give 1 through 255 × 4 + 1 = 1021.
  EXPECT_EQ(LowestAddress(dimmer), 1);
  EXPECT_EQ(HighestAddress(dimmer), 1021);
  EXPECT_EQ(WhyNotSettable(dimmer, 5), std::nullopt);
  const std::vector<std::pair<std::string, std::int64_t>> test_mode = {{"模式", 3}};
  // Value 1: switch 1 carries a 1 (OFF adds: at OFF), the rest 0 (at ON); mode 3: 9 and 10 OFF.
  EXPECT_EQ(PatternFor(dimmer, 5, test_mode), "0111111100");
  // Address 1 is value 0, so all address switches are at ON. With no field value given, switches 9
  // and 10 also read ON, the opposite of mode 3.
  EXPECT_EQ(PatternFor(dimmer, 1), "1111111111");
  const auto reading = ReadPattern(dimmer, "0111111100");
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->address, 5);
  ASSERT_EQ(reading->fields.size(), 1u);
  // The mode read back is 3, which has a label. Value 2 has none, so its label is its digits.
  EXPECT_EQ(FieldLabel(dimmer.fields[0], reading->fields[0].second), "测试");
  EXPECT_EQ(FieldLabel(dimmer.fields[0], 2), "2");

  const struct {
    std::int64_t address;
    const char* why;
  } refused[] = {
      {0, "超出设备接受的地址范围 1–1021"},
      {6, "开关不能设出这个地址（地址 = 开关值 × 4 + 1）"},
      {1025, "超出设备接受的地址范围 1–1021"},
  };
  for (const auto& row : refused) {
    EXPECT_EQ(WhyNotSettable(dimmer, row.address), row.why) << row.address;
  }
  // Wider than its bits: a maximum set past what eight switches reach.
  Profile wide = dimmer;
  wide.max = 2000;
  // Once the maximum allows 1025, the refusal moves to the bits: value 256 needs a ninth address
  // switch.
  EXPECT_EQ(WhyNotSettable(wide, 1025), "超出 8 个地址开关所能表示的范围");
}

TEST(ProfileTest, FixedSwitchesStandPutAndUnusedOnesAreIgnored) {
  Profile module;
  module.name = "I/O 模块";
  module.switches = 10;
  module.address_bits = {1, 2, 3, 4, 5, 6, 7};
  module.fixed = {{8, true, "必须为 ON"}};
  // Same trace as the loaded module: bits 1 and 2 for address 3, then fixed switch 8 ON, then
  // unused switches 9 and 10 OFF.
  EXPECT_EQ(PatternFor(module, 3), "1100000100");
  // These patterns differ only in switches 8–10. All read as 3, so neither the fixed switch nor
  // the unused ones affect the reading.
  for (const char* pattern : {"1100000100", "1100000011", "1100000000"}) {
    const auto reading = ReadPattern(module, pattern);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->address, 3) << pattern;
  }
}

TEST(ProfileTest, PatternsOfTheWrongShapeAreRefusedWithAReason) {
  const Profile& standard = Get("standard");
  const struct {
    const char* pattern;
    const char* why;
  } rows[] = {
      {"1010000", "开关图样应有 8 位，这里有 7 位"},
      {"101000000", "开关图样应有 8 位，这里有 9 位"},
      {"1010000x", "开关图样只能由 0（断开）和 1（接通）组成"},
      {"", "开关图样应有 8 位，这里有 0 位"},
  };
  for (const auto& row : rows) {
    std::string why;
    // A refused pattern gives no reading, and the reason is written through the pointer argument.
    EXPECT_EQ(ReadPattern(standard, row.pattern, &why), std::nullopt) << row.pattern;
    EXPECT_EQ(why, row.why);
  }
}

}  // namespace
}  // namespace quorbit::profiles
