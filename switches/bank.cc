// SPDX-License-Identifier: GPL-3.0-or-later
#include "switches/bank.h"

#include "switches/readout.h"
#include "window/controls.h"

namespace quorbit::switches {
namespace {

using namespace text;

// Names of the two stored lever pictures. A lever counts as ON only while its picture matches the
// ON one byte for byte, so every function here changes a lever's state by swapping its picture.
constexpr std::string_view kOnPicture = "LeverOnPicture";
constexpr std::string_view kOffPicture = "LeverOffPicture";

// ApplyAddressText shows this when the box's number falls outside what it accepts; the levers then
// stay as they were.
constexpr UiText kOutOfRange("请输入 1—255 之间的数。");
constexpr UiText kNote("提示！");

// A screen reader hears lever i's number and state, named wherever its picture is set.
void NameLever(Toolkit& tk, Control lever, std::int32_t i, bool on) {
  // For example, lever 3 at ON is named from "开关 " followed by "3 ON".
  tk.SetAccessibleName(lever, UiText("开关 "), TextConcat({IntToText(i), on ? " ON" : " OFF"}));
}

}  // namespace

void BuildSwitchBank(Toolkit& tk) {
  const Control first = tk.Find(ctl::图形按钮1);
  // The copies take the template's picture, and so its state.
  const bool on = IsLeverOn(tk, first);
  NameLever(tk, first, 1, on);
  // Seven copies plus the template make eight levers. Copy k gets tag k + 1 and sits k lever
  // widths right of the template: with width 30 and left 10, copy 3 is tagged 4 and placed at left
  // 100.
  for (std::int32_t k = 1; k <= 7; ++k) {
    const Control copy = tk.CopyControl(first);
    tk.SetTag(copy, RealToText(IntToReal(k) + 1.0));
    const double offset = IntToReal(tk.Width(first)) * IntToReal(k);
    tk.SetLeft(copy, RealToInt(IntToReal(tk.Left(first)) + offset));
    tk.SetVisible(copy, true);
    NameLever(tk, copy, k + 1, on);
  }
}

std::optional<Control> FindLever(Toolkit& tk, std::int32_t i) { return tk.FindByTag(i); }

bool IsLeverOn(Toolkit& tk, Control lever) {
  return BytesEqual(tk.GetPicture(lever), tk.Picture(kOnPicture));
}

void ApplyAddressText(Toolkit& tk) {
  const std::int32_t a = TextToInt(tk.GetText(tk.Find(ctl::编辑框_地址)));
  // A negative value is no address either: refused like one above 255.
  if (a > 255 || a < 0) {
    tk.MessageBox(kOutOfRange, kNote, Icon::kInformation);
    return;
  }
  const Text bits = BinaryDigits(a);
  const ByteSet on = tk.Picture(kOnPicture);
  const ByteSet off = tk.Picture(kOffPicture);
  for (std::int32_t i = 1; i <= 8; ++i) {
    if (const auto lever = FindLever(tk, i)) {
      // Lever i takes the i-th character of the digit text, counting from 1; any character other
      // than '1' sets it OFF.
      const bool lever_on = TextEquals(TextMid(bits, i, 1), "1");
      tk.SetPicture(*lever, lever_on ? on : off);
      NameLever(tk, *lever, i, lever_on);
    }
  }
  UpdateReadout(tk);
}

void ToggleLever(Toolkit& tk) {
  const Control lever = tk.EventSource();
  const bool on = !IsLeverOn(tk, lever);
  tk.SetPicture(lever, tk.Picture(on ? kOnPicture : kOffPicture));
  NameLever(tk, lever, TextToInt(tk.Tag(lever)), on);
  UpdateReadout(tk);
}

}  // namespace quorbit::switches
