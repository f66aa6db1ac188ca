// SPDX-License-Identifier: GPL-3.0-or-later
// The address planner as a user meets it: opened from the title band of the real main window,
// levers clicked and addresses typed, profiles and groups edited, plans saved and opened, and
// closed with unsaved work.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#if QUORBIT_PRINTING
#include <QPrinter>
#endif

#include "planner/controls.h"
#include "planner/switch_view.h"
#include "planner/window.h"
#include "plans/plan_file.h"
#include "tests/dimmer_profile.h"
#include "tests/gui_support.h"
#include "window/controls.h"

namespace quorbit::testing {
namespace {

using planner::PlannerWindow;
using planner::SwitchView;
namespace pctl = planner::ctl;

class PlannerTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Click(ctl::按钮_地址规划);
    planner_ = planner::OpenedPlanner();
    ASSERT_NE(planner_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(planner_));
  }
  void TearDown() override {
    // Whatever a test left unsaved is not asked about at the end.
    if (planner_ != nullptr) planner::DeletePlanner();
    WindowTest::TearDown();
  }

  // A control by its name, and the key or setting of those named per key.
  template <typename T = QWidget>
  T* P(std::string_view name, const QString& key = {}) const {
    auto* widget = planner_->findChild<T*>(pctl::Name(name, key));
    if (widget == nullptr) ADD_FAILURE() << "no control " << pctl::Name(name, key).toStdString();
    return widget;
  }
  void Type(std::string_view box, const QString& text, const QString& key = {}) {
    auto* line = P<QLineEdit>(box, key);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    TypeInto(line, text);
  }
  void ChooseProfile(const QString& id) {
    auto* choice = P<QComboBox>(pctl::选择框_方案);
    const int index = choice->findData(id);
    ASSERT_GE(index, 0);
    choice->setCurrentIndex(index);
    emit choice->activated(index);
  }
  SwitchView* Switch() { return P<SwitchView>(pctl::开关图); }
  void ClickLever(int number) {
    QTest::mouseClick(Switch(), Qt::LeftButton, {}, Switch()->SwitchRect(number).center());
  }
  QString Reading() { return P<QLabel>(pctl::标签_读数)->text(); }
  const plans::ComputedPlan& Computed() { return planner_->model().computed(); }
  // A clicked button of the message box the watchdog meets next.
  void AnswerWith(const QString& button) {
    watchdog_->Expect([button](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* each : box->buttons()) {
        if (each->text() == button) {
          each->click();
          return;
        }
      }
      ADD_FAILURE() << "no button " << button.toStdString();
      box->reject();
    });
  }

  // The save dialog the watchdog meets next gets `path` typed into it and Return pressed; a
  // question that asks about replacing then finds the watchdog free.
  void TypeIntoSaveDialog(const QString& path) {
    watchdog_->Expect([path](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr) << modal->windowTitle().toStdString();
      QTimer::singleShot(0, dialog, [dialog, path] {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
      });
    });
  }
  void CancelSaveDialog() {
    watchdog_->Expect([](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr) << modal->windowTitle().toStdString();
      dialog->reject();
    });
  }
  void Press(QMessageBox::StandardButton button) {
    watchdog_->Expect([button](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr) << modal->windowTitle().toStdString();
      ASSERT_NE(box->button(button), nullptr) << box->text().toStdString();
      box->button(button)->click();
    });
  }
  QPointer<PlannerWindow> planner_;
};

TEST_F(PlannerTest, TheEntryComesFirstAndOpensOnePlanner) {
  QWidget* frame = window().frame();
  QWidget* first = frame->nextInFocusChain();
  while (first != frame && !(first->focusPolicy() & Qt::TabFocus))
    first = first->nextInFocusChain();
  EXPECT_EQ(first->objectName(), Name(ctl::按钮_地址规划));
  EXPECT_EQ(W<QAbstractButton>(ctl::按钮_地址规划)->text(), QStringLiteral("地址规划"));
  EXPECT_TRUE(planner_->windowTitle().startsWith(QStringLiteral("地址规划")));
  // Asked again, the same window comes up; the main window keeps working beside it.
  Click(ctl::按钮_地址规划);
  EXPECT_EQ(planner::OpenedPlanner(), planner_.data());
  Enter(ctl::编辑框_地址, QStringLiteral("5"));
  EXPECT_EQ(tk().GetText(tk().Find(ctl::编辑框_地址)), "5");
}

TEST_F(PlannerTest, LeversAndAddressFollowEachOtherInEachConvention) {
  struct Case {
    const char* profile;
    const char* address;
    const char* pattern;
  };
  const Case cases[] = {
      {"dmx", "300", "001101001"},    // nine switches: 256 + 32 + 8 + 4
      {"reversed", "1", "00000001"},  // switch 8 is the lowest bit
      {"inverted", "1", "01111111"},  // OFF adds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    ChooseProfile(QString::fromLatin1(c.profile));
    Type(pctl::编辑框_开关地址, QString::fromLatin1(c.address));
    EXPECT_EQ(Switch()->pattern(), c.pattern);
    // A lever clicked back and forth returns to the address.
    ClickLever(2);
    EXPECT_NE(P<QLineEdit>(pctl::编辑框_开关地址)->text(), QString::fromLatin1(c.address));
    ClickLever(2);
    EXPECT_EQ(P<QLineEdit>(pctl::编辑框_开关地址)->text(), QString::fromLatin1(c.address));
    EXPECT_TRUE(Reading().contains(QString::fromLatin1(c.pattern)));
  }
  // What a switch cannot be set to is said, and no pattern is shown for it.
  ChooseProfile(QStringLiteral("dmx"));
  Type(pctl::编辑框_开关地址, QStringLiteral("0"));
  EXPECT_TRUE(Reading().startsWith(QStringLiteral("不能设置"))) << Reading().toStdString();
  EXPECT_EQ(Switch()->pattern(), "000000000");
  // A reserved address reads with its reason.
  ChooseProfile(QStringLiteral("modbus"));
  Type(pctl::编辑框_开关地址, QStringLiteral("0"));
  EXPECT_TRUE(Reading().contains(QStringLiteral("广播地址"))) << Reading().toStdString();
}

TEST_F(PlannerTest, TheProfileFormSaysWhatIsWrongBesideTheField) {
  const profiles::Profile before = planner_->model().plan().groups[0].profile;
  struct Case {
    const char* field;
    QString text;
    QString message;  // a part of what shows beside the field
  };
  const Case cases[] = {
      {"switches", QStringLiteral("17"), QStringLiteral("1–16")},
      {"switches", QStringLiteral("八"), QStringLiteral("应是整数")},
      {"address_bits", QStringLiteral("1 2 12"), QStringLiteral("开关 12")},
      {"reserved", QStringLiteral("[{\"from\": 1}"), QStringLiteral("不是合法的 JSON")},
      {"reserved", QStringLiteral("[{\"from\": 1, \"too\": 2}]"), QStringLiteral("未知的键")},
      {"scale", QStringLiteral("0"), QStringLiteral("比例")},
  };
  for (const Case& c : cases) {
    const QString key = QString::fromLatin1(c.field);
    SCOPED_TRACE(key.toStdString() + " " + c.text.toStdString());
    auto* line = P<QLineEdit>(pctl::方案_, key);
    const QString kept = line->text();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    TypeInto(line, c.text);
    auto* message = P<QLabel>(pctl::方案提示_, key);
    EXPECT_TRUE(message->isVisibleTo(planner_));
    EXPECT_TRUE(message->text().contains(c.message)) << message->text().toStdString();
    // The plan keeps the last profile the loader accepted.
    EXPECT_EQ(planner_->model().plan().groups[0].profile, before);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    TypeInto(line, kept);
    EXPECT_FALSE(message->isVisibleTo(planner_));
  }
  // A ten-switch profile typed in: the switch and the plan take it at once.
  Type(pctl::方案_, QStringLiteral("10"), QStringLiteral("switches"));
  Type(pctl::方案_, QStringLiteral("1 2 3 4 5 6 7 8 9 10"), QStringLiteral("address_bits"));
  Type(pctl::方案_, QStringLiteral("1023"), QStringLiteral("max"));
  EXPECT_EQ(planner_->model().plan().groups[0].profile.switches, 10);
  EXPECT_EQ(Switch()->pattern().size(), 10u);
  Type(pctl::编辑框_开关地址, QStringLiteral("1023"));
  EXPECT_EQ(Switch()->pattern(), "1111111111");
}

TEST_F(PlannerTest, GroupsOnOneBusShowOverlapsGapsAndBadCounts) {
  // 24-channel fixtures from 1, then a 3-channel group placed on top of the third one.
  Type(pctl::编辑框_组名称, QStringLiteral("摇头灯"));
  Type(pctl::编辑框_台数, QStringLiteral("4"));
  Type(pctl::编辑框_每台地址数, QStringLiteral("24"));
  ASSERT_EQ(Computed().devices.size(), 4u);
  EXPECT_EQ(Computed().devices[3].first, 73);
  EXPECT_EQ(*Computed().next_free, 97);
  Click(ctl::按钮_地址规划);  // the main window's entry raises, never resets
  QTest::mouseClick(P(pctl::按钮_添加组), Qt::LeftButton);
  EXPECT_EQ(planner_->current_group(), 1u);
  Type(pctl::编辑框_台数, QStringLiteral("2"));
  Type(pctl::编辑框_每台地址数, QStringLiteral("3"));
  QTest::mouseClick(P(pctl::选择框_下一空闲), Qt::LeftButton);
  Type(pctl::编辑框_起始地址, QStringLiteral("50"));
  ASSERT_EQ(Computed().devices.size(), 6u) << Computed().groups[1].problem.value_or("");
  EXPECT_TRUE(Computed().devices[2].overlaps);
  EXPECT_TRUE(Computed().devices[4].overlaps);
  auto* problems = P<QListWidget>(pctl::列表_问题);
  // The third fixture (49-72) and both devices on it: a line each.
  ASSERT_EQ(problems->count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(problems->item(i)->text().contains(QStringLiteral("重叠")))
        << problems->item(i)->text().toStdString();
  }
  // Back to "next free": the group goes past the fixtures, touching none.
  QTest::mouseClick(P(pctl::选择框_下一空闲), Qt::LeftButton);
  EXPECT_EQ(Computed().devices[4].first, 97);
  EXPECT_EQ(problems->count(), 0);

  // Counts and footprints the group cannot have: said, kept as typed, the rest still planned.
  struct Case {
    std::string_view box;
    const char* text;
  };
  for (const Case& c : {Case{pctl::编辑框_台数, "0"}, Case{pctl::编辑框_台数, "100000"},
                        Case{pctl::编辑框_每台地址数, "600"}}) {
    SCOPED_TRACE(c.text);
    const std::string_view box = c.box;
    const QString kept = P<QLineEdit>(box)->text();
    Type(box, QString::fromLatin1(c.text));
    EXPECT_EQ(P<QLineEdit>(box)->text(), QString::fromLatin1(c.text));
    EXPECT_TRUE(Computed().groups[1].problem.has_value());
    EXPECT_TRUE(P<QLabel>(pctl::提示_组)->isVisibleTo(planner_));
    EXPECT_EQ(Computed().devices.size(), 4u);
    Type(box, kept);
    EXPECT_FALSE(Computed().groups[1].problem.has_value());
  }
}

// Deleting the last group of the list, with a field of it being typed in, keeps the window
// and the rest of the plan; each other place in the list is deleted from as well.
TEST_F(PlannerTest, DeletingAnyGroupKeepsTheRestOfThePlan) {
  for (const std::size_t chosen : {std::size_t{2}, std::size_t{1}, std::size_t{0}}) {
    SCOPED_TRACE(chosen);
    planner_->model().Reset();
    planner_->SelectGroup(0);
    for (int i = 0; i < 2; ++i) QTest::mouseClick(P(pctl::按钮_添加组), Qt::LeftButton);
    planner_->SelectGroup(chosen);
    Type(pctl::编辑框_台数, QStringLiteral("5"));
    std::vector<plans::Group> kept = planner_->model().plan().groups;
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(chosen));
    QTest::mouseClick(P(pctl::按钮_删除组), Qt::LeftButton);
    EXPECT_EQ(planner_->model().plan().groups, kept);
    EXPECT_EQ(planner_->current_group(), std::min(chosen, std::size_t{1}));
    const plans::Group& shown = kept[planner_->current_group()];
    EXPECT_EQ(P<QLineEdit>(pctl::编辑框_组名称)->text(), QString::fromStdString(shown.name));
    EXPECT_EQ(P<QListWidget>(pctl::列表_设备组)->count(), 2);
  }
}

// A message about the group, short or long, appears without moving a control: not the list,
// not the field being typed in, not what lies below.
TEST_F(PlannerTest, AMessageMovesNoControl) {
  auto places = [this] {
    std::vector<std::pair<std::string_view, QString>> found;
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (const std::string_view name : pctl::kAll) {
      if (name == pctl::提示_组 || name == pctl::地址规划窗口) continue;
      QWidget* widget = P(name);
      const QPoint at = widget->mapTo(planner_, QPoint());
      found.emplace_back(name, QStringLiteral("%1 %2 %3×%4")
                                   .arg(at.x())
                                   .arg(at.y())
                                   .arg(widget->width())
                                   .arg(widget->height()));
    }
    return found;
  };
  const auto before = places();
  QTest::mouseClick(P(pctl::按钮_添加组), Qt::LeftButton);
  planner_->SelectGroup(0);
  struct Case {
    std::string_view box;
    QString text;
  };
  const Case cases[] = {
      {pctl::编辑框_台数, QStringLiteral("x")},       // not a number
      {pctl::编辑框_台数, QStringLiteral("100000")},  // the core's reason, a long one
      {pctl::编辑框_每台地址数, QStringLiteral("0")},
      {pctl::编辑框_组名称, QString(240, u'长')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.left(8).toStdString());
    const QString kept = P<QLineEdit>(c.box)->text();
    Type(c.box, c.text);
    const auto after = places();
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i].second.toStdString(), before[i].second.toStdString()) << after[i].first;
    }
    Type(c.box, kept);
  }
}

// A plan file may hold no group at all; the planner opens it with a group to start from, as a
// new plan has, and the plan's name as the file gives it.
TEST_F(PlannerTest, APlanWithoutGroupsOpensWithOneToStartFrom) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("空.qplan.json"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "quorbit-plan", "version": 1, "name": "空"})");
  }
  ASSERT_TRUE(planner_->OpenPlanFile(path));
  EXPECT_EQ(planner_->model().plan().name, "空");
  ASSERT_EQ(planner_->model().plan().groups.size(), 1u);
  EXPECT_FALSE(planner_->isWindowModified());
  Type(pctl::编辑框_台数, QStringLiteral("2"));
  EXPECT_EQ(Computed().devices.size(), 2u);
}

// A setting is read as the plan reads it, in the choice, the table and the large switch alike: a
// number a plan file gives stays that number through other edits, and a field without labels
// takes any value its switches hold.
TEST_F(PlannerTest, SettingsByNumberOrLabelMeanTheSameEverywhere) {
  profiles::Profile profile = profiles::Dimmer();
  profile.switches = 12;
  profile.fields.push_back({"波特率", {11, 12}, {}});
  plans::Plan plan;
  plan.name = "设置";
  plan.groups = {{"调光", profile, {{"模式", "2"}}, 2, 4, 1, 0}};
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("设置.qplan.json"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(plans::PlanToJson(plan)));
  }
  ASSERT_TRUE(planner_->OpenPlanFile(path));
  auto* mode = P<QComboBox>(pctl::设置_, QStringLiteral("模式"));
  auto* baud = P<QComboBox>(pctl::设置_, QStringLiteral("波特率"));
  EXPECT_EQ(mode->currentText(), QStringLiteral("2"));
  EXPECT_EQ(baud->currentText(), QStringLiteral("0"));
  ASSERT_EQ(Computed().groups[0].problem, std::nullopt);
  // The large switch at the first device's address shows the table's pattern, mode 2 included.
  Type(pctl::编辑框_开关地址, QString::number(Computed().devices[0].first));
  EXPECT_EQ(Switch()->pattern(), Computed().devices[0].pattern);
  EXPECT_TRUE(Reading().contains(QStringLiteral("模式 = 2"))) << Reading().toStdString();

  // Another edit of the group keeps the number as given.
  Type(pctl::编辑框_台数, QStringLiteral("3"));
  EXPECT_EQ(planner_->model().plan().groups[0].settings,
            (std::vector<std::pair<std::string, std::string>>{{"模式", "2"}, {"波特率", "0"}}));
  // A value typed into the field without labels, and one past its two switches.
  baud->lineEdit()->selectAll();
  TypeInto(baud->lineEdit(), QStringLiteral("3"));
  ASSERT_EQ(Computed().groups[0].problem, std::nullopt);
  EXPECT_EQ(Computed().groups[0].settings[1].value, 3);
  baud->lineEdit()->selectAll();
  TypeInto(baud->lineEdit(), QStringLiteral("4"));
  EXPECT_EQ(Computed().groups[0].problem, "设置项“波特率”没有值“4”");
}

TEST_F(PlannerTest, PlansSaveReopenAndRefuseWhatIsNotOne) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("灯光.qplan.json"));
  Type(pctl::编辑框_规划名称, QStringLiteral("二楼灯光"));
  Type(pctl::编辑框_每台地址数, QStringLiteral("12"));
  EXPECT_TRUE(planner_->isWindowModified());
  ASSERT_TRUE(planner_->SavePlanFile(path));
  EXPECT_FALSE(planner_->isWindowModified());
  const plans::Plan saved = planner_->model().plan();

  // A broken file, one from a newer version and a missing one are refused whole.
  const QString broken = folder.filePath(QStringLiteral("坏.json"));
  const QString newer = folder.filePath(QStringLiteral("新.json"));
  QFile(broken).open(QIODevice::WriteOnly);
  {
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"quorbit-plan\", \"version\": 1, \"name\": ");
  }
  {
    QFile file(newer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"quorbit-plan\", \"version\": 99, \"name\": \"x\", \"groups\": []}");
  }
  Type(pctl::编辑框_台数, QStringLiteral("7"));
  const plans::Plan edited = planner_->model().plan();
  for (const QString& file : {broken, newer, folder.filePath(QStringLiteral("没有.json"))}) {
    SCOPED_TRACE(file.toStdString());
    AnswerWith(QStringLiteral("确定"));
    EXPECT_FALSE(planner_->OpenPlanFile(file));
    ASSERT_FALSE(watchdog_->seen.empty());
    EXPECT_TRUE(watchdog_->seen.back().text.contains(QStringLiteral("没有改动")));
    EXPECT_EQ(planner_->model().plan(), edited);
  }
  ASSERT_TRUE(planner_->OpenPlanFile(path));
  EXPECT_EQ(planner_->model().plan(), saved);
  EXPECT_EQ(P<QLineEdit>(pctl::编辑框_规划名称)->text(), QStringLiteral("二楼灯光"));

  // A save that fails tells so and leaves the old file as it was.
  const QString into_nothing = folder.filePath(QStringLiteral("没有的文件夹/规划.json"));
  Type(pctl::编辑框_台数, QStringLiteral("9"));
  AnswerWith(QStringLiteral("确定"));
  EXPECT_FALSE(planner_->SavePlanFile(into_nothing));
  EXPECT_TRUE(watchdog_->seen.back().text.startsWith(QStringLiteral("保存失败！")));
  EXPECT_TRUE(planner_->isWindowModified());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(plans::ParsePlan(bytes.toStdString(), "x").plan, saved);
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Every save dialog writes the file it confirmed. A name typed without the type's suffix gets
// it, and when a file of that name is there, it is asked about first: no keeps it and shows
// the dialog again. A file that is there under the name as typed is written as named, and a
// device is never given a suffix.
TEST_F(PlannerTest, SaveDialogsWriteTheFileTheyConfirmed) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  struct Case {
    std::string_view button;
    const char* suffix;
  };
  const Case cases[] = {{pctl::按钮_保存规划, "qplan.json"},
                        {pctl::按钮_保存方案, "json"},
                        {pctl::按钮_导出PDF, "pdf"},
                        {pctl::按钮_导出CSV, "csv"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    const QString other = folder.filePath(QStringLiteral("other"));
    const QString suffixed = other + u'.' + QString::fromLatin1(c.suffix);
    {
      QFile file(suffixed);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write("old");
    }
    // Typed "other": asked about other.<suffix>; no keeps it, and the dialog comes again.
    TypeIntoSaveDialog(other);
    Press(QMessageBox::No);
    CancelSaveDialog();
    watchdog_->seen.clear();
    QTest::mouseClick(P(c.button), Qt::LeftButton);
    ASSERT_EQ(watchdog_->seen.size(), 3u);
    EXPECT_TRUE(
        watchdog_->seen[1].text.contains(QStringLiteral("other.") + QString::fromLatin1(c.suffix)))
        << watchdog_->seen[1].text.toStdString();
    EXPECT_EQ(Contents(suffixed), "old");
    EXPECT_FALSE(QFileInfo::exists(other));
    // Yes replaces it.
    TypeIntoSaveDialog(other);
    Press(QMessageBox::Yes);
    QTest::mouseClick(P(c.button), Qt::LeftButton);
    EXPECT_NE(Contents(suffixed), "old");
    EXPECT_FALSE(QFileInfo::exists(other));

    // A file named without a suffix, replaced as Qt's dialog confirmed it.
    const QString bare = folder.filePath(QStringLiteral("bare"));
    {
      QFile file(bare);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write("old");
    }
    TypeIntoSaveDialog(bare);
    Press(QMessageBox::Yes);  // the dialog's own question
    QTest::mouseClick(P(c.button), Qt::LeftButton);
    EXPECT_NE(Contents(bare), "old");
    EXPECT_FALSE(QFileInfo::exists(bare + u'.' + QString::fromLatin1(c.suffix)));
    QFile::remove(bare);
  }
}

// The main window's table and the planner's plan saved to a full device: written there and
// told that it failed, never a new file beside the device.
TEST_F(PlannerTest, ADeviceIsSavedToAsNamed) {
  const QString full = QStringLiteral("/dev/full");
  if (!QFileInfo(full).exists()) GTEST_SKIP() << "no /dev/full";
  const QStringList strays = {full + QStringLiteral(".qplan.json"), full + QStringLiteral(".txt")};
  for (const QString& stray : strays) ASSERT_FALSE(QFileInfo::exists(stray));
  AllowMessages();
  for (const bool planner : {true, false}) {
    SCOPED_TRACE(planner ? "planner" : "table");
    watchdog_->seen.clear();
    TypeIntoSaveDialog(full);
    Press(QMessageBox::Yes);  // the dialog's question about replacing it
    if (planner) {
      AnswerWith(QStringLiteral("确定"));
      QTest::mouseClick(P(pctl::按钮_保存规划), Qt::LeftButton);
    } else {
      Click(ctl::按钮_保存);
      QApplication::processEvents();
    }
    for (const QString& stray : strays) {
      EXPECT_FALSE(QFileInfo::exists(stray)) << stray.toStdString();
      QFile::remove(stray);
    }
    ASSERT_FALSE(watchdog_->seen.empty());
    EXPECT_TRUE(watchdog_->seen.back().text.contains(QStringLiteral("失败")))
        << watchdog_->seen.back().text.toStdString();
  }
}

// Long paper shows its progress, and its cancel button stops it: the export says nothing more
// and writes nothing, the printer gets nothing. A short one shows no dialog at all.
TEST_F(PlannerTest, LongPaperShowsProgressAndCancels) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  plans::Group group = planner_->model().plan().groups[0];
  group.count = 500;  // of the 511 addresses of its switch
  planner_->model().SetGroup(0, group);
  ASSERT_EQ(Computed().devices.size(), 500u);
  // The cancel button pressed as soon as the dialog's own loop runs, before the first page.
  auto cancel_when_shown = [this] {
    QTimer::singleShot(0, planner_, [this] {
      auto* progress = planner_->findChild<QProgressDialog*>();
      ASSERT_NE(progress, nullptr);
      EXPECT_TRUE(progress->isVisible());
      EXPECT_EQ(progress->labelText().isEmpty(), false);
      auto* button = progress->findChild<QPushButton*>();
      ASSERT_NE(button, nullptr);
      button->click();
    });
  };
  watchdog_->paused = true;  // the progress is the test's to answer
  const QString pdf = folder.filePath(QStringLiteral("长.pdf"));
  cancel_when_shown();
  EXPECT_FALSE(planner_->ExportPdf(pdf));
  EXPECT_FALSE(QFileInfo::exists(pdf));
#if QUORBIT_PRINTING
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.filePath(QStringLiteral("打印.pdf")));
  cancel_when_shown();
  EXPECT_FALSE(planner_->PrintTo(printer));
  EXPECT_FALSE(QFileInfo::exists(printer.outputFileName()));
#endif
  EXPECT_EQ(planner_->findChild<QProgressDialog*>(), nullptr);
  // Uncancelled, the same export is written whole.
  ASSERT_TRUE(planner_->ExportPdf(pdf));
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().startsWith("%PDF-"));
}

TEST_F(PlannerTest, PaperIsWrittenWholeOrNotAtAll) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  Type(pctl::编辑框_规划名称, QStringLiteral("二楼"));
  const QString pdf = folder.filePath(QStringLiteral("图表.pdf"));
  const QString csv = folder.filePath(QStringLiteral("表.csv"));
  ASSERT_TRUE(planner_->ExportPdf(pdf));
  ASSERT_TRUE(planner_->ExportCsv(csv));
  QFile pdf_file(pdf);
  ASSERT_TRUE(pdf_file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf_file.readAll().startsWith("%PDF-"));
  QFile csv_file(csv);
  ASSERT_TRUE(csv_file.open(QIODevice::ReadOnly));
  const QByteArray table = csv_file.readAll();
  EXPECT_TRUE(table.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(table.count("\r\n"), 1 + 4);  // the header and the four devices
  // Into a folder that is not there: told, and nothing written.
  for (const bool as_pdf : {true, false}) {
    AnswerWith(QStringLiteral("确定"));
    const QString path = folder.filePath(QStringLiteral("没有/x"));
    EXPECT_FALSE(as_pdf ? planner_->ExportPdf(path) : planner_->ExportCsv(path));
    ASSERT_FALSE(watchdog_->seen.empty());
    EXPECT_TRUE(watchdog_->seen.back().text.startsWith(QStringLiteral("保存失败！")));
  }
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 2);
}

#if QUORBIT_PRINTING
// Through Qt's printer, to a file as the print dialog's "print to file" does, and to one it
// cannot write: told, and nothing left.
TEST_F(PlannerTest, PrintingDrawsThePlanOrSaysWhyNot) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.filePath(QStringLiteral("打印.pdf")));
  EXPECT_TRUE(planner_->PrintTo(printer));
  QFile printed(printer.outputFileName());
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_TRUE(printed.readAll().startsWith("%PDF-"));

  QPrinter broken(QPrinter::HighResolution);
  broken.setOutputFormat(QPrinter::PdfFormat);
  broken.setOutputFileName(folder.filePath(QStringLiteral("没有/打印.pdf")));
  AnswerWith(QStringLiteral("确定"));
  EXPECT_FALSE(planner_->PrintTo(broken));
  ASSERT_FALSE(watchdog_->seen.empty());
  EXPECT_TRUE(watchdog_->seen.back().text.startsWith(QStringLiteral("打印失败")));
}

// Printing to a file on a full disk, as the print dialog's "print to file" does: told with the
// reason, and no empty file left. A small file system of its own (where the test may mount
// one) is filled to its last block; a full device stands for it everywhere.
TEST_F(PlannerTest, PrintingToAFullDiskSaysSoAndLeavesNoFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString small = folder.filePath(QStringLiteral("小盘"));
  ASSERT_TRUE(QDir().mkdir(small));
  const bool mounted =
      QProcess::execute(QStringLiteral("mount"),
                        {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                         QStringLiteral("size=64k"), QStringLiteral("tmpfs"), small}) == 0;
  struct Unmount {
    bool mounted;
    QString folder;
    ~Unmount() {
      if (mounted) QProcess::execute(QStringLiteral("umount"), {folder});
    }
  } unmount{mounted, small};
  QStringList targets = {QStringLiteral("/dev/full")};
  if (mounted) {
    QFile filler(small + QStringLiteral("/占位"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    targets << small + QStringLiteral("/打印.pdf");
  }
  for (const QString& target : targets) {
    SCOPED_TRACE(target.toStdString());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    AnswerWith(QStringLiteral("确定"));
    watchdog_->seen.clear();
    EXPECT_FALSE(planner_->PrintTo(printer));
    ASSERT_FALSE(watchdog_->seen.empty());
    EXPECT_TRUE(watchdog_->seen.back().text.startsWith(QStringLiteral("打印失败")));
    EXPECT_TRUE(watchdog_->seen.back().text.contains(QStringLiteral("磁盘已满")))
        << watchdog_->seen.back().text.toStdString();
  }
  if (mounted) {
    EXPECT_FALSE(QFileInfo::exists(small + QStringLiteral("/打印.pdf")));
  }
}

// Run by tests/print_queue_test.sh, which makes the queue and reads what it printed.
TEST_F(PlannerTest, PrintsToARealQueue) {
  const QString queue = qEnvironmentVariable("QUORBIT_PRINT_QUEUE");
  if (queue.isEmpty()) GTEST_SKIP() << "no print queue named";
  Type(pctl::编辑框_规划名称, qEnvironmentVariable("QUORBIT_PRINT_TITLE"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(queue);
  ASSERT_TRUE(printer.isValid()) << queue.toStdString();
  printer.setDocName(qEnvironmentVariable("QUORBIT_PRINT_TITLE"));
  EXPECT_TRUE(planner_->PrintTo(printer));
  // The same paper exported, for the script to hold what came out of the queue against.
  EXPECT_TRUE(planner_->ExportPdf(qEnvironmentVariable("QUORBIT_PRINT_REFERENCE")));
}
#endif

TEST_F(PlannerTest, ClosingWithUnsavedWorkAsksAndCancelKeepsBoth) {
  Type(pctl::编辑框_台数, QStringLiteral("8"));
  // The main window's close asks first; cancel keeps both windows.
  AnswerWith(QStringLiteral("取消"));
  window().frame()->close();
  QApplication::processEvents();
  EXPECT_TRUE(window().Open());
  EXPECT_TRUE(planner_->isVisible());
  // The planner's own close asks the same; discarding closes it and leaves the main window.
  AnswerWith(QStringLiteral("不保存"));
  planner_->close();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(planner_.isNull());
  EXPECT_TRUE(window().Open());
  // Opened again with nothing to save, the main window's close takes it along unasked.
  Click(ctl::按钮_地址规划);
  planner_ = planner::OpenedPlanner();
  ASSERT_NE(planner_, nullptr);
  watchdog_->seen.clear();
  window().frame()->close();
  QApplication::processEvents();
  EXPECT_TRUE(watchdog_->seen.empty());
  EXPECT_TRUE(planner_.isNull() || !planner_->isVisible());
}

}  // namespace
}  // namespace quorbit::testing
