// The repair of a damaged file over a big shop (100,000 products, 1,000,000
// sale lines), beside a plain copy of the same rows into a fresh file (the
// schema, every row by INSERT ... SELECT, the indexes). Each of the shop's
// files has the root page of its biggest table garbled, so that the repair
// takes the longest way: the tree walk finds nothing of that table and every
// one of its leaves is found by reading the file page by page.
//
//   balcora_bench_reparo
#include <sqlite3.h>

#include "bench/LojaGrande.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "platform/dao/Backup.h"
#include "platform/dao/Repair.h"
#include "platform/dao/Database.h"
#include "platform/dao/Text.h"
#include "setup/LojaDeTeste.h"
#include "store/Versao.h"

namespace {

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

QStringList texts(sqlite3* db, const char* sql) {
  QStringList out;
  sqlite3_stmt* s = nullptr;
  bench::check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), db);
  while (sqlite3_step(s) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  return out;
}

// The plain copy: every row of `from` into the fresh file `to`, as fast as
// the engine copies rows (no journal, one transaction).
void plainCopy(const QString& from, const QString& to) {
  QFile::remove(to);
  dao::CreateDatabase(to).Close();
  bench::Bare b(to);
  b.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL; PRAGMA cache_size = -65536");
  const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(from).replace('\'', "''") + "' AS velho";
  b.exec(attach.constData());
  b.exec("BEGIN");
  for (const QString& sql : texts(b.db, "SELECT sql FROM velho.sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'"))
    b.exec(sql.toUtf8().constData());
  for (const QString& t : texts(b.db, "SELECT name FROM velho.sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'"))
    b.exec(QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM velho.\"%1\"").arg(t).toUtf8().constData());
  for (const QString& sql : texts(b.db, "SELECT sql FROM velho.sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
    b.exec(sql.toUtf8().constData());
  b.exec("COMMIT");
}

// Garbles the root page of the table with the most rows; its name. `inner`
// tells whether that root was an inner page (its leaves are all sound, no
// row may be lost) or the table's only page.
QString garbleBiggestRoot(const QString& path, bool& inner) {
  QString biggest;
  qint64 root = 0, most = -1, pageSize = 4096;
  {
    bench::Bare b(path);
    for (const QString& t : texts(b.db, "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'")) {
      const qint64 n = texts(b.db, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t).toUtf8().constData()).value(0).toLongLong();
      if (n > most) {
        most = n;
        biggest = t;
      }
    }
    root = texts(b.db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(biggest).toUtf8().constData())
               .value(0)
               .toLongLong();
    pageSize = texts(b.db, "PRAGMA page_size").value(0).toLongLong();
  }
  QFile f(path);
  inner = false;
  if (root > 0 && f.open(QIODevice::ReadWrite) && f.seek((root - 1) * pageSize)) {
    inner = f.read(1) == QByteArray(1, '\x05');
    f.seek((root - 1) * pageSize);
    f.write(QByteArray(int(pageSize), '\x7f'));
  }
  return biggest;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int Produtos = bench::tamanho(100000);
  const int Linhas = bench::tamanho(1000000);
  setup::LojaDeTeste loja;
  store::VerificaVersao();
  {
    bench::Bare b(loja.caminho(store::Banco::MDBEstoque));
    b.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
    bench::fillProducts(b, Produtos);
    bench::fillSaleLines(b.db, Linhas, Produtos, QDate(2023, 1, 1), 730);
    b.exec("COMMIT; PRAGMA journal_mode=DELETE");
  }
  std::printf("loja de %d produtos e %d linhas de venda\n", Produtos, Linhas);

  for (store::Banco banco : {store::Banco::MDBEstoque, store::Banco::MDBF, store::Banco::MDBBusiness, store::Banco::MDBVendas,
                             store::Banco::MDBAux, store::Banco::BD25, store::Banco::BD30, store::Banco::Relatorios}) {
    const QString path = loja.caminho(banco);
    if (!QFileInfo::exists(path)) continue;
    const QString copia = path + QStringLiteral(".copia");
    QElapsedTimer relogio;
    relogio.start();
    plainCopy(path, copia);
    const double copiaMs = ms(relogio);
    QFile::remove(copia);

    bool inner = false;
    const QString tabela = garbleBiggestRoot(path, inner);
    relogio.start();
    dao::RepairReport r;
    try {
      r = dao::RepairDatabase(path);
    } catch (const dao::Error& e) {
      std::printf("%s: %s\n", qPrintable(store::NomeArquivo(banco)), qPrintable(e.description()));
      return 1;
    }
    const double reparoMs = ms(relogio);
    qint64 mantidas = 0, perdidas = r.unplaced;
    for (const dao::UnsureRows& u : r.unsure) perdidas += u.rows;
    for (const dao::RepairedTable& t : r.tables) {
      mantidas += t.kept;
      perdidas += t.lost;
    }
    std::printf("%-16s %9.0f KB  reparo (raiz de %s perdida) %9.1f ms   cópia simples %9.1f ms   (%.2fx; %lld linhas "
                "mantidas, %lld perdidas)\n",
                qPrintable(store::NomeArquivo(banco)), double(QFileInfo(r.damaged).size()) / 1024, qPrintable(tabela),
                reparoMs, copiaMs, reparoMs / std::max(copiaMs, 0.001), static_cast<long long>(mantidas),
                static_cast<long long>(perdidas));
    if (r.damaged.isEmpty() || (inner && perdidas != 0)) return 1;  // every leaf was sound: nothing may be lost
  }
  return 0;
}
