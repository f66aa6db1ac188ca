// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#if QUORBIT_PRINTING
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#endif

#include "chart/paper.h"
#include "files/writer.h"
#include "planner/controls.h"
#include "planner/device_table.h"
#include "planner/group_editor.h"
#include "planner/profile_form.h"
#include "planner/switch_view.h"
#include "plans/plan_csv.h"
#include "profiles/file.h"
#include "window/save_name.h"

namespace quorbit::planner {
namespace {

// The filter includes *.qplan.json, the suffix SaveAs gives new plan files.
const QString kPlanFilter = QStringLiteral("地址规划 (*.qplan.json *.json);;所有文件 (*)");
const QString kProfileFilter = QStringLiteral("开关方案 (*.json);;所有文件 (*)");
const QString kJson = QStringLiteral("json");
const QString kTitle = QStringLiteral("地址规划");
// The problems listed at most; the table marks every one.
constexpr int kMostListed = 500;
// Paper of this many devices and more (about fifty pages of chart) shows its progress.
constexpr std::size_t kLongPaper = 400;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* Line(QWidget* parent, std::string_view name, const QString& accessible) {
  auto* line = new QLineEdit(parent);
  line->setObjectName(ctl::Name(name));
  line->setAccessibleName(accessible);
  return line;
}

QPushButton* Button(QWidget* parent, std::string_view name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(ctl::Name(name));
  button->setAutoDefault(false);
  return button;
}

// The one planner window. The QPointer goes null when the window is deleted, as WA_DeleteOnClose
// does on close, so the next OpenPlanner builds a new window.
QPointer<PlannerWindow> planner;

}  // namespace

// Qt::Window makes the widget a top-level window even when it is given a parent.
PlannerWindow::PlannerWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(ctl::Name(ctl::地址规划窗口));
  // Closing the window deletes it, so its model and plan go with it.
  setAttribute(Qt::WA_DeleteOnClose);
  setAccessibleName(kTitle);
  auto* top = new QHBoxLayout;
  auto* name_caption = new QLabel(QStringLiteral("规划名称："), this);
  plan_name_ = Line(this, ctl::编辑框_规划名称, QStringLiteral("规划名称"));
  name_caption->setBuddy(plan_name_);
  auto* new_plan = Button(this, ctl::按钮_新建规划, QStringLiteral("新建规划"));
  auto* open_plan = Button(this, ctl::按钮_打开规划, QStringLiteral("打开规划…"));
  auto* save_plan = Button(this, ctl::按钮_保存规划, QStringLiteral("保存规划…"));
  top->addWidget(name_caption);
  top->addWidget(plan_name_, 1);
  top->addWidget(new_plan);
  top->addWidget(open_plan);
  top->addWidget(save_plan);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  auto* scroll = new QScrollArea(splitter);
  scroll->setWidgetResizable(true);
  // BuildGroups creates editor_ and profile_form_, BuildSwitch creates switch_ and address_, and
  // BuildPlan creates the device table. SelectGroup(0) at the end uses all of them, so every build
  // runs before it.
  scroll->setWidget(BuildGroups());
  scroll->setMinimumWidth(360);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* right = new QWidget(splitter);
  auto* right_column = new QVBoxLayout(right);
  right_column->setContentsMargins(0, 0, 0, 0);
  right_column->addWidget(BuildSwitch());
  right_column->addWidget(BuildPlan(), 1);
  splitter->addWidget(scroll);
  splitter->addWidget(right);
  // Only the right side, with the switch and the device table, takes extra width.
  splitter->setStretchFactor(1, 1);

  auto* column = new QVBoxLayout(this);
  column->addLayout(top);
  column->addWidget(splitter, 1);
  setMinimumSize(820, 560);
  resize(1100, 720);

  // Typed, or set whole by an assistive tool; filling the boxes from the plan is no edit.
  connect(plan_name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // ShowPlan sets the name box under showing_, so a name shown from the plan is not written back
    // as an edit.
    if (!showing_) model_.SetName(text.toStdString());
  });
  connect(new_plan, &QPushButton::clicked, this, [this] {
    // MayClose comes first, so a cancel, or a save that fails, leaves the current plan as it was.
    if (!MayClose()) return;
    model_.Reset();
    // Reset already emits Changed; SelectGroup also refreshes the profile form and the switch for
    // group 0.
    SelectGroup(0);
  });
  connect(open_plan, &QPushButton::clicked, this, [this] {
    if (!MayClose()) return;
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("打开规划"), model_.path(), kPlanFilter);
    // A cancelled dialog gives an empty path, and nothing is opened.
    if (!path.isEmpty()) OpenPlanFile(path);
  });
  connect(save_plan, &QPushButton::clicked, this, [this] { SaveAs(); });
  // Every model change redraws the whole window from the model; ModifiedChanged only updates the
  // title.
  connect(&model_, &PlanModel::Changed, this, [this] { ShowPlan(); });
  connect(&model_, &PlanModel::ModifiedChanged, this, [this] { UpdateTitle(); });
  SelectGroup(0);
  // The title is set once here, since the model's initial signals went out before these
  // connections existed.
  UpdateTitle();
}

// QWidget's own destructor hides the window, and the table would ask a model whose plan is
// gone (members go before the base): the views let go of it first.
PlannerWindow::~PlannerWindow() {
  hide();
  device_view_->setModel(nullptr);
}

QWidget* PlannerWindow::BuildGroups() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);

  auto* groups_box = new QGroupBox(QStringLiteral("设备组"), page);
  auto* groups_column = new QVBoxLayout(groups_box);
  groups_ = new QListWidget(groups_box);
  groups_->setObjectName(ctl::Name(ctl::列表_设备组));
  groups_->setAccessibleName(QStringLiteral("设备组"));
  groups_->setFixedHeight(120);
  auto* buttons = new QHBoxLayout;
  auto* add = Button(groups_box, ctl::按钮_添加组, QStringLiteral("添加组"));
  auto* remove = Button(groups_box, ctl::按钮_删除组, QStringLiteral("删除组"));
  auto* up = Button(groups_box, ctl::按钮_上移, QStringLiteral("上移"));
  auto* down = Button(groups_box, ctl::按钮_下移, QStringLiteral("下移"));
  for (auto* button : {add, remove, up, down}) buttons->addWidget(button);
  groups_column->addWidget(groups_);
  groups_column->addLayout(buttons);

  editor_ = new GroupEditor(groups_box);
  groups_column->addWidget(editor_);
  column->addWidget(groups_box);

  auto* profile_box = new QGroupBox(QStringLiteral("开关方案"), page);
  auto* profile_column = new QVBoxLayout(profile_box);
  auto* profile_buttons = new QHBoxLayout;
  auto* open_profile = Button(profile_box, ctl::按钮_打开方案, QStringLiteral("打开方案…"));
  auto* save_profile = Button(profile_box, ctl::按钮_保存方案, QStringLiteral("保存方案…"));
  profile_buttons->addWidget(open_profile);
  profile_buttons->addWidget(save_profile);
  profile_buttons->addStretch(1);
  profile_column->addLayout(profile_buttons);
  profile_form_ = new ProfileForm(profile_box);
  profile_column->addWidget(profile_form_);
  column->addWidget(profile_box);
  column->addStretch(1);

  connect(groups_, &QListWidget::currentRowChanged, this, [this](int row) {
    // ShowPlan's setCurrentRow fires this signal under showing_, and a cleared list reports row
    // -1; both are ignored.
    if (!showing_ && row >= 0) SelectGroup(static_cast<std::size_t>(row));
  });
  connect(add, &QPushButton::clicked, this, [this] {
    // The new group is numbered one past the count and takes the current group's profile, so 2
    // groups give "第 3 组".
    plans::Group group = PlanModel::NewGroup(model_.plan().groups.size() + 1);
    if (!model_.plan().groups.empty()) group.profile = model_.plan().groups[current_].profile;
    // AddGroup returns the new index, so the added group becomes the one being edited.
    SelectGroup(model_.AddGroup(std::move(group)));
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    // The last group cannot be removed, so the list keeps at least one group; SelectGroup and
    // ShowPlan index groups[current_] on that assumption.
    if (model_.plan().groups.size() <= 1) {
      Tell(QStringLiteral("规划至少要有一组设备。"));
      return;
    }
    model_.RemoveGroup(current_);
    // The same index now shows the following group; removing the last one selects the new last.
    // With 3 groups, removing index 2 selects index 1.
    SelectGroup(std::min(current_, model_.plan().groups.size() - 1));
  });
  connect(up, &QPushButton::clicked, this, [this] {
    if (current_ == 0) return;
    // MoveGroup swaps neighbours, and the selection follows the group that moved.
    model_.MoveGroup(current_, current_ - 1);
    SelectGroup(current_ - 1);
  });
  connect(down, &QPushButton::clicked, this, [this] {
    // The bottom group cannot move down.
    if (current_ + 1 >= model_.plan().groups.size()) return;
    model_.MoveGroup(current_, current_ + 1);
    SelectGroup(current_ + 1);
  });
  connect(editor_, &GroupEditor::Edited, this, [this](const plans::Group& group) {
    // The comparison is made before SetGroup replaces the stored group, whose Changed then reaches
    // ShowPlan and the editor.
    const bool new_profile = group.profile != model_.plan().groups[current_].profile;
    model_.SetGroup(current_, group);
    // A new profile: its switch shows the address typed, in its own convention.
    if (new_profile) AddressTyped();
  });
  connect(editor_, &GroupEditor::BuiltInChosen, this,
          [this] { profile_form_->Show(model_.plan().groups[current_].profile); });
  // Only profiles the loader accepts reach the editor, which sends them back through Edited and
  // SetGroup.
  connect(profile_form_, &ProfileForm::Edited, editor_, &GroupEditor::TakeProfile);
  connect(open_profile, &QPushButton::clicked, this, [this] {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("打开方案"), {}, kProfileFilter);
    if (path.isEmpty()) return;
    // A profile file goes through the same loader as the form. On a refusal its message is shown
    // and nothing changes.
    profiles::Loaded loaded = profiles::LoadProfileFile(path.toStdString());
    if (!loaded.profile) {
      Tell(Q(loaded.error));
      return;
    }
    // The group takes the profile first. The form's Show fills its boxes under its own guard, so
    // it does not send the profile a second time.
    editor_->TakeProfile(*loaded.profile);
    profile_form_->Show(*loaded.profile);
  });
  connect(save_profile, &QPushButton::clicked, this, [this] {
    QString problem;
    // Only a profile the loader accepts is saved, and it is written from the parsed profile, not
    // from the boxes' text.
    const auto profile = profile_form_->Current(&problem);
    if (!profile) {
      Tell(QStringLiteral("方案有错，没有保存：") + problem);
      return;
    }
    const QString path =
        window::AskSaveName(this, QStringLiteral("保存方案"), {}, kProfileFilter, kJson);
    if (path.isEmpty()) return;
    WriteFile(path, profiles::ProfileToJson(*profile));
  });
  return page;
}

QWidget* PlannerWindow::BuildSwitch() {
  auto* box = new QGroupBox(QStringLiteral("开关"), this);
  auto* column = new QVBoxLayout(box);
  switch_ = new SwitchView(box);
  switch_->setObjectName(ctl::Name(ctl::开关图));
  auto* row = new QHBoxLayout;
  auto* caption = new QLabel(QStringLiteral("地址："), box);
  address_ = Line(box, ctl::编辑框_开关地址, QStringLiteral("地址"));
  address_->setMaximumWidth(120);
  caption->setBuddy(address_);
  reading_ = new QLabel(box);
  reading_->setObjectName(ctl::Name(ctl::标签_读数));
  reading_->setWordWrap(true);
  reading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(caption);
  row->addWidget(address_);
  row->addWidget(reading_, 1);
  column->addWidget(switch_);
  column->addLayout(row);
  connect(address_, &QLineEdit::textChanged, this, [this] {
    // Text set by the window under showing_ is not treated as typed; SelectGroup and LeverToggled
    // call or skip AddressTyped themselves.
    if (!showing_) AddressTyped();
  });
  // The handler ignores the lever number and reads the whole pattern again.
  connect(switch_, &SwitchView::Toggled, this, [this] { LeverToggled(); });
  return box;
}

QWidget* PlannerWindow::BuildPlan() {
  auto* box = new QGroupBox(QStringLiteral("规划"), this);
  auto* column = new QVBoxLayout(box);
  // The device table takes the model itself and reads the plan from it.
  devices_ = new DeviceTable(model_, box);
  device_view_ = new QTableView(box);
  device_view_->setObjectName(ctl::Name(ctl::表格_设备));
  device_view_->setAccessibleName(QStringLiteral("设备"));
  device_view_->setModel(devices_);
  // The delegate draws the switch column from the table's data.
  device_view_->setItemDelegateForColumn(DeviceTable::kSwitch, new SwitchDelegate(*devices_, box));
  device_view_->verticalHeader()->hide();
  device_view_->verticalHeader()->setDefaultSectionSize(38);
  device_view_->horizontalHeader()->setStretchLastSection(true);
  device_view_->setColumnWidth(DeviceTable::kGroup, 110);
  device_view_->setColumnWidth(DeviceTable::kNumber, 44);
  device_view_->setColumnWidth(DeviceTable::kFirst, 60);
  device_view_->setColumnWidth(DeviceTable::kLast, 60);
  device_view_->setColumnWidth(DeviceTable::kSwitch, 150);
  device_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The table is for reading only; groups are changed in the editor.
  device_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  next_free_address_ = new QLabel(box);
  next_free_address_->setObjectName(ctl::Name(ctl::标签_下一个空闲地址));
  problems_ = new QListWidget(box);
  problems_->setObjectName(ctl::Name(ctl::列表_问题));
  problems_->setAccessibleName(QStringLiteral("问题"));
  problems_->setMaximumHeight(110);
  auto* paper_row = new QHBoxLayout;
  layout_ = new QComboBox(box);
  layout_->setObjectName(ctl::Name(ctl::选择框_版式));
  layout_->setAccessibleName(QStringLiteral("版式"));
  layout_->addItem(QStringLiteral("设备图表"));
  layout_->addItem(QStringLiteral("标签"));
  paper_ = new QComboBox(box);
  paper_->setObjectName(ctl::Name(ctl::选择框_纸张));
  paper_->setAccessibleName(QStringLiteral("纸张"));
  paper_->addItem(QStringLiteral("A4"));
  paper_->addItem(QStringLiteral("Letter"));
  auto* print = Button(box, ctl::按钮_打印, QStringLiteral("打印…"));
  auto* pdf = Button(box, ctl::按钮_导出PDF, QStringLiteral("导出 PDF…"));
  auto* csv = Button(box, ctl::按钮_导出CSV, QStringLiteral("导出 CSV…"));
  paper_row->addWidget(new QLabel(QStringLiteral("版式："), box));
  paper_row->addWidget(layout_);
  paper_row->addWidget(new QLabel(QStringLiteral("纸张："), box));
  paper_row->addWidget(paper_);
  paper_row->addStretch(1);
  paper_row->addWidget(print);
  paper_row->addWidget(pdf);
  paper_row->addWidget(csv);
  column->addWidget(device_view_, 1);
  column->addWidget(next_free_address_);
  column->addWidget(problems_);
  column->addLayout(paper_row);
  connect(print, &QPushButton::clicked, this, [this] { Print(); });
  connect(pdf, &QPushButton::clicked, this, [this] {
    const QString path = window::AskSaveName(
        this, QStringLiteral("导出 PDF"), Q(model_.plan().name) + QStringLiteral(".pdf"),
        QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf"));
    if (!path.isEmpty()) ExportPdf(path);
  });
  connect(csv, &QPushButton::clicked, this, [this] {
    const QString path = window::AskSaveName(
        this, QStringLiteral("导出 CSV"), Q(model_.plan().name) + QStringLiteral(".csv"),
        QStringLiteral("CSV 电子表格 (*.csv)"), QStringLiteral("csv"));
    if (!path.isEmpty()) ExportCsv(path);
  });
  return box;
}

chart::PaperSettings PlannerWindow::Paper() const {
  chart::PaperSettings settings;
  // The choice follows the order the items were added: index 0 is the chart or A4, anything else
  // labels or Letter.
  settings.layout =
      layout_->currentIndex() == 0 ? chart::PaperLayout::kChart : chart::PaperLayout::kLabels;
  settings.size = paper_->currentIndex() == 0 ? chart::PaperSize::kA4 : chart::PaperSize::kLetter;
  settings.date = chart::PrintDate();
  return settings;
}

bool PlannerWindow::WriteFile(const QString& path, std::string_view bytes, const QString& failed) {
  const auto failure = files::WriteUserFile(path.toStdString(), bytes);
  // Returns true on success. Otherwise the failed text and the writer's reason are shown in a
  // message box, and false is returned.
  if (failure == files::WriteFailure::kNone) return true;
  const std::string_view reason = files::Reason(failure);
  Tell(failed + QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size())));
  return false;
}

bool PlannerWindow::DrawLong(const QString& what,
                             const std::function<bool(const chart::Progress&)>& draw) {
  // Under kLongPaper devices the drawing runs directly with an empty Progress, so no dialog
  // appears; PrintTo's callback tests progress before calling it.
  if (model_.computed().devices.size() < kLongPaper) return draw({});
  // The range is 0–1 until the first callback sets the maximum to the device count.
  QProgressDialog progress(what, QStringLiteral("取消"), 0, 1, this);
  progress.setWindowTitle(kTitle);
  // Nothing may change or close the plan while it is drawn, the main window included.
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  // Without auto close and auto reset, reaching the maximum neither hides nor resets the dialog
  // before the loop ends.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
  progress.show();
  // The drawing runs inside an event loop of its own, which a request to end the program (a
  // signal, through the event loop) stops as it stops every loop; the drawing then stops too.
  QEventLoop loop;
  bool drawn = false;
  // The drawing starts from inside loop.exec, so loop.isRunning is true while it runs. Once the
  // loop is told to quit, the callback returns false and the drawing stops.
  QTimer::singleShot(0, &loop, [&] {
    drawn = draw([&](int done, int devices) {
      progress.setMaximum(devices);
      progress.setValue(done);
      // Processing events keeps the dialog painted and delivers a click on 取消.
      QCoreApplication::processEvents();
      return !progress.wasCanceled() && loop.isRunning();
    });
    // The loop quits once drawing returns, whether it finished or stopped.
    loop.quit();
  });
  loop.exec();
  return drawn;
}

bool PlannerWindow::ExportPdf(const QString& path) {
  QByteArray pdf;
  // The drawing works on copies taken before any events are processed during it.
  const plans::Plan plan = model_.plan();
  const plans::ComputedPlan computed = model_.computed();
  const chart::PaperSettings paper = Paper();
  if (!DrawLong(QStringLiteral("正在生成 PDF…"), [&](const chart::Progress& progress) {
        pdf = chart::PlanPdf(plan, computed, paper, progress);
        // Empty bytes count as stopped or failed, and DrawLong then returns false.
        return !pdf.isEmpty();
      })) {
    return false;  // stopped: the file stays as it was
  }
  return WriteFile(path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}

bool PlannerWindow::ExportCsv(const QString& path) {
  return WriteFile(path, plans::PlanToCsv(model_.plan(), model_.computed()));
}

void PlannerWindow::Print() {
#if QUORBIT_PRINTING
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(Q(model_.plan().name));
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle(QStringLiteral("打印预览"));
  // The preview draws on the printer too; the print button then draws for the printer.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* to) { PrintTo(*to); });
  preview.exec();
#else
  Tell(QStringLiteral("这个版本不能打印；请用“导出 PDF…”。"));
#endif
}

#if QUORBIT_PRINTING
bool PlannerWindow::PrintTo(QPrinter& printer) {
  // Qt's PDF printer tells nothing of a file it could not write and leaves it empty: printing
  // to a file makes the PDF whole first and writes it as every other file is written. A
  // preview draws on its own engine, never on the file.
  const plans::Plan plan = model_.plan();
  const plans::ComputedPlan computed = model_.computed();
  const chart::PaperSettings paper = Paper();
  // All three must hold: PDF output, a file name, and the PDF engine. A preview's own engine fails
  // the third test and goes to the page-drawing path.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
      printer.paintEngine()->type() == QPaintEngine::Pdf) {
    QByteArray pdf;
    if (!DrawLong(QStringLiteral("正在打印…"), [&](const chart::Progress& progress) {
          pdf = chart::PlanPdf(plan, computed, paper, progress);
          return !pdf.isEmpty();
        })) {
      return false;
    }
    return WriteFile(printer.outputFileName(),
                     std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())),
                     QStringLiteral("打印失败！%1：").arg(printer.outputFileName()));
  }
  bool stopped = false;
  int pages = 0;
  // DrawLong's result is not used; stopped and pages decide the outcome below.
  DrawLong(QStringLiteral("正在打印…"), [&](const chart::Progress& progress) {
    pages = chart::DrawPlan(printer, plan, computed, paper, [&](int done, int devices) {
      // With an empty Progress, under kLongPaper devices, stopped stays false.
      stopped = progress && !progress(done, devices);
      if (stopped) printer.abort();  // nothing of a stopped job reaches the printer
      return !stopped;
    });
    return pages > 0;
  });
  if (stopped) return false;
  // Success needs at least one page drawn and a printer not in its error state.
  if (pages > 0 && printer.printerState() != QPrinter::Error) return true;
  Tell(
      QStringLiteral("打印失败：打印机（%1）没有接受这份文件，请检查打印机后再试。")
          .arg(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName()));
  return false;
}
#endif

void PlannerWindow::SelectGroup(std::size_t index) {
  // An index past the end selects the last group. This assumes at least one group, since size() -
  // 1 would wrap on an empty list.
  current_ = std::min(index, model_.plan().groups.size() - 1);
  ShowPlan();
  // The form's Show sets its own guard, so filling it sends no profile back to the group.
  profile_form_->Show(model_.plan().groups[current_].profile);
  // A new profile: its switch starts at its lowest address.
  const profiles::Profile& profile = model_.plan().groups[current_].profile;
  showing_ = true;
  // The address box is set under showing_ so its textChanged does not run AddressTyped; it is run
  // once below.
  address_->setText(QString::number(profiles::LowestAddress(profile)));
  showing_ = false;
  AddressTyped();
}

void PlannerWindow::ShowPlan() {
  // showing_ covers everything set here, so list, name and editor changes are not taken as user
  // edits.
  showing_ = true;
  const plans::Plan& plan = model_.plan();
  // A group removed from the end leaves the choice past the list until it is chosen again.
  current_ = std::min(current_, plan.groups.size() - 1);
  // The text is set only when it differs, so a name being typed keeps its cursor.
  if (plan_name_->text() != Q(plan.name)) plan_name_->setText(Q(plan.name));
  // The list keeps its items while their number stays, so the keyboard stays where it was.
  while (groups_->count() > static_cast<int>(plan.groups.size())) delete groups_->takeItem(0);
  while (groups_->count() < static_cast<int>(plan.groups.size())) groups_->addItem(QString());
  for (std::size_t i = 0; i < plan.groups.size(); ++i) {
    // computed.groups is indexed like plan.groups.
    const auto& outcome = model_.computed().groups[i];
    QString text = Q(plan.groups[i].name);
    if (outcome.problem) text += QStringLiteral("（有问题）");
    groups_->item(static_cast<int>(i))->setText(text);
  }
  // The row is set under showing_, so currentRowChanged does not call SelectGroup again.
  groups_->setCurrentRow(static_cast<int>(current_));
  editor_->Show(plan.groups[current_], model_.computed().groups[current_]);

  const plans::ComputedPlan& computed = model_.computed();
  next_free_address_->setText(computed.next_free
                                  ? QStringLiteral("下一个空闲地址：%1").arg(*computed.next_free)
                                  : QStringLiteral("下一个空闲地址：没有"));
  QStringList problems;
  for (std::size_t i = 0; i < computed.groups.size(); ++i) {
    if (computed.groups[i].problem) {
      problems << QStringLiteral("%1：%2").arg(Q(plan.groups[i].name),
                                               Q(*computed.groups[i].problem));
    }
  }
  // With 10 group problems and 600 device warnings, 490 warnings are listed and the last line says
  // 110 more.
  int more = 0;
  for (const plans::Device& device : computed.devices) {
    for (const std::string& warning : device.warnings) {
      if (problems.size() >= kMostListed) {
        ++more;
        continue;
      }
      problems << QStringLiteral("%1 第 %2 台（%3–%4）：%5")
                      .arg(Q(plan.groups[device.group].name))
                      .arg(device.number)
                      .arg(device.first)
                      .arg(device.last)
                      .arg(Q(warning));
    }
  }
  if (more > 0) problems << QStringLiteral("……另有 %1 条，见上表").arg(more);
  problems_->clear();
  problems_->addItems(problems);
  showing_ = false;
}

// The switch follows the address typed; what cannot be set is said, never shown as a pattern.
void PlannerWindow::AddressTyped() {
  // The typed text is read as a whole number, then checked against the profile, then turned into a
  // pattern with the group's settings.
  const plans::Group& group = model_.plan().groups[current_];
  const profiles::Profile& profile = group.profile;
  const auto address = profiles::WholeNumber(address_->text().trimmed().toStdString());
  if (!address) {
    // An empty pattern makes the view show every lever at '0'.
    switch_->Show(profile, std::string());
    // An empty box says nothing; any other text that is not a whole number says "地址应是整数".
    reading_->setText(address_->text().trimmed().isEmpty() ? QString()
                                                           : QStringLiteral("地址应是整数"));
    return;
  }
  if (const auto why = profiles::WhyNotSettable(profile, *address)) {
    switch_->Show(profile, std::string());
    reading_->setText(QStringLiteral("不能设置：") + Q(*why));
    return;
  }
  // The group's settings as the plan reads them (where one cannot be read, the group says why
  // and its fields stay at 0 here).
  std::vector<std::pair<std::string, std::int64_t>> fields;
  if (const auto settings = plans::ResolveSettings(profile, group.settings)) {
    for (const plans::Setting& setting : *settings) {
      fields.emplace_back(setting.name, setting.value);
    }
  }
  // The profile builds the pattern from the address and the group's settings, and the view shows
  // it.
  switch_->Show(profile, profiles::PatternFor(profile, *address, fields));
  // The reading is taken back from the pattern just shown.
  ShowReading();
}

void PlannerWindow::LeverToggled() {
  const profiles::Profile& profile = model_.plan().groups[current_].profile;
  // Only a readable pattern updates the address box. The update runs under showing_ so
  // AddressTyped does not redraw the levers from it.
  if (const auto reading = profiles::ReadPattern(profile, switch_->pattern())) {
    // The levers show the address; no address was typed that they should follow.
    showing_ = true;
    address_->setText(QString::number(reading->address));
    showing_ = false;
  }
  // For an unreadable pattern, ShowReading shows why.
  ShowReading();
}

void PlannerWindow::ShowReading() {
  const profiles::Profile& profile = model_.plan().groups[current_].profile;
  std::string why;
  // why is filled only when the pattern cannot be read, and it is then the whole reading.
  const auto reading = profiles::ReadPattern(profile, switch_->pattern(), &why);
  if (!reading) {
    reading_->setText(Q(why));
    return;
  }
  QString text =
      QStringLiteral("图样 %1，地址 %2").arg(Q(switch_->pattern())).arg(reading->address);
  // The reading's fields pair by index with profile.fields, whose labels name the values.
  for (std::size_t i = 0; i < reading->fields.size(); ++i) {
    text += QStringLiteral("，%1 = %2")
                .arg(Q(reading->fields[i].first),
                     Q(profiles::FieldLabel(profile.fields[i], reading->fields[i].second)));
  }
  const auto warned = profiles::WarningsFor(profile, switch_->pattern(), *reading);
  // Warnings follow the reading after "；".
  if (!warned.warnings.empty()) text += QStringLiteral("；") + Q(profiles::Joined(warned.warnings));
  reading_->setText(text);
}

void PlannerWindow::Tell(const QString& text) {
  QMessageBox box(QMessageBox::Warning, kTitle, text, QMessageBox::Ok, this);
  // The message box is modal and blocks until dismissed.
  box.exec();
}

void PlannerWindow::UpdateTitle() {
  const QString name = model_.path().isEmpty() ? QStringLiteral("未保存") : model_.path();
  // The "[*]" placeholder shows the modified mark only while setWindowModified is true.
  setWindowTitle(QStringLiteral("%1 - %2[*]").arg(kTitle, name));
  setWindowModified(model_.modified());
}

bool PlannerWindow::OpenPlanFile(const QString& path) {
  const QString error = model_.Open(path);
  if (!error.isEmpty()) {
    // The model leaves the plan as it was on failure, so the message says nothing changed.
    Tell(QStringLiteral("打不开这个规划，当前规划没有改动。\n") + error);
    return false;
  }
  SelectGroup(0);
  // The title is set here because the path changed even when the modified flag, already false,
  // sends no ModifiedChanged.
  UpdateTitle();
  return true;
}

bool PlannerWindow::SavePlanFile(const QString& path) {
  const QString error = model_.Save(path);
  if (!error.isEmpty()) {
    Tell(error + QStringLiteral("\n原有的文件没有改动。"));
    return false;
  }
  // The path may have changed while the flag did not, so the title is set again.
  UpdateTitle();
  return true;
}

bool PlannerWindow::SaveAs() {
  // A new plan suggests its name with ".qplan.json"; a saved plan suggests its last path.
  const QString path = window::AskSaveName(
      this, QStringLiteral("保存规划"),
      model_.path().isEmpty() ? Q(model_.plan().name) + QStringLiteral(".qplan.json")
                              : model_.path(),
      kPlanFilter, QStringLiteral("qplan.json"));
  if (path.isEmpty()) return false;
  return SavePlanFile(path);
}

// Returns true when the plan may be dropped: unmodified, saved successfully, or discarded. Cancel,
// Escape or a failed or cancelled save return false.
bool PlannerWindow::MayClose() {
  if (!model_.modified()) return true;
  QMessageBox box(QMessageBox::Question, kTitle,
                  QStringLiteral("规划“%1”有未保存的修改。要保存吗？").arg(Q(model_.plan().name)),
                  QMessageBox::NoButton, this);
  auto* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
  auto* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
  auto* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) {
    return model_.path().isEmpty() ? SaveAs() : SavePlanFile(model_.path());
  }
  // Escape counts as 取消, which is neither save nor discard, so it returns false.
  return box.clickedButton() == discard;
}

void PlannerWindow::closeEvent(QCloseEvent* event) {
  if (!MayClose()) {
    // An ignored close keeps the window open with the plan unchanged.
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

PlannerWindow* OpenPlanner() {
  // At most one planner exists; a second call raises and activates the open one.
  if (planner == nullptr) planner = new PlannerWindow;
  planner->show();
  planner->raise();
  planner->activateWindow();
  return planner;
}

PlannerWindow* OpenedPlanner() { return planner; }

// DeletePlanner asks nothing and deletes at once. With no window, data() is null and the delete
// does nothing.
void DeletePlanner() { delete planner.data(); }

bool ClosePlanner() {
  if (planner == nullptr) return true;
  // close runs closeEvent, so the user may still cancel. An accepted close only schedules
  // deletion, so the window still exists on the next line and is deleted at once.
  if (!planner->close()) return false;
  delete planner.data();
  return true;
}

}  // namespace quorbit::planner
