// The program's first start on a new installation, as the user meets it: the
// main window shown over a folder the server's setup has just written (the
// version check with the whole upgrade chain, the start's judgement of the
// shop's files, the daily copy), until its work is done. Each round gets a
// new folder; the figures are the median and the largest of the rounds, with
// the folder near the root and twelve folders deeper (what the start does for
// each file's path shows there). Then, alone, what every start looks at in
// the shop's files (those it names as missing, emptied, or that cannot be
// read), and the folder's history as a setup judges it
// (store::HistoricoDaPasta).
//
// The system calls behind the figures are counted by running it under
// `strace -f -c -e trace=%file,fcntl,pread64` (one round: `balcora_bench_partida 1`).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "app/Aplicacao.h"
#include "app/FPrincipal.h"
#include "bench/LojaGrande.h"
#include "bench/Medidas.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Later.h"
#include "platform/shell/Shell.h"
#include "setup/Instalador.h"
#include "store/ArquivosVazios.h"
#include "store/Pastas.h"

namespace {

// One first start in a new installation at `pasta`; its time in ms, or -1
// when the start said anything (a new installation has nothing to say).
double PrimeiraPartida(const QString& pasta, const QString& fixas) {
  setup::InstalaPastaPrograma(pasta);
  store::DefinePastaPrograma(pasta);
  store::PastaDados.clear();
  shell::ScopedFixedFolders pastasFixas(fixas);
  bench::Caixas caixas;
  forms::DialogSeam* antes = forms::SetDialogSeam(&caixas);
  QElapsedTimer t;
  t.start();
  forms::Show<app::FPrincipal>();
  while (forms::PendingWindowWork() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const double tempo = bench::ms(t);
  forms::DestroyAll();
  forms::SetDialogSeam(antes);
  return caixas.mostradas == 0 ? tempo : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app::Prepara(app);
  const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : bench::lojaPequena() ? 2 : 15;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  QString funda = dir.filePath("fundo");
  for (int i = 0; i < 12; ++i) funda += QStringLiteral("/nivel%1").arg(i);
  std::printf("primeira partida de uma instalação nova (a janela principal até terminar o que faz), %d rodadas\n",
              rodadas);
  for (const auto& [nome, base] : {std::pair{"pasta perto da raiz", dir.filePath("raso")}, std::pair{"pasta 12 pastas mais funda", funda}}) {
    std::vector<double> tempos;
    for (int i = 0; i < rodadas; ++i) {
      const double t = PrimeiraPartida(QStringLiteral("%1/loja%2").arg(base).arg(i), dir.filePath("fixas"));
      if (t < 0) {
        std::fprintf(stderr, "a primeira partida disse algo numa instalação nova\n");
        return 1;
      }
      tempos.push_back(t);
    }
    bench::linha(nome, tempos);
  }

  // The looks alone, over the last folder started (the program ran there):
  // what every start looks at in the shop's files, and the folder's history
  // as a setup run there judges it.
  std::vector<double> olhar, historico;
  for (int i = 0; i < std::max(3, rodadas); ++i) {
    QElapsedTimer t;
    t.start();
    const qsizetype n = store::ArquivosQueFaltam().size() + store::ArquivosEsvaziados().size() +
                        store::ArquivosIlegiveis().size();
    olhar.push_back(bench::ms(t));
    t.restart();
    const store::Historico h = store::HistoricoDaPasta(store::PastaPrograma());
    historico.push_back(bench::ms(t));
    if (h != store::Historico::Aberta || n != 0) {
      std::fprintf(stderr, "a pasta não é a de uma loja que só abriu\n");
      return 1;
    }
  }
  bench::linha("cada partida: arquivos que faltam, vazios, ilegíveis", olhar);
  bench::linha("o histórico da pasta (as instalações)", historico);
  return 0;
}
