// A damaged database file is never used silently: the user is told which
// file it is and that "Consertar Banco de Dados" rebuilds it.
#include <sqlite3.h>

#include <QtTest>

#include "app/FPrincipal.h"
#include "platform/dao/Backup.h"
#include "platform/shell/Shell.h"
#include "sales/tests/LojaVendas.h"
#include "store/FRede.h"

using forms::ScriptedDialogs;
using sales::test::M;

namespace {

// Overwrites the first page of a table of a database file, as a failing
// disk would.
void Danifica(const QString& arquivo, const QString& tabela) {
  qint64 pagina = 0, tamanho = 0;
  {
    dao::Database db = dao::OpenDatabase(arquivo);
    dao::Recordset m = db.OpenRecordset("SELECT rootpage FROM sqlite_master WHERE name = ?", {tabela});
    pagina = m["rootpage"].toInt();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db.handle(), "PRAGMA page_size", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) tamanho = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  QVERIFY(pagina > 1 && tamanho > 0);
  QFile f(arquivo);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.seek((pagina - 1) * tamanho));
  f.write(QByteArray(tamanho, '\x7f'));
}

void ConfereAviso(const ScriptedDialogs& caixas, const QString& arquivo) {
  QVERIFY(!caixas.Boxes().isEmpty());
  const QString texto = caixas.Boxes().last().prompt;
  QVERIFY2(texto.contains(QDir::toNativeSeparators(arquivo)) && texto.contains("\"Consertar Banco de Dados\""),
           qPrintable(texto));
  QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
}

}  // namespace

class TstDanificado : public QObject {
  Q_OBJECT
 private slots:
  void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  void cleanup() { forms::DestroyAll(); }

  // Found by the daily copy at the start, or by a sale of the program at
  // work; the repair rebuilds the stock file too and keeps the damaged one
  // aside.
  void aDamagedFileIsNamedWithItsRepair() {
    sales::test::LojaVendas loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    loja.produtos({{"CANETA", "111", M("2"), M("1"), M("100")}});
    const QString bd30 = loja.caminho(store::Banco::BD30);
    Danifica(bd30, "Debitos");
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, "Falha na cópia!!!");
      forms::Show<app::FPrincipal>();
      ConfereAviso(caixas, bd30);
      QVERIFY(forms::IsLoaded<store::FRede>());
    }
    forms::Get<store::FRede>().MCons->trigger();
    QVERIFY(QFile::exists(bd30 + ".danificado"));
    QCOMPARE(dao::CheckDatabase(bd30), QStringLiteral("ok"));
    forms::Get<store::FRede>().Unload();

    // the program at work: the stock file goes bad under the counter
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    Danifica(estoque, "Vendas");
    auto& vendas = forms::Show<sales::FVendas>();
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, "Não foi possível gravar a venda!!!");
      sales::test::bipa(vendas, "111");
      vendas.MConcluir->trigger();
      ConfereAviso(caixas, "MDBEstoque.mdb");
    }
    forms::Show<store::FRede>().MCons->trigger();
    QVERIFY(QFile::exists(estoque + ".danificado"));
    QCOMPARE(dao::CheckDatabase(estoque), QStringLiteral("ok"));
    QCOMPARE(loja.estoque("CANETA").toMoney(), M("100"));  // the products survive the repair
    {
      ScriptedDialogs caixas;  // the repaired file serves again
      caixas.Answer(forms::vbNo, "Deseja imprimir recibo?");
      forms::Show<sales::FVendas>();  // a new activation starts with an empty list
      sales::test::bipa(vendas, "111");
      vendas.MConcluir->trigger();
    }
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, "Vendas"), 1);
    QCOMPARE(loja.estoque("CANETA").toMoney(), M("99"));
  }

  // A file that no longer reads as a database at all: the main window names
  // it rather than blaming the path to the server.
  void theMainWindowNamesAFileThatNoLongerOpens() {
    sales::test::LojaVendas loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    {
      ScriptedDialogs caixas;
      forms::Show<app::FPrincipal>();
    }
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    QFile f(estoque);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(100, '\x7f'));
    f.close();
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "MDBEstoque.mdb");
    forms::Show<store::FRede>();
    forms::Show<app::FPrincipal>();
    ConfereAviso(caixas, "MDBEstoque.mdb");
    QVERIFY(forms::IsLoaded<store::FRede>());
  }
};

QTEST_MAIN(TstDanificado)
#include "tst_danificado.moc"
