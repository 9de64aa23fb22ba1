#include <cstdio>

#include <QtTest>

#include "platform/dao/Hooks.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "purchasing/FCadForn.h"
#include "purchasing/Registro.h"
#include "purchasing/tests/Janelas.h"
#include "setup/LojaDeTeste.h"
#include "setup/RelogioDeTeste.h"
#include "store/Modulo.h"
#include "store/Versao.h"

using forms::ScriptedDialogs;
using purchasing::FCadForn;
using purchasing::test::ativa;
using purchasing::test::digitaNaCelula;

namespace {
const QString MsgSalvo = QStringLiteral("Salvo com Sucesso!!!");
const QString MsgDeletar = QStringLiteral("Tem certeza que deseja deletar?");
}  // namespace

class TstFornecedores : public QObject {
  Q_OBJECT
  std::unique_ptr<setup::LojaDeTeste> loja;

  dao::Database bd25() { return loja->abre(store::Banco::BD25); }
  qint64 fornecedor(const dao::Value& nome) {
    dao::Database db = bd25();
    db.Execute(QStringLiteral("INSERT INTO CadFornecedor (Nome) VALUES (?)"), {nome});
    return db.OpenRecordset(QStringLiteral("SELECT Cod FROM CadFornecedor ORDER BY Cod DESC")).value(0).toInt();
  }
  // Names in the table, in code order; "<null>" for a Null.
  QStringList nomes() {
    QStringList n;
    dao::Database db = bd25();
    for (dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Nome FROM CadFornecedor ORDER BY Cod")); !rs.Eof();
         rs.MoveNext())
      n << (rs["Nome"].isNull() ? QStringLiteral("<null>") : rs["Nome"].toString());
    return n;
  }
  dao::Value campo(qint64 cod, const QString& coluna) {
    dao::Database db = bd25();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM CadFornecedor WHERE Cod = ?"), {cod});
    return rs.Eof() ? dao::Value(QStringLiteral("<apagado>")) : rs.value(coluna);
  }
  FCadForn& abre() { return ativa(forms::Instance<FCadForn>()); }

 private slots:
  void initTestCase() { setup::ParaORelogio(); }
  void init() {
    loja = std::make_unique<setup::LojaDeTeste>();
    store::VerificaVersao();
  }
  void cleanup() {
    ScriptedDialogs caixas;
    forms::DestroyAll();
    loja.reset();
  }

  // Opening drops the rows left unnamed: empty, one or two blanks, Null.
  void aberturaApagaSemNome() {
    for (const dao::Value& n : {dao::Value(QString()), dao::Value(QStringLiteral(" ")), dao::Value(QStringLiteral("  ")),
                                dao::Value(), dao::Value(QStringLiteral("   ")), dao::Value(QStringLiteral(" B"))})
      fornecedor(n);
    FCadForn& f = abre();
    QCOMPARE(f.Caption(), QStringLiteral("Cadastro de Fornecedores"));
    QCOMPARE(nomes(), (QStringList{QStringLiteral("   "), QStringLiteral(" B")}));
    QVERIFY(store::FormPronto);
    QVERIFY(!f.CVoltarCot->isVisible());
  }

  // Two suppliers registered one after the other, as the user does: the new
  // row comes first with today's date, the name typed goes into it in
  // capitals, the panel waits for "Salvar", and the boxes take no more than
  // their columns hold.
  void doisNovosFornecedores() {
    fornecedor(QStringLiteral("AÇOS UNIDOS"));
    FCadForn& f = abre();
    const struct {
      QString digitado, gravado;
    } casos[] = {{QStringLiteral("distribuidora d'ávila à ü ÷"), QStringLiteral("DISTRIBUIDORA D'ÁVILA à ü ×")},
                 {QStringLiteral("bebidas são joão"), QStringLiteral("BEBIDAS SÃO JOÃO")}};
    QList<qint64> novos;
    for (const auto& c : casos) {
      f.CAdicionar->click();
      QCOMPARE(f.DBGrid1->Row(), 0);
      QCOMPARE(f.DBGrid1->Col(), int(FCadForn::ColNome));
      QCOMPARE(f.Text15->text(), QStringLiteral("31/12/2024"));
      QVERIFY(!f.Frame1->isEnabled() && !f.CAdicionar->isEnabled() && !f.CDeletar->isEnabled());
      const qint64 cod = f.Data1->Recordset()["Cod"].toInt();
      novos << cod;
      QCOMPARE(campo(cod, "Nome").toString(), QString());
      digitaNaCelula(f.DBGrid1, 0, FCadForn::ColNome, c.digitado);
      {
        ScriptedDialogs caixas;
        caixas.Answer(forms::vbOK, MsgSalvo);
        f.CSalvar->click();
        QCOMPARE(caixas.Boxes().first().icon, int(forms::vbInformation));
      }
      QCOMPARE(campo(cod, "Nome").toString(), c.gravado);
      QVERIFY(f.Frame1->isEnabled() && f.CAdicionar->isEnabled() && f.CDeletar->isEnabled());
      QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : f.Text54->objectName(),
               f.Text54->objectName());
      // typed past the columns' widths: cut at them, and the row is stored
      forms::test::TypeText(f.Text31, QStringLiteral("123456789"));
      QCOMPARE(f.Text31->text(), QStringLiteral("12345"));
      f.Text9->setText(QString(120, QLatin1Char('R')));
      f.Text7->setText(QStringLiteral("BLOCO C, TORRE NORTE"));
      f.Text54->setText(QString(80, QLatin1Char('4')));
      f.Text24->setPlainText(QString(300, QLatin1Char('o')));
      f.Text3->setText(QStringLiteral("vendas@exemplo.com.br"));
      f.Data1->UpdateRecord();
      QCOMPARE(campo(cod, "Num").toString(), QStringLiteral("12345"));
      QCOMPARE(campo(cod, "End").toString().size(), 50);
      QCOMPARE(campo(cod, "Bloco").toString(), QStringLiteral("BLOCO C, T"));
      QCOMPARE(campo(cod, "InscEst").toString().size(), 50);
      QCOMPARE(campo(cod, "Obs").toString().size(), 255);
      QCOMPARE(campo(cod, "EMail").toString(), QStringLiteral("vendas@exemplo.com.br"));
      QCOMPARE(campo(cod, "Data").toDate(), setup::MomentoDoTeste().date());
    }
    // the name cell takes no more than the column holds
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, FCadForn::ColNome));
    forms::test::TypeText(f.DBGrid1, QStringLiteral("x"));
    QLineEdit* celula = purchasing::test::editorAberto(f.DBGrid1);
    QVERIFY(celula);
    QCOMPARE(celula->maxLength(), 100);
    QTest::keyClick(celula, Qt::Key_Escape);
    f.Data1->UpdateControls();

    // another station added a supplier; coming back reads the list again
    fornecedor(QStringLiteral("ZÉ DAS COUVES"));
    forms::Form outra;
    outra.Show();
    ativa(f);
    QCOMPARE(f.DBGrid1->model()->rowCount(), 4);
    QCOMPARE(f.DBGrid1->CellText(0, FCadForn::ColNome), QStringLiteral("AÇOS UNIDOS"));
    QCOMPARE(f.Data1->Recordset().AbsolutePosition(), 0);

    // an edit in the panel is stored when the window closes
    f.DBGrid1->SetRow(1);
    const qint64 cod = f.Data1->Recordset()["Cod"].toInt();
    f.Text2->setPlainText(QStringLiteral("refrigerantes e sucos"));
    f.CSair->click();
    QVERIFY(!f.Loaded());
    QCOMPARE(campo(cod, "Produtos").toString(), QStringLiteral("refrigerantes e sucos"));
  }

  // A window closed while the new row is still unnamed leaves it; the next
  // opening removes it.
  void semNomeAteAProximaAbertura() {
    FCadForn& f = abre();
    f.CAdicionar->click();
    QCOMPARE(nomes(), QStringList{QString()});
    f.CSair->click();
    QCOMPARE(nomes(), QStringList{QString()});
    abre();
    QVERIFY(nomes().isEmpty());
  }

  void deletar_data() {
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("vazia");
    QTest::newRow("nao") << int(forms::vbNo) << false;
    QTest::newRow("sim") << int(forms::vbYes) << false;
    QTest::newRow("sim, lista vazia") << int(forms::vbYes) << true;
  }
  void deletar() {
    QFETCH(int, resposta);
    QFETCH(bool, vazia);
    if (!vazia) {
      fornecedor(QStringLiteral("ALFA"));
      fornecedor(QStringLiteral("BETA"));
      fornecedor(QStringLiteral("BETA"));
    }
    FCadForn& f = abre();
    if (!vazia) f.DBGrid1->SetRow(2);  // the second BETA
    const QStringList antes = nomes();
    ScriptedDialogs caixas;
    caixas.Answer(resposta, MsgDeletar);
    f.CDeletar->click();
    QCOMPARE(caixas.Boxes().first().buttons, int(forms::vbYesNo));
    QCOMPARE(caixas.Boxes().first().icon, 0);
    if (resposta == forms::vbNo || vazia) {
      QCOMPARE(nomes(), antes);
      return;
    }
    QCOMPARE(nomes(), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA")}));
    QCOMPARE(f.Data1->Recordset().AbsolutePosition(), 0);
  }

  // "Salvar Fornecedor" over no supplier, whichever way it went: the last
  // one deleted here, deleted at another station, lost in a repair at
  // another station. A key typed while the gone supplier still showed is
  // told as not stored; then the boxes take no typing, the save says that
  // nothing was saved, and nothing is stored.
  void salvarSemFornecedor_data() {
    QTest::addColumn<QString>("como");
    QTest::newRow("o último deletado aqui") << "aqui";
    QTest::newRow("deletado em outra estação") << "outra estação";
    QTest::newRow("perdido no conserto de outra estação") << "conserto";
  }
  void salvarSemFornecedor() {
    QFETCH(QString, como);
    const qint64 cod = fornecedor(QStringLiteral("ALFA"));
    FCadForn& f = abre();
    QCOMPARE(f.DBGrid1->CellText(0, FCadForn::ColNome), QStringLiteral("ALFA"));
    ScriptedDialogs caixas;
    if (como == QLatin1String("aqui")) {
      caixas.Answer(forms::vbYes, MsgDeletar);
      f.CDeletar->click();
    } else if (como == QLatin1String("outra estação")) {
      bd25().Execute(QStringLiteral("DELETE * FROM CadFornecedor WHERE Cod = ?"), {cod});
      forms::test::TypeText(f.Text10, QStringLiteral("CENTRO"));  // still shown: the keys go in
      caixas.Answer(forms::vbOK, QStringLiteral("O fornecedor escolhido não está mais no arquivo: o registro foi excluído "
                                                "depois que a lista foi lida.\nO que foi digitado não foi gravado."));
      f.CSalvar->click();
    } else {
      // The repair's rebuilt copy, without the supplier, put in the file's place.
      const QString arquivo = f.Data1->DatabaseName;
      const QString refeito = arquivo + QStringLiteral(".consertado");
      QVERIFY(QFile::copy(arquivo, refeito));
      dao::OpenDatabase(refeito).Execute(QStringLiteral("DELETE * FROM CadFornecedor WHERE Cod = ?"), {cod});
      QVERIFY(std::rename(QFile::encodeName(refeito).constData(), QFile::encodeName(arquivo).constData()) == 0);
      dao::LookForReplacedFilesNow();
      caixas.Answer(forms::vbOK, QStringLiteral("O registro que estava na tela foi excluído"));
      forms::test::TypeText(f.Text10, QStringLiteral("C"));  // told, not typed
    }
    QCOMPARE(f.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(f.Text11->text(), QString());
    forms::test::TypeText(f.Text10, QStringLiteral("CENTRO"));
    QCOMPARE(f.Text10->text(), QString());
    caixas.Answer(forms::vbOK, QStringLiteral("Nenhum fornecedor está selecionado: nada foi salvo."));
    f.CSalvar->click();
    QVERIFY(!caixas.Prompts().contains(MsgSalvo));
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbExclamation));
    QVERIFY(nomes().isEmpty());
    // the next supplier is typed in as ever
    caixas.Answer(forms::vbOK, MsgSalvo);
    f.CAdicionar->click();
    digitaNaCelula(f.DBGrid1, 0, FCadForn::ColNome, QStringLiteral("BETA"));
    f.CSalvar->click();
    forms::test::TypeText(f.Text10, QStringLiteral("CENTRO"));
    QCOMPARE(f.Text10->text(), QStringLiteral("CENTRO"));
    caixas.Answer(forms::vbOK, MsgSalvo);
    f.CSalvar->click();
    QCOMPARE(nomes(), QStringList{QStringLiteral("BETA")});
    QCOMPARE(campo(f.Data1->Recordset()["Cod"].toInt(), "Bairro").toString(), QStringLiteral("CENTRO"));
  }

  // The quotation's picker opens the register with "Retornar" over "Sair";
  // it leads back to the picker and closes the register.
  void retornarParaCotacao() {
    purchasing::RegistraJanelas();
    int picker = 0;
    forms::RegisterWindow(QStringLiteral("FCotAddForn"), [&picker] { ++picker; });
    QVERIFY(forms::OpenRegistered(QStringLiteral("FCadFornCotacao")));
    FCadForn& f = forms::Instance<FCadForn>();
    QVERIFY(f.isVisible() && f.CVoltarCot->isVisible());
    QCOMPARE(f.CVoltarCot->geometry(), f.CSair->geometry());
    f.CVoltarCot->click();
    QCOMPARE(picker, 1);
    QVERIFY(!f.Loaded());
    QVERIFY(forms::OpenRegistered(QStringLiteral("FCadForn")));
    QVERIFY(!f.CVoltarCot->isVisible() && f.CSair->isVisible());
  }

  void naTela() {
    fornecedor(QStringLiteral("DISTRIBUIDORA DE ALIMENTOS BOA VISTA LTDA"));
    FCadForn& f = abre();
    purchasing::test::confereNaTela({&f});
  }
};

QTEST_MAIN(TstFornecedores)
#include "tst_fornecedores.moc"
