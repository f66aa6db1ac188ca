// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>
#include <array>

#include "app/frame.h"
#include "app/version.h"
#include "convert/handlers.h"
#include "planner/window.h"
#include "switches/bank.h"
#include "table/handlers.h"
#include "window/controls.h"
#include "window/platform.h"

static void InitPictures() { Q_INIT_RESOURCE(quorbit); }

namespace quorbit::app {
namespace {

using window::Binding;
using window::Event;

// Control, event, handler: the whole wiring of the program.
// clang-format off
constexpr std::array kBindings = {
    Binding{{},                 Event::kCreated,     WindowCreated},
    Binding{ctl::透明标签1,      Event::kLeftPressed, DragWindow},
    Binding{ctl::按钮_地址规划,  Event::kClicked,     OpenPlanner},
    Binding{ctl::图形按钮0,      Event::kClicked,     CloseWindow},
    Binding{ctl::超级按钮1,      Event::kClicked,     OpenHomePage},
    Binding{ctl::超级按钮2,      Event::kClicked,     OpenSupportChat},
    Binding{ctl::编辑框_地址,    Event::kTextChanged, switches::ApplyAddressText},
    Binding{ctl::图形按钮1,      Event::kClicked,     switches::ToggleLever},
    Binding{ctl::按钮_制表,      Event::kClicked,     table::GenerateTableClicked},
    Binding{ctl::单选框1,        Event::kClicked,     table::ApplyStyle1},
    Binding{ctl::单选框2,        Event::kClicked,     table::ApplyStyle2},
    Binding{ctl::单选框3,        Event::kClicked,     table::ApplyStyleDefault},
    Binding{ctl::选择框_不显示,   Event::kClicked,     table::HideOffClicked},
    Binding{ctl::选择框_显示位数, Event::kClicked,     table::ShowPositionsClicked},
    Binding{ctl::按钮_复制,      Event::kClicked,     table::CopyTableClicked},
    Binding{ctl::按钮_保存,      Event::kClicked,     table::SaveTableClicked},
    Binding{ctl::按钮_十转二,    Event::kClicked,     convert::DecimalToBinaryClicked},
    Binding{ctl::按钮_二转十,    Event::kClicked,     convert::BinaryToDecimalClicked},
};
// clang-format on

}  // namespace

std::span<const window::Binding> Bindings() { return kBindings; }

void SetUpApplication(QTranslator& qt_texts) {
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
  InitPictures();
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // "宋体" is SimSun where the system has it, else a Song-style CJK font.
  QFont::insertSubstitutions(
      QStringLiteral("宋体"),
      {QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("AR PL UMing CN"),
       QStringLiteral("Noto Serif CJK SC")});
  QFont dialog_font;
  dialog_font.setFamilies(window::DialogFontFamilies());
  dialog_font.setPixelSize(12);
  // Chinese and Latin text need no shaping, and are drawn glyph by glyph from the
  // character map, pixel for pixel as shaped text would be.
  dialog_font.setStyleStrategy(QFont::PreferNoShaping);
  QApplication::setFont(dialog_font);
  // Qt's own dialogs and message-box buttons speak Chinese too: with Qt's installed
  // translations, or the copy built into the program where Qt is not installed (Windows).
  // Without either they stay in English.
  for (const QString& folder :
       {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(":/translations")}) {
    if (qt_texts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                      QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(&qt_texts);
      break;
    }
  }
  window::KeepNoSettings();
}

std::unique_ptr<MainWindowImpl> OpenMainWindow() {
  auto window = std::make_unique<MainWindowImpl>(Bindings());
  // The planner goes with the main window: its close asks first about unsaved work (and may
  // keep both open), and the planner is gone before the main window is.
  window->frame()->may_close = [] { return planner::ClosePlanner(); };
  QObject::connect(window->frame(), &QObject::destroyed, [] { planner::DeletePlanner(); });
  window->Show();
  return window;
}

}  // namespace quorbit::app
