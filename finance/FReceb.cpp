/*
 * Shows the shop's receivable bills on the shared FContas layout and lets the user receive one or
 * print the list. CreateControls hands RecData1 and the four grid columns to CriaComuns, then lays
 * out COData, COPac, COValor, COAtrasadas, Line1, CImprimir, CSair, DBGrid1 and Frame1, which it
 * does not create here, so it relies on them existing once CriaComuns returns. Receber stores any
 * typed row first and refuses a bill whose comment names a patient before leaving the rest to
 * Liquida. Imprimir reads the whole list into memory, writes it into the station's RelVendas work
 * table inside one transaction, and runs the RptCR report over that file.
 */
#include "FReceb.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "finance/Janelas.h"
#include "platform/forms/Dialogs.h"
#include "platform/print/ReportRunner.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Pastas.h"

namespace finance {

using forms::MsgBox;

// Passes FContas the receivables list, two message texts and 204, the same figure this file
// records as the error code when the patient lookup fails.
FReceb::FReceb()
    : FContas(ContasReceber(), QStringLiteral("Você deve selecionar uma conta a ser recebida!!!"),
              QStringLiteral("Recebido com sucesso!!!"), 204) {}

void FReceb::CreateControls() {
  setObjectName(QStringLiteral("FReceb"));
  SetCaption(QStringLiteral("CONTAS A RECEBER"));
  RecData1 = new forms::DataControl(this);
  RecData1->setObjectName(QStringLiteral("RecData1"));
  // The Comentario column is second in this list; it is the text the patient check in
  // CReceber_Click reads after moving to column 1.
  CriaComuns(RecData1,
             {{QStringLiteral("Data do Recebimento"), QStringLiteral("DataParcela"), QStringLiteral("dd/mm/yyyy"), 175},
              {QStringLiteral("Cliente / Conta"), QStringLiteral("Comentario"), {}, 300},
              {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("Currency"), 130},
              {QStringLiteral("Não Recebida"), QStringLiteral("Atrasada"), {}, 100}});
  COPac->setText(QStringLiteral("Por Cliente/Conta"));
  CImprimir->setText(QStringLiteral("Imprimir"));
  CReceber = Botao(Frame1, "CReceber", QStringLiteral("&Receber"));

  // The four order buttons and the separator each span both grid rows; Receber and Imprimir share
  // the top row, and Sair spans their two columns below.
  auto* botoes = new QGridLayout(Frame1);
  botoes->addWidget(COData, 0, 0, 2, 1);
  botoes->addWidget(COPac, 0, 1, 2, 1);
  botoes->addWidget(COValor, 0, 2, 2, 1);
  botoes->addWidget(COAtrasadas, 0, 3, 2, 1);
  botoes->addWidget(Line1, 0, 4, 2, 1);
  botoes->addWidget(CReceber, 0, 5);
  botoes->addWidget(CImprimir, 0, 6);
  botoes->addWidget(CSair, 1, 5, 1, 2);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(DBGrid1, 1);
  raiz->addWidget(Frame1);

  connect(CReceber, &QPushButton::clicked, this, [this] { CReceber_Click(); });
  connect(CImprimir, &QPushButton::clicked, this, [this] { CImprimir_Click(); });
}

void FReceb::CReceber_Click() {
  // A typed row that cannot be stored stops the receipt, so Liquida never sees a half-typed bill.
  if (RecData1->IsOpen() && !GuardaLinhaDigitada()) return;
  // A current row outside 0 to RecordCount minus one skips the patient check and goes straight to
  // Liquida.
  if (RecData1->IsOpen() && RecData1->CurrentRow() >= 0 &&
      RecData1->CurrentRow() < RecData1->Recordset().RecordCount()) {
    DBGrid1->SetCol(1);
    const QString texto = DBGrid1->Text();
    // A patient's bill ("PACIENTE - name") is received elsewhere.
    if (texto.size() > 11 && texto.left(9).trimmed().toUpper() == QLatin1String("PACIENTE")) {
      const QString nome = store::Maiusculas(texto.mid(10).trimmed());
      try {
        dao::Database clientes = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBBusiness);
        dao::Recordset rs =
            clientes.OpenRecordset(QStringLiteral("SELECT * FROM CadPacientes WHERE Nome = ?"), {nome});
        // When no patient has that name, no message is shown, but the method still returns below
        // without calling Liquida.
        if (!rs.Eof())
          MsgBox(QStringLiteral("Não é possível dar baixa nos pagamentos de pacientes através deste módulo!!! Esta "
                                "operação de recebimento dos pagamentos de pacientes você deve efetuar pelo Módulo "
                                "Financeiro > Conta do Paciente"),
                 forms::vbInformation, QStringLiteral("Software Plimsor"));
      } catch (const dao::Error&) {
        // A failure to open or query the patients database is only recorded, with no message to
        // the user.
        store::RegistraErro(QStringLiteral("204"));
      }
      // Reached whether or not the patient was found or the lookup failed, so a bill whose comment
      // starts with PACIENTE is never received here.
      return;
    }
  }
  // Reached with no open list, no valid current row, or a comment that is not a patient's.
  Liquida();
}

void FReceb::CImprimir_Click() {
  // The report file path is built before anything is stored or read; it is used only after the
  // work table is committed.
  const QString relatorio = store::CaminhoArquivo(store::PastaDados, QStringLiteral("RptCR.rpt"));
  // What was typed is stored before the list is printed, or told as Receber
  // tells it: nothing is printed over typing that was not stored.
  if (!GuardaLinhaDigitada()) return;
  // The list is read whole before anything is printed: a list that could
  // not be read (a damaged file) prints nothing, and says so.
  struct Linha {
    QString nome;
    dao::Value data;
    QString valor;
  };
  QList<Linha> linhas;
  try {
    // The list that could not be opened was told as the window opened.
    if (!RecData1->IsOpen()) {
      MsgBox(QStringLiteral("Nada foi impresso: as contas a receber não puderam ser lidas."), forms::vbExclamation);
      return;
    }
    forms::DataRecordset& rs = RecData1->Recordset();
    if (rs.RecordCount() > 0) {
      for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const dao::Value valor = rs.value(QStringLiteral("Valor"));
        // A bill with no value is printed as "R$ " followed by whatever FormataValor makes of an
        // empty text.
        QString texto = valor.isNull() ? QString() : valor.toMoney().toPlainText();
        linhas.append({rs.value(QStringLiteral("Comentario")).toString().left(150), rs.value(QStringLiteral("DataParcela")),
                       QStringLiteral("R$ ") + store::FormataValor(texto)});
      }
    }
  } catch (const dao::Error& e) {
    // Only an unrecognized-format error is taken as a damaged file and reported as an incomplete
    // print; any other read error shows its description.
    if (e.number() != dao::err::UnrecognizedFormat) {
      MsgBox(QStringLiteral("Não foi possível preparar o relatório: ") + e.description(), forms::vbCritical);
      return;
    }
    store::AvisaImpressaoIncompleta(QStringLiteral("as contas a receber"));
    return;
  }
  try {
    dao::Database rel = AbreTrabalhoDaEstacao(QStringLiteral("RelVendas"));
    rel.BeginTrans();  // the report sees the old rows or the new ones, never half
    // Clearing and refilling happen in one transaction, so another print at this station never
    // sees a half-filled table.
    rel.Execute(QStringLiteral("DELETE * FROM RelVendas"));
    // With no rows the message is shown, yet the emptied table is still committed and the report
    // still run.
    if (linhas.isEmpty()) {
      MsgBox(QStringLiteral("Não há item a ser impresso!!!"), forms::vbCritical);
    } else {
      dao::Recordset trabalho = rel.OpenRecordset(QStringLiteral("SELECT * FROM RelVendas"));
      for (const Linha& l : std::as_const(linhas)) {
        trabalho.AddNew();
        trabalho["Nome"] = l.nome;
        trabalho["Data"] = l.data;
        trabalho["Valor"] = l.valor;
        trabalho.Update();
      }
    }
    rel.CommitTrans();
    // The report reads the station's work file, which holds only the rows just committed.
    print::Reports().Run(relatorio, ArquivoTrabalhoDaEstacao());
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível preparar o relatório: ") + e.description(), forms::vbCritical);
  } catch (const print::PrintError& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

}  // namespace finance
