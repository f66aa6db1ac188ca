// Quorbit: set field-bus device addresses with an eight-way DIP switch.

#include <QApplication>

#include "app/app.h"
#include "app/platform.h"

int main(int argc, char** argv) {
  quorbit::app::PrepareEnvironment();
  QApplication application(argc, argv);
  quorbit::app::SetUpApplication();
  quorbit::app::EndOnTerminationRequests();
  auto window = quorbit::app::OpenMainWindow();
  return QApplication::exec();
}
