// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/handlers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "table/generator.h"
#include "window/controls.h"

namespace quorbit::table {
namespace {

// The group's messages and the save dialog's filter.
constexpr UiText kHint("提示");
constexpr UiText kTooLarge("编码表太大，请减少编码数、列数或列间距。");
constexpr UiText kCopied("已复制到剪贴板！");
constexpr UiText kCopyFailed("复制失败！");
constexpr UiText kSaveFailed("保存失败！");
constexpr UiText kSaveFilter("文本文件.txt|*.txt|所有文件.*.*|*.*");

// Set while a generation waits in its pause, where queued clicks run.
bool generation_paused = false;
// Copies and saves clicked in the pause, in click order: they wait for the table, for the
// box is empty until it comes. A second click on a button whose request already waits is the
// same request (an impatient user clicking again), not another.
std::vector<Handler> waiting_for_table;

void WaitForTable(Handler handler) {
  if (std::find(waiting_for_table.begin(), waiting_for_table.end(), handler) ==
      waiting_for_table.end()) {
    waiting_for_table.push_back(handler);
  }
}

struct PauseGuard {
  PauseGuard() { generation_paused = true; }
  ~PauseGuard() { generation_paused = false; }
  PauseGuard(const PauseGuard&) = delete;
  PauseGuard& operator=(const PauseGuard&) = delete;
};

// Runs what waited for the table once the generation is over, whatever its outcome.
struct WaitingRunner {
  Toolkit& tk;
  ~WaitingRunner() {
    const std::vector<Handler> waiting = std::exchange(waiting_for_table, {});
    for (const Handler handler : waiting) handler(tk);
  }
};

TableSettings ReadSettings(const Toolkit& tk) {
  TableSettings settings;
  settings.spacing = tk.GetText(tk.Find(ctl::编辑框_列间距));
  settings.count = tk.GetText(tk.Find(ctl::编辑框_地址数));
  settings.columns = tk.GetText(tk.Find(ctl::编辑框_列));
  settings.off_symbol = tk.GetText(tk.Find(ctl::编辑框_0));
  settings.on_symbol = tk.GetText(tk.Find(ctl::编辑框_1));
  settings.widen = tk.Checked(tk.Find(ctl::选择框_加宽));
  settings.hide_off = tk.Checked(tk.Find(ctl::选择框_不显示));
  settings.show_positions = tk.Checked(tk.Find(ctl::选择框_显示位数));
  return settings;
}

// The presets leave the ON symbol's text, the spacing and the count as they are.
void ApplyPreset(Toolkit& tk, const Preset& preset) {
  tk.SetText(tk.Find(ctl::编辑框_0), preset.off_symbol);
  tk.SetChecked(tk.Find(ctl::选择框_不显示), preset.hide_off);
  tk.SetChecked(tk.Find(ctl::选择框_显示位数), preset.show_positions);
  tk.SetChecked(tk.Find(ctl::选择框_加宽), preset.widen);
  tk.SetText(tk.Find(ctl::编辑框_列), preset.columns);
  tk.SetEnabled(tk.Find(ctl::编辑框_1), preset.on_symbol_enabled);
  tk.SetEnabled(tk.Find(ctl::编辑框_0), preset.off_symbol_enabled);
}

}  // namespace

void GenerateTableClicked(Toolkit& tk) {
  // A second click queued before the pause would otherwise put a whole table in the box
  // ahead of this one; this generation reads the settings after the pause anyway.
  if (generation_paused) return;
  const Control box = tk.Find(ctl::编辑框1);
  tk.SetText(box, "");
  bool window_open = false;
  {
    const PauseGuard guard;
    window_open = tk.PumpEvents(1);
  }
  if (!window_open) {
    // Closed in the pause: the program is ending, and nothing is made or said.
    waiting_for_table.clear();
    return;
  }
  const WaitingRunner run_waiting{tk};
  const TableSettings settings = ReadSettings(tk);
  const TablePlan plan = PlanTable(settings);
  switch (plan.outcome) {
    case PlanOutcome::kNoColumns:
      return;
    case PlanOutcome::kTooLarge:
      tk.MessageBox(kTooLarge, kHint, Icon::kNone);
      return;
    case PlanOutcome::kTable:
      tk.AppendTexts(box, [&](const Toolkit::Sink& sink) { GenerateTable(settings, plan, sink); });
      return;
  }
}

void ApplyStyle1(Toolkit& tk) { ApplyPreset(tk, kStyle1); }
void ApplyStyle2(Toolkit& tk) { ApplyPreset(tk, kStyle2); }
void ApplyStyleDefault(Toolkit& tk) { ApplyPreset(tk, kStyleDefault); }

void HideOffClicked(Toolkit& tk) {
  tk.SetEnabled(tk.Find(ctl::编辑框_0), !tk.Checked(tk.Find(ctl::选择框_不显示)));
}

void ShowPositionsClicked(Toolkit& tk) {
  tk.SetEnabled(tk.Find(ctl::编辑框_1), !tk.Checked(tk.Find(ctl::选择框_显示位数)));
}

void CopyTableClicked(Toolkit& tk) {
  if (generation_paused) {
    WaitForTable(CopyTableClicked);
    return;
  }
  const bool copied = tk.SetClipboardText(tk.GetText(tk.Find(ctl::编辑框1)));
  tk.MessageBox(copied ? kCopied : kCopyFailed, kHint, Icon::kNone);
}

void SaveTableClicked(Toolkit& tk) {
  if (generation_paused) {
    WaitForTable(SaveTableClicked);
    return;
  }
  const Control dialog = tk.Find(ctl::通用对话框1);
  tk.SetDialogFilter(dialog, kSaveFilter);
  if (!tk.ShowSaveDialog(dialog)) return;
  const ByteSet bytes = text::TextToBytes(tk.GetText(tk.Find(ctl::编辑框1)));
  // A failed write would otherwise go unnoticed and leave the user without the table.
  const files::WriteFailure failure = tk.WriteFile(tk.DialogFileName(dialog), bytes);
  if (failure != files::WriteFailure::kNone) {
    tk.MessageBox(kSaveFailed, kHint, Icon::kNone, UiText(files::Reason(failure)));
  }
}

}  // namespace quorbit::table
