// The customer register with 100,000 customers, measured through the
// windows on the offscreen platform: opening the list, its three searches
// (code, beginning of the name, beginning of the birth date), and saving a
// customer (which refreshes the list and rebuilds the name-initial index).
// Prints its figures; targets: the list opens under 100 ms, each search
// answers under 20 ms.
#include "Medidas.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "customers/Clientes.h"
#include "customers/FCadCli.h"
#include "customers/FListaClientes.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "bench/LojaGrande.h"
#include "setup/LojaDeTeste.h"
#include "store/Modulo.h"
#include "store/Versao.h"

namespace {

const char* const Nomes[] = {"ANA",     "ANDRÉ",  "BEATRIZ", "BRUNO",  "CARLA",   "CÉSAR",   "DANIELA", "EDUARDO",
                             "FÁBIO",   "GABRIELA", "HELENA", "ÍGOR",   "JOÃO",    "JOSÉ",    "KARINA",  "LUCAS",
                             "MARIA",   "MÁRCIO", "NATÁLIA", "OTÁVIO", "PAULO",   "RAFAEL",  "SÉRGIO",  "TÂNIA",
                             "ÚRSULA",  "VALÉRIA", "WAGNER", "XAVIER", "YARA",    "ZÉLIA"};
const char* const Sobrenomes[] = {"SILVA", "SOUZA", "OLIVEIRA", "SANTOS", "PEREIRA", "LIMA", "D'ÁVILA",
                                  "CONCEIÇÃO", "ARAÚJO", "GONÇALVES", "RIBEIRO", "FERREIRA", "BRANDÃO"};

using bench::linha;
using bench::mediana;
using bench::ms;

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is built, since the platform is chosen when the application starts;
  // the windows then need no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int Clientes = bench::tamanho(100000);

  setup::LojaDeTeste loja;
  store::VerificaVersao();
  store::SimboloMoeda = QStringLiteral("R$");

  QElapsedTimer relogio;
  relogio.start();
  QStringList nomes, nascimentos;
  {
    dao::Database db = loja.abre(store::Banco::MDBBusiness);
    // Fixed seed, so every run inserts the same names and birth dates and the searches below see
    // the same data.
    QRandomGenerator gerador(20241212);
    // One transaction around all the inserts, committed once after the loop.
    db.BeginTrans();
    for (int i = 0; i < Clientes; ++i) {
      // The first arg fills %1 to %3 and the second puts the row index in %4, so every name is
      // distinct. For example, i = 7 might give "MARIA SOUZA LIMA 7".
      const QString nome = QStringLiteral("%1 %2 %3 %4")
                               .arg(QString::fromUtf8(Nomes[gerador.bounded(int(std::size(Nomes)))]),
                                    QString::fromUtf8(Sobrenomes[gerador.bounded(int(std::size(Sobrenomes)))]),
                                    QString::fromUtf8(Sobrenomes[gerador.bounded(int(std::size(Sobrenomes)))]))
                               .arg(i);
      // Day 1 to 28 keeps the date valid in any month; the year runs from 1930 to 2009. Parts are
      // not zero-padded, as in "5/11/1987".
      const QString nascimento = QStringLiteral("%1/%2/%3")
                                     .arg(1 + gerador.bounded(28))
                                     .arg(1 + gerador.bounded(12))
                                     .arg(1930 + gerador.bounded(80));
      // The CPF is 10000000000 + i, so it is 11 digits and distinct per row. The phone suffix is i
      // % 10000, so it repeats every 10,000 customers.
      db.Execute(QStringLiteral("INSERT INTO CadPacientes (Nome, Nascimento, CPF, TelResidencial, Data, Usuario) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {nome, nascimento, QStringLiteral("%1").arg(10000000000LL + i), QStringLiteral("(41) 3333-%1").arg(i % 10000),
                  QStringLiteral("01/01/2024"), QString()});
      // Kept in memory in insert order, so the searches pick real names and dates without querying
      // the file.
      nomes << nome;
      nascimentos << nascimento;
    }
    db.CommitTrans();
  }
  std::printf("cadastro de %d clientes criado em %lld ms\n", Clientes, relogio.elapsed());

  bench::Caixas caixas;
  // While the seam is set, message boxes go to caixas. Its mostradas count is read before and
  // after the searches that should find something.
  forms::SetDialogSeam(&caixas);
  using customers::FListaClientes;

  // Opening: loading (list read in name order), activation (purge of
  // nameless rows, count, list read again) and showing.
  std::vector<double> aberturas;
  // Each round is timed from Show until the pending events are processed. The unload and its event
  // processing fall outside the timed span.
  for (int i = 0; i < 5; ++i) {
    relogio.restart();
    forms::Show<FListaClientes>();
    QCoreApplication::processEvents();
    aberturas.push_back(double(relogio.nsecsElapsed()) / 1e6);
    forms::Unload<FListaClientes>();
    QCoreApplication::processEvents();
  }
  FListaClientes& f = forms::Show<FListaClientes>();
  QCoreApplication::processEvents();

  // Times setting the text plus draining events, so whatever the text change triggers is counted
  // in the figure.
  auto mede = [&](QLineEdit* caixa, const QString& texto) {
    QElapsedTimer t;
    t.start();
    caixa->setText(texto);
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
  };

  // A second fixed seed, so the same customers and prefixes are searched on every run.
  QRandomGenerator gerador(7);
  std::vector<double> porNome, porNomeCheio, porCodigo, porCodigoCurto, porData, naoAchados;
  const int caixasAntes = caixas.mostradas;
  for (int i = 0; i < 50; ++i) {
    const QString nome = nomes[gerador.bounded(Clientes)];
    // The prefix length is 1 to the full size. A 17-character name gives a prefix of 1 to 17
    // characters.
    porNome.push_back(mede(f.Text1, nome.left(1 + gerador.bounded(int(nome.size())))));
    // The stored names come from upper-case lists, so this types the whole name in a case the file
    // does not hold.
    porNomeCheio.push_back(mede(f.Text1, nome.toLower()));
    // A number from 1 to Clientes, typed into the same box as the names.
    porCodigo.push_back(mede(f.Text1, QString::number(1 + gerador.bounded(Clientes))));
    porCodigoCurto.push_back(mede(f.Text1, QString::number(1 + gerador.bounded(9))));
    const QString data = nascimentos[gerador.bounded(Clientes)];
    // bounded(size - 2) gives 0 to size - 3, so the prefix has 3 characters up to the whole date.
    // "5/11/1987" yields "5/1" up to all 9 characters. Dates go in Text2, not Text1.
    porData.push_back(mede(f.Text2, data.left(3 + gerador.bounded(int(data.size()) - 2))));
  }
  // Boxes shown during these 250 searches are the ones that decide the exit status.
  const int caixasEmAchados = caixas.mostradas - caixasAntes;
  for (int i = 0; i < 20; ++i) {
    // Texts that match no name and no code. Any boxes they raise fall after the count above and
    // are not held against the run.
    naoAchados.push_back(mede(f.Text1, QStringLiteral("QWERTY%1").arg(i)));
    naoAchados.push_back(mede(f.Text1, QStringLiteral("999999%1").arg(i)));
  }

  // Saving a customer refreshes the list and rebuilds the index.
  std::vector<double> salvamentos;
  for (int i = 0; i < 3; ++i) {
    // Only the click on CSalvar is timed; selecting the customer and opening the record are not.
    forms::Show<FListaClientes>().Text1->setText(nomes[gerador.bounded(Clientes)]);
    forms::Instance<FListaClientes>().CVisualizar->click();
    customers::FCadCli& cadastro = forms::Instance<customers::FCadCli>();
    cadastro.Text3->setText(QStringLiteral("Curitiba"));
    relogio.restart();
    cadastro.CSalvar->click();
    salvamentos.push_back(double(relogio.nsecsElapsed()) / 1e6);
    customers::CliAlterado = false;
    cadastro.CSair->click();
  }
  // With the index built, a search by name starts where it says.
  FListaClientes& g = forms::Show<FListaClientes>();
  // Taken after the saves, so it can be set against porNome, which was measured before them.
  std::vector<double> comIndice;
  for (int i = 0; i < 50; ++i) {
    const QString nome = nomes[gerador.bounded(Clientes)];
    comIndice.push_back(mede(g.Text1, nome.left(1 + gerador.bounded(int(nome.size())))));
  }

  std::printf("\nFListaClientes com %d clientes (plataforma offscreen)\n", Clientes);
  linha("abrir a lista (alvo < 100 ms)", aberturas);
  linha("localizar pelo início do nome (< 20)", porNome);
  linha("localizar pelo nome inteiro (< 20)", porNomeCheio);
  linha("localizar pelo código (< 20)", porCodigo);
  linha("localizar por código de um dígito (< 20)", porCodigoCurto);
  linha("localizar pelo início do nascimento (< 20)", porData);
  linha("busca sem resultado, com aviso (< 20)", naoAchados);
  linha("início do nome, índice de iniciais montado (< 20)", comIndice);
  linha("salvar um cliente (lista e índice refeitos)", salvamentos);
  std::printf("avisos de \"não há itens\" nas buscas que deviam achar: %d\n", caixasEmAchados);

  forms::SetDialogSeam(nullptr);
  forms::DestroyAll();
  // Only the boxes in the searches that should succeed fail the run; the timings never change the
  // exit code.
  return caixasEmAchados == 0 ? 0 : 1;
}
