// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program asks of the operating system beyond Qt: the few things that differ
// between systems live behind these functions.

namespace quorbit::window {

// Before Qt starts. Where no session bus is running, Qt's libraries must not start one of
// their own: that would write into the user's home.
void PrepareEnvironment();

// The program keeps nothing between runs, and what Qt's own dialogs would remember (the
// save dialog's folders and sizes) is kept nowhere. Call once the application exists.
void KeepNoSettings();

// A request from the system to end (on POSIX systems SIGTERM, SIGINT and SIGHUP) ends the
// event loop as closing the window does: open dialogs are dismissed, a handler under way
// finishes, and the program ends with status 0. Call once the application exists.
void EndOnTerminationRequests();

}  // namespace quorbit::window
