// Copies of the shop taken while other stations sell: the zip backup and
// the daily copy each hold the files as of one moment.
#include <zip.h>

#include <QProcess>
#include <QSet>
#include <QtTest>

#include "app/CopiaSeguranca.h"
#include "sales/tests/LojaVendas.h"
#include "store/CopiaDiaria.h"

using sales::test::M;

namespace {

// Unpacks an archive with libzip, a reader of its own.
bool Descompacta(const QString& arquivo, const QString& pasta) {
  int erro = 0;
  zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
  if (!z) return false;
  bool ok = QDir().mkpath(pasta);
  // Each entry is read whole into memory and written flat into pasta under its stored name; the
  // first failure clears ok, which ends the loop and is returned after the archive is discarded.
  for (zip_int64_t i = 0; ok && i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_file_t* f = zip_fopen_index(z, i, 0);
    ok = f && zip_stat_index(z, i, 0, &st) == 0;
    QByteArray dados(ok ? qsizetype(st.size) : 0, Qt::Uninitialized);
    ok = ok && zip_fread(f, dados.data(), st.size) == zip_int64_t(st.size);
    if (f) zip_fclose(f);
    QFile saida(QDir(pasta).filePath(QString::fromUtf8(st.name)));
    ok = ok && saida.open(QIODevice::WriteOnly) && saida.write(dados) == dados.size();
  }
  zip_discard(z);
  return ok;
}

// What is wrong across the files of one copy: a sale number (CodVenda, in
// MDBF.mdb) without its two lines (Vendas, in MDBEstoque.mdb), or lines
// without their number. Empty when the copy is whole.
QStringList Incoerencias(const QString& pasta, int* vendas) {
  // Sale numbers go into a set, so a number stored twice in CodVenda counts once.
  QSet<qint64> numeros;
  {
    // Each database lives in its own block, so its handle goes out of scope before the next file
    // is read.
    dao::Database f = dao::OpenDatabase(QDir(pasta).filePath(QStringLiteral("MDBF.mdb")));
    for (dao::Recordset cv = f.OpenRecordset(QStringLiteral("CodVenda")); !cv.Eof(); cv.MoveNext())
      numeros.insert(cv[QStringLiteral("Cod")].toInt());
  }
  // Lines are counted per sale number; a sale is whole only with exactly 2 lines, as checked
  // below.
  QHash<qint64, int> linhas;
  {
    dao::Database est = dao::OpenDatabase(QDir(pasta).filePath(QStringLiteral("MDBEstoque.mdb")));
    for (dao::Recordset v = est.OpenRecordset(QStringLiteral("Vendas")); !v.Eof(); v.MoveNext())
      ++linhas[v[QStringLiteral("CodVenda")].toInt()];
  }
  QStringList erros;
  for (qint64 n : numeros)
    if (linhas.value(n) != 2) erros << QStringLiteral("%1: venda %2 com %3 linhas").arg(pasta).arg(n).arg(linhas.value(n));
  // This is the reverse check: lines whose CodVenda has no row in CodVenda.
  for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
    if (!numeros.contains(it.key())) erros << QStringLiteral("%1: linhas da venda %2 sem o número").arg(pasta).arg(it.key());
  *vendas = int(numeros.size());
  return erros;
}

}  // namespace

class TstCopias : public QObject {
  Q_OBJECT
 private slots:
  // Four station processes sell 120 sales each on the shop folder. While any of them runs, each
  // round takes a zip backup and a daily copy, and every copy is then checked for whole sales.
  void copiesTakenWhileStationsSellHoldWholeSales() {
    sales::test::LojaVendas loja;
    // The stocks of 100000 are far above the 480 sales the stations make in all.
    loja.produtos({{QStringLiteral("CAMISETA"), QStringLiteral("111"), M("12,50"), M("6"), M("100000")},
                   {QStringLiteral("BONÉ"), QStringLiteral("222"), M("5"), M("2"), M("100000")}});
    constexpr int Estacoes = 4, Vendas = 120;
    QList<QProcess*> estacoes;
    for (int i = 0; i < Estacoes; ++i) {
      auto* p = new QProcess(this);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(QStringLiteral(VENDA_ESTACAO),
               {loja.pasta, QStringLiteral("111"), QStringLiteral("222"), QString::number(Vendas)});
      QVERIFY(p->waitForStarted());
      estacoes << p;
    }
    auto vendendo = [&] {
      bool algum = false;
      for (QProcess* p : estacoes) {
        // A zero timeout lets QProcess notice an exit without blocking, so state() is current.
        p->waitForFinished(0);  // takes note of a station that ended
        algum = algum || p->state() != QProcess::NotRunning;
      }
      return algum;
    };

    QTemporaryDir destinos;
    // With a fixed date, each daily copy lands in the same dated subfolder of its own diaria<i>
    // folder.
    const QDate hoje(2026, 12, 12);
    QStringList copias;
    // The index i names fresh folders each round, so copies never overwrite each other; each round
    // adds two copies.
    for (int i = 0; vendendo(); ++i) {
      const QString zip = destinos.filePath(QStringLiteral("zip%1").arg(i));
      QVERIFY(QDir().mkpath(zip));
      const app::ResultadoBackup r = app::FazBackup(loja.pasta, zip);
      QVERIFY2(r.ok, qPrintable(r.erro));
      QVERIFY(Descompacta(r.arquivo, zip + QStringLiteral("/aberto")));
      copias << zip + QStringLiteral("/aberto");

      const QString diaria = destinos.filePath(QStringLiteral("diaria%1").arg(i));
      const store::ResultadoCopia c = store::BackupDiarioEm(diaria, loja.pasta, hoje);
      QVERIFY2(c.falhas.isEmpty(), qPrintable(c.falhas.join('\n')));
      copias << QDir(diaria).filePath(store::TextoDataCopia(hoje));
    }
    for (QProcess* p : estacoes) {
      // Stations still running after the last round get up to 300000 ms to end.
      QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(300000));
      QCOMPARE(p->exitStatus(), QProcess::NormalExit);
      QCOMPARE(p->exitCode(), 0);
    }
    // Eight copies means at least four rounds ran while the stations sold.
    QVERIFY2(copias.size() >= 8, "too few copies taken while the stations sold");

    QStringList erros;
    int durante = 0;  // copies that caught the stations half-way
    for (const QString& c : std::as_const(copias)) {
      int vendas = 0;
      erros << Incoerencias(c, &vendas);
      // A copy counts as taken mid-way when it holds some sales but fewer than 4 × 120 = 480.
      if (vendas > 0 && vendas < Estacoes * Vendas) ++durante;
    }
    // Only the first ten problems are printed.
    QVERIFY2(erros.isEmpty(), qPrintable(erros.mid(0, 10).join('\n')));
    QVERIFY(durante >= 4);
  }
};

// The test runs with a non-GUI application object.
QTEST_GUILESS_MAIN(TstCopias)
#include "tst_copias.moc"
