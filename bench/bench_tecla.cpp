// A key typed into a box of a window that has a data control, while other
// windows hold none or 200 data controls of their own, each open on a
// file. Every key passes the program-wide look for files replaced by a
// repair (each data control of the window the key goes to looks at its
// file): what other windows hold must not make a key cost more.
// Prints its figures, and for comparison a key beside 200 windows of the
// same widgets without data controls; target: a key costs the same with 0
// and with 200.
//
//   balcora_bench_tecla
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>
#include <vector>

#include "Medidas.h"
#include "bench/LojaGrande.h"
#include "platform/dao/Database.h"
#include "platform/forms/DataControl.h"

namespace {

// A window of a box and a data control open on the file, as a register's
// window is; without a file, the same widgets with no data control.
struct Janela {
  std::unique_ptr<QWidget> janela = std::make_unique<QWidget>();
  QLineEdit* caixa = nullptr;

  explicit Janela(const QString& arquivo) {
    auto* l = new QVBoxLayout(janela.get());
    if (!arquivo.isEmpty()) {
      auto* dados = new forms::DataControl(janela.get());
      dados->DatabaseName = arquivo;
      dados->RecordSource = QStringLiteral("SELECT * FROM T ORDER BY Nome");
      dados->Refresh();
      l->addWidget(dados);
    } else {
      auto* barra = new QHBoxLayout;
      for (int i = 0; i < 4; ++i) barra->addWidget(new QToolButton(janela.get()));
      barra->addWidget(new QLabel(janela.get()), 1);
      l->addLayout(barra);
    }
    caixa = new QLineEdit(janela.get());
    l->addWidget(caixa);
  }
};

// Milliseconds for `teclas` keys (each a press and a release, as typed)
// into the box, in rounds of 50 so that the box never grows long.
double digita(QLineEdit* caixa, int teclas) {
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < teclas; ++i) {
    if (i % 50 == 0) caixa->clear();
    QTest::keyClick(caixa, Qt::Key_A);
  }
  return bench::ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("Cadastro.mdb"));
  {
    dao::Database db = dao::CreateDatabase(arquivo);
    db.Execute(QStringLiteral("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(50))"));
    for (int i = 1; i <= 20; ++i) db.Execute(QStringLiteral("INSERT INTO T (Nome) VALUES (?)"), {QStringLiteral("NOME %1").arg(i)});
  }

  const int teclas = bench::tamanho(20000);
  constexpr int Outros = 200;
  Janela digitando(arquivo);
  digitando.janela->show();
  std::vector<std::unique_ptr<Janela>> outras;

  auto mede = [&](const char* oque) {
    digita(digitando.caixa, teclas / 10 + 1);  // warm
    std::vector<double> porMil;
    for (int vez = 0; vez < 7; ++vez) porMil.push_back(digita(digitando.caixa, teclas) * 1000.0 / teclas);
    bench::linha(oque, porMil);
    return bench::mediana(porMil);
  };
  std::printf("%d teclas por medida; figuras por 1000 teclas\n", teclas);
  const double sem = mede("0 controles de dados em outras janelas");
  // What the widgets of 200 more windows cost a key by themselves (Qt's
  // own share), apart from what their data controls add.
  for (int i = 0; i < Outros; ++i) outras.push_back(std::make_unique<Janela>(QString()));
  const double soJanelas = mede("200 outras janelas sem controles de dados");
  outras.clear();
  for (int i = 0; i < Outros; ++i) outras.push_back(std::make_unique<Janela>(arquivo));
  const double com = mede("200 controles de dados em outras janelas");
  std::printf("razão 200 / 0: %.2f (só as janelas: %.2f)\n", com / sem, soJanelas / sem);
  return 0;
}
