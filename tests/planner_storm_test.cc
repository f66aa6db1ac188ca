// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded storm of user actions against the real planner window: groups added, deleted and
// moved, every field typed into (numbers, words, nothing, long and odd texts) and its edits
// undone, profiles switched and their form edited, levers clicked, settings chosen, plans
// saved and opened in a folder of the test's own, new plans asked for, paper exported. After
// every action the window must still show the plan its model holds.
//   The test command runs a fixed seed. QUORBIT_STORM_SEED=random runs a new one, whose seed
//   is printed; QUORBIT_STORM_SEED=n replays it; QUORBIT_STORM_ACTIONS=n sets the length.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <random>

#include "planner/controls.h"
#include "planner/switch_view.h"
#include "planner/window.h"
#include "tests/gui_support.h"
#include "window/controls.h"

namespace quorbit::testing {
namespace {

namespace pctl = planner::ctl;

constexpr std::uint64_t kFixedSeed = 20261213;

const std::string_view kFields[] = {
    pctl::编辑框_组名称, pctl::编辑框_台数,     pctl::编辑框_每台地址数, pctl::编辑框_起始地址,
    pctl::编辑框_间隔,   pctl::编辑框_开关地址, pctl::编辑框_规划名称};
const char* const kProfileKeys[] = {"name",   "switches", "address_bits", "scale",
                                    "offset", "min",      "max",          "label_on"};

class PlannerStormTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Every box is answered at once: a 0 ms timer fires inside the box's own event loop.
    watchdog_ = std::make_unique<ModalWatchdog>(0);
    watchdog_->fallback = [this](QWidget* modal) { Answer(modal); };
    AllowMessages();
    Click(ctl::按钮_地址规划);
    planner_ = planner::OpenedPlanner();
    ASSERT_NE(planner_, nullptr);
    ASSERT_TRUE(folder_.isValid());
  }
  void TearDown() override {
    if (planner_ != nullptr) planner::DeletePlanner();
    WindowTest::TearDown();
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  template <typename T = QWidget>
  T* P(std::string_view name, const QString& key = {}) {
    return planner_->findChild<T*>(pctl::Name(name, key));
  }

  // A message box gets one of its buttons; a file dialog a file of the storm's folder (one
  // that may be there already, or one that is not a plan) or a cancel.
  void Answer(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      const auto buttons = box->buttons();
      if (buttons.isEmpty()) {
        box->close();
      } else {
        buttons[Pick(static_cast<int>(buttons.size()))]->click();
      }
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) {
      modal->close();
      return;
    }
    if (dialog == answering_) return;  // already on its way
    answering_ = dialog;
    if (Pick(3) == 0) {
      dialog->reject();
      return;
    }
    static const char* const kNames[] = {"规划",   "规划.qplan.json", "图表.pdf",
                                         "表.csv", "方案.json",       "没有的文件夹/x"};
    const QString path = folder_.filePath(QString::fromUtf8(kNames[Pick(6)]));
    // Accepting may ask about replacing the file, which must find the watchdog free.
    // A "no" to replacing keeps the dialog open, to be answered again.
    QTimer::singleShot(0, dialog, [this, dialog, path] {
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name == nullptr) return;
      name->setText(path);
      QTest::keyClick(name, Qt::Key_Return);
      answering_ = nullptr;
    });
  }

  QString RandomText() {
    static const QString kPieces[] = {QStringLiteral("0"),   QStringLiteral("1"),
                                      QStringLiteral("7"),   QStringLiteral("24"),
                                      QStringLiteral("255"), QStringLiteral("512"),
                                      QStringLiteral("-"),   QStringLiteral("+"),
                                      QStringLiteral(" "),   QStringLiteral("99999999999999999999"),
                                      QStringLiteral("x"),   QStringLiteral("灯"),
                                      QStringLiteral("\t"),  QStringLiteral("１"),
                                      QStringLiteral("…"),   QString(240, u'长')};
    QString text;
    for (int n = Pick(4); n >= 0; --n) text += kPieces[Pick(std::size(kPieces))];
    return text;
  }

  void TypeRandom(QLineEdit* line) {
    if (line == nullptr || !line->isEnabled()) return;
    line->setFocus(Qt::MouseFocusReason);
    if (Pick(2) == 0) {
      line->selectAll();
      QTest::keyClick(line, Qt::Key_Delete);
    }
    TypeInto(line, RandomText());
    // Now and then the user takes the typing back.
    if (Pick(4) == 0) QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
  }

  void Press(std::string_view button) {
    if (auto* widget = P<QAbstractButton>(button)) QTest::mouseClick(widget, Qt::LeftButton);
  }

  void Choose(QComboBox* choice) {
    if (choice == nullptr || choice->count() == 0) return;
    const int index = Pick(choice->count());
    choice->setCurrentIndex(index);
    emit choice->activated(index);
  }

  void Act() {
    switch (Pick(16)) {
      case 0:
        Press(pctl::按钮_添加组);
        break;
      case 1:
        Press(pctl::按钮_删除组);
        break;
      case 2:
        Press(Pick(2) == 0 ? pctl::按钮_上移 : pctl::按钮_下移);
        break;
      case 3: {
        auto* list = P<QListWidget>(pctl::列表_设备组);
        if (list->count() > 0) list->setCurrentRow(Pick(list->count()));
        break;
      }
      case 4:
      case 5:
      case 6:
        TypeRandom(P<QLineEdit>(kFields[Pick(std::size(kFields))]));
        break;
      case 7:
        Choose(P<QComboBox>(pctl::选择框_方案));
        break;
      case 8:
        TypeRandom(P<QLineEdit>(pctl::方案_,
                                QString::fromLatin1(kProfileKeys[Pick(std::size(kProfileKeys))])));
        break;
      case 9: {
        auto* view = P<planner::SwitchView>(pctl::开关图);
        const int levers = static_cast<int>(view->pattern().size());
        if (levers > 0) {
          QTest::mouseClick(view, Qt::LeftButton, {}, view->SwitchRect(1 + Pick(levers)).center());
        }
        break;
      }
      case 10:
        if (auto* box = P<QCheckBox>(pctl::选择框_下一空闲)) QTest::mouseClick(box, Qt::LeftButton);
        break;
      case 11: {
        const auto settings = planner_->findChildren<QComboBox*>(
            QRegularExpression(QStringLiteral("^") + pctl::Name(pctl::设置_)));
        if (settings.isEmpty()) break;
        // A setting is chosen, or typed as a label or a number.
        QComboBox* setting = settings[Pick(static_cast<int>(settings.size()))];
        if (Pick(2) == 0) {
          Choose(setting);
        } else {
          TypeRandom(setting->lineEdit());
        }
        break;
      }
      case 12:
        Press(Pick(2) == 0 ? pctl::按钮_保存规划 : pctl::按钮_打开规划);
        break;
      case 13:
        Press(pctl::按钮_新建规划);
        break;
      case 14:
        Press(Pick(3) == 0 ? pctl::按钮_保存方案 : pctl::按钮_导出CSV);
        break;
      case 15:
        Choose(P<QComboBox>(Pick(2) == 0 ? pctl::选择框_版式 : pctl::选择框_纸张));
        if (Pick(8) == 0) Press(pctl::按钮_导出PDF);
        break;
    }
  }

  // The window shows the plan the model holds, and the chosen group is one of it.
  void CheckInvariants() {
    ASSERT_FALSE(planner_.isNull()) << "the planner went away";
    const auto& plan = planner_->model().plan();
    const auto& computed = planner_->model().computed();
    ASSERT_FALSE(plan.groups.empty());
    ASSERT_LT(planner_->current_group(), plan.groups.size());
    ASSERT_EQ(computed.groups.size(), plan.groups.size());
    auto* list = P<QListWidget>(pctl::列表_设备组);
    ASSERT_EQ(list->count(), static_cast<int>(plan.groups.size()));
    ASSERT_EQ(list->currentRow(), static_cast<int>(planner_->current_group()));
    const auto& group = plan.groups[planner_->current_group()];
    auto* name = P<QLineEdit>(pctl::编辑框_组名称);
    if (!name->hasFocus()) {
      ASSERT_EQ(name->text().toStdString(), group.name);
    }
    ASSERT_EQ(P<planner::SwitchView>(pctl::开关图)->pattern().size(),
              static_cast<std::size_t>(group.profile.switches));
    // Nothing half-written is left beside what was saved.
    for (const QString& file : QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden)) {
      ASSERT_FALSE(file.startsWith(u'.')) << file.toStdString();
    }
  }

  std::mt19937_64 random_;
  QTemporaryDir folder_;
  QPointer<planner::PlannerWindow> planner_;
  QPointer<QFileDialog> answering_;
};

TEST_F(PlannerStormTest, PlannerHoldsTogetherUnderRandomUse) {
  const std::uint64_t seed = StormSeed(kFixedSeed);
  const std::uint64_t actions = EnvironmentNumber("QUORBIT_STORM_ACTIONS", 3000);
  AnnounceStorm("planner storm", seed, actions);
  RecordProperty("seed", std::to_string(seed));
  random_.seed(seed);
  for (std::uint64_t action = 1; action <= actions; ++action) {
    ASSERT_NO_FATAL_FAILURE(Act()) << "seed " << seed << ", action " << action;
    ASSERT_NO_FATAL_FAILURE(CheckInvariants()) << "seed " << seed << ", action " << action;
  }
  std::printf("planner storm: %zu modal boxes answered\n", watchdog_->seen.size());
}

}  // namespace
}  // namespace quorbit::testing
