/*
 * Shows the launcher window and runs the event loop until Encerra exits it. It then calls
 * forms::DestroyAll and returns the loop's code.
 */
#include <QApplication>

#include "launcher/FIniciaCD.h"

// Stervio: the installation disc's launcher.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Stervio"));
  forms::Show<launcher::FIniciaCD>();
  const int fim = app.exec();
  forms::DestroyAll();
  return fim;
}
