#include <QtTest>
#include <sqlite3.h>

#include "store/Funcoes.h"
#include "Contas.h"
#include "Loja.h"
#include "app/tests/Dano.h"
#include "finance/FFinHist.h"
#include "finance/FPagar.h"
#include "finance/FReceb.h"
#include "platform/dao/tests/Fixture.h"
#include "platform/print/Backend.h"
#include "platform/print/ReportRunner.h"
#include "reports/Relatorios.h"
#include "store/Modulo.h"
#include "store/Relogio.h"

using finance::FContas;
using finance::FFinHist;
using finance::FPagar;
using finance::FReceb;
using forms::ScriptedDialogs;
using teste::clica;
using teste::digitaCelula;
using teste::reais;

namespace {

// The shop's clock stands still on this day, so that a run across
// midnight sees one day.
const QDate hoje(2025, 3, 14);

qint64 conta(const LojaCaixa& l, const QString& tabela, const QString& campoData, const QDate& vence, const char* valor,
             const QString& comentario) {
  dao::Database f = l.mdbf();
  dao::Recordset rs = f.OpenRecordset(tabela);
  rs.AddNew();
  if (vence.isValid()) rs[campoData] = vence;
  if (valor) rs["Valor"] = reais(valor);
  rs["Comentario"] = comentario;
  const qint64 cod = rs["Cod"].toInt();
  rs.Update();
  return cod;
}

QString marca(const LojaCaixa& l, const QString& tabela, qint64 cod) {
  dao::Database f = l.mdbf();
  dao::Recordset rs = f.OpenRecordset(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE Cod = ?"), {cod});
  return rs.Eof() ? QStringLiteral("<apagada>") : rs["Atrasada"].toString();
}

int linhas(const LojaCaixa& l, const QString& tabela) { return l.mdbf().OpenRecordset(tabela).RecordCount(); }

// The grid row that shows a comment.
int linhaDe(forms::DBGrid* grid, int col, const QString& texto) {
  for (int r = 0; r < grid->model()->rowCount(); ++r)
    if (grid->CellText(r, col) == texto) return r;
  return -1;
}

void cliente(const LojaCaixa& l, const QString& nome) {
  dao::Database b = l.loja.abre(store::Banco::MDBBusiness);
  b.Execute(QStringLiteral("INSERT INTO CadPacientes (Nome) VALUES (?)"), {nome});
}

}  // namespace

class TstContas : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    store::AcertaRelogio(QDateTime(hoje, QTime(10, 0)));
    reports::RegistraRelatorios();
  }
  void init() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    store::SimboloMoeda = QStringLiteral("R$");
  }
  void cleanup() { forms::DestroyAll(); }

  // A bill typed in, marked, printed and paid into the journal, which the
  // history shows.
  void contaAPagarDaDigitacaoAoPagamento() {
    LojaCaixa l;
    const qint64 vencida = conta(l, "FinPagar", "Data", hoje.addDays(-1), "50", "LUZ");
    const qint64 deHoje = conta(l, "FinPagar", "Data", hoje, "80,5", "ÁGUA");
    {
      dao::Database f = l.mdbf();
      f.Execute(QStringLiteral("UPDATE FinPagar SET Atrasada = 'X' WHERE Cod = ?"), {deHoje});
    }
    auto& w = forms::Show<FPagar>();
    QCOMPARE(w.windowTitle(), QStringLiteral("CONTAS A PAGAR"));
    QCOMPARE(marca(l, "FinPagar", vencida), QStringLiteral("X"));
    QCOMPARE(marca(l, "FinPagar", deHoje), QStringLiteral(" "));
    QCOMPARE(w.DBGrid1->CellText(0, 3), QStringLiteral("X"));

    // A new bill on the empty last line; a day the calendar lacks is refused.
    const int nova = w.DBGrid1->model()->rowCount() - 1;
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK);
      QVERIFY(digitaCelula(w.DBGrid1, nova, 0, QStringLiteral("31/02/2030")));
      QCOMPARE(boxes.Boxes().at(0).icon, int(forms::vbCritical));
    }
    QVERIFY(digitaCelula(w.DBGrid1, nova, 0, QStringLiteral("15/03/2030")));
    QVERIFY(digitaCelula(w.DBGrid1, nova, 1, QStringLiteral("1.234,56")));
    QVERIFY(digitaCelula(w.DBGrid1, nova, 2, QStringLiteral("ALUGUEL D'ÁGUA")));
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("Salvo com sucesso!!!"));
      clica(w.CSalvar);
      QCOMPARE(boxes.Boxes().at(0).title, QStringLiteral("Balcora"));
    }
    QCOMPARE(linhas(l, "FinPagar"), 3);
    {
      dao::Database f = l.mdbf();
      dao::Recordset rs = f.OpenRecordset(QStringLiteral("SELECT * FROM FinPagar WHERE Comentario = ?"),
                                          {QStringLiteral("ALUGUEL D'ÁGUA")});
      QVERIFY(!rs.Eof());
      QCOMPARE(rs["Data"].toDate(), QDate(2030, 3, 15));
      QCOMPARE(rs["Valor"].toMoney(), reais("1234,56"));
    }

    // Overdue only, then the print of that list.
    clica(w.COAtrasadas);
    QCOMPARE(w.PagData1->Recordset().RecordCount(), 1);
    {
      print::ScopedRecording impresso;
      clica(w.CImprimir);
      QCOMPARE(impresso.texts(),
               QStringList({QStringLiteral("CONTAS A PAGAR"), QStringLiteral(" "),
                            QStringLiteral("Data de Vencimento ") + hoje.addDays(-1).toString("dd/MM/yyyy") +
                                QStringLiteral(" :  Conta LUZ"),
                            QStringLiteral("Valor R$ 50,00"), QStringLiteral("ATRASADA")}));
    }
    // Right after a print nothing is selected: the first bill gets selected.
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("Você deve selecionar uma conta a ser paga!!!"));
      clica(w.CPagar);
    }
    QCOMPARE(linhas(l, "FinHist"), 0);
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("Pago com sucesso!!!"));
      clica(w.CPagar);
      QCOMPARE(boxes.Boxes().at(0).title, QStringLiteral("Dravenlo"));
    }
    QCOMPARE(marca(l, "FinPagar", vencida), QStringLiteral("<apagada>"));
    QCOMPARE(w.PagData1->Recordset().RecordCount(), 0);  // the filter stays
    {
      dao::Database f = l.mdbf();
      dao::Recordset h = f.OpenRecordset(QStringLiteral("FinHist"));
      QCOMPARE(h.RecordCount(), 1);
      QCOMPARE(h["CodFin"].toInt(), vencida);
      QCOMPARE(h["DataLiquid"].toDate(), hoje.addDays(-1));
      QCOMPARE(h["DtReceb"].toDate(), hoje);
      QCOMPARE(h["Valor"].toMoney(), reais("50"));
      QCOMPARE(h["Comentario"].toString(), QStringLiteral("LUZ"));
      QCOMPARE(h["PagRec"].toBool(), true);
      QVERIFY(!h["Hora"].toString().isEmpty());
    }

    // A second payment in the same window, sorted by amount.
    clica(w.COValor);
    QCOMPARE(w.DBGrid1->CellText(0, 2), QStringLiteral("ÁGUA"));
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("Pago com sucesso!!!"));
      clica(w.CPagar);
    }
    QCOMPARE(linhas(l, "FinPagar"), 1);
    QCOMPARE(linhas(l, "FinHist"), 2);

    // The history shows payment day and due day.
    clica(w.CSair);
    auto& h = forms::Show<FFinHist>();
    QCOMPARE(h.windowTitle(), QStringLiteral("Histórico Financeiro"));
    const int r = linhaDe(h.DBGrid1, 1, QStringLiteral("LUZ"));
    QVERIFY(r >= 0);
    QCOMPARE(h.DBGrid1->CellText(r, 0), hoje.toString("dd/MM/yyyy"));
    QCOMPARE(h.DBGrid1->CellText(r, 3), hoje.addDays(-1).toString("dd/MM/yyyy"));
    QCOMPARE(h.DBGrid1->CellText(r, 4), QStringLiteral("R$ 50,00"));
  }

  // A Delete pressed on a bill's cell that is merely current (not being
  // edited), as a newcomer clearing a comment does, deletes nothing and
  // clears nothing; the bill selected whole by its record selector goes
  // with Delete, without a question (these windows ask none), and only it.
  void umaTeclaDeleteNaoApagaAConta_data() {
    QTest::addColumn<QString>("janela");
    QTest::newRow("contas a pagar") << "FPagar";
    QTest::newRow("contas a receber") << "FReceb";
    QTest::newRow("histórico financeiro") << "FFinHist";
  }
  void umaTeclaDeleteNaoApagaAConta() {
    QFETCH(QString, janela);
    LojaCaixa l;
    QString tabela;
    int colComentario = 0;
    forms::DBGrid* grade = nullptr;
    if (janela == QLatin1String("FPagar")) {
      tabela = QStringLiteral("FinPagar");
      conta(l, tabela, "Data", hoje.addDays(5), "50", "LUZ");
      conta(l, tabela, "Data", hoje.addDays(9), "80", "ÁGUA");
      grade = forms::Show<FPagar>().DBGrid1;
      colComentario = 2;
    } else if (janela == QLatin1String("FReceb")) {
      tabela = QStringLiteral("FinReceb");
      conta(l, tabela, "DataParcela", hoje.addDays(5), "50", "LUZ");
      conta(l, tabela, "DataParcela", hoje.addDays(9), "80", "ÁGUA");
      grade = forms::Show<FReceb>().DBGrid1;
      colComentario = 1;
    } else {
      tabela = QStringLiteral("FinHist");
      dao::Database f = l.mdbf();
      for (const auto& [valor, comentario] : {std::pair{"50", "LUZ"}, std::pair{"80", "ÁGUA"}})
        f.Execute(QStringLiteral("INSERT INTO FinHist (DtReceb, Valor, Comentario) VALUES (?, ?, ?)"),
                  {hoje, reais(valor), QString::fromUtf8(comentario)});
      grade = forms::Show<FFinHist>().DBGrid1;
      colComentario = 1;
    }
    const int agua = linhaDe(grade, colComentario, QStringLiteral("ÁGUA"));
    QVERIFY(agua >= 0);
    ScriptedDialogs boxes;  // not a question, not a word
    for (int col = 0; col < grade->model()->columnCount(); ++col) {
      grade->setCurrentIndex(grade->model()->index(agua, col));
      QTest::keyClick(grade, Qt::Key_Delete);
      QTest::keyClick(grade, Qt::Key_Delete);
    }
    QCoreApplication::processEvents();
    QCOMPARE(linhas(l, tabela), 2);
    QCOMPARE(grade->CellText(agua, colComentario), QStringLiteral("ÁGUA"));
    QVERIFY(!grade->DataSource()->HasPending());

    teste::selecionaLinhaInteira(grade, agua);
    QTest::keyClick(grade, Qt::Key_Delete);
    QCOMPARE(linhas(l, tabela), 1);
    dao::Database f = l.mdbf();
    QCOMPARE(f.OpenRecordset(QStringLiteral("SELECT Comentario FROM ") + tabela)["Comentario"].toString(),
             QStringLiteral("LUZ"));
    QCOMPARE(linhaDe(grade, colComentario, QStringLiteral("ÁGUA")), -1);
    QTest::keyClick(grade, Qt::Key_Delete);  // the bill left in the row's place stays
    QCOMPARE(linhas(l, tabela), 1);
  }

  // The financial history over a journal that lost a page: the row marked
  // "(registro danificado)" takes no editing; a cell opened on it and left
  // with Enter, or a letter typed there, leaves the mark as it was and
  // nothing to store, and moving on asks nothing more.
  void historicoDanificadoNaoSeEdita() {
    LojaCaixa l;
    {
      dao::Database f = l.mdbf();
      f.BeginTrans();
      for (int i = 1; i <= 600; ++i)
        f.Execute(QStringLiteral("INSERT INTO FinHist (DtReceb, Valor, Comentario) VALUES (?, ?, ?)"),
                  {hoje, reais("10"), QStringLiteral("CONTA %1 PAGA NO BALCÃO DA LOJA DO CENTRO").arg(i)});
      f.CommitTrans();
    }
    const QString arquivo = l.loja.caminho(store::Banco::MDBF);
    const QList<int> folhas = dano::PaginasDe(arquivo, QStringLiteral("FinHist"), "leaf");
    QVERIFY(folhas.size() >= 4);
    dano::DanificaPagina(arquivo, folhas[folhas.size() / 2]);
    ScriptedDialogs boxes(ScriptedDialogs::RecordOnly);
    boxes.AllowOkBoxes();
    auto& h = forms::Show<FFinHist>();
    forms::DBGrid* grade = h.DBGrid1;
    int marcada = -1;
    for (int r = 0; r < grade->model()->rowCount() && marcada < 0; ++r)
      for (int c = 0; c < grade->model()->columnCount(); ++c)
        if (grade->CellText(r, c) == forms::UnreadableRowText()) marcada = r;
    QVERIFY(marcada > 0);
    const int caixasAntes = boxes.Boxes().size();
    grade->setCurrentIndex(grade->model()->index(marcada, 1));
    grade->edit(grade->currentIndex());  // as a double click opens a cell
    QTest::keyClick(grade, Qt::Key_Return);
    forms::test::TypeText(grade, QStringLiteral("L"));
    QTest::keyClick(grade, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(grade->CellText(marcada, 0), forms::UnreadableRowText());
    QCOMPARE(grade->CellText(marcada, 1), QString());
    QVERIFY(!grade->DataSource()->HasPending());
    QTest::keyClick(grade, Qt::Key_Down);
    QCOMPARE(boxes.Boxes().size(), caixasAntes);
    QCOMPARE(grade->CellText(marcada, 0), forms::UnreadableRowText());
  }

  // A bill deleted at another station before the window read it (far down
  // the list) shows blank; paying it, deleting it selected whole, or typing
  // in it and leaving the row says it is gone, and it leaves the list: no
  // blank row stays selected, and no other bill is chosen in its place (the
  // user was told of that one): none is current until the user picks one,
  // and nothing else is paid, deleted or written.
  void contaExcluidaEmOutraEstacao_data() {
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("dito");
    QTest::newRow("pagar") << "pagar" << "A conta escolhida não está mais no arquivo";
    // The record selector's Delete names the record and says nothing was done.
    QTest::newRow("deletar a linha inteira") << "deletar" << "não está mais no arquivo: foi excluído";
    QTest::newRow("digitar e deixar a linha") << "digitar"
                                              << "A conta escolhida não está mais no arquivo: o registro foi excluído "
                                                 "depois que a lista foi lida.\nO que foi digitado não foi gravado.";
  }
  void contaExcluidaEmOutraEstacao() {
    QFETCH(QString, acao);
    QFETCH(QString, dito);
    LojaCaixa l;
    {
      dao::Database f = l.mdbf();
      f.BeginTrans();
      for (int i = 1; i <= 2000; ++i)
        f.Execute(QStringLiteral("INSERT INTO FinPagar (Data, Valor, Comentario) VALUES (?, ?, ?)"),
                  {hoje.addDays(10), reais("10"), QStringLiteral("CONTA %1").arg(i, 4, 10, QLatin1Char('0'))});
      f.CommitTrans();
    }
    auto& w = forms::Show<FPagar>();
    l.mdbf().Execute(QStringLiteral("DELETE * FROM FinPagar WHERE Comentario = 'CONTA 1500'"));
    w.DBGrid1->SetRow(1499);
    QCOMPARE(w.DBGrid1->CellText(1499, 2), QString());  // gone before it was read
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, dito);
      if (acao == QLatin1String("pagar")) {
        clica(w.CPagar);
      } else if (acao == QLatin1String("deletar")) {
        teste::selecionaLinhaInteira(w.DBGrid1, 1499);
        QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
      } else {
        QVERIFY(digitaCelula(w.DBGrid1, 1499, 2, QStringLiteral("CONTA NOVA")));
        QTest::keyClick(w.DBGrid1, Qt::Key_Down);
      }
      QCOMPARE(boxes.Boxes().size(), 1);
    }
    QCOMPARE(w.DBGrid1->model()->rowCount(), 2000);  // 1999 bills and the line to type a new one in
    QCOMPARE(w.DBGrid1->CellText(1499, 2), QStringLiteral("CONTA 1501"));
    QCOMPARE(w.DBGrid1->Row(), -1);
    QCOMPARE(w.PagData1->CurrentRow(), -1);
    QCOMPARE(linhas(l, "FinPagar"), 1999);
    QCOMPARE(linhas(l, "FinHist"), 0);
    QCOMPARE(l.mdbf().OpenRecordset(QStringLiteral("SELECT * FROM FinPagar WHERE Comentario = 'CONTA NOVA'")).RecordCount(), 0);
  }

  void valorDigitado_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("valor");  // "" when refused
    QTest::newRow("milhares") << "1.234,56" << "1234,56";
    QTest::newRow("milhões") << "-1.234.567,8" << "-1234567,8";
    QTest::newRow("ponto decimal") << "12.5" << "12,5";
    QTest::newRow("vírgula") << " 7,25 " << "7,25";
    QTest::newRow("grupo torto") << "1.23,45" << "";
    QTest::newRow("letras") << "abc" << "";
  }
  void valorDigitado() {
    QFETCH(QString, texto);
    QFETCH(QString, valor);
    const std::optional<dao::Money> m = store::LeValor(texto);
    QCOMPARE(m ? m->toPlainText() : QString(), valor);
  }

  // A bill's value beyond what money holds is refused in the column's
  // words, as letters are, and stays in its cell to be mended; the largest
  // amount money takes is shown as typed.
  void valorAlemDoQueAMoedaComporta_data() {
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mostrado");  // "" when refused
    QTest::newRow("acima") << "922.337.203.685.477,58" << "";
    QTest::newRow("abaixo") << "-922.337.203.685.477,58" << "";
    QTest::newRow("sem milhares") << "9223372036854776" << "";
    QTest::newRow("letras") << "abc" << "";
    QTest::newRow("o maior") << "922.337.203.685.477,00" << "R$ 922.337.203.685.477,00";
  }
  void valorAlemDoQueAMoedaComporta() {
    QFETCH(QString, digitado);
    QFETCH(QString, mostrado);
    LojaCaixa l;
    const qint64 cod = conta(l, "FinPagar", "Data", hoje, "50", "LUZ");
    auto& w = forms::Show<FPagar>();
    {
      ScriptedDialogs boxes;
      if (mostrado.isEmpty())
        boxes.Answer(forms::vbOK,
                     QStringLiteral("A coluna \"Valor\" aceita somente números, como 10 ou 12,50. Corrija o que foi digitado!!!"));
      QVERIFY(digitaCelula(w.DBGrid1, 0, 1, digitado));
      for (const forms::ShownBox& b : boxes.Boxes()) QCOMPARE(b.icon, int(forms::vbCritical));
    }
    if (mostrado.isEmpty()) {
      QLineEdit* editor = nullptr;
      for (QLineEdit* e : w.DBGrid1->viewport()->findChildren<QLineEdit*>())
        if (!e->isHidden()) editor = e;
      QVERIFY(editor);
      QCOMPARE(editor->text(), digitado);
      QTest::keyClick(editor, Qt::Key_Escape);
      QCOMPARE(w.DBGrid1->CellText(0, 1), QStringLiteral("R$ 50,00"));
    } else {
      QCOMPARE(w.DBGrid1->CellText(0, 1), mostrado);
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("Salvo com sucesso!!!"));
      clica(w.CSalvar);
    }
    dao::Database f = l.mdbf();
    QCOMPARE(f.OpenRecordset(QStringLiteral("SELECT Valor FROM FinPagar WHERE Cod = ?"), {cod}).value(0).toMoney(),
             mostrado.isEmpty() ? reais("50") : dao::Money::fromInt(922337203685477));
  }

  // A due date is taken as the day it names, also a day whose midnight the
  // computer's zone skips (daylight saving that began at 00:00).
  void vencimentoNumDiaSemMeiaNoite() {
    const ScopedTimeZone saoPaulo("America/Sao_Paulo");
    LojaCaixa l;
    auto& w = forms::Show<FPagar>();
    const int nova = w.DBGrid1->model()->rowCount() - 1;
    {
      ScriptedDialogs boxes;
      QVERIFY(digitaCelula(w.DBGrid1, nova, 0, QStringLiteral("04/11/2018")));
    }
    QVERIFY(digitaCelula(w.DBGrid1, nova, 1, QStringLiteral("10")));
    QVERIFY(digitaCelula(w.DBGrid1, nova, 2, QStringLiteral("GÁS")));
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("Salvo com sucesso!!!"));
      clica(w.CSalvar);
    }
    dao::Database f = l.mdbf();
    dao::Recordset rs = f.OpenRecordset(QStringLiteral("FinPagar"));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs["Data"].toDate(), QDate(2018, 11, 4));
    QCOMPARE(w.DBGrid1->CellText(linhaDe(w.DBGrid1, 2, QStringLiteral("GÁS")), 0), QStringLiteral("04/11/2018"));
  }

  void marcacaoDasAtrasadas() {
    LojaCaixa l;
    const qint64 semData = conta(l, "FinPagar", "Data", QDate(), "10", "SEM DATA");
    const qint64 vencida = conta(l, "FinPagar", "Data", hoje.addDays(-3), "10", "VENCIDA");
    forms::Show<FPagar>();
    // The first bill has no due date: nothing is marked at this opening.
    QCOMPARE(marca(l, "FinPagar", semData), QString());
    QCOMPARE(marca(l, "FinPagar", vencida), QString());
  }

  // Paying writes the journal row and deletes the bill together, or neither.
  void pagamentoEhUmaSoEscrita() {
    LojaCaixa l;
    const qint64 cod = conta(l, "FinPagar", "Data", hoje, "20", "TELEFONE");
    auto& w = forms::Show<FPagar>();
    {
      // the bill cannot be deleted (held by another station): nothing is written
      dao::Database f = l.mdbf();
      QCOMPARE(sqlite3_exec(f.handle(),
                            "CREATE TRIGGER trava BEFORE DELETE ON FinPagar BEGIN SELECT RAISE(ABORT, 'ocupada'); END",
                            nullptr, nullptr, nullptr),
               SQLITE_OK);
    }
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("ocupada"));
      clica(w.CPagar);
      QCOMPARE(boxes.Boxes().at(0).icon, int(forms::vbCritical));
    }
    QCOMPARE(linhas(l, "FinHist"), 0);
    QCOMPARE(linhas(l, "FinPagar"), 1);
    {
      dao::Database f = l.mdbf();
      sqlite3_exec(f.handle(), "DROP TRIGGER trava", nullptr, nullptr, nullptr);
      // paid meanwhile on another station
      f.Execute(QStringLiteral("DELETE * FROM FinPagar WHERE Cod = ?"), {cod});
    }
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("A conta escolhida não está mais no arquivo"));
      clica(w.CPagar);
    }
    QCOMPARE(linhas(l, "FinHist"), 0);
    // and an empty list asks for a selection too
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("Você deve selecionar uma conta a ser paga!!!"));
      clica(w.CPagar);
    }
  }

  // A bill typed on the grid's new line and settled at once is the one
  // settled, in either window; the bill listed before it stays open.
  void liquidaContaRecemDigitada_data() {
    QTest::addColumn<bool>("pagar");
    QTest::newRow("a pagar") << true;
    QTest::newRow("a receber") << false;
  }
  void liquidaContaRecemDigitada() {
    QFETCH(bool, pagar);
    LojaCaixa l;
    const QString tabela = pagar ? QStringLiteral("FinPagar") : QStringLiteral("FinReceb");
    conta(l, tabela, pagar ? QStringLiteral("Data") : QStringLiteral("DataParcela"), hoje, "10", "ANTIGA");
    FContas& w = pagar ? static_cast<FContas&>(forms::Show<FPagar>()) : forms::Show<FReceb>();
    const int nova = w.DBGrid1->model()->rowCount() - 1;
    const int colValor = pagar ? 1 : 2, colConta = pagar ? 2 : 1;
    QVERIFY(digitaCelula(w.DBGrid1, nova, 0, hoje.addDays(3).toString(QStringLiteral("dd/MM/yyyy"))));
    QVERIFY(digitaCelula(w.DBGrid1, nova, colValor, QStringLiteral("25,5")));
    QVERIFY(digitaCelula(w.DBGrid1, nova, colConta, QStringLiteral("NOVA")));
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, pagar ? QStringLiteral("Pago com sucesso!!!") : QStringLiteral("Recebido com sucesso!!!"));
      clica(pagar ? static_cast<FPagar&>(w).CPagar : static_cast<FReceb&>(w).CReceber);
    }
    dao::Database f = l.mdbf();
    dao::Recordset h = f.OpenRecordset(QStringLiteral("FinHist"));
    QCOMPARE(h.RecordCount(), 1);
    QCOMPARE(h["Comentario"].toString(), QStringLiteral("NOVA"));
    QCOMPARE(h["Valor"].toMoney(), reais("25,5"));
    QCOMPARE(h["DataLiquid"].toDate(), hoje.addDays(3));
    dao::Recordset abertas = f.OpenRecordset(QStringLiteral("SELECT * FROM ") + tabela);
    QCOMPARE(abertas.RecordCount(), 1);
    QCOMPARE(abertas["Comentario"].toString(), QStringLiteral("ANTIGA"));
  }

  void contaDePaciente_data() {
    QTest::addColumn<QString>("comentario");
    QTest::addColumn<bool>("cadastrado");
    QTest::addColumn<bool>("recusada");
    QTest::addColumn<bool>("mensagem");
    QTest::newRow("paciente cadastrado") << "PACIENTE - JOSÉ D'ÁVILA" << true << true << true;
    QTest::newRow("minúsculas") << "paciente - josé d'ávila" << true << true << true;
    QTest::newRow("sem cadastro") << "PACIENTE - FULANO" << false << true << false;
    QTest::newRow("dois pontos") << "PACIENTE: JOSÉ D'ÁVILA" << true << false << false;
    QTest::newRow("curta") << "PACIENTE - " << false << false << false;
  }
  void contaDePaciente() {
    QFETCH(QString, comentario);
    QFETCH(bool, cadastrado);
    QFETCH(bool, recusada);
    QFETCH(bool, mensagem);
    LojaCaixa l;
    if (cadastrado) cliente(l, QStringLiteral("JOSÉ D'ÁVILA"));
    conta(l, "FinReceb", "DataParcela", hoje.addDays(5), "70", comentario);
    auto& w = forms::Show<FReceb>();
    {
      ScriptedDialogs boxes;
      if (mensagem) boxes.Answer(forms::vbOK, QStringLiteral("Não é possível dar baixa nos pagamentos de pacientes"));
      if (!recusada) boxes.Answer(forms::vbOK, QStringLiteral("Recebido com sucesso!!!"));
      clica(w.CReceber);
      if (mensagem) QCOMPARE(boxes.Boxes().at(0).title, QStringLiteral("Software Plimsor"));
    }
    QCOMPARE(linhas(l, "FinReceb"), recusada ? 1 : 0);
    QCOMPARE(linhas(l, "FinHist"), recusada ? 0 : 1);
    if (!recusada) {
      dao::Database f = l.mdbf();
      dao::Recordset h = f.OpenRecordset(QStringLiteral("FinHist"));
      QCOMPARE(h["PagRec"].toBool(), false);
      QCOMPARE(h["DataLiquid"].toDate(), hoje.addDays(5));
    }
  }

  // The print fills this station's own work table and shows it in the report.
  void contasAReceberImpressas() {
    LojaCaixa l;
    store::SimboloMoeda = QStringLiteral("US$");
    conta(l, "FinReceb", "DataParcela", hoje.addDays(-2), "12,345", "MARIA");
    conta(l, "FinReceb", "DataParcela", hoje, nullptr, "JOÃO");
    auto& w = forms::Show<FReceb>();
    QCOMPARE(w.DBGrid1->CellText(0, 3), QStringLiteral("X"));
    QCOMPARE(w.DBGrid1->CellText(1, 3), QStringLiteral(" "));
    clica(w.CImprimir);
    dao::Database rel = dao::OpenDatabase(finance::ArquivoTrabalhoDaEstacao());
    dao::Recordset rs = rel.OpenRecordset(QStringLiteral("SELECT * FROM RelVendas ORDER BY Cod"));
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs["Nome"].toString(), QStringLiteral("MARIA"));
    QCOMPARE(rs["Valor"].toString(), QStringLiteral("R$ 12,34"));
    rs.MoveNext();
    QCOMPARE(rs["Valor"].toString(), QStringLiteral("R$ 0,00"));
    const print::RenderedReport r = print::Reports().Render(
        store::CaminhoArquivo(store::PastaDados, QStringLiteral("RptCR.rpt")), finance::ArquivoTrabalhoDaEstacao());
    QCOMPARE(r.rows.size(), 2);
    for (QWidget* janela : QApplication::topLevelWidgets())
      if (janela->isVisible() && !qobject_cast<forms::Form*>(janela)) janela->close();
  }
};

QTEST_MAIN(TstContas)
#include "tst_contas.moc"
