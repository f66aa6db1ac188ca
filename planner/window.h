// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The address planner: a window of its own beside the main window. One group of the plan is
// chosen at a time; its settings and its profile are edited in forms that check every field
// as it is typed, its switch is drawn and can be clicked, and the whole plan is shown as a
// table of devices with what is wrong with each.

#include <QWidget>
#include <functional>
#include <vector>

#include "chart/paper.h"
#include "planner/model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QTableView;

namespace quorbit::planner {

class GroupEditor;
class ProfileForm;
class SwitchView;
class DeviceTable;

class PlannerWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PlannerWindow(QWidget* parent = nullptr);
  ~PlannerWindow() override;

  PlanModel& model() { return model_; }
  std::size_t current_group() const { return current_; }
  void SelectGroup(std::size_t index);
  // Asks about unsaved changes (save, discard, cancel); true when the window may go.
  bool MayClose();
  bool OpenPlanFile(const QString& path);  // false, with the reason told, when it fails
  bool SavePlanFile(const QString& path);
  // Paper: the chart or labels as a PDF, the plan as a spreadsheet; false, with the reason
  // told, when the file could not be written (an old one is then as it was).
  bool ExportPdf(const QString& path);
  bool ExportCsv(const QString& path);
#if QUORBIT_PRINTING
  // Draws the paper on a printer; false, with the reason told, when the printer fails.
  bool PrintTo(QPrinter& printer);
#endif

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildGroups();
  QWidget* BuildSwitch();
  QWidget* BuildPlan();
  void ShowPlan();
  void AddressTyped();
  void LeverToggled();
  void ShowReading();
  void Tell(const QString& text);
  void UpdateTitle();
  bool SaveAs();
  chart::PaperSettings Paper() const;
  // Writes a file the user named; false, with `failed` and the reason told, when it fails.
  bool WriteFile(const QString& path, std::string_view bytes,
                 const QString& failed = QStringLiteral("保存失败！"));
  void Print();
  // Runs `draw` (long paper) with a progress dialog that can cancel it, the window answering
  // meanwhile; false when it was cancelled, the program is ending, or `draw` failed.
  bool DrawLong(const QString& what, const std::function<bool(const chart::Progress&)>& draw);

  PlanModel model_;
  std::size_t current_ = 0;
  bool showing_ = false;  // the forms are being filled from the model, not edited

  QLineEdit* plan_name_ = nullptr;
  QListWidget* groups_ = nullptr;
  GroupEditor* editor_ = nullptr;
  ProfileForm* profile_form_ = nullptr;
  SwitchView* switch_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLabel* reading_ = nullptr;
  DeviceTable* devices_ = nullptr;
  QTableView* device_view_ = nullptr;
  QListWidget* problems_ = nullptr;
  QLabel* next_free_address_ = nullptr;
  QComboBox* layout_ = nullptr;
  QComboBox* paper_ = nullptr;
};

// The one planner of the program: built when first asked for, raised when asked again.
PlannerWindow* OpenPlanner();
// The planner while it is open, else nothing.
PlannerWindow* OpenedPlanner();
// Closes the planner with the main window, asking first when its plan has unsaved changes;
// false when the user chose to stay.
bool ClosePlanner();
// Deletes the planner without asking (the program is ending).
void DeletePlanner();

}  // namespace quorbit::planner
