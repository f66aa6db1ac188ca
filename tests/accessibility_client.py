# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader hears of the running window, through AT-SPI (the bus Orca reads):
every control a user can reach has a name of its own, the levers say their number and state
and can be pressed, the read-out says what it shows; the planner, opened the same way, names
every control too."""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def application():
    for _ in range(200):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "quorbit" and app.get_child_count() > 0:
                return app
        time.sleep(0.05)
    fail("the program never showed on the accessibility bus")


def nodes(node):
    """The node and all below it; what goes away while the tree is walked (a table's rows when
    the plan changes) is passed over."""
    yield node
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is not None:
            yield from nodes(child)


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def named(app, role):
    return [n.get_name() for n in nodes(app) if n.get_role_name() == role and showing(n)]


def find(app, name):
    for node in nodes(app):
        if node.get_name() == name:
            return node
    fail("nothing is called " + name)


def wait_for_name(app, name):
    for _ in range(100):
        if any(n.get_name() == name for n in nodes(app)):
            return
        time.sleep(0.05)
    fail("nothing came to be called " + name)


app = application()

boxes = named(app, "text")
expected = ["编码生成到", "列显示", "列间距", "断开位显示成", "接通位显示成", "请输入编码", "十进制",
            "二进制", "编码表"]
if sorted(boxes) != sorted(expected):
    fail("the edit boxes are called %s, expected %s" % (boxes, expected))

buttons = named(app, "push button")
levers = ["开关 %d OFF" % i for i in range(1, 9)]
for name in levers + ["地址规划", "关闭", "生成编码表", "复制", "保存", "十进制 转 二进制", "二进制 转 十进制",
                      "官方网站", "技术支持"]:
    if name not in buttons:
        fail("no button called %s among %s" % (name, buttons))
if "" in buttons:
    fail("a button without a name: %s" % buttons)
if "编码生成到：T" in named(app, "label"):
    fail("the caption is read with the T the window cuts off")
find(app, "读数：空白")

# The screen reader presses levers 1 and 3 as a user would click them.
for number in (1, 3):
    lever = find(app, "开关 %d OFF" % number)
    lever.do_action(0)
    wait_for_name(app, "开关 %d ON" % number)
wait_for_name(app, "读数：5")

# The title band's entry, pressed the same way, opens the planner: each of its controls a user
# can reach has a name too.
find(app, "地址规划").do_action(0)
frames = []
for _ in range(200):
    windows = [app.get_child_at_index(i) for i in range(app.get_child_count())]
    frames = [w for w in windows if w is not None and (w.get_name() or "").startswith("地址规划")]
    if frames and any(n.get_name() == "拨码开关" for n in nodes(frames[0])):
        break
    time.sleep(0.05)
if not frames:
    fail("no window called 地址规划…: %s" % [w.get_name() for w in windows if w is not None])
reachable = ["text", "push button", "combo box", "check box", "list", "table"]
seen = 0
for node in nodes(frames[0]):
    if node.get_role_name() in reachable and showing(node):
        seen += 1
        if not node.get_name():
            fail("a %s of the planner without a name" % node.get_role_name())
if seen < 20:
    fail("only %d controls of the planner on the bus" % seen)

# The planner's group list driven from the bus: a group added, its count set to 5, then
# deleted again (the last of the list); the window stays, with the plan it had.
planner = frames[0]


def planner_find(role, name):
    for _ in range(100):
        for node in nodes(planner):
            try:
                if node.get_role_name() == role and node.get_name() == name and showing(node):
                    return node
            except GLib.Error:
                continue
        time.sleep(0.05)
    fail("the planner has no %s called %s" % (role, name))


def groups():
    return planner_find("list", "设备组").get_child_count()


def wait_for(what, check):
    for _ in range(100):
        try:
            if check():
                return
        except GLib.Error:
            pass  # an object the check asked about went away meanwhile: ask again
        time.sleep(0.05)
    fail(what)


planner_find("push button", "添加组").do_action(0)
wait_for("no second group after 添加组", lambda: groups() == 2)
count = planner_find("text", "台数")
Atspi.EditableText.set_text_contents(count, "5")
# Set whole from the bus, as typed: the plan takes it (4 + 5 devices in the table).
wait_for("the plan did not take the count set from the bus",
         lambda: Atspi.Table.get_n_rows(planner_find("table", "设备")) == 9)
planner_find("push button", "删除组").do_action(0)
wait_for("the group was not deleted", lambda: groups() == 1)
# Still there a moment later, and still answering: the first group's count reads as it was.
time.sleep(0.3)
if groups() != 1 or Atspi.Text.get_text(planner_find("text", "台数"), 0, -1) != "4":
    fail("the planner is not as it was after its last group was deleted from the bus")
print("accessibility: every control named; levers pressed through AT-SPI read 5; "
      "the planner's %d controls named; its groups added, typed in and deleted from the bus"
      % seen)
