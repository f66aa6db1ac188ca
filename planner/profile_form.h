// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every field of a profile in a form. Each edit is checked by the same loader that reads
// profile files: a field it refuses gets the loader's message beside it, and only a profile it
// accepts goes on to the plan.

#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "profiles/profile.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace quorbit::planner {

class ProfileForm : public QWidget {
  Q_OBJECT

 public:
  explicit ProfileForm(QWidget* parent = nullptr);

  void Show(const profiles::Profile& profile);
  // The profile the form holds, when the loader accepts it.
  // Else the loader's message, and the key of the field it blames (empty for none).
  std::optional<profiles::Profile> Current(QString* problem = nullptr,
                                           QString* field = nullptr) const;
  // The messages beside the fields, by the profile file's key ("switches", "fields", …).
  QString MessageFor(const QString& key) const;

 signals:
  void Edited(const profiles::Profile& profile);  // only with a profile the loader accepts

 private:
  struct Row {
    QString key;
    QWidget* editor;
    QLabel* message;
  };
  void Check();
  std::optional<profiles::Profile> ShowMessages();
  std::vector<std::pair<std::string, std::string>> Values() const;
  QString Text(const QString& key) const;

  std::vector<Row> rows_;
  QLabel* whole_ = nullptr;  // a message no single field is to blame for
  bool showing_ = false;
};

// A list key's value ("reserved", "fields", "fixed") as the form shows it: JSON on one line.
QString FormatList(const profiles::Profile& profile, const QString& key);

}  // namespace quorbit::planner
