/*
 * Bills-to-pay window on the shared FContas base, which receives the list from ContasPagar(), the
 * message for paying with no bill selected, the success message and 203. CreateControls builds the
 * common grid through CriaComuns and adds the Pagar and Salvar buttons to Frame1. Pagar hands over
 * to the base's Liquida. Salvar stores the typed row, reloads the list and confirms. Imprimir also
 * stores the typed row first, then reads every bill into text lines and prints only once the whole
 * list has been read.
 */
#include "FPagar.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "finance/Janelas.h"
#include "platform/forms/Dialogs.h"
#include "platform/print/Printer.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"

namespace finance {

using forms::MsgBox;

FPagar::FPagar()
    : FContas(ContasPagar(), QStringLiteral("Você deve selecionar uma conta a ser paga!!!"),
              QStringLiteral("Pago com sucesso!!!"), 203) {}

void FPagar::CreateControls() {
  setObjectName(QStringLiteral("FPagar"));
  SetCaption(QStringLiteral("CONTAS A PAGAR"));
  PagData1 = new forms::DataControl(this);
  PagData1->setObjectName(QStringLiteral("PagData1"));
  // Four columns: due date, value, the comment that names the bill, and the late mark.
  CriaComuns(PagData1, {{QStringLiteral("Data do Vencimento"), QStringLiteral("Data"), QStringLiteral("dd/mm/yyyy"), 170},
                        {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("Currency"), 130},
                        {QStringLiteral("Comentario"), QStringLiteral("Comentario"), {}, 320},
                        {QStringLiteral("Atrasadas"), QStringLiteral("Atrasada"), {}, 90}});
  // The base's COPac button is relabelled here, and the print button gets its shortcut text.
  COPac->setText(QStringLiteral("Por Conta"));
  CImprimir->setText(QStringLiteral("&Imprimir"));
  CPagar = Botao(Frame1, "CPagar", QStringLiteral("&Pagar"));
  CSalvar = Botao(Frame1, "CSalvar", QStringLiteral("&Salvar"));

  // The order buttons fill two rows at left, a line separates them, and the action buttons sit in
  // two rows at right.
  auto* botoes = new QGridLayout(Frame1);
  botoes->addWidget(COData, 0, 0);
  botoes->addWidget(COValor, 0, 1);
  botoes->addWidget(COPac, 1, 0);
  botoes->addWidget(COAtrasadas, 1, 1);
  botoes->addWidget(Line1, 0, 2, 2, 1);
  botoes->addWidget(CPagar, 0, 3);
  botoes->addWidget(CSair, 0, 4);
  botoes->addWidget(CSalvar, 1, 3);
  botoes->addWidget(CImprimir, 1, 4);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(DBGrid1, 1);
  raiz->addWidget(Frame1);

  connect(CPagar, &QPushButton::clicked, this, [this] { CPagar_Click(); });
  connect(CSalvar, &QPushButton::clicked, this, [this] { CSalvar_Click(); });
  connect(CImprimir, &QPushButton::clicked, this, [this] { CImprimir_Click(); });
}

void FPagar::CPagar_Click() { Liquida(); }

void FPagar::CSalvar_Click() {
  // A row that was not stored stops here, with no reload and no success message.
  if (!GuardaLinhaDigitada()) return;
  // Reloading from the same RecordSource shows the list as stored.
  Mostra(PagData1->RecordSource);
  MsgBox(QStringLiteral("Salvo com sucesso!!!"), forms::vbOKOnly);
}

void FPagar::CImprimir_Click() {
  // What was typed is stored before the list is printed, or told as Salvar
  // tells it (a bill deleted at another station takes nothing, and leaves
  // the list): nothing is printed over typing that was not stored.
  if (!GuardaLinhaDigitada()) return;
  // The bills are read whole before anything is printed: a list that
  // could not be read (a damaged file) prints nothing, and says so.
  QStringList linhas;
  try {
    // The list that could not be opened was told as the window opened.
    if (!PagData1->IsOpen()) {
      MsgBox(QStringLiteral("Nada foi impresso: as contas a pagar não puderam ser lidas."), forms::vbExclamation);
      return;
    }
    forms::DataRecordset& rs = PagData1->Recordset();
    // An empty list is not walked, and prints only the title.
    if (rs.RecordCount() > 0) {
      for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const dao::Value data = rs["Data"].value();
        const dao::Value comentario = rs["Comentario"].value();
        linhas << QStringLiteral("Data de Vencimento ") + (data.isNull() ? QString() : TextoData(data.toDate())) +
                      QStringLiteral(" :  Conta ") + comentario.toString();
        const dao::Value valor = rs["Valor"].value();
        // A null value leaves empty text for FormataValor, so the line still prints its label and
        // currency symbol.
        QString texto = valor.isNull() ? QString() : valor.toMoney().toPlainText();
        linhas << QStringLiteral("Valor ") + store::SimboloMoeda + QLatin1Char(' ') + store::FormataValor(texto);
        // Only an X in Atrasada, ignoring spaces and case, adds the ATRASADA line under the bill.
        if (rs["Atrasada"].toString().trimmed().toUpper() == QLatin1String("X")) linhas << QStringLiteral("ATRASADA");
      }
    }
  } catch (const dao::Error& e) {
    // A file that can't be recognised gets the incomplete-print notice; any other error shows its
    // own description. In both cases nothing is printed.
    if (e.number() != dao::err::UnrecognizedFormat) {
      MsgBox(e.description(), forms::vbCritical);
      return;
    }
    store::AvisaImpressaoIncompleta(QStringLiteral("as contas a pagar"));
    return;
  }
  // The printer is reached only after every bill has been read into linhas.
  auto& p = print::DefaultPrinter();
  p.Print(QStringLiteral("CONTAS A PAGAR"));
  p.Print(QStringLiteral(" "));
  for (const QString& linha : std::as_const(linhas)) p.Print(linha);
  try {
    p.EndDoc();
  } catch (const print::PrintError& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

}  // namespace finance
