#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "setup/LojaDeTeste.h"
#include "stock/FCadGrupos.h"
#include "stock/FEstoque2.h"
#include "stock/Registro.h"
#include "store/Modulo.h"
#include "store/Versao.h"

using forms::ScriptedDialogs;
using stock::FCadGrupos;

namespace {

const QString MsgEditar = QStringLiteral("Para alterar dados você deve clicar no botão <Editar>");

QLineEdit* editorAberto(forms::DBGrid* grade) {
  for (QLineEdit* e : grade->viewport()->findChildren<QLineEdit*>())
    if (!e->isHidden()) return e;
  return nullptr;
}

// Types over the current cell as the user does: the first key on the list
// opens the cell, the rest go into it, then Enter.
void digita(forms::DBGrid* grade, const QString& texto) {
  forms::SetFocus(grade);
  forms::test::TypeText(grade, texto.left(1));
  QLineEdit* editor = editorAberto(grade);
  if (!editor) return;
  editor->selectAll();
  forms::test::TypeText(editor, texto + QLatin1Char('\r'));
  QCoreApplication::processEvents();
}

}  // namespace

class TstFCadGrupos : public QObject {
  Q_OBJECT
  std::unique_ptr<setup::LojaDeTeste> loja;

  dao::Database aux() { return loja->abre(store::Banco::MDBAux); }
  QStringList nomes(const QString& sql) {
    QStringList r;
    dao::Database db = aux();
    for (dao::Recordset rs = db.OpenRecordset(sql); !rs.Eof(); rs.MoveNext())
      r << (rs.value(0).isNull() ? QStringLiteral("<nulo>") : rs.value(0).toString());
    return r;
  }
  // Opened from the stock grid's group bar, as the shopkeeper does.
  FCadGrupos& abre() {
    stock::FEstoque2& e = forms::Show<stock::FEstoque2>();
    e.CCadGrupos->click();
    return forms::Get<FCadGrupos>();
  }

 private slots:
  void initTestCase() { stock::RegistraJanelas(); }
  void init() {
    loja = std::make_unique<setup::LojaDeTeste>();
    store::VerificaVersao();
  }
  void cleanup() {
    ScriptedDialogs caixas;
    forms::DestroyAll();
    loja.reset();
  }

  void gruposESubgrupos() {
    for (int vez = 0; vez < 2; ++vez) {  // the window twice in a row on the same shop
      FCadGrupos& f = abre();
      QVERIFY(f.isVisible());
      if (vez == 0) {
        // no group yet: no subgroup can be added
        ScriptedDialogs caixas;
        caixas.Answer(forms::vbOK, QStringLiteral("Para adicionar um subgrupo você deve antes cadastrar um grupo!"));
        f.CAddSub->click();
        QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
      }
      QCOMPARE(nomes(QStringLiteral("SELECT Nome FROM SubGrupo")).size(), vez);

      f.CAddGrupo->click();
      QCOMPARE(f.ModoEdicao, quint8(1));
      QCOMPARE(f.Data1->Recordset()["Nome"].toString(), QString());  // the new row heads the list
      QCOMPARE(f.Data2->Recordset().RecordCount(), 0);
      const QString grupo = vez == 0 ? QStringLiteral("doce's") : QStringLiteral("bebidas");
      digita(f.DBGrid1, grupo);
      {
        ScriptedDialogs caixas;
        caixas.Answer(forms::vbOK, QStringLiteral("Salvo com Sucesso!!!"));
        f.CSalvarGrupo->click();
      }
      QCOMPARE(f.ModoEdicao, quint8(0));
      QCOMPARE(f.Data1->Recordset()["Nome"].toString(), grupo.toUpper());
      QVERIFY(nomes(QStringLiteral("SELECT Nome FROM Grupo")).contains(grupo.toUpper()));

      // typing is refused again, one message per key, nothing changed
      {
        ScriptedDialogs caixas;
        caixas.Answer(forms::vbOK, MsgEditar).Answer(forms::vbOK, MsgEditar);
        forms::SetFocus(f.DBGrid1);
        forms::test::TypeText(f.DBGrid1, QStringLiteral("xy"));
        QCOMPARE(caixas.Boxes().first().icon, 0);
      }
      QVERIFY(nomes(QStringLiteral("SELECT Nome FROM Grupo")).contains(grupo.toUpper()));

      // a subgroup of the current group, typed at once
      f.CAddSub->click();
      digita(f.DBGrid2, QStringLiteral("goma"));
      {
        ScriptedDialogs caixas;
        caixas.Answer(forms::vbOK, QStringLiteral("Salvo com Sucesso!!!"));
        f.CSalvaSub->click();
      }
      QCOMPARE(f.Data2->Recordset()["Nome"].toString(), QStringLiteral("GOMA"));
      dao::Database db = aux();
      dao::Recordset s =
          db.OpenRecordset(QStringLiteral("SELECT * FROM SubGrupo WHERE Grupo = ?"), {grupo.toUpper()});
      QCOMPARE(s.RecordCount(), 1);
      QCOMPARE(s["Nome"].toString(), QStringLiteral("GOMA"));
      QCOMPARE(s["CodGrupo"].toInt(), f.Data1->Recordset()["Cod"].toInt());
      f.CSair->click();
      forms::Get<stock::FEstoque2>().CSair_Click();
    }
    // both groups reach the stock grid's group bar
    stock::FEstoque2& e = forms::Show<stock::FEstoque2>();
    QCOMPARE(e.Combo1->count(), 2);
    e.CSair_Click();
  }

  // Removing a group removes its subgroups (by the name shown) and leaves
  // the products alone; No changes nothing.
  void removeGrupo() {
    {
      dao::Database db = aux();
      db.Execute(QStringLiteral("INSERT INTO Grupo (Nome) VALUES ('A'), ('B')"));
      db.Execute(QStringLiteral("INSERT INTO SubGrupo (Nome, Grupo) VALUES ('X', 'A'), ('Y', 'A'), ('Z', 'B')"));
      dao::Database e = loja->abre(store::Banco::MDBEstoque);
      e.Execute(QStringLiteral("INSERT INTO Estoque (Produto, Grupo) VALUES ('P', 'A')"));
    }
    FCadGrupos& f = abre();
    QCOMPARE(f.GrupoAtual, QStringLiteral("A"));
    QCOMPARE(f.Data2->Recordset().RecordCount(), 2);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, QStringLiteral("Tem certeza que deseja remover este Grupo? "));
      f.CDelGrupo->click();
    }
    QCOMPARE(nomes(QStringLiteral("SELECT Nome FROM Grupo")).size(), 2);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, QStringLiteral("Tem certeza que deseja remover este Grupo? "));
      f.CDelGrupo->click();
    }
    QCOMPARE(nomes(QStringLiteral("SELECT Nome FROM Grupo")), QStringList{QStringLiteral("B")});
    QCOMPARE(nomes(QStringLiteral("SELECT Nome FROM SubGrupo")), QStringList{QStringLiteral("Z")});
    dao::Database e = loja->abre(store::Banco::MDBEstoque);
    QCOMPARE(e.OpenRecordset(QStringLiteral("SELECT Grupo FROM Estoque")).value(0).toString(), QStringLiteral("A"));
    // and a subgroup, after its question
    QCOMPARE(f.GrupoAtual, QStringLiteral("B"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, QStringLiteral("Tem certeza que deseja remover esta disciplina? "));
      f.CDelSub->click();
    }
    QVERIFY(nomes(QStringLiteral("SELECT Nome FROM SubGrupo")).isEmpty());
  }

  // Two groups of one name each list their own subgroups, by their codes;
  // one stored without a code shows under the name, in both.
  void gruposHomonimosListamOsSeus() {
    qint64 a1 = 0, a2 = 0;
    {
      dao::Database db = aux();
      db.Execute(QStringLiteral("INSERT INTO Grupo (Nome) VALUES ('A'), ('A')"));
      dao::Recordset g = db.OpenRecordset(QStringLiteral("SELECT Cod FROM Grupo ORDER BY Cod"));
      a1 = g.value(0).toInt();
      g.MoveNext();
      a2 = g.value(0).toInt();
      g.Close();
      db.Execute(QStringLiteral("INSERT INTO SubGrupo (Nome, Grupo, CodGrupo) VALUES ('X', 'A', ?), ('Y', 'A', ?)"), {a1, a2});
      db.Execute(QStringLiteral("INSERT INTO SubGrupo (Nome, Grupo) VALUES ('SEM CODIGO', 'A')"));
    }
    FCadGrupos& f = abre();
    const auto mostrados = [&f] {
      QStringList l;
      for (int r = 0; r < f.DBGrid2->Model()->rowCount(); ++r) l << f.DBGrid2->CellText(r, 0);
      return l;
    };
    for (const auto& [cod, proprio] : {std::pair{a1, QStringLiteral("X")}, std::pair{a2, QStringLiteral("Y")}}) {
      f.Data1->Recordset().FindFirst(QStringLiteral("Cod = ?"), {cod});
      QCoreApplication::processEvents();
      QCOMPARE(mostrados(), (QStringList{QStringLiteral("SEM CODIGO"), proprio}));
      QCOMPARE(f.CodGrupoAtual, cod);
    }
  }

  // Removing a group removes its own subgroups only: a group whose name
  // differs by an accent keeps its own.
  void removeSoOsSubgruposDoGrupo_data() {
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("outro");
    QTest::newRow("AGUA e ÁGUA") << "AGUA" << "ÁGUA";
    QTest::newRow("ÁGUA e AGUA") << "ÁGUA" << "AGUA";
    QTest::newRow("ACAO e AÇÃO") << "ACAO" << "AÇÃO";
  }
  void removeSoOsSubgruposDoGrupo() {
    QFETCH(QString, grupo);
    QFETCH(QString, outro);
    {
      dao::Database db = aux();
      db.Execute(QStringLiteral("INSERT INTO Grupo (Nome) VALUES (?), (?)"), {grupo, outro});
      db.Execute(QStringLiteral("INSERT INTO SubGrupo (Nome, Grupo) VALUES ('X', ?), ('Y', ?), ('Z', ?)"),
                 {grupo, outro, grupo.toLower()});
    }
    FCadGrupos& f = abre();
    f.Data1->Recordset().FindFirst(QStringLiteral("Nome = ?"), {grupo});
    QCoreApplication::processEvents();
    QCOMPARE(f.GrupoAtual, grupo);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, QStringLiteral("Tem certeza que deseja remover este Grupo? "));
      f.CDelGrupo->click();
    }
    QCOMPARE(nomes(QStringLiteral("SELECT Nome FROM Grupo")), QStringList{outro});
    QCOMPARE(nomes(QStringLiteral("SELECT Nome FROM SubGrupo")), QStringList{QStringLiteral("Y")});
  }

  // A write the file refuses (here its own rule; a lock held by another
  // station or a damaged page alike) is told in a box that names what
  // failed, and the lists show what the file holds: nothing shown as done.
  void umaEscritaRecusadaEhDita_data() {
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("recusa");  // the write the file refuses
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QStringList>("grupos");  // as the file keeps them
    QTest::addColumn<QStringList>("subgrupos");
    const QStringList todos{QStringLiteral("A"), QStringLiteral("B")};
    const QStringList subs{QStringLiteral("X"), QStringLiteral("Y")};
    QTest::newRow("incluir grupo") << "CAddGrupo" << "INSERT ON Grupo" << "Não foi possível incluir o grupo!!!" << todos << subs;
    // The group goes with its subgroups or nothing goes: none is left
    // without its group, nor a group without the subgroups it had.
    QTest::newRow("remover grupo") << "CDelGrupo" << "DELETE ON Grupo" << "Não foi possível remover o grupo!!!" << todos
                                   << subs;
    QTest::newRow("remover os subgrupos do grupo")
        << "CDelGrupo" << "DELETE ON SubGrupo" << "Não foi possível remover o grupo!!!" << todos << subs;
    QTest::newRow("remover subgrupo") << "CDelSub" << "DELETE ON SubGrupo" << "Não foi possível remover o subgrupo!!!"
                                      << todos << subs;
  }
  void umaEscritaRecusadaEhDita() {
    QFETCH(QString, botao);
    QFETCH(QString, recusa);
    QFETCH(QString, aviso);
    QFETCH(QStringList, grupos);
    QFETCH(QStringList, subgrupos);
    {
      dao::Database db = aux();
      db.Execute(QStringLiteral("INSERT INTO Grupo (Nome) VALUES ('A'), ('B')"));
      db.Execute(QStringLiteral("INSERT INTO SubGrupo (Nome, Grupo) VALUES ('X', 'A'), ('Y', 'B')"));
      db.Execute(QStringLiteral("CREATE TRIGGER recusa BEFORE %1 BEGIN SELECT RAISE(ABORT, 'escrita recusada'); END").arg(recusa));
    }
    FCadGrupos& f = abre();
    QCOMPARE(f.GrupoAtual, QStringLiteral("A"));
    {
      ScriptedDialogs caixas;
      if (botao != QLatin1String("CAddGrupo")) caixas.Answer(forms::vbYes, QStringLiteral("Tem certeza"));
      caixas.Answer(forms::vbOK, aviso);
      f.findChild<QPushButton*>(botao)->click();
      QVERIFY2(caixas.Prompts().join(QString()).contains(QStringLiteral("escrita recusada")), qPrintable(caixas.Prompts().join('|')));
      QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
    }
    QCOMPARE(nomes(QStringLiteral("SELECT Nome FROM Grupo ORDER BY Nome")), grupos);
    QCOMPARE(nomes(QStringLiteral("SELECT Nome FROM SubGrupo ORDER BY Nome")), subgrupos);
    // the lists show what the file holds: the groups, the current one's subgroups
    QCOMPARE(f.Data1->Recordset().RecordCount(), grupos.size());
    QCOMPARE(f.ModoEdicao, quint8(0));
    QStringList mostrados;
    for (int r = 0; r < f.DBGrid2->Model()->rowCount(); ++r) mostrados << f.DBGrid2->CellText(r, 0);
    QStringList doGrupo;
    for (const QString& sub : subgrupos)
      if ((sub == QLatin1String("X") ? QStringLiteral("A") : QStringLiteral("B")) == f.GrupoAtual) doGrupo << sub;
    QCOMPARE(mostrados, doGrupo);
    f.grab().save(QDir::temp().filePath(QStringLiteral("balcora-FCadGrupos-%1.png").arg(QTest::currentDataTag()).replace(' ', '-')));
  }
};

QTEST_MAIN(TstFCadGrupos)
#include "tst_fcadgrupos.moc"
