// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout names of the main window's controls: the one vocabulary of the layout table, the
// binding table, the handlers and the tests, so the compiler checks every name. A name that
// says nothing of its control carries a comment that does. The names are UTF-8 here; they
// never reach a Text.

#include <string_view>

namespace quorbit::ctl {

// On the window.
// The title band's entry to the address planner.
inline constexpr std::string_view 按钮_地址规划 = "按钮_地址规划";
// The title bar's caption; a press drags the window.
inline constexpr std::string_view 透明标签1 = "透明标签1";
// The footer credits.
inline constexpr std::string_view 标签8 = "标签8";
// The close button.
inline constexpr std::string_view 图形按钮0 = "图形按钮0";
// Link to the support chat.
inline constexpr std::string_view 超级按钮2 = "超级按钮2";
// Link to the maker's home page.
inline constexpr std::string_view 超级按钮1 = "超级按钮1";
// The save dialog, never drawn.
inline constexpr std::string_view 通用对话框1 = "通用对话框1";
// Hidden strip of lit digits 0 to 9, the read-out's source.
inline constexpr std::string_view 画板1 = "画板1";
// The converter's group.
inline constexpr std::string_view 分组框3 = "分组框3";
// The simulator's group.
inline constexpr std::string_view 分组框1 = "分组框1";
// The table box: introduction, then the generated table.
inline constexpr std::string_view 编辑框1 = "编辑框1";
// The code-table generator's group.
inline constexpr std::string_view 分组框2 = "分组框2";

// In the group of the simulator.
// The rounded frame round the read-out.
inline constexpr std::string_view 外形框1 = "外形框1";
// The read-out: three digit cells.
inline constexpr std::string_view 画板2 = "画板2";
// The simulator's hint.
inline constexpr std::string_view 标签9 = "标签9";
inline constexpr std::string_view 编辑框_地址 = "编辑框_地址";
// The switch body, holding the levers.
inline constexpr std::string_view 图片框底 = "图片框底";
// Lever 1, the template of the other seven.
inline constexpr std::string_view 图形按钮1 = "图形按钮1";
// Caption of the address box.
inline constexpr std::string_view 标签7 = "标签7";

// In the group of the code-table generator.
// Caption of the spacing box.
inline constexpr std::string_view 标签10 = "标签10";
inline constexpr std::string_view 编辑框_列间距 = "编辑框_列间距";
inline constexpr std::string_view 按钮_复制 = "按钮_复制";
// The default preset.
inline constexpr std::string_view 单选框3 = "单选框3";
// Preset 2.
inline constexpr std::string_view 单选框2 = "单选框2";
// Preset 1.
inline constexpr std::string_view 单选框1 = "单选框1";
inline constexpr std::string_view 选择框_加宽 = "选择框_加宽";
// Legend: a lever ON.
inline constexpr std::string_view 图片框2 = "图片框2";
// Legend: a lever OFF.
inline constexpr std::string_view 图片框1 = "图片框1";
inline constexpr std::string_view 按钮_保存 = "按钮_保存";
inline constexpr std::string_view 编辑框_列 = "编辑框_列";
inline constexpr std::string_view 选择框_显示位数 = "选择框_显示位数";
inline constexpr std::string_view 选择框_不显示 = "选择框_不显示";
inline constexpr std::string_view 编辑框_地址数 = "编辑框_地址数";
// Caption of the count box, its last "T" cut off.
inline constexpr std::string_view 标签6 = "标签6";
// Caption of the OFF symbol box.
inline constexpr std::string_view 标签2 = "标签2";
// Caption of the ON symbol box.
inline constexpr std::string_view 标签1 = "标签1";
inline constexpr std::string_view 编辑框_1 = "编辑框_1";
inline constexpr std::string_view 编辑框_0 = "编辑框_0";
inline constexpr std::string_view 按钮_制表 = "按钮_制表";
// Caption of the column box.
inline constexpr std::string_view 标签12 = "标签12";

// In the group of the base converter.
// Caption of the decimal box.
inline constexpr std::string_view 标签5 = "标签5";
inline constexpr std::string_view 按钮_二转十 = "按钮_二转十";
// Hidden caption of the hidden reversed box.
inline constexpr std::string_view 标签4 = "标签4";
// Caption of the binary box.
inline constexpr std::string_view 标签3 = "标签3";
inline constexpr std::string_view 编辑框_二进制 = "编辑框_二进制";
inline constexpr std::string_view 按钮_十转二 = "按钮_十转二";
// Hidden: the binary digits, least significant first.
inline constexpr std::string_view 编辑框_倒序二进制 = "编辑框_倒序二进制";
inline constexpr std::string_view 编辑框_十进制 = "编辑框_十进制";

}  // namespace quorbit::ctl
