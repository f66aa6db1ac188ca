// SPDX-License-Identifier: GPL-3.0-or-later
// Properties of the profile loader for any bytes: a file is either refused with a message or
// loads into a profile without a problem, which saves back to a file that loads to the same
// profile; and every settable address of the low and high values reads back from its pattern.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "profiles/file.h"
#include "tests/fuzz/check.h"

namespace quorbit::profiles {
namespace {

void CheckAddress(const Profile& profile, std::int64_t value) {
  std::int64_t address = 0;
  if (__builtin_mul_overflow(value, profile.scale, &address) ||
      __builtin_add_overflow(address, profile.offset, &address)) {
    return;
  }
  if (WhyNotSettable(profile, address)) return;
  const std::string pattern = PatternFor(profile, address);
  CHECK(pattern.size() == static_cast<std::size_t>(profile.switches));
  const auto reading = ReadPattern(profile, pattern);
  CHECK(reading);
  CHECK(reading->address == address);
}

}  // namespace
}  // namespace quorbit::profiles

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorbit::profiles;
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  const Loaded loaded = ParseProfile(json, "fuzz.json");
  if (!loaded.profile) {
    CHECK(!loaded.error.empty());
    return 0;
  }
  const Profile& profile = *loaded.profile;
  CHECK(!Problem(profile));
  const Loaded again = ParseProfile(ProfileToJson(profile), "saved.json");
  CHECK(again.profile);
  CHECK(*again.profile == profile);
  const std::int64_t largest = (std::int64_t{1} << profile.address_bits.size()) - 1;
  for (std::int64_t value = 0; value <= largest && value < 300; ++value) {
    CheckAddress(profile, value);
    CheckAddress(profile, largest - value);
  }
  return 0;
}
