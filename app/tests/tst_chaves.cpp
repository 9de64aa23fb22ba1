/*
 * Checks that the main window's cash register and unit price switches, the currency window and the
 * print header window keep what the user chose in the shop's tables rather than only in memory.
 * Each test builds a shop with bancada::Loja, starts the main window with bancada::Inicia and
 * scripts every message box it expects with ScriptedDialogs. It then reads the shop's rows back
 * through Linhas and Ultimo and, after Reativa or a full restart, the store globals and menu
 * checks. The two switches change nothing until Senha types the password on the panel the trigger
 * opened.
 */
#include <QComboBox>
#include <QtTest>

#include "Bancada.h"
#include "app/FCabecalho.h"
#include "app/FMoeda.h"
#include "app/PainelSenha.h"
#include "platform/forms/TestSupport.h"
#include "setup/RelogioDeTeste.h"
#include "store/Configuracao.h"
#include "store/Modulo.h"

using bancada::Reativa;
using forms::ScriptedDialogs;

namespace {

// Opens the database anew on each call and counts every row; the table name is joined into the SQL
// as given, so callers pass fixed table names.
int Linhas(setup::LojaDeTeste& loja, store::Banco banco, const QString& tabela) {
  dao::Database db = loja.abre(banco);
  return db.OpenRecordset("SELECT * FROM " + tabela).RecordCount();
}

// Reads the field from the row MoveLast lands on, which these tests take as the one last written.
dao::Value Ultimo(setup::LojaDeTeste& loja, store::Banco banco, const QString& tabela, const QString& campo) {
  dao::Database db = loja.abre(banco);
  dao::Recordset rs = db.OpenRecordset("SELECT * FROM " + tabela);
  rs.MoveLast();
  return rs[campo].value();
}

// A failed QVERIFY here only leaves this helper, so the calling test goes on.
void Senha(app::FPrincipal& p) {
  QVERIFY(p.Frame4->isVisible());
  p.Text1->setText("PORTEIRAFECHO");
  p.COK->click();
}

}  // namespace

class TstChaves : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setup::ParaORelogio(); }
  // Set before each test, so the money and date texts the windows build follow the Brazilian
  // format.
  void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  // Closing every window lets the next test's Inicia build the main window from scratch.
  void cleanup() { forms::DestroyAll(); }

  void cashRegisterSwitchIsReadBackByTheNextActivation() {
    bancada::Loja loja;
    auto* p = &bancada::Inicia();
    // Adds " [x]" to the caption of each checked item, so one comparison covers both captions and
    // both check marks.
    auto marcas = [&] {
      return QStringList{p->MCaixaHab->text() + (p->MCaixaHab->isChecked() ? " [x]" : ""),
                         p->MCaixaDes->text() + (p->MCaixaDes->isChecked() ? " [x]" : "")};
    };
    const QStringList desligado{"Habilitar o uso do Caixa", "Uso do Caixa Desabilitado [x]"};
    const QStringList ligado{"Uso do Caixa Habilitado [x]", "Desabilitar o uso do Caixa"};
    QCOMPARE(marcas(), desligado);  // an empty CxAux reads as off

    ScriptedDialogs caixas;
    p->MCaixaHab->trigger();
    QCOMPARE(marcas(), desligado);  // nothing changes before the password
    // The trigger only records which change the password will confirm: 14 here, and 27 and 26
    // below for turning unit price editing on and off.
    QCOMPARE(int(store::ModuloPedido), 14);
    caixas.Answer(forms::vbOK, "Caixa Habilitado com Sucesso!!!");
    Senha(*p);
    QCOMPARE(caixas.Boxes().last().icon, 0);
    QCOMPARE(int(store::CaixaHabilitado), 1);
    QCOMPARE(marcas(), ligado);
    QCOMPARE(Linhas(loja.loja, store::Banco::MDBF, "CxAux"), 1);
    QCOMPARE(Ultimo(loja.loja, store::Banco::MDBF, "CxAux", "Data").toDate(), setup::MomentoDoTeste().date());

    // Clearing the variable and then seeing 1 again after Reativa shows that the value comes back
    // from CxAux.
    store::CaixaHabilitado = 0;  // the table, not the variable, is what lasts
    Reativa();
    QCOMPARE(int(store::CaixaHabilitado), 1);
    QCOMPARE(marcas(), ligado);

    p->MCaixaDes->trigger();
    caixas.Answer(forms::vbOK, "Caixa Desabilitado com Sucesso!!!");
    Senha(*p);
    QCOMPARE(marcas(), desligado);
    // Still one row: switching off rewrites the row that switching on wrote and adds none.
    QCOMPARE(Linhas(loja.loja, store::Banco::MDBF, "CxAux"), 1);

    {  // a value that is neither: no item marked, captions kept
      dao::Database f = loja.loja.abre(store::Banco::MDBF);
      // Stores a value that is neither on nor off, bypassing the menu.
      store::GravaConfiguracao(f, "CxAux", "Hab", 2);
    }
    Reativa();
    QCOMPARE(int(store::CaixaHabilitado), 2);
    QCOMPARE(marcas(), (QStringList{"Habilitar o uso do Caixa", "Uso do Caixa Desabilitado"}));

    p->MCaixaHab->trigger();
    caixas.Answer(forms::vbOK, "Caixa Habilitado com Sucesso!!!");
    Senha(*p);
    // A full restart, not only Reativa, must also find the switch on.
    forms::DestroyAll();  // the next start
    p = &bancada::Inicia();
    QCOMPARE(int(store::CaixaHabilitado), 1);
    QCOMPARE(marcas(), ligado);
  }

  void unitPriceSwitchIsReadBackByTheNextActivation() {
    bancada::Loja loja;
    auto& p = bancada::Inicia();
    QVERIFY(!p.MVEEdit->isChecked());
    QCOMPARE(int(store::PermiteEditarVU), 0);
    const int antes = Linhas(loja.loja, store::Banco::MDBAux, "VUEdit");

    ScriptedDialogs caixas;
    p.MVEEdit->trigger();
    QVERIFY(!p.MVEEdit->isChecked());
    QCOMPARE(int(store::ModuloPedido), 27);
    // the value is fixed at the click: coming back before the password
    // does not change it
    Reativa();
    caixas.Answer(forms::vbOK, "Aplicado com Sucesso!!!");
    Senha(p);
    QVERIFY(p.MVEEdit->isChecked());
    QCOMPARE(int(store::PermiteEditarVU), 1);

    store::PermiteEditarVU = 0;
    Reativa();
    QCOMPARE(int(store::PermiteEditarVU), 1);
    QVERIFY(p.MVEEdit->isChecked());

    p.MVEEdit->trigger();
    QCOMPARE(int(store::ModuloPedido), 26);
    caixas.Answer(forms::vbOK, "Aplicado com Sucesso!!!");
    Senha(p);
    QVERIFY(!p.MVEEdit->isChecked());
    Reativa();
    QCOMPARE(int(store::PermiteEditarVU), 0);
    // every use adds a row
    QCOMPARE(Linhas(loja.loja, store::Banco::MDBAux, "VUEdit"), antes + 2);
  }

  void currencyWindow() {
    bancada::Loja loja;
    bancada::Inicia();
    ScriptedDialogs caixas;
    auto& m = forms::Show<app::FMoeda>();
    QCOMPARE(m.Combo1->currentText(), QStringLiteral("R$"));
    QStringList lista;
    for (int i = 0; i < m.Combo1->count(); ++i) lista << m.Combo1->itemText(i);
    QCOMPARE(lista, (QStringList{"R$", "AKZ", "US$", "€"}));

    // Text made only of spaces counts as blank and is refused, and the window stays open.
    m.Combo1->setEditText("   ");
    caixas.Answer(forms::vbOK, "Este campo não pode ser deixado em branco!!!");
    m.CAplicar->click();
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
    QVERIFY(m.isVisible());
    QCOMPARE(Ultimo(loja.loja, store::Banco::MDBAux, "Moeda", "Nome").toString(), QStringLiteral("R$"));

    m.Combo1->setEditText("US$");
    caixas.Answer(forms::vbOK, "Executado com Sucesso!!! A moeda do sistema é ( US$ ).\r\n\r\nAVISO: Não esqueça de "
                               "ajustar a moeda do Windows pelo Painel de Controle também para US$");
    m.CAplicar->click();
    QVERIFY(!forms::IsLoaded<app::FMoeda>());
    QCOMPARE(Ultimo(loja.loja, store::Banco::MDBAux, "Moeda", "Nome").toString(), QStringLiteral("US$"));
    // Showing the main window again is what loads the new symbol into store::SimboloMoeda.
    forms::Show<app::FPrincipal>();
    QCOMPARE(store::SimboloMoeda, QStringLiteral("US$"));

    // "Sair" stores nothing; a symbol longer than the column cannot be typed
    auto& m2 = forms::Show<app::FMoeda>();
    QCOMPARE(m2.Combo1->currentText(), QStringLiteral("US$"));
    m2.Combo1->setFocus();
    forms::test::TypeText(m2.Combo1->lineEdit(), "€€€€€€€€€€€€");
    // Twelve characters typed, ten kept: the editor stops at the column's length.
    QCOMPARE(m2.Combo1->currentText().size(), 10);
    m2.CSair->click();
    QCOMPARE(Ultimo(loja.loja, store::Banco::MDBAux, "Moeda", "Nome").toString(), QStringLiteral("US$"));
  }

  void printHeaderWindow() {
    bancada::Loja loja;
    bancada::Inicia();
    ScriptedDialogs caixas;
    auto& c = forms::Show<app::FCabecalho>();
    QCOMPARE(c.Text1->toPlainText(), QStringLiteral(" "));  // the row an empty table gets
    QCOMPARE(c.Text2->toPlainText(), QStringLiteral(" "));
    QCOMPARE(Linhas(loja.loja, store::Banco::MDBAux, "Cabecalho"), 1);

    // 256 characters, one more than the 255 the window allows.
    c.Text1->setPlainText(QString(256, 'x'));
    c.Text2->setPlainText("Obrigado pela preferência");
    caixas.Answer(forms::vbOK, "no máximo 255 caracteres");
    c.COk->click();
    QVERIFY(forms::IsLoaded<app::FCabecalho>());  // kept open, nothing lost

    c.Text1->setPlainText("Loja Exemplo\nRua das Flores, 10");
    c.close();  // the close box stores as "OK" does
    QVERIFY(!forms::IsLoaded<app::FCabecalho>());
    QCOMPARE(Ultimo(loja.loja, store::Banco::MDBAux, "Cabecalho", "Nome1").toString(),
             QStringLiteral("Loja Exemplo\nRua das Flores, 10"));
    QCOMPARE(Ultimo(loja.loja, store::Banco::MDBAux, "Cabecalho", "Nome2").toString(),
             QStringLiteral("Obrigado pela preferência"));
    // Still one row: storing rewrites the row the empty table got and adds none.
    QCOMPARE(Linhas(loja.loja, store::Banco::MDBAux, "Cabecalho"), 1);
    auto& c2 = forms::Show<app::FCabecalho>();
    QCOMPARE(c2.Text2->toPlainText(), QStringLiteral("Obrigado pela preferência"));
    c2.COk->click();
  }
};

QTEST_MAIN(TstChaves)
#include "tst_chaves.moc"
