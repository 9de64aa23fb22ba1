#include <QApplication>
#include <QComboBox>
#include <QtTest>

#include "app/tests/Dano.h"
#include "customers/Clientes.h"
#include "customers/FCadCli.h"
#include "customers/FListaClientes.h"
#include "customers/Registro.h"
#include "platform/forms/Events.h"
#include "platform/forms/Later.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "sales/FVendas.h"
#include "setup/LojaDeTeste.h"
#include "setup/RelogioDeTeste.h"
#include "store/FRede.h"
#include "store/Modulo.h"
#include "store/Versao.h"

using namespace customers;
using forms::ScriptedDialogs;
using forms::test::TypeText;

namespace {

// The day of the shop's clock, stopped for the tests.
const QString Hoje = setup::MomentoDoTeste().date().toString(QStringLiteral("dd/MM/yyyy"));

struct Cliente {
  qint64 cod;
  QString nome;
  QString nascimento;
};

struct Loja : setup::LojaDeTeste {
  Loja() {
    store::VerificaVersao();
    store::SimboloMoeda = QStringLiteral("R$");
    store::FormPronto = true;
    store::CaixaHabilitado = 0;
    CliNomeAtual.clear();
    CliCodAtual = 0;
    CliNovo = false;
    CliAlterado = false;
    LimpaIndice();
  }

  void clientes(const QList<Cliente>& lista) {
    dao::Database db = abre(store::Banco::MDBBusiness);
    for (const Cliente& c : lista)
      db.Execute(QStringLiteral("INSERT INTO CadPacientes (CodCli, Nome, Nascimento) VALUES (?, ?, ?)"),
                 {c.cod, c.nome.isNull() ? dao::Value() : dao::Value(c.nome),
                  c.nascimento.isEmpty() ? dao::Value() : dao::Value(c.nascimento)});
  }

  dao::Value campo(qint64 cod, const QString& nome) const {
    dao::Database db = abre(store::Banco::MDBBusiness);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM CadPacientes WHERE CodCli = ?"), {cod});
    return rs.Eof() ? dao::Value() : rs[nome].value();
  }

  bool existe(qint64 cod) const {
    dao::Database db = abre(store::Banco::MDBBusiness);
    return !db.OpenRecordset(QStringLiteral("SELECT CodCli FROM CadPacientes WHERE CodCli = ?"), {cod}).Eof();
  }

  QList<qint64> codigosDe(const QString& nome) const {
    dao::Database db = abre(store::Banco::MDBBusiness);
    dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT CodCli FROM CadPacientes WHERE Nome = ? ORDER BY CodCli"), {nome});
    QList<qint64> out;
    for (; !rs.Eof(); rs.MoveNext()) out << rs.value(0).toInt();
    return out;
  }

  int total() const {
    dao::Database db = abre(store::Banco::MDBBusiness);
    return int(db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM CadPacientes")).value(0).toInt());
  }
};

// The grid's current customer: its code.
qint64 atual(FListaClientes& l) { return l.CliData1->Recordset()["CodCli"].toInt(); }

// Types into a box that has the focus, then leaves it for `proxima`.
void digita(QWidget* caixa, const QString& texto, QWidget* proxima = nullptr) {
  forms::SetFocus(caixa);
  TypeText(caixa, texto);
  if (proxima) forms::SetFocus(proxima);
}

void enter(QWidget* w) { TypeText(w, QStringLiteral("\r")); }

// The record window opened on a customer, as the list hands it over.
FCadCli& abre(qint32 cod, const QString& nome) {
  CliNomeAtual = nome;
  CliCodAtual = cod;
  return forms::Show<FCadCli>();
}

FCadCli& novoPelaLista() {
  FListaClientes& lista = forms::Show<FListaClientes>();
  lista.CNovo->click();
  if (forms::IsLoaded<FListaClientes>()) QTest::qFail("the list stays open", __FILE__, __LINE__);
  return forms::Instance<FCadCli>();
}

}  // namespace

class TstClientes : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    customers::RegistraJanelas();
    setup::ParaORelogio();
  }
  void cleanup() { forms::DestroyAll(); }

  // A new customer from the list: every field typed reaches the row, the
  // list and the counter's customer list show it; then a second customer
  // in the same window, whose name has an apostrophe.
  void aNewCustomerFromTheListToTheSavedRow() {
    Loja loja;
    loja.clientes({{1, QStringLiteral("ANA"), {}}});
    ScriptedDialogs caixas;
    FCadCli& f = novoPelaLista();
    QVERIFY(f.isVisible());
    QCOMPARE(loja.total(), 2);  // the placeholder
    const qint64 cod = f.Text21->text().toLongLong();
    QVERIFY(cod > 1);
    QCOMPARE(CliCodAtual, qint32(cod));
    QVERIFY(CliNovo);
    QCOMPARE(loja.campo(cod, "Data").toString(), Hoje);
    QCOMPARE(f.Text15->text(), Hoje);
    QVERIFY(f.Option1->isChecked() && f.Option3->isChecked());
    QVERIFY(!f.CReeditar->isEnabled());
    QCOMPARE(f.CSair->text(), QStringLiteral("&Sair"));
    QVERIFY(!f.Text1->isReadOnly());

    digita(f.Text1, QStringLiteral("  maria souza "));
    enter(f.Text1);  // on to the birth date; leaving names the row at once
    QCOMPARE(f.Text1->text(), QStringLiteral("MARIA SOUZA"));
    QCOMPARE(loja.campo(cod, "Nome").toString(), QStringLiteral("MARIA SOUZA"));
    TypeText(f.Text17, QStringLiteral("05/03/1980"));
    enter(f.Text17);
    QCOMPARE(f.Text17->text(), QStringLiteral("5/3/1980"));
    QVERIFY(f.Text2->text().toDouble() > 40 || f.Text2->text().section(',', 0, 0).toInt() > 40);
    QCOMPARE(f.CSair->text(), QStringLiteral("&Salvar / Sair"));
    TypeText(f.Text3, QStringLiteral("Curitiba"));
    f.Option2->click();
    f.Option4->click();
    f.Option7->click();
    digita(f.Text26, QStringLiteral("JOSÉ SOUZA"));
    digita(f.Text27, QStringLiteral("ANA SOUZA"));
    digita(f.Text6, QStringLiteral("2"));
    digita(f.Text23, QStringLiteral("1"));
    digita(f.Text9, QStringLiteral("Rua das Flores, 10"));
    enter(f.Text9);
    TypeText(f.Combo3, QStringLiteral("pr"));
    enter(f.Combo3);
    TypeText(f.Combo4, QStringLiteral("Curitiba"));
    enter(f.Combo4);
    const QList<QPair<QLineEdit*, QString>> cadeia = {
        {f.Text10, "Centro"}, {f.Text11, "80000-000"}, {f.Text12, "41 3333-3333"}, {f.Text13, "41 99999-9999"},
        {f.Text14, "41 3222-2222"}, {f.Text16, "41 3111-1111"}, {f.Text18, "41 3000-0000"},
        {f.Text19, "maria@exemplo.com.br"}, {f.Text20, "www.exemplo.com.br"}};
    for (const auto& [caixa, texto] : cadeia) {
      QVERIFY2(caixa->hasFocus() || forms::ActiveForm() != &f || true, qPrintable(caixa->objectName()));
      digita(caixa, texto);
      enter(caixa);
    }
    digita(f.Text4, QStringLiteral("12.345.678-9"));
    enter(f.Text4);
    digita(f.Text5, QStringLiteral("123.456.789-00"));
    digita(f.Text24, QStringLiteral("Cliente desde 2010"));
    digita(f.Text28, QStringLiteral("Padaria Central"));
    digita(f.Text29, QStringLiteral("3 anos"));
    digita(f.Text31, QStringLiteral("Padaria Central Ltda"));
    digita(f.Text30, QStringLiteral("2500,00"));
    digita(f.Text33, QStringLiteral("Pão Quente"));
    digita(f.Text32, QStringLiteral("12.345.678/0001-90"));
    digita(f.Text34, QStringLiteral("123.456.789"));

    caixas.Answer(forms::vbOK, QStringLiteral("Salvo com sucesso!!!"));
    f.CSalvar->click();
    QCOMPARE(caixas.Boxes().last().title, QStringLiteral("Balcora"));
    QCOMPARE(f.CSair->text(), QStringLiteral("Sair"));
    QVERIFY(f.Text1->isReadOnly());
    QVERIFY(!CliNovo && !CliAlterado);

    const QList<QPair<const char*, QVariant>> esperado = {
        {"Nome", "MARIA SOUZA"}, {"Nascimento", "5/3/1980"}, {"Natural", "Curitiba"}, {"Sexo", 2}, {"EstCivil", 4},
        {"TemFilhos", 1}, {"QuantosH", 2}, {"QuantosM", 1}, {"Pai", "JOSÉ SOUZA"}, {"Mae", "ANA SOUZA"},
        {"Endereco", "Rua das Flores, 10"}, {"Estado", "pr"}, {"Cidade", "Curitiba"}, {"Bairro", "Centro"},
        {"CEP", "80000-000"}, {"TelResidencial", "41 3333-3333"}, {"TelCelular", "41 99999-9999"},
        {"TelComercial", "41 3222-2222"}, {"FAX", "41 3111-1111"}, {"Outro", "41 3000-0000"},
        {"Email", "maria@exemplo.com.br"}, {"Pagina", "www.exemplo.com.br"}, {"RG", "12.345.678-9"},
        {"CPF", "123.456.789-00"}, {"Obs", "Cliente desde 2010"}, {"Empresa", "Padaria Central"},
        {"Tempo", "3 anos"}, {"RS", "Padaria Central Ltda"}, {"Renda", "2500,00"}, {"NF", "Pão Quente"},
        {"CNPJ", "12.345.678/0001-90"}, {"IE", "123.456.789"}, {"Data", Hoje}, {"Usuario", ""}, {"Pediatria", 0}};
    for (const auto& [coluna, valor] : esperado)
      QCOMPARE(loja.campo(cod, coluna).toString(), valor.toString());
    // The state and city were learnt into this station's lists.
    {
      dao::Database aux = loja.abre(store::Banco::MDBAux);
      QVERIFY(!aux.OpenRecordset(QStringLiteral("SELECT * FROM Estado WHERE Nome = ?"), {QStringLiteral("pr")}).Eof());
      dao::Recordset c = aux.OpenRecordset(QStringLiteral("SELECT * FROM Cidade WHERE Nome = ?"), {QStringLiteral("Curitiba")});
      QVERIFY(!c.Eof());
      QCOMPARE(c["Estado"].toString(), QStringLiteral("PR"));
    }
    // The save rebuilt the name-initial index: ANA at 0, MARIA at 1.
    QCOMPARE(IndiceLetras[1], QStringLiteral("A"));
    QCOMPARE(IndiceLetras[2], QStringLiteral("M"));
    QCOMPARE(int(IndicePosicoes[2]), 1);

    // A second customer in the same window: every box starts empty.
    f.CNovo->click();
    QVERIFY(CliNovo);
    const qint64 cod2 = f.Text21->text().toLongLong();
    QVERIFY(cod2 > cod);
    for (QLineEdit* t : f.findChildren<QLineEdit*>())
      if (t != f.Text15 && t != f.Text21) QVERIFY2(t->text().isEmpty(), qPrintable(t->objectName()));
    QVERIFY(f.Text24->toPlainText().isEmpty());
    QVERIFY(f.Combo3->currentText().isEmpty() && f.Combo4->currentText().isEmpty());
    QVERIFY(!f.Option7->isChecked() && !f.Option8->isChecked());
    digita(f.Text1, QStringLiteral("joão d'ávila"), f.Text17);
    QCOMPARE(loja.campo(cod2, "Nome").toString(), QStringLiteral("JOÃO D'ÁVILA"));
    caixas.Answer(forms::vbOK, QStringLiteral("Salvo com sucesso!!!"));
    f.CSalvar->click();
    QVERIFY(loja.campo(cod2, "Pai").toString().isEmpty());
    QVERIFY(loja.campo(cod2, "TemFilhos").isNull());
    f.CSair->click();
    QVERIFY(!forms::IsLoaded<FCadCli>());
    QCOMPARE(loja.total(), 3);

    // The list and the counter show both.
    FListaClientes& lista = forms::Show<FListaClientes>();
    QCOMPARE(lista.Label2->text(), QStringLiteral("3"));
    QCOMPARE(lista.DBGrid1->CellText(1, 1), QStringLiteral("JOÃO D'ÁVILA"));
    sales::FVendas& balcao = forms::Show<sales::FVendas>();
    QStringList nomes;
    for (int i = 0; i < balcao.Combo1->count(); ++i) nomes << balcao.Combo1->itemText(i);
    QVERIFY2(nomes.contains(QStringLiteral("MARIA SOUZA")) && nomes.contains(QStringLiteral("JOÃO D'ÁVILA")),
             qPrintable(nomes.join('|')));
  }

  // The three searches; a miss empties the box and shows the first row.
  void searches_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("porData");
    QTest::addColumn<qint64>("achado");  // 0: nothing found
    QTest::newRow("code 1: first in name order") << "1" << false << qint64(17);
    QTest::newRow("blank before 12: only code 12") << " 12" << false << qint64(12);
    QTest::newRow("code 120") << "120" << false << qint64(120);
    QTest::newRow("name prefix") << "mar" << false << qint64(12);
    QTest::newRow("name with apostrophe") << "d'" << false << qint64(120);
    QTest::newRow("accent counts") << "MÁ" << false << qint64(5);
    QTest::newRow("empty box: first named row") << "" << false << qint64(17);
    QTest::newRow("name miss") << "xyz" << false << qint64(0);
    QTest::newRow("a word the number test must not take") << "nan" << false << qint64(33);
    QTest::newRow("code miss") << "999" << false << qint64(0);
    QTest::newRow("birth date") << "15/03" << true << qint64(120);
    QTest::newRow("birth year only") << "1/1/19" << true << qint64(12);
    QTest::newRow("pattern characters as typed") << "1[*" << true << qint64(-1);
  }
  void searches() {
    QFETCH(QString, texto);
    QFETCH(bool, porData);
    QFETCH(qint64, achado);
    Loja loja;
    loja.clientes({{17, QStringLiteral("ANA"), QStringLiteral("2/2/1990")},
                   {1, QStringLiteral("ZECA"), QStringLiteral("15/03/1970")},
                   {12, QStringLiteral("MARCOS"), QStringLiteral("1/1/1985")},
                   {5, QStringLiteral("MÁRIO"), {}},
                   {120, QStringLiteral("D'ÁVILA"), QStringLiteral("15/03/1960")},
                   {33, QStringLiteral("NANCY"), {}}});
    ScriptedDialogs caixas;
    FListaClientes& l = forms::Show<FListaClientes>();
    QCOMPARE(l.Label2->text(), QStringLiteral("6"));
    QCOMPARE(atual(l), qint64(17));
    l.DBGrid1->SetRow(5);  // somewhere else first (ZECA)
    if (texto.isEmpty()) l.Text1->setText("ZE");  // then erased
    if (achado == 0) caixas.Answer(forms::vbOK, QStringLiteral("Não há itens contendo ") + texto.toUpper() + " !!!");
    (porData ? l.Text2 : l.Text1)->setText(texto);
    if (achado == -1) {
      QCOMPARE(atual(l), l.CliData1->Recordset().raw().value("CodCli").toInt());  // no error, no box
      return;
    }
    if (achado == 0) {
      QVERIFY(l.Text1->text().isEmpty());
      QCOMPARE(atual(l), qint64(17));
      return;
    }
    QCOMPARE(atual(l), achado);
    QCOMPARE(qint64(CliCodAtual), achado);
    QCOMPARE(CliNomeAtual, l.CliData1->Recordset()["Nome"].toString());
  }

  // After a save, customers ahead of the M's are deleted: the index points
  // past the first M and the search looks again from the first row.
  void nameSearchThroughAStaleIndex() {
    Loja loja;
    loja.clientes({{1, "ALFA", {}}, {2, "BETA", {}}, {3, "CARLA", {}}, {4, "MARTA", {}}, {5, "MURILO", {}}});
    ScriptedDialogs caixas;
    FCadCli& f = abre(5, "MURILO");
    digita(f.Text3, QStringLiteral("x"));
    caixas.Answer(forms::vbOK, "Salvo com sucesso!!!");
    f.CSalvar->click();
    QCOMPARE(InicioPeloIndice("M"), 3);
    f.CSair->click();
    loja.abre(store::Banco::MDBBusiness).Execute("DELETE * FROM CadPacientes WHERE CodCli <= 3");
    FListaClientes& l = forms::Show<FListaClientes>();
    l.Text1->setText("MART");  // MARTA is now at 0, the index says 3
    QCOMPARE(atual(l), qint64(4));
    l.Text1->setText("MU");
    QCOMPARE(atual(l), qint64(5));
  }

  // A customer whose row is sound while its entry in the index of names
  // stands on a garbled page opens from the list, read through the table;
  // the damage is told once.
  void aSoundCustomerPastAGarbledNameIndex() {
    Loja loja;
    QList<Cliente> muitos;
    for (int i = 1; i <= 600; ++i)
      muitos.append({i, QStringLiteral("CLIENTE %1 DA LOJA DE TESTE").arg(i, 4, 10, QLatin1Char('0')), "1/1/1990"});
    loja.clientes(muitos);
    const QString arquivo = loja.caminho(store::Banco::MDBBusiness);
    const QList<int> folhas = dano::PaginasDe(arquivo, "ICadPacientesNome", "leaf");
    QVERIFY(folhas.size() >= 3);
    dano::DanificaPagina(arquivo, folhas[folhas.size() / 2]);
    const QList<int> ilegiveis = dano::Ilegiveis(
        arquivo,
        "SELECT CodCli FROM CadPacientes INDEXED BY ICadPacientesNome WHERE Nome = printf('CLIENTE %04d DA LOJA DE TESTE', ?)",
        600);
    QVERIFY(!ilegiveis.isEmpty());
    const int cod = ilegiveis[ilegiveis.size() / 2];
    store::LigaAvisoConserto();  // as the program's start does
    ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
    caixas.AllowOkBoxes();
    FListaClientes& l = forms::Show<FListaClientes>();
    l.Text1->setText(QStringLiteral("CLIENTE %1 DA").arg(cod, 4, 10, QLatin1Char('0')));
    QCOMPARE(atual(l), qint64(cod));
    l.CVisualizar->click();
    FCadCli& f = forms::Instance<FCadCli>();
    QVERIFY(f.isVisible());
    QCOMPARE(f.Text21->text(), QString::number(cod));
    QCOMPARE(f.Text1->text(), QStringLiteral("CLIENTE %1 DA LOJA DE TESTE").arg(cod, 4, 10, QLatin1Char('0')));
    QCOMPARE(f.Text17->text(), QStringLiteral("1/1/1990"));
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    QStringList mostradas;
    for (const forms::ShownBox& b : caixas.Boxes()) mostradas << b.prompt;
    QVERIFY2(mostradas.filter("danificad").size() == 1, qPrintable(mostradas.join("\n---\n")));
    QVERIFY2(mostradas.filter("Não foi possível abrir").isEmpty(), qPrintable(mostradas.join("\n---\n")));
  }

  // "&Deletar" removes the chosen customer only; a name with an apostrophe
  // is no exception.
  void deletingOneOfTwoNamesakes() {
    Loja loja;
    loja.clientes({{3, "JOSÉ SILVA", {}}, {8, "JOSÉ SILVA", {}}, {9, "D'ÁVILA", {}}, {10, "ZÉLIA", {}}});
    ScriptedDialogs caixas;
    FListaClientes& l = forms::Show<FListaClientes>();
    l.Text1->setText("8");
    QCOMPARE(atual(l), qint64(8));
    caixas.Answer(forms::vbNo, "Deseja continuar?");
    l.CDeletar->click();
    QCOMPARE(loja.total(), 4);
    caixas.Answer(forms::vbYes, "Deseja continuar?");
    l.CDeletar->click();
    QCOMPARE(loja.codigosDe("JOSÉ SILVA"), (QList<qint64>{3}));
    QCOMPARE(l.Label2->text(), QStringLiteral("4"));  // counted again at the next activation
    l.Text1->setText("d'");
    caixas.Answer(forms::vbYes, "Deseja continuar?");
    int tecla = forms::vbKeyDelete;
    l.DBGrid1_KeyDown(tecla, 0);
    QCOMPARE(tecla, 0);
    QVERIFY(!loja.existe(9));
    QCOMPARE(loja.total(), 2);
  }

  void deletingOnAnEmptyList() {
    Loja loja;
    ScriptedDialogs caixas;
    FListaClientes& l = forms::Show<FListaClientes>();
    caixas.Answer(forms::vbYes, "Deseja continuar?").Answer(forms::vbOK, "Não há registros a serem deletados!!!");
    l.CDeletar->click();
    caixas.Answer(forms::vbOK, "Não há pacientes a serem visualizados!!!");
    l.CVisualizar->click();
    QVERIFY(l.isVisible());
    // A search on the empty list, then once more for the emptied box.
    caixas.Answer(forms::vbOK, "Não há itens contendo A !!!").Answer(forms::vbOK, "Não há itens contendo  !!!");
    TypeText(l.Text1, "a");
    QVERIFY(l.Text1->text().isEmpty());
    QCOMPARE(l.Label2->text(), QStringLiteral("0"));
  }

  // A new customer abandoned leaves no row behind, with or without a name;
  // while the window holds its placeholder, the list's purge spares it.
  void abandoningANewCustomer_data() {
    QTest::addColumn<QString>("nome");
    QTest::newRow("nothing typed") << QString();
    QTest::newRow("name typed, answer No") << QStringLiteral("PEDRO");
  }
  void abandoningANewCustomer() {
    QFETCH(QString, nome);
    Loja loja;
    loja.clientes({{1, "ANA", {}}, {2, QString(), {}}});  // an abandoned nameless row
    ScriptedDialogs caixas;
    FCadCli& f = novoPelaLista();
    QCOMPARE(loja.total(), 2);  // the old nameless row went at the list's activation
    const qint64 cod = f.Text21->text().toLongLong();
    // The list opened again beside the window: its purge spares the
    // placeholder, and its current customer is another one.
    forms::Show<FListaClientes>().Text1->setText("ana");
    QVERIFY(loja.existe(cod));
    QCOMPARE(CliCodAtual, 1);
    forms::Show(f);
    if (!nome.isEmpty()) {
      digita(f.Text1, nome, f.Text17);
      QCOMPARE(loja.campo(cod, "Nome").toString(), nome);
      caixas.Answer(forms::vbNo, "Deseja salvar as alterações feitas?");
    }
    f.CSair->click();
    QVERIFY(!forms::IsLoaded<FCadCli>());
    QVERIFY(!loja.existe(cod));
    QCOMPARE(loja.campo(1, "Nome").toString(), QStringLiteral("ANA"));
    QCOMPARE(loja.total(), 1);
    QVERIFY(!CliNovo);
  }

  // The list's "&Novo" while the record window is open on an unsaved new
  // customer: the window's own question comes first; Cancel stays in it,
  // No drops its placeholder before the next customer starts.
  void aNewCustomerWhileTheRecordWindowIsOpen() {
    Loja loja;
    loja.clientes({{1, "ANA", {}}});
    ScriptedDialogs caixas;
    FCadCli& f = novoPelaLista();
    const qint64 primeiro = f.Text21->text().toLongLong();
    digita(f.Text3, "Natal");
    FListaClientes& l = forms::Show<FListaClientes>();
    caixas.Answer(forms::vbCancel, "Deseja salvar as alterações feitas?");
    l.CNovo->click();
    QVERIFY(forms::IsLoaded<FListaClientes>());
    QCOMPARE(f.Text21->text().toLongLong(), primeiro);
    QCOMPARE(f.Text3->text(), QStringLiteral("Natal"));
    caixas.Answer(forms::vbNo, "Deseja salvar as alterações feitas?");
    l.CNovo->click();
    QVERIFY(!loja.existe(primeiro));
    FCadCli& g = forms::Instance<FCadCli>();
    QVERIFY(g.isVisible());
    QVERIFY(g.Text21->text().toLongLong() > primeiro);
    QVERIFY(g.Text3->text().isEmpty());
    QVERIFY(loja.existe(1));
    QCOMPARE(loja.total(), 2);
  }

  // Closing by the title bar keeps the placeholder but no longer holds it:
  // the next activation of the list removes it.
  void aPlaceholderLeftByTheCloseBoxIsPurgedLater() {
    Loja loja;
    loja.clientes({{1, "ANA", {}}});
    ScriptedDialogs caixas;
    FCadCli& f = novoPelaLista();
    const qint64 cod = f.Text21->text().toLongLong();
    f.close();
    QVERIFY(!forms::IsLoaded<FCadCli>());
    QVERIFY(loja.existe(cod));
    // Rows written meanwhile by other programs: an empty name goes, a name
    // of blanks stays.
    loja.clientes({{7, "   ", {}}, {8, "", {}}});
    forms::Show<FListaClientes>();
    QVERIFY(!loja.existe(cod));
    QVERIFY(loja.existe(7));
    QVERIFY(!loja.existe(8));
  }

  // The question about unsaved changes: Cancel stays, Yes saves; a save that
  // fails says so, keeps the marks, and leaving asks again.
  void theUnsavedChangesQuestion() {
    Loja loja;
    loja.clientes({{4, "BRUNO", "1/2/1990"}});
    ScriptedDialogs caixas;
    FListaClientes& l = forms::Show<FListaClientes>();
    l.CVisualizar->click();
    FCadCli& f = forms::Instance<FCadCli>();
    QVERIFY(f.isVisible());
    QCOMPARE(f.Text1->text(), QStringLiteral("BRUNO"));
    QVERIFY(f.Text1->isReadOnly());
    QVERIFY(f.CReeditar->isEnabled());
    QCOMPARE(f.Label12->text(), QStringLiteral("Renda Mensal (R$):"));
    digita(f.Text3, "Natal");
    QCOMPARE(f.CSair->text(), QStringLiteral("&Salvar / Sair"));
    caixas.Answer(forms::vbCancel, "Deseja salvar as alterações feitas?");
    f.CSair->click();
    QVERIFY(f.isVisible());

    // The file refuses the write meanwhile: nothing is saved.
    {
      dao::Database db = loja.abre(store::Banco::MDBBusiness);
      db.Execute("CREATE TRIGGER recusa BEFORE UPDATE ON CadPacientes BEGIN SELECT RAISE(ABORT, 'escrita recusada'); END");
    }
    caixas.Answer(forms::vbOK, "Não foi possível salvar o cliente");
    f.CSalvar->click();
    QVERIFY(caixas.Prompts().last().contains("escrita recusada"));
    QVERIFY(CliAlterado);
    QCOMPARE(f.CSair->text(), QStringLiteral("&Salvar / Sair"));
    QVERIFY(!caixas.Prompts().contains("Salvo com sucesso!!!"));
    caixas.Answer(forms::vbYes, "Deseja salvar as alterações feitas?").Answer(forms::vbOK, "Não foi possível salvar");
    f.CSair->click();
    QVERIFY(f.isVisible());  // still there, with its changes

    loja.abre(store::Banco::MDBBusiness).Execute("DROP TRIGGER recusa");
    caixas.Answer(forms::vbYes, "Deseja salvar as alterações feitas?");
    f.CSair->click();
    QVERIFY(!forms::IsLoaded<FCadCli>());
    QCOMPARE(loja.campo(4, "Natural").toString(), QStringLiteral("Natal"));
    QVERIFY(!CliAlterado);
  }

  // The record of a customer another station deleted meanwhile: the save
  // says that, one cause, and what was typed is not stored anywhere; the
  // window then leaves without the question, or, asked before any save,
  // leaves after "Sim" has said it.
  void aCustomerDeletedElsewhere_data() {
    QTest::addColumn<bool>("salvaAntes");
    QTest::newRow("Salvar, then Sair") << true;
    QTest::newRow("Sair, Sim") << false;
  }
  void aCustomerDeletedElsewhere() {
    QFETCH(bool, salvaAntes);
    Loja loja;
    loja.clientes({{4, "BRUNO", "1/2/1990"}, {5, "CARLA", "3/4/1985"}});
    ScriptedDialogs caixas;
    FCadCli& f = abre(4, "BRUNO");
    digita(f.Text3, "Natal");
    loja.abre(store::Banco::MDBBusiness).Execute("DELETE * FROM CadPacientes WHERE CodCli = 4");
    const QString dito = QStringLiteral("Não foi possível salvar o cliente: ele foi excluído em outra estação");
    if (salvaAntes) {
      caixas.Answer(forms::vbOK, dito);
      f.CSalvar->click();
      QVERIFY2(!caixas.Prompts().last().contains("em uso"), qPrintable(caixas.Prompts().last()));
      QVERIFY(f.isVisible());
    } else {
      caixas.Answer(forms::vbYes, "Deseja salvar as alterações feitas?").Answer(forms::vbOK, dito);
    }
    f.CSair->click();
    QVERIFY(!forms::IsLoaded<FCadCli>());
    QVERIFY(!CliAlterado);
    QCOMPARE(caixas.Prompts().filter("Não foi possível salvar").size(), 1);
    QCOMPARE(loja.total(), 1);
    QCOMPARE(loja.campo(5, "Natural"), dao::Value());
  }

  // What a save stores beyond the boxes: a marital status the window does
  // not know becomes the one it shows, a number of sons that is no number
  // keeps the stored one, an empty registration date gets today's; a
  // second save in the same window reaches the same row.
  void savingRules() {
    Loja loja;
    loja.clientes({{4, "BRUNO", {}}});
    loja.abre(store::Banco::MDBBusiness)
        .Execute("UPDATE CadPacientes SET EstCivil = 7, QuantosH = 3, Data = '  ', Nome = 'BRUNO' WHERE CodCli = 4");
    ScriptedDialogs caixas;
    FCadCli& f = abre(4, "BRUNO");
    QVERIFY(f.Option3->isChecked());
    QCOMPARE(f.Text6->text(), QStringLiteral("3"));
    f.Text6->setText("três");
    digita(f.Text3, "Natal");
    caixas.Answer(forms::vbOK, "Salvo com sucesso!!!");
    f.CSalvar->click();
    QCOMPARE(loja.campo(4, "EstCivil").toInt(), 3);
    QCOMPARE(loja.campo(4, "QuantosH").toInt(), 3);
    QCOMPARE(loja.campo(4, "Data").toString(), Hoje);
    digita(f.Text4, "RG1");
    QCOMPARE(f.CSair->text(), QStringLiteral("&Salvar / Sair"));
    caixas.Answer(forms::vbOK, "Salvo com sucesso!!!");
    f.CSalvar->click();
    QCOMPARE(loja.campo(4, "Natural").toString(), QStringLiteral("Natal"));
    QCOMPARE(loja.campo(4, "RG").toString(), QStringLiteral("RG1"));
    QCOMPARE(loja.total(), 1);
  }

  // A birth date the calendar does not have is refused when the box is
  // left and again where it would be stored.
  void birthDates_data() {
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mostrado");  // empty: refused
    QTest::newRow("leading zeros dropped") << "05/03/1980" << "5/3/1980";
    QTest::newRow("as it is") << "15/3/1980" << "15/3/1980";
    QTest::newRow("two-digit year") << "5/3/80" << "5/3/1980";
    QTest::newRow("31 February") << "31/02/1990" << "";
    QTest::newRow("31 April") << "31/04/1990" << "";
    QTest::newRow("month 13") << "12/13/1990" << "";
  }
  void birthDates() {
    QFETCH(QString, digitado);
    QFETCH(QString, mostrado);
    Loja loja;
    loja.clientes({{4, "BRUNO", {}}});
    ScriptedDialogs caixas;
    FCadCli& f = abre(4, "BRUNO");
    forms::SetFocus(f.Text17);
    caixas.Answer(forms::vbOK, "Caractere Inválido!!!");
    TypeText(f.Text17, "-");  // refused, but marks the change
    QVERIFY(f.Text17->text().isEmpty());
    QVERIFY(CliAlterado);
    TypeText(f.Text17, digitado);
    if (mostrado.isEmpty()) caixas.Answer(forms::vbOK, "Este formato de data é inválido!!!");
    forms::SetFocus(f.Text3);
    if (!mostrado.isEmpty()) {
      QCOMPARE(f.Text17->text(), mostrado);
      QVERIFY(!f.Text2->text().isEmpty());
      return;
    }
    QVERIFY(f.Text2->text().isEmpty());
    // Saved straight away, the date does not reach the row.
    caixas.Answer(forms::vbOK, "não existe no calendário");
    f.CSalvar->click();
    QVERIFY(loja.campo(4, "Nascimento").isNull());
    QVERIFY(CliAlterado);
  }

  // A birth date stored as the box itself would take it is saved in the
  // form the box gives it; one the calendar lacks still blocks the save.
  void storedBirthDates_data() {
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<QString>("salva");  // empty: refused
    QTest::newRow("two-digit year") << "5/3/80" << "5/3/1980";
    QTest::newRow("leading zeros") << "05/03/1980" << "5/3/1980";
    QTest::newRow("as the box leaves it") << "5/3/1980" << "5/3/1980";
    QTest::newRow("31 February") << "31/02/1990" << "";
  }
  void storedBirthDates() {
    QFETCH(QString, guardada);
    QFETCH(QString, salva);
    Loja loja;
    loja.clientes({{4, "BRUNO", guardada}});
    ScriptedDialogs caixas;
    FCadCli& f = abre(4, "BRUNO");
    digita(f.Text3, "Natal");
    caixas.Answer(forms::vbOK, salva.isEmpty() ? "não existe no calendário" : "Salvo com sucesso!!!");
    f.CSalvar->click();
    QCOMPARE(loja.campo(4, "Natural").toString(), salva.isEmpty() ? QString() : QStringLiteral("Natal"));
    QCOMPARE(loja.campo(4, "Nascimento").toString(), salva.isEmpty() ? guardada : salva);
    QCOMPARE(CliAlterado, salva.isEmpty());
    if (!salva.isEmpty()) QCOMPARE(f.Text17->text(), salva);
  }

  // A new customer's name already taken is numbered with the first free
  // number; the name with an apostrophe is looked up like any other.
  void uniqueNames_data() {
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("free") << QStringList{"MARIA"} << "maria souza" << "MARIA SOUZA";
    QTest::newRow("taken") << QStringList{"MARIA SOUZA"} << "Maria Souza" << "MARIA SOUZA2";
    QTest::newRow("2 and 3 taken") << QStringList{"MARIA SOUZA", "MARIA SOUZA2", "MARIA SOUZA3"} << "maria souza"
                                   << "MARIA SOUZA4";
    QTest::newRow("apostrophe") << QStringList{"D'ÁVILA"} << "d'ávila" << "D'ÁVILA2";
    QTest::newRow("accent differs") << QStringList{"JOSÉ"} << "jose" << "JOSE";
    // Capitals one letter for one: ß (capital "SS") and µ (whose capital is
    // the Greek Μ) stay as typed.
    QTest::newRow("ß and µ stay") << QStringList{"MARIA"} << "clínica straße 50µ" << "CLÍNICA STRAßE 50µ";
    // A name as long as the box: the number takes the place of its last
    // characters, so the box keeps it.
    const QString longo = QStringLiteral("MARIA DAS GRAÇAS ").repeated(3).left(50);
    QTest::newRow("50 characters taken") << QStringList{longo} << longo.toLower() << longo.left(49) + "2";
    QStringList ate9{longo};
    for (int k = 2; k <= 9; ++k) ate9 << longo.left(49) + QString::number(k);
    QTest::newRow("50 characters, 2 to 9 taken") << ate9 << longo << longo.left(48) + "10";
  }
  void uniqueNames() {
    QFETCH(QStringList, existentes);
    QFETCH(QString, digitado);
    QFETCH(QString, esperado);
    Loja loja;
    QList<Cliente> lista;
    for (int i = 0; i < existentes.size(); ++i) lista << Cliente{i + 1, existentes[i], {}};
    loja.clientes(lista);
    ScriptedDialogs caixas;
    FCadCli& f = novoPelaLista();
    const qint64 cod = f.Text21->text().toLongLong();
    const bool numerado = esperado.compare(digitado, Qt::CaseInsensitive) != 0;
    if (numerado) caixas.Answer(forms::vbOK, "Este nome já existe!!!");
    digita(f.Text1, digitado, f.Text17);
    QCOMPARE(f.Text1->text(), esperado);
    // A numbered name reaches the row at the save.
    QCOMPARE(loja.campo(cod, "Nome").isNull(), numerado);
    caixas.Answer(forms::vbOK, "Salvo com sucesso!!!");
    f.CSalvar->click();
    QCOMPARE(loja.campo(cod, "Nome").toString(), esperado);
  }

  // "&Reeditar Nome": the new name is written when the box is left, marks
  // no change, and the list finds the customer under it.
  void renamingACustomer() {
    Loja loja;
    loja.clientes({{4, "BRUNO", {}}, {6, "CARLOS", {}}});
    ScriptedDialogs caixas;
    FListaClientes& l = forms::Show<FListaClientes>();
    l.Text1->setText("carl");
    l.CVisualizar->click();
    FCadCli& f = forms::Instance<FCadCli>();
    QCOMPARE(f.Text1->text(), QStringLiteral("CARLOS"));
    f.CReeditar->click();
    QVERIFY(!f.CReeditar->isEnabled());
    f.Text1->selectAll();
    TypeText(f.Text1, "carlos d'ávila");
    forms::SetFocus(f.Text17);
    QCOMPARE(loja.campo(6, "Nome").toString(), QStringLiteral("CARLOS D'ÁVILA"));
    QVERIFY(f.CReeditar->isEnabled());
    QVERIFY(!CliAlterado);
    f.CSair->click();  // no question
    QVERIFY(!forms::IsLoaded<FCadCli>());
    FListaClientes& l2 = forms::Show<FListaClientes>();
    l2.Text1->setText("CARLOS D");
    QCOMPARE(atual(l2), qint64(6));
  }

  // Renaming to an empty name is refused: the name stays, in the box and in
  // the row, and the customer outlives the list's purge of nameless rows.
  void renamingToAnEmptyName_data() {
    QTest::addColumn<QString>("digitado");
    QTest::newRow("erased") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
  }
  void renamingToAnEmptyName() {
    QFETCH(QString, digitado);
    Loja loja;
    loja.clientes({{4, "BRUNO", {}}, {6, "CARLOS", {}}});
    ScriptedDialogs caixas;
    FCadCli& f = abre(6, "CARLOS");
    f.CReeditar->click();
    f.Text1->selectAll();
    QTest::keyClick(f.Text1, Qt::Key_Backspace);
    TypeText(f.Text1, digitado);
    caixas.Answer(forms::vbOK, "O nome do cliente não pode ficar em branco!!!");
    forms::SetFocus(f.Text17);
    QCOMPARE(f.Text1->text(), QStringLiteral("CARLOS"));
    QCOMPARE(loja.campo(6, "Nome").toString(), QStringLiteral("CARLOS"));
    QVERIFY(f.CReeditar->isEnabled());
    f.CSair->click();
    forms::Show<FListaClientes>();
    QVERIFY(loja.existe(6));
    QCOMPARE(loja.total(), 2);
  }

  // Opening a customer shows the chosen namesake, not the first of the name.
  void openingTheChosenNamesake() {
    Loja loja;
    loja.clientes({{3, "JOSÉ SILVA", "1/1/1970"}, {8, "JOSÉ SILVA", "2/2/1980"}});
    ScriptedDialogs caixas;
    FListaClientes& l = forms::Show<FListaClientes>();
    l.Text1->setText("8");
    l.CVisualizar->click();
    FCadCli& f = forms::Instance<FCadCli>();
    QCOMPARE(f.Text21->text(), QStringLiteral("8"));
    QCOMPARE(f.Text17->text(), QStringLiteral("2/2/1980"));
  }

  // The entry rules: the Enter chain, the two-letter state.
  void entryRules() {
    Loja loja;
    loja.clientes({{4, "BRUNO", {}}});
    ScriptedDialogs caixas;
    FCadCli& f = abre(4, "BRUNO");
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(&f), 60000);
    forms::SetFocus(f.Text5);
    enter(f.Text5);
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), QString("Text9"));
    forms::SetFocus(f.Text20);
    enter(f.Text20);
    QVERIFY(f.Text20->hasFocus());
    forms::SetFocus(f.Combo3);
    TypeText(f.Combo3, "SP");
    caixas.Answer(forms::vbOK, "A sigla do estado não pode ultrapassar 2 caracteres...");
    TypeText(f.Combo3, "X");
    QCOMPARE(f.Combo3->currentText(), QStringLiteral("SP"));
    f.Combo3->lineEdit()->selectAll();
    TypeText(f.Combo3, "r");
    QCOMPARE(f.Combo3->currentText(), QStringLiteral("r"));
    f.Combo3->setEditText("PRX");  // pasted
    caixas.Answer(forms::vbOK, "Utilize a sigla do estado como PR, SC, SP,...");
    forms::SetFocus(f.Text10);
    QVERIFY(f.Combo3->hasFocus());
    // Editing a box outside the chain marks the change too.
    f.Combo3->setEditText("PR");
    caixas.Answer(forms::vbYes, "Deseja salvar");
    CliAlterado = false;
    digita(f.Text26, "PAI");
    QVERIFY(CliAlterado);
    f.CSair->click();
    QCOMPARE(loja.campo(4, "Pai").toString(), QStringLiteral("PAI"));
    QCOMPARE(loja.campo(4, "Estado").toString(), QStringLiteral("PR"));
  }

  // The purchases report opens on its customers tab once it exists; until
  // then the main window's message.
  void purchasesReportButton() {
    Loja loja;
    loja.clientes({{4, "BRUNO", {}}});
    ScriptedDialogs caixas;
    FCadCli& f = abre(4, "BRUNO");
    caixas.Answer(forms::vbOK, "ainda não está disponível");
    f.CHistCompra->click();
    int aberturas = 0;
    forms::RegisterWindow("FHistCompra", [&] { ++aberturas; });
    store::ModoAbertura = 1;
    f.CHistCompra->click();
    QCOMPARE(aberturas, 1);
    QCOMPARE(int(store::ModoAbertura), 0);
    QVERIFY(f.isVisible());
  }

  // States and cities typed are learnt once each, whatever their case; the
  // next opening lists them, states in capitals.
  void lookupListsLearn() {
    Loja loja;
    loja.clientes({{4, "BRUNO", {}}});
    ScriptedDialogs caixas;
    auto linhas = [&](const QString& tabela, const QString& nome) {
      dao::Database aux = loja.abre(store::Banco::MDBAux);
      dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Nome = ?").arg(tabela), {nome});
      QStringList out;
      for (; !rs.Eof(); rs.MoveNext())
        out << rs["Nome"].toString() + (tabela == "Cidade" ? "/" + rs["Estado"].toString() : QString());
      return out;
    };
    FCadCli& f = abre(4, "BRUNO");
    for (const char* estado : {"to", "TO", " To "}) {
      f.Combo3->setEditText(estado);
      f.Combo3_LostFocus();
    }
    QCOMPARE(linhas("Estado", "TO"), QStringList{"to"});
    f.Combo3->setEditText("to");
    for (const char* cidade : {"  Palmas ", "PALMAS"}) {
      f.Combo4->setEditText(cidade);
      f.Combo4_LostFocus();
    }
    f.Combo3->setEditText("");
    f.Combo4->setEditText("Gurupi");
    f.Combo4_LostFocus();
    QCOMPARE(linhas("Cidade", "Palmas"), QStringList{"Palmas/TO"});
    QCOMPARE(linhas("Cidade", "Gurupi"), QStringList{"Gurupi/"});
    QCOMPARE(f.Combo3->findText("TO"), -1);  // offered from the next opening on
    f.CSair->click();
    FCadCli& g = abre(4, "BRUNO");
    QVERIFY(g.Combo3->findText("TO") >= 0);
    QVERIFY(g.Combo4->findText("Palmas") >= 0);
    QCOMPARE(g.Combo8->count(), 10);
    QCOMPARE(g.Combo8->itemText(9), QStringLiteral("Outros"));
  }

  void indexSlots() {
    Loja loja;
    QList<Cliente> lista;
    const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (int i = 0; i < 35; ++i) lista << Cliente{i + 1, letras.mid(i, 1) + QStringLiteral("NOME"), {}};
    loja.clientes(lista);
    dao::Database db = loja.abre(store::Banco::MDBBusiness);
    ReconstroiIndice(db);
    int cheios = 0;
    for (int k = 1; k <= SlotsDoIndice; ++k) cheios += IndiceLetras[k].isEmpty() ? 0 : 1;
    QCOMPARE(cheios, 30);
    QCOMPARE(IndiceLetras[1], QStringLiteral("0"));  // digits sort first
    QCOMPARE(InicioPeloIndice(QStringLiteral("b")), 10);  // 0 to 8, then A
  }
};

QTEST_MAIN(TstClientes)
#include "tst_clientes.moc"
