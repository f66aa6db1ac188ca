// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dimmer pack as such manuals draw it, for the profile tests: ten switches, the start channel
// on 1 to 8 as value x 4 + 1, OFF adds, the mode on 9 and 10, positions printed 开 and 关.

#include "profiles/profile.h"

namespace quorbit::profiles {

inline Profile Dimmer() {
  Profile dimmer;
  dimmer.name = "四路调光器";
  dimmer.switches = 10;
  dimmer.address_bits = {1, 2, 3, 4, 5, 6, 7, 8};
  dimmer.on_adds = false;
  dimmer.scale = 4;
  dimmer.offset = 1;
  dimmer.fields = {{"模式", {9, 10}, {{"调光", 0}, {"开关", 1}, {"测试", 3}}}};
  dimmer.on_label = "开";
  dimmer.off_label = "关";
  return dimmer;
}

}  // namespace quorbit::profiles
