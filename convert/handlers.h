// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base converter's two buttons: they read the boxes, convert and write back.

#include "window/toolkit.h"

namespace quorbit::convert {

void DecimalToBinaryClicked(Toolkit& tk);
void BinaryToDecimalClicked(Toolkit& tk);

}  // namespace quorbit::convert
