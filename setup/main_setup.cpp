/*
 * Writes a new installation's databases into the one folder given, made absolute, and reports by
 * exit code: 0 written, 1 when the folder is busy or a database error occurs, 2 on wrong usage.
 */
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "platform/dao/Error.h"
#include "setup/Instalador.h"

// balcora_setup <pasta>: writes the database files of a new installation.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "uso: balcora_setup <pasta do programa>\n");
    return 2;
  }
  // Relative paths resolve against the current directory.
  const QString pasta = QDir(args[1]).absolutePath();
  try {
    setup::InstalaPastaPrograma(pasta);
  } catch (const setup::PastaOcupada& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const dao::Error& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.description()));
    return 1;
  }
  std::printf("%s\n", qPrintable(QStringLiteral("Bancos de dados da instalação criados em %1").arg(pasta)));
  return 0;
}
