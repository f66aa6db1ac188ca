// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A profile's switch on the screen, drawn by the chart renderer: a click on a lever, or Space on
// the lever that has the keyboard (Left and Right move it), turns it over.

#include <QWidget>
#include <string>

#include "profiles/profile.h"

namespace quorbit::planner {

class SwitchView : public QWidget {
  Q_OBJECT

 public:
  explicit SwitchView(QWidget* parent = nullptr);

  void Show(const profiles::Profile& profile, const std::string& pattern);
  const std::string& pattern() const { return pattern_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // Where switch `number` is, for the tests and the places program.
  QRect SwitchRect(int number) const;

 signals:
  void Toggled(int number);  // the pattern already shows the new position

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRectF Area() const;
  void Toggle(int number);
  void Describe();

  profiles::Profile profile_;
  std::string pattern_;
  int current_ = 1;  // the lever the keyboard works on
};

}  // namespace quorbit::planner
