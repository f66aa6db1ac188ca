// SPDX-License-Identifier: GPL-3.0-or-later
// The code-table generator through the real window: the settings typed and clicked as a user
// would, the table read back from the box, copied to the real clipboard and saved through the
// real file dialog.

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#if QT_CONFIG(settings)
#include <QSettings>
#endif
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "table/generator.h"
#include "tests/gui_support.h"
#include "tests/initial_settings.h"
#include "window/controls.h"
#include "window/platform.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

#include "tests/gbk.h"

namespace quorbit::testing {
namespace {

using table::TableSettings;

// Qt's file dialog keeps its state in the user's settings. This program gets a home of its
// own before the application starts, so a dialog that wrote there would show, and the real
// home is never touched.
class OwnHome {
 public:
  OwnHome() {
    qputenv("HOME", QFile::encodeName(dir_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigPath()));
  }
  QString Path() const { return dir_.path(); }
  QString ConfigPath() const { return dir_.path() + QStringLiteral("/config"); }

 private:
  QTemporaryDir dir_;
};

const OwnHome& Home() {
  static const OwnHome home;
  return home;
}

[[maybe_unused]] const OwnHome& kOwnHome = Home();  // set before main() starts Qt

const QString kHint = QStringLiteral("提示|");
const QString kCopied = kHint + QStringLiteral("已复制到剪贴板！");
const QString kCopyFailed = kHint + QStringLiteral("复制失败！");
const QString kSaveFailed = kHint + QStringLiteral("保存失败！");
const QString kTooLarge = kHint + QStringLiteral("编码表太大，请减少编码数、列数或列间距。");

QString Decoded(const Text& gbk) { return window::GbkCodec().Decode(gbk); }

TableSettings Initial() { return quorbit::testing::InitialSettings(); }

// The table the core makes for the settings, as one text.
Text CoreTable(const TableSettings& settings) {
  Text all;
  table::GenerateTable(settings, table::PlanTable(settings),
                       [&](const Text& line) { all += line; });
  return all;
}

std::vector<Text> Lines(const Text& table) {
  std::vector<Text> lines;
  for (std::size_t start = 0; start < table.size();) {
    const std::size_t end = table.find("\r\n", start);
    if (end == Text::npos) {
      lines.push_back(table.substr(start));
      break;
    }
    lines.push_back(table.substr(start, end + 2 - start));
    start = end + 2;
  }
  return lines;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<no file>");
  return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray Bytes(const Text& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

#if defined(_WIN32)
// Windows has no file-size limit; its everyday way for a save to fail at the last moment is
// another program holding the file open without sharing it (an editor, a spreadsheet).
HANDLE held_file = INVALID_HANDLE_VALUE;
void HoldFileOpen(const QString& path) {
  held_file = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ, 0, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held_file, INVALID_HANDLE_VALUE);
}
void LetGoOfFiles() {
  if (held_file != INVALID_HANDLE_VALUE) CloseHandle(held_file);
  held_file = INVALID_HANDLE_VALUE;
}
#else
// Caps the size of the files this program writes from now on. Writing past the cap fails
// (with the signal it would raise ignored), also for root, for whom file modes are no bar.
void SetFileSizeLimit(rlim_t bytes) {
  std::signal(SIGXFSZ, bytes == RLIM_INFINITY ? SIG_DFL : SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  limit.rlim_cur = std::min(bytes, limit.rlim_max);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}
void LetGoOfFiles() { SetFileSizeLimit(RLIM_INFINITY); }
#endif

// What the save dialog showed when it opened.
struct DialogAtOpen {
  bool seen = false;
  bool save_mode = false;
  QStringList filters;
  QString filter;
  QString suffix;
  QStringList files;
};

class TableWindowTest : public WindowTest {
 protected:
  void Generate() { Click(ctl::按钮_制表); }
  // A click that waits in the event queue until the window next handles its events.
  void QueueClick(std::string_view name) {
    QMetaObject::invokeMethod(W<QAbstractButton>(name), &QAbstractButton::click,
                              Qt::QueuedConnection);
  }

  Text Table() { return tk().GetText(tk().Find(ctl::编辑框1)); }
  QString BoxText(std::string_view box) { return W<QLineEdit>(box)->text(); }
  bool Checked(std::string_view name) { return W<QAbstractButton>(name)->isChecked(); }
  bool Enabled(std::string_view name) { return W(name)->isEnabled(); }

  // Answers the next save dialog: picks `path` there and confirms it, as a user would.
  // `before_write` runs once the dialog has accepted, before the file is written.
  void ChooseInDialog(const QString& path, std::function<void()> before_write = nullptr) {
    watchdog_->Expect([this, path, before_write](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (dialog == nullptr) {
        ADD_FAILURE() << "expected the save dialog";
        modal->close();
        return;
      }
      at_open_ = {true,
                  dialog->acceptMode() == QFileDialog::AcceptSave,
                  dialog->nameFilters(),
                  dialog->selectedNameFilter(),
                  dialog->defaultSuffix(),
                  dialog->selectedFiles()};
      if (before_write) QObject::connect(dialog, &QDialog::accepted, dialog, before_write);
      // Accepting may ask about replacing the file, a box the watchdog must be free to see.
      QTimer::singleShot(0, dialog, [dialog, path] {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr) {
          ADD_FAILURE() << "the save dialog has no file-name box";
          dialog->reject();
          return;
        }
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
      });
    });
  }
  void CancelDialog() {
    watchdog_->Expect([this](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      at_open_.seen = dialog != nullptr;
      if (dialog == nullptr) {
        ADD_FAILURE() << "expected the save dialog";
        modal->close();
        return;
      }
      dialog->reject();
    });
  }
  // Answers the question whether to replace an existing file.
  void AnswerReplace(QMessageBox::StandardButton answer) {
    watchdog_->Expect([this, answer](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      replace_asked_ = box != nullptr && box->button(QMessageBox::Yes) != nullptr;
      if (box == nullptr) {
        ADD_FAILURE() << "expected the question about replacing the file";
        modal->close();
        return;
      }
      box->button(answer)->click();
    });
  }
  void Save() { Click(ctl::按钮_保存); }

  // The message boxes met since the last call; the save dialog, also recorded, has no text.
  QStringList Messages() {
    QStringList messages;
    for (const QString& seen : TakeMessages()) {
      if (!seen.endsWith(u'|')) messages << seen;
    }
    return messages;
  }

  // What the table box may hold when it is copied or saved, each reached as a user would.
  struct BoxState {
    const char* name;
    std::function<void()> prepare;
  };
  std::vector<BoxState> BoxStates() {
    return {
        {"the introduction before any table", [] {}},
        {"the generated table", [this] { Generate(); }},
        {"text typed after generating",
         [this] {
           Generate();
           auto* box = W<QPlainTextEdit>(ctl::编辑框1);
           box->moveCursor(QTextCursor::End);
           TypeInto(box, QStringLiteral("中X"));
           QTest::keyClick(box, Qt::Key_Return);
           TypeInto(box, QStringLiteral("Y"));
         }},
        {"an empty box",
         [this] {
           Enter(ctl::编辑框_列, "0");
           Generate();
         }},
    };
  }

  DialogAtOpen at_open_;
  bool replace_asked_ = false;
  QTemporaryDir dir_;
};

TEST_F(TableWindowTest, InitialSettingsGiveFiftyOneLinesOfNinetyBytes) {
  Generate();
  const Text table = Table();
  EXPECT_EQ(table.size(), 4692u);
  const std::vector<Text> lines = Lines(table);
  ASSERT_EQ(lines.size(), 51u);
  for (const Text& line : lines) {
    EXPECT_EQ(line.size(), 92u);
    EXPECT_TRUE(line.ends_with("\r\n"));
  }
  EXPECT_EQ(Decoded(lines.front()),
            QStringLiteral("     T1、 10000000    T52、 00101100   T103、 11100110   T154、 "
                           "01011001   T205、 10110011\r\n"));
  EXPECT_EQ(table, CoreTable(Initial()));
  EXPECT_TRUE(Messages().isEmpty());
  // The same bytes as the file the end-to-end test expects of every build's program.
  QFile expected(QStringLiteral(QUORBIT_TEST_DATA "/initial_table.txt"));
  ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
  EXPECT_EQ(Bytes(table), expected.readAll());
}

TEST_F(TableWindowTest, TableFollowsTheSettingsTypedAndClicked) {
  const struct {
    const char* name;
    std::function<void()> act;
    std::function<void(TableSettings&)> expect;
  } rows[] = {
      {"count 13: blank cells after 13", [&] { Enter(ctl::编辑框_地址数, "13"); },
       [](TableSettings& s) { s.count = "13"; }},
      {"count 1e3: five-character labels", [&] { Enter(ctl::编辑框_地址数, "1e3"); },
       [](TableSettings& s) { s.count = "1e3"; }},
      {"count 0.5: one line of blank cells", [&] { Enter(ctl::编辑框_地址数, "0.5"); },
       [](TableSettings& s) { s.count = "0.5"; }},
      {"column count 5.5: a last line without CR LF", [&] { Enter(ctl::编辑框_列, "5.5"); },
       [](TableSettings& s) { s.columns = "5.5"; }},
      {"negative spacing: cells touch", [&] { Enter(ctl::编辑框_列间距, "-2"); },
       [](TableSettings& s) { s.spacing = "-2"; }},
      {"Chinese symbols typed into the symbol boxes",
       [&] {
         Enter(ctl::编辑框_0, QStringLiteral("中"));
         Enter(ctl::编辑框_1, QStringLiteral("文"));
       },
       [](TableSettings& s) {
         s.off_symbol = Gbk("中");
         s.on_symbol = Gbk("文");
       }},
      {"empty symbols",
       [&] {
         Enter(ctl::编辑框_0, "");
         Enter(ctl::编辑框_1, "");
       },
       [](TableSettings& s) { s.off_symbol = s.on_symbol = ""; }},
      {"widened with hidden OFF bits",
       [&] {
         Click(ctl::选择框_加宽);
         Click(ctl::选择框_不显示);
       },
       [](TableSettings& s) { s.widen = s.hide_off = true; }},
      {"ON bits as switch numbers, count 999",
       [&] {
         Click(ctl::选择框_显示位数);
         Enter(ctl::编辑框_地址数, "999");
       },
       [](TableSettings& s) {
         s.show_positions = true;
         s.count = "999";
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reopen();
    row.act();
    Generate();
    TableSettings expected = Initial();
    row.expect(expected);
    const Text table = Table();
    EXPECT_FALSE(table.empty());
    EXPECT_EQ(table, CoreTable(expected));
    EXPECT_TRUE(Messages().isEmpty());
  }
}

TEST_F(TableWindowTest, PresetsShapeTheNextTable) {
  const struct {
    std::string_view preset;
    std::size_t bytes;
    std::size_t lines;
    QString first_line;
  } rows[] = {
      {ctl::单选框1, 4692, 51,
       QStringLiteral("     T1、 1_______    T52、 __3_56__   T103、 123__67_   T154、 _2_45__8   "
                      "T205、 1_34__78\r\n")},
      {ctl::单选框2, 6904, 128,
       QStringLiteral("     T1、 1 ^ ^ ^ ^ ^ ^ ^    T129、 1 ^ ^ ^ ^ ^ ^ 8 \r\n")},
      {ctl::单选框3, 4736, 64,
       QStringLiteral(
           "     T1、 10000000    T65、 10000010   T129、 10000001   T193、 10000011\r\n")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.preset);
    Click(row.preset);
    Generate();
    const Text table = Table();
    EXPECT_EQ(table.size(), row.bytes);
    const std::vector<Text> lines = Lines(table);
    ASSERT_EQ(lines.size(), row.lines);
    EXPECT_EQ(Decoded(lines.front()), row.first_line);
  }
}

TEST_F(TableWindowTest, PresetLeavesItsStateAndClickedAgainRestoresIt) {
  const struct {
    std::string_view preset;
    QString off_symbol;
    bool hide_off, show_positions, widen;
    QString columns;
    bool on_symbol_enabled;
  } rows[] = {
      {ctl::单选框1, "_", false, true, false, "5", false},
      {ctl::单选框2, "^", false, true, true, "2", false},
      {ctl::单选框3, "0", false, false, false, "4", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.preset);
    Reopen();
    Enter(ctl::编辑框_1, "X");
    Enter(ctl::编辑框_0, "Q");
    Enter(ctl::编辑框_列间距, "1");
    Enter(ctl::编辑框_地址数, "100");
    Enter(ctl::编辑框_列, "7");
    Click(ctl::选择框_不显示);
    Click(ctl::选择框_加宽);
    const Text box = Table();
    const auto expect_preset = [&] {
      EXPECT_TRUE(Checked(row.preset));
      EXPECT_EQ(BoxText(ctl::编辑框_0), row.off_symbol);
      EXPECT_EQ(Checked(ctl::选择框_不显示), row.hide_off);
      EXPECT_EQ(Checked(ctl::选择框_显示位数), row.show_positions);
      EXPECT_EQ(Checked(ctl::选择框_加宽), row.widen);
      EXPECT_EQ(BoxText(ctl::编辑框_列), row.columns);
      EXPECT_EQ(Enabled(ctl::编辑框_1), row.on_symbol_enabled);
      EXPECT_TRUE(Enabled(ctl::编辑框_0));
      // Untouched: the ON symbol, spacing, count and the box.
      EXPECT_EQ(BoxText(ctl::编辑框_1), "X");
      EXPECT_EQ(BoxText(ctl::编辑框_列间距), "1");
      EXPECT_EQ(BoxText(ctl::编辑框_地址数), "100");
      EXPECT_EQ(Table(), box);
    };
    Click(row.preset);
    expect_preset();

    Click(ctl::选择框_加宽);
    Click(ctl::选择框_显示位数);
    Click(ctl::选择框_不显示);
    Enter(ctl::编辑框_列, "9");
    Click(row.preset);
    expect_preset();
  }
}

TEST_F(TableWindowTest, OptionBoxesDisableTheirSymbolBoxWhileChecked) {
  const struct {
    std::string_view check_box;
    std::string_view symbol_box;  // empty: no box depends on it
  } rows[] = {
      {ctl::选择框_不显示, ctl::编辑框_0},
      {ctl::选择框_显示位数, ctl::编辑框_1},
      {ctl::选择框_加宽, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.check_box);
    for (const bool checked : {true, false}) {
      Click(row.check_box);
      EXPECT_EQ(Checked(row.check_box), checked);
      for (const std::string_view box : {ctl::编辑框_0, ctl::编辑框_1}) {
        const bool depends = box == row.symbol_box;
        EXPECT_EQ(Enabled(box), !(depends && checked)) << box;
      }
      // A disabled box keeps its text.
      EXPECT_EQ(BoxText(ctl::编辑框_0), "0");
      EXPECT_EQ(BoxText(ctl::编辑框_1), "1");
    }
  }
}

TEST_F(TableWindowTest, ClicksQueuedBeforeThePauseAreHandledThere) {
  const struct {
    const char* name;
    std::vector<std::string_view> queued;
    std::function<void(TableSettings&)> expect;
    bool off_symbol_enabled;
  } rows[] = {
      {"a preset shapes the table",
       {ctl::单选框2},
       [](TableSettings& s) {
         s.off_symbol = "^";
         s.widen = s.show_positions = true;
         s.columns = "2";
       },
       true},
      {"a check box shapes the table and locks its symbol box",
       {ctl::选择框_不显示},
       [](TableSettings& s) { s.hide_off = true; },
       false},
      {"a second generation leaves one table", {ctl::按钮_制表}, [](TableSettings&) {}, true},
      {"a preset, then a second generation",
       {ctl::单选框3, ctl::按钮_制表},
       [](TableSettings& s) { s.columns = "4"; },
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reopen();
    for (const std::string_view name : row.queued) QueueClick(name);
    Generate();
    TableSettings expected = Initial();
    row.expect(expected);
    EXPECT_EQ(Table(), CoreTable(expected));
    EXPECT_EQ(Enabled(ctl::编辑框_0), row.off_symbol_enabled);
  }
}

// A copy or save clicked while the table is being made waits for it, however the clicks are
// mixed with settings that change the table: it never acts on the emptied box.
TEST_F(TableWindowTest, QueuedCopyAndSaveActOnTheFinishedTable) {
  QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
  QueueClick(ctl::按钮_复制);
  Generate();
  EXPECT_EQ(Table().size(), 4692u);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Decoded(Table()));
  EXPECT_EQ(Messages(), QStringList{kCopied});

  const QString path = dir_.filePath(QStringLiteral("queued.txt"));
  WriteBytes(path, "old");
  ChooseInDialog(path);
  AnswerReplace(QMessageBox::Yes);
  // Clicked again and again while they wait: one save, one copy.
  QueueClick(ctl::按钮_保存);
  QueueClick(ctl::单选框2);
  QueueClick(ctl::按钮_复制);
  QueueClick(ctl::按钮_保存);
  QueueClick(ctl::按钮_复制);
  QueueClick(ctl::按钮_复制);
  Generate();
  TableSettings style2 = Initial();
  style2.off_symbol = "^";
  style2.widen = style2.show_positions = true;
  style2.columns = "2";
  EXPECT_EQ(Table(), CoreTable(style2));
  EXPECT_TRUE(at_open_.seen);
  EXPECT_EQ(FileBytes(path), Bytes(CoreTable(style2)));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Decoded(CoreTable(style2)));
  EXPECT_EQ(Messages().filter(kHint), QStringList{kCopied});
}

// Escape, the close button or the window manager's close while the table waits in its pause:
// the window goes, and nothing is made, copied or said after it.
TEST_F(TableWindowTest, ClosingInThePauseEndsTheGenerationQuietly) {
  const struct {
    const char* name;
    std::function<void()> close;
  } rows[] = {
      {"Escape", [this] { QTest::keyClick(W(ctl::编辑框_地址数), Qt::Key_Escape); }},
      {"the close button", [this] { Click(ctl::图形按钮0); }},
      {"the window manager", [this] { window().frame()->close(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reopen();
    Enter(ctl::编辑框_地址数, "1e5");
    Enter(ctl::编辑框_列, "1");
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QMetaObject::invokeMethod(window().frame(), row.close, Qt::QueuedConnection);
    QueueClick(ctl::按钮_复制);
    QueueClick(ctl::按钮_制表);
    Generate();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window().frame(), nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(Messages(), QStringList{});
  }
  Reopen();  // the table still comes for the next window
  Generate();
  EXPECT_EQ(Table().size(), 4692u);
}

TEST_F(TableWindowTest, ColumnCountReadingAsZeroLeavesTheBoxEmptyAndSaysNothing) {
  for (const QString& columns : {QStringLiteral("0"), QString(), QStringLiteral("abc")}) {
    SCOPED_TRACE(columns.toStdString());
    Generate();
    Enter(ctl::编辑框_列, columns);
    Generate();
    EXPECT_EQ(Table(), "");
    EXPECT_TRUE(Messages().isEmpty());
  }
}

TEST_F(TableWindowTest, TablesBeyondTheBoundAreRefusedWithAMessage) {
  const struct {
    const char* name;
    const char* spacing;
    const char* count;
    const char* columns;
  } rows[] = {
      {"count 1e9", "3", "1e9", "5"},
      {"a million columns", "3", "255", "1e6"},
      {"wide spacing: too many bytes", "9999", "999", "1"},
      {"wide spacing: lines too long", "9999", "255", "5"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reopen();
    Enter(ctl::编辑框_列间距, row.spacing);
    Enter(ctl::编辑框_地址数, row.count);
    Enter(ctl::编辑框_列, row.columns);
    Generate();
    EXPECT_EQ(Table(), "");
    EXPECT_EQ(Messages(), QStringList{kTooLarge});
  }
}

TEST_F(TableWindowTest, SeventyThousandAddressesInOneColumnAreAccepted) {
  Enter(ctl::编辑框_地址数, "7e4");
  Enter(ctl::编辑框_列, "1");
  Generate();
  TableSettings expected = Initial();
  expected.count = "7e4";
  expected.columns = "1";
  const Text table = Table();
  EXPECT_EQ(table, CoreTable(expected));
  EXPECT_EQ(Lines(table).size(), 70000u);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(TableWindowTest, CopyPutsTheBoxTextOnTheClipboard) {
  for (const auto& row : BoxStates()) {
    SCOPED_TRACE(row.name);
    Reopen();
    row.prepare();
    const Text box = Table();
    QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
    Click(ctl::按钮_复制);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Decoded(box));
    EXPECT_EQ(Messages(), QStringList{kCopied});
    EXPECT_EQ(Table(), box);
  }
}

TEST_F(TableWindowTest, CopyTheClipboardRefusesIsReported) {
  Generate();
  const Text box = Table();
  window().clipboard_writer = [](const QString&) { return false; };
  Click(ctl::按钮_复制);
  EXPECT_EQ(Messages(), QStringList{kCopyFailed});
  EXPECT_EQ(Table(), box);
}

TEST_F(TableWindowTest, SaveWritesExactlyTheBoxText) {
  int file = 0;
  for (const auto& row : BoxStates()) {
    SCOPED_TRACE(row.name);
    Reopen();
    row.prepare();
    const QString path = dir_.filePath(QStringLiteral("saved%1.txt").arg(++file));
    ChooseInDialog(path);
    Save();
    EXPECT_TRUE(at_open_.seen);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(FileBytes(path), Bytes(Table()));
    EXPECT_TRUE(Messages().isEmpty());
  }
}

TEST_F(TableWindowTest, SavedTableIsGbkWithCrLfAndNoBom) {
  Generate();
  // The path stays Unicode all the way: no system code page stands between it and the file.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("编码表")));
  const QString path = dir_.filePath(QStringLiteral("编码表/拨码€.txt"));
  ChooseInDialog(path);
  Save();
  const QByteArray bytes = FileBytes(path);
  EXPECT_EQ(bytes.size(), 4692);
  EXPECT_TRUE(bytes.startsWith("     T1\xA1\xA2 10000000"));  // "、"
  EXPECT_EQ(bytes.count("\r\n"), 51);
  EXPECT_EQ(bytes.count('\n'), 51);
  window::GbkCodec gbk;
  const QString shown = gbk.Decode(std::string_view(bytes.constData(), bytes.size()));
  EXPECT_EQ(gbk.Encode(shown), bytes);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("     T1、 10000000    T52、 00101100")));
}

// Qt's warnings while the dialog is open (a missing icon of the style shows there), but for
// what the offscreen platform says of itself.
QStringList warnings;
void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtWarningMsg && !message.startsWith(QStringLiteral("This plugin does not support"))) {
    warnings << message;
  }
}

TEST_F(TableWindowTest, SaveDialogOffersTheFiltersTheSuffixAndTheLastPath) {
  Generate();
  ChooseInDialog(dir_.filePath(QStringLiteral("table")));
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
  Save();
  qInstallMessageHandler(previous);
  EXPECT_EQ(warnings, QStringList());
  ASSERT_TRUE(at_open_.seen);
  EXPECT_TRUE(at_open_.save_mode);
  EXPECT_EQ(at_open_.filters, QStringList({QStringLiteral("文本文件.txt (*.txt)"),
                                           QStringLiteral("所有文件.*.* (*.*)")}));
  EXPECT_EQ(at_open_.filter, at_open_.filters.front());
  EXPECT_EQ(at_open_.suffix, QStringLiteral("txt"));
  const QString saved = dir_.filePath(QStringLiteral("table.txt"));
  EXPECT_EQ(FileBytes(saved).size(), 4692);
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("table"))));

  at_open_ = {};
  CancelDialog();
  Save();
  EXPECT_TRUE(at_open_.seen);
  ChooseInDialog(dir_.filePath(QStringLiteral("other.txt")));
  Save();
  EXPECT_EQ(at_open_.files, QStringList{saved});
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(TableWindowTest, CancelledSaveWritesNothingAndSaysNothing) {
  Generate();
  CancelDialog();
  Save();
  EXPECT_TRUE(at_open_.seen);
  EXPECT_TRUE(QDir(dir_.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(TableWindowTest, SaveDialogRefusesAFolderThatDoesNotExist) {
  Generate();
  const QString missing = dir_.filePath(QStringLiteral("没有的文件夹/table.txt"));
  ChooseInDialog(missing);
  QString warning;
  watchdog_->Expect([&warning](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr) << "expected the warning about the folder";
    warning = box->text();
    box->accept();
  });
  CancelDialog();  // the dialog stays open after the warning
  Save();
  EXPECT_TRUE(warning.startsWith(QStringLiteral("文件夹不存在"))) << warning.toStdString();
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_TRUE(Messages().filter(QStringLiteral("保存失败")).isEmpty());
}

TEST_F(TableWindowTest, SaveOntoAnExistingFileAsksFirstAndThenReplacesItWhole) {
  const QByteArray old_content(10000, 'x');
  const struct {
    const char* name;
    const char* columns;  // "0" leaves the box empty
    QMessageBox::StandardButton answer;
  } rows[] = {
      {"a longer old file replaced by the table", "5", QMessageBox::Yes},
      {"an old file emptied by an empty box", "0", QMessageBox::Yes},
      {"declining keeps the old file", "5", QMessageBox::No},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reopen();
    Enter(ctl::编辑框_列, row.columns);
    Generate();
    const QString path = dir_.filePath(QStringLiteral("old.txt"));
    WriteBytes(path, old_content);
    replace_asked_ = false;
    ChooseInDialog(path);
    AnswerReplace(row.answer);
    if (row.answer == QMessageBox::No) CancelDialog();  // the dialog stays open after "No"
    Save();
    EXPECT_TRUE(replace_asked_);
    EXPECT_EQ(FileBytes(path), row.answer == QMessageBox::Yes ? Bytes(Table()) : old_content);
    EXPECT_TRUE(Messages().filter(kHint).isEmpty());  // only the question
  }
}

TEST_F(TableWindowTest, FailedSaveIsReportedAndLeavesWhatWasThere) {
  const QByteArray old_content = "old content";
  const QString folder = dir_.filePath(QStringLiteral("folder"));
  const QString old_file = folder + QStringLiteral("/old.txt");
  const struct {
    const char* name;
    QString chosen;
    std::function<void()> before_write;
    QString kept;  // a file that must still hold the old content
    QString why;   // what the message says after its first words
  } rows[] = {
#if defined(_WIN32)
    {"a file another program holds keeps its content", old_file,
     [old_file] { HoldFileOpen(old_file); }, old_file, QStringLiteral("文件正被其他程序使用。")},
#else
    // Writing past the limit fails for root too, halfway through the new content.
    {"a write cut short keeps the old file whole", old_file, [] { SetFileSizeLimit(1000); },
     old_file, QStringLiteral("磁盘已满。")},
#endif
    {"the folder vanished after choosing", folder + QStringLiteral("/new.txt"),
     [folder] { QDir(folder).removeRecursively(); }, QString(), QStringLiteral("文件夹不存在。")},
#if !defined(_WIN32)
    // Not on Windows: a folder the open dialog watches is only marked for deletion there,
    // and no file of its name can be made until the dialog lets go.
    {"the folder became a file after choosing", folder + QStringLiteral("/new.txt"),
     [folder, old_content] {
       QDir(folder).removeRecursively();
       WriteBytes(folder, old_content);
     },
     folder, QStringLiteral("文件夹不存在。")},
#endif
  };
  Generate();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(folder);
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteBytes(old_file, old_content);
    ChooseInDialog(row.chosen, row.before_write);
    if (QFile::exists(row.chosen)) AnswerReplace(QMessageBox::Yes);
    Save();
    LetGoOfFiles();
    EXPECT_TRUE(at_open_.seen);
    EXPECT_EQ(Messages().filter(kHint), QStringList{kSaveFailed + row.why});
    if (!row.kept.isEmpty()) {
      EXPECT_EQ(FileBytes(row.kept), old_content);
    }
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QFileInfo::exists(folder) ? QStringList{QStringLiteral("folder")} : QStringList());
    if (QFileInfo(folder).isDir()) {
      EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList{QStringLiteral("old.txt")});
    }
  }
  EXPECT_EQ(Table().size(), 4692u);
}

// The table box holds GBK text. A paste it cannot hold, or one that would leave a line too
// long to lay out at typing speed, is refused whole with a word why; the rest goes in as it is,
// and is copied and saved byte for byte.
TEST_F(TableWindowTest, TableBoxRefusesPastesItCannotHoldAndSaysWhy) {
  const QString kNotGbk = kHint + QStringLiteral("文本中有 GBK 编码不能保存的字符“%1”，没有输入。");
  const QString kLineTooLong =
      kHint + QStringLiteral("文本中有一行太长（一行最多 32768 个字符），没有输入。");
  const QString long_lines = (QString(30000, u'x') + u'\n').repeated(20);
  const struct {
    const char* name;
    QString pasted;
    QString message;  // empty: the paste goes in
  } rows[] = {
      {"everything code page 936 holds, the euro sign included", QStringLiteral("A€B中C"), {}},
      {"a character beyond the Basic Multilingual Plane", QStringLiteral("A€B😀C"),
       kNotGbk.arg(QStringLiteral("😀"))},
      {"a letter GBK has not", QStringLiteral("AกB"), kNotGbk.arg(QStringLiteral("ก"))},
      {"a zero character", QStringLiteral("A") + QChar(0) + u'B', kNotGbk.arg(QChar(0))},
      {"the longest line a paste may make", QString(32 * 1024 - 20, u'x'), {}},
      {"many long lines", long_lines, {}},
      {"a line of two million characters", QString(2'000'000, u'x'), kLineTooLong},
  };
  auto* box = W<QPlainTextEdit>(ctl::编辑框1);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reopen();
    box = W<QPlainTextEdit>(ctl::编辑框1);
    const QString before = box->toPlainText();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(row.pasted);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    if (row.message.isEmpty()) {
      EXPECT_EQ(box->toPlainText(), row.pasted);
      EXPECT_EQ(Messages(), QStringList{});
    } else {
      EXPECT_EQ(box->toPlainText(), before);
      EXPECT_EQ(Messages(), QStringList{row.message});
    }
  }
  // Typed, such a character is refused too; keys that edit still work.
  Reopen();
  box = W<QPlainTextEdit>(ctl::编辑框1);
  box->clear();
  TypeInto(box, QStringLiteral("AB😀€"));
  QTest::keyClick(box, Qt::Key_Left);
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->toPlainText(), QStringLiteral("A€"));
  EXPECT_EQ(Messages().size(), 2);  // one for each half of the pair, as typed here
  // What went in comes out exactly.
  box->setPlainText(QStringLiteral("A€B中C"));
  const QString path = dir_.filePath(QStringLiteral("euro.txt"));
  ChooseInDialog(path);
  Save();
  // The bytes themselves are what is checked: "€" is 80, "中" D6 D0 in code page 936.
  EXPECT_EQ(FileBytes(path), QByteArray("A\x80"
                                        "B\xD6\xD0"
                                        "C"));
  Click(ctl::按钮_复制);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A€B中C"));
  EXPECT_EQ(Messages(), QStringList{kCopied});
}

// Deleting the break between two long lines would make one too long to lay out at typing
// speed: refused once with a word why, whichever key does it; short lines still join.
TEST_F(TableWindowTest, TableBoxRefusesJoiningLinesIntoOneTooLong) {
  const QString kJoinTooLong =
      kHint + QStringLiteral("这样会使一行太长（一行最多 32768 个字符），没有删除。");
  auto* box = W<QPlainTextEdit>(ctl::编辑框1);
  const QString lines = QString(30000, u'x') + u'\n' + QString(30000, u'y') + u'\n';
  const struct {
    const char* name;
    std::function<void()> keys;
  } rows[] = {
      {"Delete at the end of the first line",
       [box] {
         QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
         QTest::keyClick(box, Qt::Key_End);
         QTest::keyClick(box, Qt::Key_Delete);
       }},
      {"Backspace at the start of the second line",
       [box] {
         QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
         QTest::keyClick(box, Qt::Key_Down);
         QTest::keyClick(box, Qt::Key_Backspace);
       }},
      {"a selection across the break, deleted",
       [box] {
         QTextCursor cursor = box->textCursor();
         cursor.setPosition(29990);
         cursor.setPosition(30010, QTextCursor::KeepAnchor);
         box->setTextCursor(cursor);
         QTest::keyClick(box, Qt::Key_Delete);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    box->setPlainText(lines);
    box->setFocus();
    row.keys();
    EXPECT_EQ(box->toPlainText(), lines);
    EXPECT_EQ(Messages(), QStringList{kJoinTooLong});
  }
  box->setPlainText(QStringLiteral("ab\ncd"));
  QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_End);
  QTest::keyClick(box, Qt::Key_Delete);
  EXPECT_EQ(box->toPlainText(), QStringLiteral("abcd"));
  EXPECT_EQ(Messages(), QStringList{});
}

// What the save dialog would remember is kept nowhere: not in the home, not in a folder that
// a killed program would leave behind.
TEST_F(TableWindowTest, SavingLeavesNothingInTheUsersSettings) {
  Generate();
  ChooseInDialog(dir_.filePath(QStringLiteral("table.txt")));
  Save();
  ASSERT_TRUE(at_open_.seen);
#if QT_CONFIG(settings)
  const QSettings qt_settings(QSettings::UserScope, QStringLiteral("QtProject"));
  EXPECT_FALSE(QFileInfo::exists(qt_settings.fileName())) << qt_settings.fileName().toStdString();
#endif
#if defined(_WIN32)
  // Where Qt would keep them on Windows, in the registry.
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\QtProject", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  if (key != nullptr) RegCloseKey(key);
#endif
  for (const QString& folder : {Home().ConfigPath(), Home().Path()}) {
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) ADD_FAILURE() << "settings written to " << files.next().toStdString();
  }
}

// Qt's dialog would read the start of every file it lists to tell its type, and a file that
// blocks when read (/proc/kmsg) would hang the window for good. Types come from names alone:
// files whose contents say PNG are listed by their names (an
// unknown extension would send Qt to the contents), and /proc lists and closes at once.
#if !defined(_WIN32)
// A name that leads to a device or a named pipe: written there, never replaced by a file, and
// what cannot be written is said.
TEST_F(TableWindowTest, SaveWritesIntoDevicesAndPipesAndSaysWhyNot) {
  const QString pipe = dir_.filePath(QStringLiteral("pipe.txt"));
  ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
  const struct {
    const char* name;
    QString chosen;
    QString link_to;  // the chosen name is a link to this
    QString message;  // empty: none
  } rows[] = {
      {"a link to the null device",
       dir_.filePath(QStringLiteral("null.txt")),
       QStringLiteral("/dev/null"),
       {}},
      {"a link to a full device", dir_.filePath(QStringLiteral("full.txt")),
       QStringLiteral("/dev/full"), kSaveFailed + QStringLiteral("磁盘已满。")},
      {"a named pipe nobody reads", pipe, {}, kSaveFailed + QStringLiteral("没有程序在读取。")},
  };
  Generate();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (!row.link_to.isEmpty()) {
      ASSERT_TRUE(QFile::link(row.link_to, row.chosen));
    }
    ChooseInDialog(row.chosen);
    AnswerReplace(QMessageBox::Yes);
    Save();
    EXPECT_EQ(Messages().filter(kHint),
              row.message.isEmpty() ? QStringList() : QStringList{row.message});
    const QFileInfo chosen(row.chosen);
    EXPECT_EQ(chosen.isSymLink(), !row.link_to.isEmpty());
    EXPECT_FALSE(chosen.isFile());
  }
  struct stat status {};
  ASSERT_EQ(::stat("/dev/full", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}
#endif

TEST_F(TableWindowTest, SaveDialogTellsTypesByNameWithoutReadingFiles) {
  const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  WriteBytes(dir_.filePath(QStringLiteral("picture.txt")), png);
  WriteBytes(dir_.filePath(QStringLiteral("picture.zzq")), png);
  Generate();
  QStringList folders{dir_.path()};
#if !defined(_WIN32)
  folders << QStringLiteral("/proc");
#endif
  for (const QString& folder : folders) {
    SCOPED_TRACE(folder.toStdString());
    QMap<QString, QString> types;
    watchdog_->Expect([this, folder, &types](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      dialog->setDirectory(folder);
      dialog->selectNameFilter(dialog->nameFilters().constLast());  // every file
      // The listing as the dialog shows it, once its file thread has filled it in.
      watchdog_->paused = true;
      QTimer::singleShot(1000, dialog, [this, dialog, &types] {
        auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        for (int row = 0; view != nullptr && row < view->model()->rowCount(view->rootIndex());
             ++row) {
          const QModelIndex name = view->model()->index(row, 0, view->rootIndex());
          types[name.data().toString()] = name.siblingAtColumn(2).data().toString();
        }
        dialog->reject();
        watchdog_->paused = false;
      });
    });
    Save();
    EXPECT_EQ(Messages(), QStringList{});
    if (folder == dir_.path()) {
      EXPECT_FALSE(types.value(QStringLiteral("picture.txt")).contains(QStringLiteral("PNG")));
      EXPECT_FALSE(types.value(QStringLiteral("picture.zzq")).contains(QStringLiteral("PNG")));
      EXPECT_FALSE(types.value(QStringLiteral("picture.zzq")).isEmpty());
    } else {
      EXPECT_TRUE(types.contains(QStringLiteral("self")));
    }
  }
}

}  // namespace
}  // namespace quorbit::testing
