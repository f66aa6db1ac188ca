// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 to GBK for the command line, without Qt: a table made at build time from
// cli/gbk_table.txt, the table every build of the window's converter is proven against,
// so both turn every character into the same bytes.

#include <optional>
#include <string>
#include <string_view>

namespace quorbit::cli {

// The GBK bytes of a UTF-8 text, or nothing where it is not UTF-8 or holds a character GBK
// lacks (the window refuses such a character in its boxes).
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

}  // namespace quorbit::cli
