// SPDX-License-Identifier: GPL-3.0-or-later
#include "switches/readout.h"

#include "switches/bank.h"
#include "window/controls.h"

namespace quorbit::switches {

using namespace text;

void UpdateReadout(Toolkit& tk) {
  Text sum;
  for (std::int32_t i = 1; i <= 8; ++i) {
    const auto lever = FindLever(tk, i);
    if (lever && IsLeverOn(tk, *lever)) {
      // Lever i weighs 2^(i-1), and the running sum is kept as text: levers 1 and 3 ON give "5".
      // An empty text afterwards means no lever is ON.
      sum = RealToText(IntToReal(TextToInt(sum)) + RealPower(2.0, IntToReal(i - 1)));
    }
  }
  const Control display = tk.Find(ctl::画板2);
  if (TextEquals(sum, "")) {
    // Writing the background back erases every digit drawn since.
    tk.SetPicture(display, tk.GetPicture(display));
    tk.SetAccessibleName(display, UiText("读数：空白"));
    return;
  }
  tk.SetAccessibleName(display, UiText("读数："), sum);
  // Pads to three digits, so "5" becomes "005" and each display position gets a digit.
  if (TextLength(sum) == 1) sum = TextConcat({"00", sum});
  if (TextLength(sum) == 2) sum = TextConcat({"0", sum});
  for (std::int32_t j = 1; j <= 3; ++j) ShowDigit(tk, TextToInt(TextMid(sum, j, 1)), j);
}

void ShowDigit(Toolkit& tk, std::int32_t d, std::int32_t j) {
  // Digit blocks are 40 wide and 54 high. Digit d sits at x = 40·d on the hidden canvas and
  // position j at 40·(j−1), so d = 7, j = 2 copies from 280 to 40.
  const std::int32_t source_left = RealToInt(IntToReal(d) * 40.0);
  const std::int32_t target_left = RealToInt((IntToReal(j) - 1.0) * 40.0);
  tk.CanvasBlockCopy(tk.Find(ctl::画板1), source_left, 0, 40, 54, tk.Find(ctl::画板2), target_left,
                     0);
}

}  // namespace quorbit::switches
