// SPDX-License-Identifier: GPL-3.0-or-later
// quorbit-cli's table against the window's: the same settings typed and clicked in the real
// window and given as options give the same bytes.

#include <QAbstractButton>
#include <QLineEdit>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "tests/gui_support.h"
#include "window/controls.h"

namespace quorbit::testing {
namespace {

class CliWindowTest : public WindowTest {};

TEST_F(CliWindowTest, TableIsTheWindowsByteForByte) {
  struct Typed {
    std::string_view box;
    QString text;
  };
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string_view> clicks;  // in the window, first
    std::vector<Typed> texts;              // then
  } rows[] = {
      {"the initial settings", {}, {}, {}},
      {"style 1", {"--style", "1"}, {ctl::单选框1}, {}},
      {"style 2, then a count and an ON symbol",
       {"--style", "2", "--count", "8", "--on", "＊"},
       {ctl::单选框2},
       {{ctl::编辑框_地址数, QStringLiteral("8")}, {ctl::编辑框_1, QStringLiteral("＊")}}},
      {"texts as the boxes read them, blanks and wide spacing",
       {"--count", "1e2", "--columns", "３", "--spacing", "0", "--off", "", "--hide-off",
        "--widen"},
       {ctl::选择框_不显示, ctl::选择框_加宽},
       {{ctl::编辑框_地址数, QStringLiteral("1e2")},
        {ctl::编辑框_列, QStringLiteral("３")},
        {ctl::编辑框_列间距, QStringLiteral("0")},
        {ctl::编辑框_0, QString()}}},
      {"positions, a negative spacing, an odd count",
       {"--positions", "--count", "20", "--columns", "7", "--spacing", "-2"},
       {ctl::选择框_显示位数},
       {{ctl::编辑框_地址数, QStringLiteral("20")},
        {ctl::编辑框_列, QStringLiteral("7")},
        {ctl::编辑框_列间距, QStringLiteral("-2")}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reopen();
    for (const std::string_view name : row.clicks) Click(name);
    // Written, not typed: a preset may have closed a symbol box to typing.
    for (const Typed& typed : row.texts) W<QLineEdit>(typed.box)->setText(typed.text);
    Click(ctl::按钮_制表);
    const Text window_table = tk().GetText(tk().Find(ctl::编辑框1));
    std::vector<std::string> args{"table"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(cli::Run(args, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), window_table);
    EXPECT_FALSE(window_table.empty());
  }
}

}  // namespace
}  // namespace quorbit::testing
