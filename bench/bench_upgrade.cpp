#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "setup/Instalador.h"
#include "store/Pastas.h"
#include "store/Versao.h"

// The first start of a new installation: the version check finds no `Vers`
// and runs the whole upgrade chain over the eight delivered files. Each run
// gets a new folder; the median of the runs is the figure.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  constexpr int rodadas = 7;
  std::vector<double> tempos;
  for (int i = 0; i < rodadas; ++i) {
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    setup::InstalaPastaPrograma(dir.path());
    store::DefinePastaPrograma(dir.path());
    store::PastaDados.clear();
    QElapsedTimer t;
    t.start();
    const store::Verificacao v = store::VerificaVersao();
    tempos.push_back(double(t.nsecsElapsed()) / 1e6);
    if (!v.rodouCadeia || !v.versaoGravada) {
      std::fprintf(stderr, "a cadeia não rodou por inteiro (%lld falhas)\n", qlonglong(v.falhas.size()));
      return 1;
    }
  }
  std::vector<double> ordenados = tempos;
  std::sort(ordenados.begin(), ordenados.end());
  std::printf("primeira partida (VerificaVersao com a cadeia inteira), %d rodadas:", rodadas);
  for (double t : tempos) std::printf(" %.1f", t);
  std::printf(" ms\nmediana: %.1f ms (meta: abaixo de 300 ms)\n", ordenados[rodadas / 2]);
  return 0;
}
