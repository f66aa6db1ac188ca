// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the GBK table of this build's converter to standard output:
//   gbk_table_write > cli/gbk_table.txt
#include <cstdio>

#include "tests/gbk_table.h"

int main() {
  const std::string table = quorbit::testing::GbkTable();
  return std::fwrite(table.data(), 1, table.size(), stdout) == table.size() ? 0 : 1;
}
