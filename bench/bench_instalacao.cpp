// Reading Balcora.ini as the start does (its values and its message) for
// files of growing size, every line a key the program does not know (the
// worst case for the message): the time per kilobyte stays flat as the file
// grows, up to the largest file a settings file may be.
//
//   balcora_bench_instalacao
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "store/Instalacao.h"
#include "store/Pastas.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  store::DefinePastaPrograma(dir.path());
  out << "Balcora.ini of unknown keys: size, keys, time of the start's reading, time per KB\n";
  for (const int kb : {4, 8, 16, 32, 63}) {
    QByteArray ini("[Instalacao]\n");
    for (int i = 0; ini.size() < kb * 1024 - 16; ++i) ini += "K" + QByteArray::number(i) + "=1\n";
    QFile f(store::ArquivoInstalacao());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(ini) != ini.size()) return 1;
    f.close();
    const int chaves = ini.count('\n') - 1;
    QElapsedTimer t;
    t.start();
    const QString senha = store::SenhaPadrao();
    const QString aviso = store::AvisoInstalacao();
    const double ms = t.nsecsElapsed() / 1e6;
    if (senha.isEmpty() || !aviso.contains(QStringLiteral("e mais"))) return 1;
    out << QStringLiteral("%1 KB  %2 keys  %3 ms  %4 ms/KB\n")
               .arg(kb, 3)
               .arg(chaves, 6)
               .arg(ms, 8, 'f', 2)
               .arg(ms / kb, 6, 'f', 3);
  }
  return 0;
}
