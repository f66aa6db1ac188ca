// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the planner window's controls, as the main window's are in window/controls.h:
// the window names its widgets with these, and the tests and window_places find them by them,
// so that a misspelt name does not compile. UTF-8, as Qt's object names take them.

#include <QString>
#include <string_view>

namespace quorbit::planner::ctl {

// The window itself.
inline constexpr std::string_view 地址规划窗口 = "地址规划窗口";

// The plan's row at the top.
inline constexpr std::string_view 编辑框_规划名称 = "编辑框_规划名称";
inline constexpr std::string_view 按钮_新建规划 = "按钮_新建规划";
inline constexpr std::string_view 按钮_打开规划 = "按钮_打开规划";
inline constexpr std::string_view 按钮_保存规划 = "按钮_保存规划";

// The groups and the chosen group's settings.
inline constexpr std::string_view 列表_设备组 = "列表_设备组";
inline constexpr std::string_view 按钮_添加组 = "按钮_添加组";
inline constexpr std::string_view 按钮_删除组 = "按钮_删除组";
inline constexpr std::string_view 按钮_上移 = "按钮_上移";
inline constexpr std::string_view 按钮_下移 = "按钮_下移";
inline constexpr std::string_view 编辑框_组名称 = "编辑框_组名称";
// The built-in profiles, and a last entry for one of the user's own.
inline constexpr std::string_view 选择框_方案 = "选择框_方案";
inline constexpr std::string_view 编辑框_台数 = "编辑框_台数";
inline constexpr std::string_view 编辑框_每台地址数 = "编辑框_每台地址数";
inline constexpr std::string_view 编辑框_起始地址 = "编辑框_起始地址";
// Checked: the group starts at the next free address, and the start box is off.
inline constexpr std::string_view 选择框_下一空闲 = "选择框_下一空闲";
// The rounding of each group's start.
inline constexpr std::string_view 编辑框_间隔 = "编辑框_间隔";
// What is wrong with the chosen group, or with what was typed for it.
inline constexpr std::string_view 提示_组 = "提示_组";
// One choice per setting of the profile: this and the setting's name.
inline constexpr std::string_view 设置_ = "设置_";

// The profile form.
inline constexpr std::string_view 按钮_打开方案 = "按钮_打开方案";
inline constexpr std::string_view 按钮_保存方案 = "按钮_保存方案";
// What is wrong with the profile as a whole.
inline constexpr std::string_view 方案提示 = "方案提示";
// One box per key of the profile file, and its message beside it: these and the key.
inline constexpr std::string_view 方案_ = "方案_";
inline constexpr std::string_view 方案提示_ = "方案提示_";

// The switch.
// The drawn switch, whose levers are clicked.
inline constexpr std::string_view 开关图 = "开关图";
inline constexpr std::string_view 编辑框_开关地址 = "编辑框_开关地址";
// The pattern and the address the levers read.
inline constexpr std::string_view 标签_读数 = "标签_读数";

// The plan.
inline constexpr std::string_view 表格_设备 = "表格_设备";
inline constexpr std::string_view 标签_下一个空闲地址 = "标签_下一个空闲地址";
inline constexpr std::string_view 列表_问题 = "列表_问题";
// Chart or labels.
inline constexpr std::string_view 选择框_版式 = "选择框_版式";
inline constexpr std::string_view 选择框_纸张 = "选择框_纸张";
inline constexpr std::string_view 按钮_打印 = "按钮_打印";
inline constexpr std::string_view 按钮_导出PDF = "按钮_导出PDF";
inline constexpr std::string_view 按钮_导出CSV = "按钮_导出CSV";

// Every fixed name above, for the programs that look each one up.
inline constexpr std::string_view kAll[] = {地址规划窗口,    编辑框_规划名称,     按钮_新建规划,
                                            按钮_打开规划,   按钮_保存规划,       列表_设备组,
                                            按钮_添加组,     按钮_删除组,         按钮_上移,
                                            按钮_下移,       编辑框_组名称,       选择框_方案,
                                            编辑框_台数,     编辑框_每台地址数,   编辑框_起始地址,
                                            选择框_下一空闲, 编辑框_间隔,         提示_组,
                                            按钮_打开方案,   按钮_保存方案,       方案提示,
                                            开关图,          编辑框_开关地址,     标签_读数,
                                            表格_设备,       标签_下一个空闲地址, 列表_问题,
                                            选择框_版式,     选择框_纸张,         按钮_打印,
                                            按钮_导出PDF,    按钮_导出CSV};

// A name as Qt's object name, with what follows it for the names made per key or setting.
inline QString Name(std::string_view name, const QString& key = {}) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + key;
}

}  // namespace quorbit::planner::ctl
