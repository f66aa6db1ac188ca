// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame.h"

#include "planner/window.h"
#include "switches/bank.h"
#include "window/controls.h"
#include "window/layout.h"

namespace quorbit::app {

void WindowCreated(Toolkit& tk) {
  tk.SetControlSkin();
  switches::BuildSwitchBank(tk);
  tk.RepaintNow(tk.Find(ctl::编辑框1));
}

void DragWindow(Toolkit& tk) { tk.StartWindowDrag(); }

void CloseWindow(Toolkit& tk) { tk.DestroyWindow(); }

void OpenPlanner(Toolkit&) { planner::OpenPlanner(); }

// The addresses are ASCII, so they are valid GBK texts as they stand.
void OpenHomePage(Toolkit& tk) { tk.OpenWebAddress(Text(window::kHomePage)); }

void OpenSupportChat(Toolkit& tk) { tk.OpenWebAddress(Text(window::kSupportChat)); }

}  // namespace quorbit::app
