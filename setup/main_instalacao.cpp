#include <QApplication>

#include "setup/Programa.h"

// "Servidor" and "SETUP", built from this one source.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
#ifdef BALCORA_SETUP_ESTACAO
  return setup::Executa(setup::Programa::Estacao, app.arguments(), app.applicationDirPath());
#else
  return setup::Executa(setup::Programa::Servidor, app.arguments(), app.applicationDirPath());
#endif
}
