#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/dao/Text.h"
#include "setup/LojaDeTeste.h"
#include "store/tests/AberturasSoDeLeitura.h"
#include "store/ArquivosVazios.h"
#include "store/Catalogo.h"
#include "store/Pastas.h"
#include "store/Versao.h"

using namespace store;
using setup::LojaDeTeste;

namespace {

constexpr Banco todos[] = {Banco::MDBAux,     Banco::MDBEstoque, Banco::MDBF,        Banco::BD25,
                           Banco::BD30,       Banco::Relatorios, Banco::MDBBusiness, Banco::MDBVendas};

// Holds every file of a folder that exists against the catalogue: exactly the
// tables of the folder's roles (program, data or both), each with exactly its
// columns, types and order.
void ConfereComOCatalogo(const QString& pasta, QList<Pasta> papeis) {
  for (Banco banco : todos) {
    const QString caminho = CaminhoArquivo(pasta, NomeArquivo(banco));
    if (!QFile::exists(caminho)) continue;
    dao::Database db = dao::OpenDatabase(caminho);
    QStringList esperadas;
    for (const Tabela& t : Catalogo())
      if (t.banco == banco && papeis.contains(t.pasta) && !esperadas.contains(t.nome.toString()))
        esperadas << t.nome.toString();
    esperadas.sort(Qt::CaseInsensitive);
    QCOMPARE(setup::TabelasDoArquivo(db), esperadas);
    for (const QString& nome : std::as_const(esperadas)) {
      const Tabela* t = BuscaTabela(nome, papeis.contains(Pasta::Dados) ? Pasta::Dados : Pasta::Programa);
      if (!t) t = BuscaTabela(nome);
      QCOMPARE(setup::DescreveColunas(db.Columns(nome)), setup::ColunasEsperadas(*t));
    }
  }
}

QStringList Valores(dao::Database& db, const QString& sql, const char* campo) {
  QStringList valores;
  dao::Recordset rs = db.OpenRecordset(sql);
  while (!rs.Eof()) {
    valores << (rs[campo].isNull() ? QStringLiteral("<null>") : rs[campo].toString());
    rs.MoveNext();
  }
  return valores;
}

int VersaoGravada(const LojaDeTeste& loja) {
  dao::Database db = loja.abre(Banco::MDBAux);
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("Vers"));
  rs.MoveLast();
  return int(rs["Versao"].toInt());
}

QStringList Quantidades(const LojaDeTeste& loja) {
  dao::Database db = loja.abre(Banco::MDBEstoque);
  return Valores(db, QStringLiteral("SELECT * FROM Estoque ORDER BY Cod"), "Qtde");
}

// A few products of an older file, whose quantities are whole numbers.
void CadastraProdutos(const LojaDeTeste& loja) {
  dao::Database db = loja.abre(Banco::MDBEstoque);
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("Estoque"));
  for (const dao::Value& qtde : {dao::Value(12), dao::Value(-3), dao::Value(), dao::Value(0)}) {
    rs.AddNew();
    rs["Produto"] = QStringLiteral("PRODUTO %1").arg(rs.RecordCount());
    rs["Qtde"] = qtde;
    rs.Update();
  }
}

QStringList Instrucoes(const QList<FalhaAtualizacao>& falhas) {
  QStringList l;
  for (const auto& f : falhas) l << QStringLiteral("%1 [%2]").arg(f.instrucao).arg(f.erro);
  return l;
}

bool SoJaExistia(const QList<FalhaAtualizacao>& falhas) {
  for (const auto& f : falhas)
    if (!f.jaExistia()) {
      qWarning() << "falha inesperada:" << f.arquivo << f.instrucao << f.erro << f.descricao;
      return false;
    }
  return true;
}

// What SQLite's own check finds wrong in a file (rows missing from an
// index ...), "ok" when nothing.
QString Integridade(const dao::Database& db) {
  QStringList achados;
  sqlite3_exec(
      db.handle(), "PRAGMA integrity_check",
      [](void* l, int, char** valores, char**) {
        *static_cast<QStringList*>(l) << QString::fromUtf8(valores[0]);
        return 0;
      },
      &achados, nullptr);
  return achados.join(QLatin1Char('\n'));
}

}  // namespace

class TstVersao : public QObject {
  Q_OBJECT

 private slots:
  void init() { PastaDados.clear(); }

  void numeroDaVersao_data() {
    QTest::addColumn<int>("maior");
    QTest::addColumn<int>("menor");
    QTest::addColumn<int>("revisao");
    QTest::addColumn<int>("numero");
    QTest::newRow("10.8.5") << 10 << 8 << 5 << 1085;
    QTest::newRow("10.10.0") << 10 << 10 << 0 << 10100;
    QTest::newRow("10.9.10") << 10 << 9 << 10 << 10910;
    QTest::newRow("1.0.0") << 1 << 0 << 0 << 100;
  }
  void numeroDaVersao() {
    QFETCH(int, maior);
    QFETCH(int, menor);
    QFETCH(int, revisao);
    QFETCH(int, numero);
    QCOMPARE(NumeroVersao(maior, menor, revisao), numero);
  }

  void versaoDoPrograma() {
    QCOMPARE(TextoVersao(), QStringLiteral("10.8.5"));
    QCOMPARE(NumeroVersaoPrograma(), 1085);
  }

  // A new installation's first start asks whether the folder holds a shop
  // at work (its BD25.mdb and Relatorios.mdb hold no table, as delivered)
  // opening each of the shop's files read-only no more than twice in all: the
  // start's look at a folder's history opened each file once for each thing
  // it read (its tables, its revision, its rows) and asked twice, a quarter
  // more system calls at every first start than before it was added.
  void theFirstStartLooksAtTheFoldersHistoryOpeningEachFileOnce() {
    LojaDeTeste loja;
    PastaDados.clear();
    AberturasSoDeLeitura aberturas;
    QVERIFY(VerificaVersao().versaoGravada);
    QVERIFY2(aberturas.n <= 2 * int(std::size(todos)), qPrintable(QString::number(aberturas.n)));
  }

  // A new installation's first start, with the data folder not read yet: the
  // chain makes every table and column of the catalogue in the program
  // folder's files, and only the add of CotacaoForn.Valor fails.
  void primeiraPartidaCompletaOCatalogo() {
    LojaDeTeste loja;
    PastaDados.clear();

    const Verificacao v = VerificaVersao();
    QCOMPARE(v.versaoGuardada, VersaoNuncaAtualizada);
    QVERIFY(v.rodouCadeia);
    QCOMPARE(Instrucoes(v.falhas), QStringList{QStringLiteral("ALTER TABLE CotacaoForn ADD COLUMN Valor TEXT(15) [3380]")});
    QVERIFY(v.versaoGravada);
    QCOMPARE(PastaDados, loja.pasta);

    ConfereComOCatalogo(loja.pasta, {Pasta::Programa, Pasta::Dados});
    QCOMPARE(VersaoGravada(loja), 1085);

    dao::Database aux = loja.abre(Banco::MDBAux);
    QCOMPARE(Valores(aux, QStringLiteral("Vers"), "Versao"), QStringList{QStringLiteral("1085")});
    QCOMPARE(Valores(aux, QStringLiteral("Pag"), "Nome"),
             (QStringList{"CHEQUE", "DINHEIRO", "CARTÃO CRÉDITO", "CARTÃO DÉBITO"}));
    dao::Recordset empresa = aux.OpenRecordset(QStringLiteral("Empresa"));
    QCOMPARE(empresa.RecordCount(), 1);
    QCOMPARE(empresa["Nome"].toString(), QStringLiteral("Nome da Empresa"));
    QCOMPARE(empresa["End"].toString(), QStringLiteral("Endereço da Empresa"));
    QCOMPARE(empresa["Tel"].toString(), QStringLiteral("Telefone da Empresa"));
    QCOMPARE(empresa["Imp"].toInt(), 1);
  }

  // A file with no byte at all, as a setup cut short (or an earlier setup,
  // which made a file before writing it) leaves, met at the first start in
  // the folder: it gets its delivered tables, and then the chain's, as the
  // other files. Once the program has run in the folder, an emptied file is
  // not taken for one: it is not filled with a new shop's tables, and is
  // named at the start for its copy to be put back.
  void arquivoVazioNaPrimeiraPartida_data() {
    QTest::addColumn<Banco>("banco");
    QTest::addColumn<bool>("jaRodou");
    QTest::newRow("MDBVendas, first start") << Banco::MDBVendas << false;
    QTest::newRow("Relatorios, first start") << Banco::Relatorios << false;
    QTest::newRow("MDBVendas, after the program ran") << Banco::MDBVendas << true;
    // delivered with no table: the start gave them theirs
    QTest::newRow("BD25, after the program ran") << Banco::BD25 << true;
    QTest::newRow("Relatorios, after the program ran") << Banco::Relatorios << true;
  }
  void arquivoVazioNaPrimeiraPartida() {
    QFETCH(Banco, banco);
    QFETCH(bool, jaRodou);
    LojaDeTeste loja;
    if (jaRodou) QVERIFY(VerificaVersao().versaoGravada);
    QVERIFY(QFile::resize(loja.caminho(banco), 0));

    const Verificacao v = VerificaVersao();
    dao::Database db = loja.abre(banco);
    if (jaRodou) {
      QVERIFY2(db.TableNames().isEmpty(), qPrintable(db.TableNames().join(", ")));
      QCOMPARE(ArquivosEsvaziados(), QStringList{loja.caminho(banco)});
      return;
    }
    QVERIFY(v.versaoGravada);
    ConfereComOCatalogo(loja.pasta, {Pasta::Programa, Pasta::Dados});
  }

  // When the chain runs, by the stored version against the program's.
  void quandoRodaACadeia_data() {
    QTest::addColumn<QString>("vers");  // what `Vers` holds before the start
    QTest::addColumn<int>("programa");
    QTest::addColumn<int>("revisao");  // the program's own schema additions the station's file records
    QTest::addColumn<int>("dados");    // the same, as the data files record them
    QTest::addColumn<bool>("roda");
    const int atual = RevisaoEsquema;
    QTest::newRow("sem Vers") << "sem tabela" << 1085 << atual << atual << true;
    QTest::newRow("Vers vazia") << "vazia" << 1085 << atual << atual << true;
    QTest::newRow("Versao nula") << "nula" << 1085 << atual << atual << true;
    QTest::newRow("segunda partida") << "1085" << 1085 << atual << atual << false;
    QTest::newRow("versao mais nova") << "1085" << 1086 << atual << atual << true;
    QTest::newRow("versao mais antiga") << "1085" << 1084 << atual << atual << false;
    QTest::newRow("10.10.0 depois de 10.9.10") << "10910" << 10100 << atual << atual << false;
    QTest::newRow("programa 100 num arquivo novo") << "sem tabela" << 100 << atual << atual << false;
    QTest::newRow("mesma versao, acrescimos novos") << "1085" << 1085 << atual - 1 << atual - 1 << true;
    QTest::newRow("arquivo de dados de antes dos acrescimos") << "1085" << 1085 << atual << 0 << true;
  }
  void quandoRodaACadeia() {
    QFETCH(QString, vers);
    QFETCH(int, programa);
    QFETCH(int, revisao);
    QFETCH(int, dados);
    QFETCH(bool, roda);
    LojaDeTeste loja;
    // The start that marked the files gave those delivered with no table
    // theirs: found without any, they would be emptied ones.
    for (Banco banco : {Banco::BD25, Banco::Relatorios}) {
      dao::Database db = loja.abre(banco);
      CriaTabelasDaPartida(db, banco);
    }
    for (Banco banco : todos)
      if (banco != Banco::MDBAux && QFile::exists(loja.caminho(banco)))
        loja.abre(banco).Execute(QStringLiteral("PRAGMA main.user_version = %1").arg(dados));
    loja.abre(Banco::MDBAux).Execute(QStringLiteral("PRAGMA main.user_version = %1").arg(revisao));
    if (vers != QLatin1String("sem tabela")) {
      dao::Database db = loja.abre(Banco::MDBAux);
      db.Execute(QStringLiteral("CREATE TABLE Vers (Cod AUTOINCREMENT, Versao INTEGER, Data DATE, CONSTRAINT ICod UNIQUE (Cod))"));
      if (vers != QLatin1String("vazia")) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("Vers"));
        rs.AddNew();
        rs["Versao"] = vers == QLatin1String("nula") ? dao::Value() : dao::Value(vers.toInt());
        rs.Update();
      }
    }

    const Verificacao v = VerificaVersao(programa);
    QCOMPARE(v.rodouCadeia, roda);
    QVERIFY(v.versaoGravada);
    QCOMPARE(VersaoGravada(loja), programa);  // up or down
    dao::Database estoque = loja.abre(Banco::MDBEstoque);
    QCOMPARE(estoque.TableExists(QStringLiteral("VCli")), roda);
    if (roda) {  // the file now records the additions, so the next start runs nothing
      QVERIFY(!VerificaVersao(programa).rodouCadeia);
    }
  }

  // An installation already at this version, whose files a build before the
  // exchanged product's code (or before the units an exchange took back) was
  // kept brought up to date, receives the columns at its next start; its
  // sale lines stay, and the start after that runs nothing.
  void acrescimoChegaAInstalacaoNaVersaoAtual_data() {
    QTest::addColumn<QStringList>("faltam");
    QTest::addColumn<int>("revisao");
    QTest::newRow("antes do produto trocado") << QStringList{"QtdeDevolvida", "CodProdNovo"} << 1;
    QTest::newRow("antes das unidades devolvidas") << QStringList{"QtdeDevolvida"} << 2;
  }
  void acrescimoChegaAInstalacaoNaVersaoAtual() {
    QFETCH(QStringList, faltam);
    QFETCH(int, revisao);
    LojaDeTeste loja;
    QVERIFY(VerificaVersao().versaoGravada);
    {
      dao::Database est = loja.abre(Banco::MDBEstoque);
      est.Execute(QStringLiteral("INSERT INTO Vendas (Produto, CodProd) VALUES ('BERMUDA', 1)"));
      for (const QString& coluna : faltam) est.Execute(QStringLiteral("ALTER TABLE Vendas DROP COLUMN ") + coluna);
      loja.abre(Banco::MDBAux).Execute(QStringLiteral("PRAGMA main.user_version = %1").arg(revisao));
    }
    const Verificacao v = VerificaVersao();
    QVERIFY(v.rodouCadeia);
    QVERIFY(SoJaExistia(v.falhas));
    ConfereComOCatalogo(loja.pasta, {Pasta::Programa, Pasta::Dados});
    dao::Database est = loja.abre(Banco::MDBEstoque);
    dao::Recordset rs = est.OpenRecordset(QStringLiteral("Vendas"));
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("BERMUDA"));
    for (const QString& coluna : faltam) QVERIFY(rs[coluna].isNull());
    QVERIFY(!VerificaVersao().rodouCadeia);
  }

  // A newer program runs the chain again over upgraded files: nothing but
  // "exists" fails, nothing changes, and the default rows come back only to
  // the table that was emptied.
  void versaoMaisNovaRodaDeNovoSemEfeito_data() {
    QTest::addColumn<QString>("esvaziada");
    QTest::newRow("Pag esvaziada") << "Pag";
    QTest::newRow("Empresa esvaziada") << "Empresa";
  }
  void versaoMaisNovaRodaDeNovoSemEfeito() {
    QFETCH(QString, esvaziada);
    const QString mexida = esvaziada == QLatin1String("Pag") ? QStringLiteral("Empresa") : QStringLiteral("Pag");
    LojaDeTeste loja;
    QVERIFY(VerificaVersao().versaoGravada);
    CadastraProdutos(loja);
    QStringList mexidaAntes;
    {
      dao::Database aux = loja.abre(Banco::MDBAux);
      aux.Execute(QStringLiteral("DELETE * FROM ") + esvaziada);
      dao::Recordset rs = aux.OpenRecordset(mexida);
      rs.Edit();
      rs["Nome"] = QStringLiteral("ALTERADO PELA LOJA");
      rs.Update();
      mexidaAntes = Valores(aux, mexida, "Nome");
    }

    const Verificacao v = VerificaVersao(NumeroVersaoPrograma() + 1);
    QVERIFY(v.rodouCadeia);
    QVERIFY(!v.falhas.isEmpty());
    QVERIFY(SoJaExistia(v.falhas));
    QVERIFY(v.versaoGravada);

    ConfereComOCatalogo(loja.pasta, {Pasta::Programa, Pasta::Dados});
    QCOMPARE(Quantidades(loja), (QStringList{"12", "-3", "<null>", "0"}));
    dao::Database aux = loja.abre(Banco::MDBAux);
    QCOMPARE(Valores(aux, mexida, "Nome"), mexidaAntes);
    const QStringList padrao = esvaziada == QLatin1String("Pag")
                                   ? QStringList{"CHEQUE", "DINHEIRO", "CARTÃO CRÉDITO", "CARTÃO DÉBITO"}
                                   : QStringList{"Nome da Empresa"};
    QCOMPARE(Valores(aux, esvaziada, "Nome"), padrao);
  }

  // An older file's whole-number quantities become money, Null staying Null;
  // QtdeTemp keeps the copy and Qtde is the last column.
  void quantidadesSobrevivemAConversao() {
    LojaDeTeste loja;
    CadastraProdutos(loja);

    QVERIFY(VerificaVersao().versaoGravada);

    QCOMPARE(Quantidades(loja), (QStringList{"12", "-3", "<null>", "0"}));
    dao::Database db = loja.abre(Banco::MDBEstoque);
    QCOMPARE(Valores(db, QStringLiteral("SELECT * FROM Estoque ORDER BY Cod"), "QtdeTemp"),
             (QStringList{"12", "-3", "<null>", "0"}));
    const auto colunas = db.Columns(QStringLiteral("Estoque"));
    QCOMPARE(setup::DescreveColuna(colunas.last()), QStringLiteral("Qtde CURRENCY"));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Qtde = ?"), {dao::Money::fromInt(12)});
    QCOMPARE(rs.RecordCount(), 1);
  }

  // A failure after the quantity column was dropped (power gone, disk full)
  // leaves every quantity where it was; the next start converts them.
  void conversaoInterrompidaNaoPerdeQuantidades() {
    LojaDeTeste loja;
    CadastraProdutos(loja);
    {
      // Fails the first write of a quantity back from QtdeTemp, the moment
      // when the products have no Qtde column at all.
      dao::Database db = loja.abre(Banco::MDBEstoque);
      QCOMPARE(sqlite3_exec(db.handle(),
                            "CREATE TRIGGER Interrompe BEFORE UPDATE ON Estoque WHEN OLD.QtdeTemp IS NOT NULL "
                            "BEGIN SELECT RAISE(ABORT, 'queda de energia'); END",
                            nullptr, nullptr, nullptr),
               SQLITE_OK);
    }

    const Verificacao v = VerificaVersao();
    QCOMPARE(Instrucoes(v.falhas).filter(QStringLiteral("Qtde := ")).size(), 1);
    QVERIFY(!v.versaoGravada);
    QCOMPARE(VersaoGravada(loja), VersaoNuncaAtualizada);
    QCOMPARE(Quantidades(loja), (QStringList{"12", "-3", "<null>", "0"}));
    {
      dao::Database db = loja.abre(Banco::MDBEstoque);
      const QStringList colunas = setup::DescreveColunas(db.Columns(QStringLiteral("Estoque")));
      QVERIFY(colunas.contains(QStringLiteral("Qtde LONG")));
      QVERIFY(colunas.filter(QStringLiteral("QtdeTemp")).isEmpty());
      QCOMPARE(sqlite3_exec(db.handle(), "DROP TRIGGER Interrompe", nullptr, nullptr, nullptr), SQLITE_OK);
    }

    const Verificacao depois = VerificaVersao();
    QVERIFY(depois.rodouCadeia);
    QVERIFY(depois.versaoGravada);
    ConfereComOCatalogo(loja.pasta, {Pasta::Programa, Pasta::Dados});
    QCOMPARE(Quantidades(loja), (QStringList{"12", "-3", "<null>", "0"}));
  }

  // A file the chain could not reach (missing from a shop holding data,
  // locked by another station) leaves the stored version behind, so the
  // next start runs the chain again.
  void cadeiaIncompletaRodaNaProximaPartida() {
    LojaDeTeste loja;
    CadastraProdutos(loja);  // a shop's data: a missing file is not made in its folder
    const QString mdbf = loja.caminho(Banco::MDBF);
    QVERIFY(QFile::rename(mdbf, mdbf + QStringLiteral(".fora")));

    const Verificacao v = VerificaVersao();
    QVERIFY(v.rodouCadeia);
    QVERIFY(!v.versaoGravada);
    QVERIFY(!v.falhas.isEmpty());
    for (const auto& f : v.falhas)
      if (!f.jaExistia()) QCOMPARE(f.erro, dao::err::FileNotFound);
    QCOMPARE(VersaoGravada(loja), VersaoNuncaAtualizada);

    QVERIFY(QFile::rename(mdbf + QStringLiteral(".fora"), mdbf));
    const Verificacao depois = VerificaVersao();
    QVERIFY(depois.rodouCadeia);
    QVERIFY(depois.versaoGravada);
    ConfereComOCatalogo(loja.pasta, {Pasta::Programa, Pasta::Dados});
    QCOMPARE(VersaoGravada(loja), 1085);
  }

  // A network station: its own program folder keeps only its own tables (and
  // the replenishment report's work table); groups and both switches are the
  // server's, in the data folder, which the server's chain made already.
  void estacaoDeRedeUsaAsTabelasDoServidor() {
    LojaDeTeste servidor;
    QVERIFY(VerificaVersao().versaoGravada);

    QTemporaryDir dirEstacao;
    const QString estacao = dirEstacao.path();
    setup::InstalaPastaPrograma(estacao);
    // Turning a computer into a station removes its own shop files.
    for (Banco b : {Banco::MDBEstoque, Banco::MDBF, Banco::BD25, Banco::BD30, Banco::MDBBusiness, Banco::MDBVendas})
      QVERIFY(QFile::remove(CaminhoArquivo(estacao, NomeArquivo(b))));
    DefinePastaPrograma(estacao);
    PastaDados = servidor.pasta;

    const Verificacao v = VerificaVersao();
    QVERIFY(v.rodouCadeia);
    QVERIFY(SoJaExistia(v.falhas));
    QVERIFY(v.versaoGravada);

    ConfereComOCatalogo(estacao, {Pasta::Programa});
    ConfereComOCatalogo(servidor.pasta, {Pasta::Programa, Pasta::Dados});
    for (const char* nome : {"Grupo", "SubGrupo", "VUEdit", "CxAux"}) QCOMPARE(LocalDaTabela(QString::fromUtf8(nome)).pasta, Pasta::Dados);
  }

  // Indexes on names kept by a build that took names differing only by an
  // accent as one name hold them out of the present order: the upgrade
  // rebuilds them, so a statement by name reads every row of that name.
  // The rebuild follows the file: one put back from a copy made before (a
  // restored backup) at a station already upgraded is rebuilt too.
  void indicesDeNomesSaoRefeitos_data() {
    QTest::addColumn<bool>("arquivoDeVolta");  // else the station is the older one
    QTest::newRow("estação de antes") << false;
    QTest::newRow("arquivo de antes posto de volta") << true;
  }
  void indicesDeNomesSaoRefeitos() {
    QFETCH(bool, arquivoDeVolta);
    LojaDeTeste loja;
    QVERIFY(VerificaVersao().versaoGravada);
    // the earlier order: case and accents ignored alike
    const auto ordemDeAntes = [](const QString& caminho, const char* sql) {
      sqlite3* db = nullptr;
      QCOMPARE(sqlite3_open(caminho.toUtf8().constData(), &db), SQLITE_OK);
      sqlite3_create_collation(db, dao::TextCollation, SQLITE_UTF8, nullptr,
                               [](void*, int na, const void* a, int nb, const void* b) {
                                 return dao::CompareFolded(static_cast<const char*>(a), na,
                                                           static_cast<const char*>(b), nb);
                               });
      QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    };
    // A file of before carries no mark of the additions.
    const QByteArray marca = arquivoDeVolta ? "PRAGMA user_version = 0;" : "";
    ordemDeAntes(loja.caminho(Banco::MDBEstoque),
                 "INSERT INTO Estoque (Produto) VALUES ('CAFE'), ('CAFÉ'), ('CAFE');"
                 "INSERT INTO Vendas (Produto) VALUES ('CAFE'), ('CAFÉ'), ('CAFE');" + marca);
    ordemDeAntes(loja.caminho(Banco::MDBBusiness),
                 "INSERT INTO CadPacientes (Nome) VALUES ('JOSE DA SILVA'), ('JOSÉ DA SILVA'), ('JOSE DA SILVA');" +
                     marca);
    if (!arquivoDeVolta)
      loja.abre(Banco::MDBAux).Execute(QStringLiteral("PRAGMA main.user_version = %1").arg(RevisaoEsquema - 1));

    const Verificacao v = VerificaVersao();
    QVERIFY(v.rodouCadeia);
    QVERIFY(v.versaoGravada);
    dao::Database estoque = loja.abre(Banco::MDBEstoque);
    for (const char* tabela : {"Estoque", "Vendas"}) {
      const QString sql = QStringLiteral("SELECT * FROM %1 WHERE Produto = ?").arg(QLatin1String(tabela));
      QCOMPARE(estoque.OpenRecordset(sql, {QStringLiteral("CAFE")}).RecordCount(), 2);
      QCOMPARE(estoque.OpenRecordset(sql, {QStringLiteral("CAFÉ")}).RecordCount(), 1);
    }
    dao::Database clientes = loja.abre(Banco::MDBBusiness);
    const QString porNome = QStringLiteral("SELECT * FROM CadPacientes WHERE Nome = ?");
    QCOMPARE(clientes.OpenRecordset(porNome, {QStringLiteral("JOSE DA SILVA")}).RecordCount(), 2);
    QCOMPARE(clientes.OpenRecordset(porNome, {QStringLiteral("JOSÉ DA SILVA")}).RecordCount(), 1);
    for (const dao::Database* db : {&estoque, &clientes}) QCOMPARE(Integridade(*db), QStringLiteral("ok"));
    QVERIFY(!VerificaVersao().rodouCadeia);
  }

  // A name an earlier build stored with its accent apart from its letter
  // ("CAFE" and a combining acute) is stored composed by the upgrade, in
  // each column of names users typed; a name stored composed already is
  // left as it was. "=" then finds the one name. The names of exchanges,
  // receivable bills and the purchase history are composed in a shop whose
  // other names were composed by an earlier upgrade too.
  void nomesDeAntesGuardadosCompostos_data() {
    QTest::addColumn<int>("banco");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<int>("revisao");  // what the files record before the start
    const struct {
      Banco banco;
      const char* tabela;
      const char* coluna;
    } colunas[] = {{Banco::MDBEstoque, "Estoque", "Produto"},     {Banco::MDBEstoque, "Estoque", "Grupo"},
                   {Banco::MDBEstoque, "Estoque", "SubGrupo"},    {Banco::MDBEstoque, "Estoque", "Forn1"},
                   {Banco::MDBEstoque, "EstoqueHist", "Produto"}, {Banco::MDBEstoque, "Vendas", "Produto"},
                   {Banco::MDBEstoque, "Vendas", "Pag"},          {Banco::MDBEstoque, "Vendas", "Cliente"},
                   {Banco::MDBEstoque, "Vendas", "Rev"},          {Banco::MDBF, "VPrazo", "Cliente"},
                   {Banco::MDBF, "VPrazo", "Vendedor"},           {Banco::MDBF, "VPrazoProd", "Produto"},
                   {Banco::MDBF, "HistCompra", "Forn"},           {Banco::MDBBusiness, "CadPacientes", "Nome"},
                   {Banco::BD25, "CadFornecedor", "Nome"},        {Banco::MDBVendas, "CadFuncionarios", "Nome"},
                   {Banco::MDBAux, "Grupo", "Nome"},              {Banco::MDBAux, "SubGrupo", "Grupo"},
                   {Banco::MDBAux, "Pag", "Nome"},                {Banco::MDBAux, "Cartao", "Nome"}},
      outras[] = {{Banco::MDBEstoque, "Vendas", "ProdTroca"}, {Banco::MDBEstoque, "VCli", "Cliente"},
                  {Banco::MDBEstoque, "DCli", "Cliente"},     {Banco::MDBF, "FinReceb", "Paciente"},
                  {Banco::MDBF, "HistCompra", "Prod"},        {Banco::MDBF, "HistCompra", "Nome"}};
    for (const auto& c : colunas)
      QTest::addRow("%s.%s", c.tabela, c.coluna)
          << int(c.banco) << QString::fromLatin1(c.tabela) << QString::fromLatin1(c.coluna) << RevisaoNomesNfc - 1;
    for (const auto& c : outras)
      for (const int revisao : {RevisaoNomesNfc - 1, RevisaoNomesNfc})
        QTest::addRow("%s.%s, arquivos na revisao %d", c.tabela, c.coluna, revisao)
            << int(c.banco) << QString::fromLatin1(c.tabela) << QString::fromLatin1(c.coluna) << revisao;
  }
  void nomesDeAntesGuardadosCompostos() {
    QFETCH(int, banco);
    QFETCH(QString, tabela);
    QFETCH(QString, coluna);
    QFETCH(int, revisao);
    const QString decomposto = QString::fromUtf8("CAFE\u0301 COM LEITE");
    const QString composto = QString::fromUtf8("CAFÉ COM LEITE");
    const QString outro = QString::fromUtf8("PÃO DE AÇÚCAR");
    LojaDeTeste loja;
    QVERIFY(VerificaVersao().versaoGravada);
    const QString porNome = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabela, coluna);
    {
      dao::Database db = loja.abre(Banco(banco));
      for (const QString& nome : {decomposto, outro})
        db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(tabela, coluna), {nome});
      QCOMPARE(db.OpenRecordset(porNome, {composto}).RecordCount(), 0);
    }
    loja.marcaRevisao(revisao);

    const Verificacao v = VerificaVersao();
    QVERIFY(v.rodouCadeia);
    QVERIFY(SoJaExistia(v.falhas));
    dao::Database db = loja.abre(Banco(banco));
    const QString tal = porNome + QStringLiteral(" COLLATE BINARY");  // code point for code point
    QCOMPARE(db.OpenRecordset(tal, {composto}).RecordCount(), 1);
    QCOMPARE(db.OpenRecordset(tal, {decomposto}).RecordCount(), 0);
    QCOMPARE(db.OpenRecordset(tal, {outro}).RecordCount(), 1);
    QCOMPARE(db.OpenRecordset(porNome, {composto}).RecordCount(), 1);
    QCOMPARE(Integridade(db), QStringLiteral("ok"));
  }

  // The names are composed once per file: a file that records it was done
  // is passed over when a newer program runs the chain again; one put back
  // from a copy made before (a restored backup) is composed at the next
  // start.
  void nomesCompostosUmaVezPorArquivo() {
    const QString decomposto = QString::fromUtf8("CAFE\u0301");
    LojaDeTeste loja;
    QVERIFY(VerificaVersao().versaoGravada);
    auto produtos = [&] {
      dao::Database db = loja.abre(Banco::MDBEstoque);
      return Valores(db, QStringLiteral("SELECT * FROM Estoque ORDER BY Cod"), "Produto");
    };
    loja.abre(Banco::MDBEstoque).Execute(QStringLiteral("INSERT INTO Estoque (Produto) VALUES (?)"), {decomposto});

    QVERIFY(VerificaVersao(NumeroVersaoPrograma() + 1).rodouCadeia);
    QCOMPARE(produtos(), QStringList{decomposto});

    loja.abre(Banco::MDBEstoque).Execute(QStringLiteral("PRAGMA main.user_version = %1").arg(RevisaoNomesNfc - 1));
    QVERIFY(VerificaVersao(NumeroVersaoPrograma() + 1).rodouCadeia);
    QCOMPARE(produtos(), QStringList{QStringLiteral("CAFÉ")});
  }
};

QTEST_GUILESS_MAIN(TstVersao)
#include "tst_versao.moc"
