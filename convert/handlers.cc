// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/handlers.h"

#include "convert/base.h"
#include "window/controls.h"

namespace quorbit::convert {

// Each button reads its source box, converts the text with base.h's functions and writes the
// result: the decimal button fills both binary boxes, while the binary button fills only the
// decimal one.
void DecimalToBinaryClicked(Toolkit& tk) {
  const BinaryTexts texts = DecimalToBinary(tk.GetText(tk.Find(ctl::编辑框_十进制)));
  tk.SetText(tk.Find(ctl::编辑框_二进制), texts.binary);
  tk.SetText(tk.Find(ctl::编辑框_倒序二进制), texts.reversed);
}

void BinaryToDecimalClicked(Toolkit& tk) {
  tk.SetText(tk.Find(ctl::编辑框_十进制), BinaryToDecimal(tk.GetText(tk.Find(ctl::编辑框_二进制))));
}

}  // namespace quorbit::convert
