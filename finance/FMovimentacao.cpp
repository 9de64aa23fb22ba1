/*
 * Builds a statement of money movements for a range of days picked in six combo boxes.
 * CVerMov_Click copies settled FinHist bills, Debitos rows and paid VPrazo instalments into this
 * station's Extrato table within one transaction. It then reads those rows back by date and
 * appends the day's Vendas lines, and it fills the MS1 grid and the paid and received sums. The
 * flags movimentos_, incompleto_ and montado_ tie the other handlers to the last statement.
 * Form_Activate zeroes the totals only before any statement is built, and CImprimir_Click refuses
 * an incomplete one and otherwise prints grid rows 1 to movimentos_ with the total labels.
 */
#include "FMovimentacao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "finance/Caixa.h"
#include "finance/Contas.h"
#include "finance/Janelas.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/print/Printer.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace finance {

using forms::MsgBox;

namespace {

// Green marks money received, red marks money paid, and light yellow is the background of the
// header row and the totals panel.
const QColor kVerde(0x00, 0x80, 0x00);
const QColor kVermelho(0xFF, 0x00, 0x00);
const QColor kAmarelo(0xFF, 0xFF, 0xC0);

// Editable, but typing never adds an item: what is typed stays as edit text, which is what
// currentText returns to CVerMov_Click.
QComboBox* combo(QWidget* parent, const char* nome) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(nome));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

// Changing WindowText in the label's own palette recolours only that label's text.
void cor(QLabel* l, const QColor& c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  l->setPalette(p);
}

// For example, with symbol R$ a value becomes "R$ " followed by TextoValor's text.
QString dinheiro(const dao::Value& v) { return store::SimboloMoeda + QLatin1Char(' ') + TextoValor(v.toMoney()); }

// A range end typed as day, month name and year.
QDate DataDoPeriodo(const QString& dia, QString mes, const QString& ano, bool fim) {
  // The month comes as the name shown in the list and is turned into its number for the date text.
  const int numero = store::NumeroMes(mes);
  QString d = dia.trimmed();
  // The last day of February as the user picks it from a list of 31 days:
  // the month's real last day, the 29th in leap years.
  if (fim && numero == 2 && (d == QLatin1String("29") || d == QLatin1String("30") || d == QLatin1String("31"))) {
    // For example, end day 31 of February 2004: 1/2/2004 is valid and has 29 days, so the end
    // becomes 29/2/2004, and in 2003 it becomes the 28th. Only February's end is adjusted. A start
    // day past the month's end, or a day 31 in a 30-day month, is passed to LeData unchanged.
    const QDate primeiro = store::LeData(QStringLiteral("1/2/") + ano.trimmed());
    if (primeiro.isValid()) d = QString::number(primeiro.daysInMonth());
  }
  // The date is read from day/month/year text; a result that isn't a valid date is refused by
  // CVerMov_Click.
  return store::LeData(d + QLatin1Char('/') + QString::number(numero) + QLatin1Char('/') + ano.trimmed());
}

}  // namespace

// Fixed tool window with no minimise or maximise button, on a white background.
void FMovimentacao::CreateControls() {
  setObjectName(QStringLiteral("FMovimentacao"));
  SetCaption(QStringLiteral("Extrato da Movimentação Financeira"));
  SetWindowStyle({.border = forms::vbFixedToolWindow, .minButton = false, .maxButton = false});
  setAutoFillBackground(true);
  QPalette branco = palette();
  branco.setColor(QPalette::Window, Qt::white);
  setPalette(branco);

  Label1 = Rotulo(this, "Label1", QStringLiteral("Data Inicial :"));
  Label2 = Rotulo(this, "Label2", QStringLiteral("Dia"));
  Label3 = Rotulo(this, "Label3", QStringLiteral("Mês"));
  Label4 = Rotulo(this, "Label4", QStringLiteral("Ano"));
  Combo1 = combo(this, "Combo1");
  Combo2 = combo(this, "Combo2");
  Combo3 = combo(this, "Combo3");
  Label12 = Rotulo(this, "Label12", QStringLiteral("Data Final:"));
  Label13 = Rotulo(this, "Label13", QStringLiteral("Dia"));
  Label14 = Rotulo(this, "Label14", QStringLiteral("Mês"));
  Label15 = Rotulo(this, "Label15", QStringLiteral("Ano"));
  Combo4 = combo(this, "Combo4");
  Combo5 = combo(this, "Combo5");
  Combo6 = combo(this, "Combo6");
  for (QComboBox* c : {Combo1, Combo4}) c->setFixedWidth(58);
  for (QComboBox* c : {Combo2, Combo5}) c->setFixedWidth(125);
  for (QComboBox* c : {Combo3, Combo6}) c->setFixedWidth(72);
  CVerMov = Botao(this, "CVerMov", QStringLiteral("&Ver Extrato >>"));
  Label5 = Rotulo(this, "Label5", QString());
  Label5->setAlignment(Qt::AlignCenter);
  Negrito(Label5);

  // Start date in columns 0 to 2, a spacer column 3, end date in 4 to 6, spacer 7, the button in
  // 8, a stretching column 9, and today's date spanning all three rows of column 10.
  auto* datas = new QGridLayout;
  datas->addWidget(Label1, 0, 0, 1, 3);
  datas->addWidget(Label2, 1, 0);
  datas->addWidget(Label3, 1, 1);
  datas->addWidget(Label4, 1, 2);
  datas->addWidget(Combo1, 2, 0);
  datas->addWidget(Combo2, 2, 1);
  datas->addWidget(Combo3, 2, 2);
  datas->setColumnMinimumWidth(3, 24);
  datas->addWidget(Label12, 0, 4, 1, 3);
  datas->addWidget(Label13, 1, 4);
  datas->addWidget(Label14, 1, 5);
  datas->addWidget(Label15, 1, 6);
  datas->addWidget(Combo4, 2, 4);
  datas->addWidget(Combo5, 2, 5);
  datas->addWidget(Combo6, 2, 6);
  datas->setColumnMinimumWidth(7, 24);
  datas->addWidget(CVerMov, 2, 8);
  datas->setColumnStretch(9, 1);
  datas->addWidget(Label5, 0, 10, 3, 1);

  // Column 0 is a narrow blank margin: Linha writes only columns 1 to 5. The 15 rows are only the
  // empty look before a statement, since CVerMov_Click resizes the grid.
  MS1 = new forms::FlexGrid(this);
  MS1->setObjectName(QStringLiteral("MS1"));
  MS1->SetCols(6);
  MS1->SetRows(15);
  MS1->SetFixedCols(0);
  MS1->SetFixedRows(1);
  const int larguras[] = {13, 113, 250, 127, 107, 127};
  for (int c = 0; c < 6; ++c) MS1->SetColWidth(c, larguras[c]);

  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setAutoFillBackground(true);
  QPalette amarelo = Frame1->palette();
  amarelo.setColor(QPalette::Window, kAmarelo);
  Frame1->setPalette(amarelo);
  Label7 = Rotulo(Frame1, "Label7", QStringLiteral("Valor Total Pago : "));
  Label9 = Rotulo(Frame1, "Label9", QString());
  Label6 = Rotulo(Frame1, "Label6", QStringLiteral("Valor Total Recebido : "));
  Label10 = Rotulo(Frame1, "Label10", QString());
  Label8 = Rotulo(Frame1, "Label8", QStringLiteral("Saldo : "));
  Label11 = Rotulo(Frame1, "Label11", QString());
  // Paid is red and received is green; the balance starts bold and is recoloured after a statement
  // by its sign.
  for (QLabel* l : {Label7, Label9}) cor(l, kVermelho);
  for (QLabel* l : {Label6, Label10}) cor(l, kVerde);
  for (QLabel* l : {Label8, Label11}) Negrito(l);
  for (QLabel* l : {Label9, Label10, Label11}) l->setMinimumWidth(150);
  auto* totais = new QGridLayout(Frame1);
  totais->addWidget(Label7, 0, 0, Qt::AlignRight);
  totais->addWidget(Label9, 0, 1);
  totais->addWidget(Label6, 1, 0, Qt::AlignRight);
  totais->addWidget(Label10, 1, 1);
  totais->addWidget(Label8, 2, 0, Qt::AlignRight);
  totais->addWidget(Label11, 2, 1);

  CImprimir = Botao(this, "CImprimir", QStringLiteral("&Imprimir"));
  CSair = Botao(this, "CSair", QStringLiteral("&Sair"));

  auto* raiz = new QVBoxLayout(this);
  raiz->addLayout(datas);
  raiz->addWidget(MS1, 1);
  auto* baixo = new QHBoxLayout;
  baixo->addWidget(Frame1);
  baixo->addStretch(1);
  auto* botoes = new QVBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(CImprimir);
  botoes->addWidget(CSair);
  baixo->addLayout(botoes);
  raiz->addLayout(baixo);

  connect(CVerMov, &QPushButton::clicked, this, [this] { CVerMov_Click(); });
  connect(CImprimir, &QPushButton::clicked, this, [this] { CImprimir_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  // The window is centred at this size and then frozen at it.
  Centraliza(this, QSize(794, 578));
  setFixedSize(size());
}

void FMovimentacao::Form_Load() {
  // Keeps the horizontal position and puts the window at the top of the screen.
  move(x(), 0);
  const QDate hoje = store::Hoje();
  Label5->setText(TextoData(hoje));
  movimentos_ = 0;
  for (QComboBox* c : {Combo1, Combo4}) {
    c->clear();
    // Every month lists days 1 to 31, and DataDoPeriodo settles an end day past February's length.
    for (int d = 1; d <= 31; ++d) c->addItem(QString::number(d));
  }
  for (QComboBox* c : {Combo2, Combo5}) {
    c->clear();
    for (int m = 1; m <= 12; ++m) c->addItem(store::NomeMes(m));
  }
  for (QComboBox* c : {Combo3, Combo6}) {
    c->clear();
    // The list holds 2003 to 2015, but the boxes are editable, so another year can be typed, and
    // the current year is set as text even when it is outside the list.
    for (int a = 2003; a <= 2015; ++a) c->addItem(QString::number(a));
  }
  // The default range runs from the first day of the current month to today.
  Combo1->setEditText(QStringLiteral("1"));
  Combo2->setEditText(store::NomeMes(hoje.month()));
  Combo3->setEditText(QString::number(hoje.year()));
  Combo4->setEditText(QString::number(hoje.day()));
  Combo5->setEditText(store::NomeMes(hoje.month()));
  Combo6->setEditText(QString::number(hoje.year()));
}

void FMovimentacao::Form_Activate() {
  // Zero stands only for the statement not yet asked for: coming back to
  // the window keeps the totals of the statement it shows (on screen and
  // on paper), and a statement that could not be read shows none.
  if (incompleto_ || montado_) return;
  // For example, "R$ 0,00" when the symbol is R$.
  const QString zero = store::SimboloMoeda + QStringLiteral(" 0,00");
  for (QLabel* l : {Label9, Label10, Label11}) l->setText(zero);
}

void FMovimentacao::Linha(int row, const QString& data, const QString& conta, const QString& valor,
                          const QString& hora, const QString& status, const QColor& c) {
  // Index 0 is empty so the column number indexes the text directly.
  const QString textos[] = {QString(), data, conta, valor, hora, status};
  for (int col = 1; col <= 5; ++col) {
    // An empty text is skipped, so that cell is neither written nor coloured.
    if (textos[col].isEmpty()) continue;
    MS1->SetTextMatrix(row, col, textos[col]);
    // Colour and alignment are applied only when the cell has an item after SetTextMatrix.
    if (QTableWidgetItem* it = MS1->item(row, col)) {
      it->setForeground(c);
      it->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
  }
}

// Reads one row (`le`); a damaged page it stands on is kept in `falha`
// and the reading goes on with the next row.
void FMovimentacao::CVerMov_Click() {
  // The grid is cut back and cleared before the dates are checked, so an invalid range leaves only
  // the yellow header row.
  MS1->SetRows(4);
  MS1->SetCols(6);
  MS1->Clear();
  const QString cabecalhos[] = {QString(), QStringLiteral("DATA"), QStringLiteral("PRODUTO / CONTA"),
                                QStringLiteral("VALOR"), QStringLiteral("HORA"), QStringLiteral("STATUS")};
  for (int c = 0; c < 6; ++c) {
    MS1->SetTextMatrix(0, c, cabecalhos[c]);
    if (QTableWidgetItem* it = MS1->item(0, c)) {
      it->setBackground(kAmarelo);
      it->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
  }
  // Zeroed here so that an early return on bad dates counts no movement rows.
  movimentos_ = 0;

  const QDate inicio = DataDoPeriodo(Combo1->currentText(), Combo2->currentText(), Combo3->currentText(), false);
  const QDate fim = DataDoPeriodo(Combo4->currentText(), Combo5->currentText(), Combo6->currentText(), true);
  if (!inicio.isValid() || !fim.isValid()) {
    MsgBox(QStringLiteral("Data inválida!!! Verifique a data e tente novamente!!!"), forms::vbInformation,
           QStringLiteral("Plimsor"));
    forms::SetFocus(Combo1);
    return;
  }
  // Queries use >= start and < the day after the end, so every moment of the end day is included;
  // an end of 31/3 gives an upper bound of 1/4.
  const QDate depois = fim.addDays(1);

  // Paid and received are summed apart, each with its own overflow flag, so one overflowing side
  // doesn't spoil the other.
  dao::Money pago, recebido;
  bool estouroPago = false, estouroRecebido = false;
  std::optional<dao::Error> falha;  // the damage that left movements out
  QColor corLinha(Qt::black);
  // Row 0 is the header, so movements start at row 1, and row - 1 is the count written.
  int row = 1;
  try {
    // The statement's scratch rows live in this station's own table, so a
    // statement built on another station at the same time never mixes in.
    dao::Database trabalho = AbreTrabalhoDaEstacao(QStringLiteral("Extrato"));
    dao::Database f = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
    dao::Database bd30 = store::AbreBanco(store::Pasta::Dados, store::Banco::BD30);
    // The previous statement's rows are deleted and the new ones copied within one transaction,
    // committed once every source has been read.
    trabalho.BeginTrans();
    trabalho.Execute(QStringLiteral("DELETE * FROM Extrato"));
    dao::Recordset extrato = trabalho.OpenRecordset(QStringLiteral("SELECT * FROM Extrato"));
    // Each source names its database, its query, its date, name and value fields, a prefix for the
    // name, and whether it has a PagRec column.
    struct Origem {
      dao::Database* db;
      QString sql;
      QString data, nome, prefixo, valor;
      bool status;  // Status from PagRec, else always received
    };
    // FinHist rows take their paid or received status from PagRec. Debitos rows and paid
    // instalments are always received, and an instalment's name is prefixed "RECEB. PARCELA - ".
    const Origem origens[] = {
        {&f, QStringLiteral("SELECT * FROM FinHist WHERE DtReceb >= ? AND DtReceb < ?"), QStringLiteral("DtReceb"),
         QStringLiteral("Comentario"), QString(), QStringLiteral("Valor"), true},
        {&bd30, QStringLiteral("SELECT * FROM Debitos WHERE Data >= ? AND Data < ?"), QStringLiteral("Data"),
         QStringLiteral("NomeCli"), QString(), QStringLiteral("Valor"), false},
        {&f, QStringLiteral("SELECT * FROM VPrazo WHERE Pago = 'SIM' AND Data >= ? AND Data < ?"),
         QStringLiteral("Data"), QStringLiteral("Cliente"), QStringLiteral("RECEB. PARCELA - "),
         QStringLiteral("ValParc"), false},
    };
    for (const Origem& o : origens) {
      // The two dates fill the two ? placeholders in order.
      dao::Recordset rs = o.db->OpenRecordset(o.sql, {inicio, depois});
      for (bool fim = rs.Eof(); !fim;) {
        // A movement that cannot be read is left out and the statement
        // marked: it lists the others, and shows no total.
        store::LeApesarDoDano(
            [&] {
              // Every field is read before AddNew, so a field that can't be read throws before a
              // new Extrato row is begun.
              const dao::Value data = rs[o.data].value();
              const dao::Value nome = rs[o.nome].value();
              const dao::Value hora = rs[QStringLiteral("Hora")].value();
              const dao::Value valor = rs[o.valor].value();
              const dao::Value pagRec = o.status ? rs[QStringLiteral("PagRec")].value() : dao::Value();
              extrato.AddNew();
              extrato["Data"] = data;
              // Data is copied twice; Dt is the column the rows are sorted by when read back.
              extrato["Dt"] = data;
              // An instalment without a customer shows an empty account, not
              // the bare prefix.
              if (!nome.isNull() && !nome.toString().isEmpty())
                extrato["NomeCli"] = o.prefixo.isEmpty() ? nome : dao::Value(o.prefixo + nome.toString());
              if (!hora.isNull()) extrato["Hora"] = hora;
              if (!valor.isNull()) extrato["Valor"] = valor;
              // Status false means received. For FinHist a null PagRec leaves Status empty, and
              // such a row then follows the previous row's side in the grid.
              if (!o.status) extrato["Status"] = false;
              else if (!pagRec.isNull()) extrato["Status"] = pagRec.toBool();
              extrato.Update();
            },
            falha);
        store::LeApesarDoDano([&] { rs.MoveNext(); }, falha);
        fim = rs.Eof();
      }
    }
    trabalho.CommitTrans();

    // Reading back ordered by Dt interleaves the three sources by date.
    dao::Recordset lidos = trabalho.OpenRecordset(QStringLiteral("SELECT * FROM Extrato ORDER BY Dt"));
    // Sales that cannot be read leave the movements listed all the same.
    dao::Database estoque;
    dao::Recordset vendas;
    bool vendasLidas = false;
    // Opening the stock database and running the query are both inside the guard. On failure
    // vendasLidas stays false and no sales rows are counted or read.
    store::LeApesarDoDano(
        [&] {
          estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
          vendas = estoque.OpenRecordset(QStringLiteral("SELECT * FROM Vendas WHERE Data >= ? AND Data < ? ORDER BY Data"),
                                         {inicio, depois});
          vendasLidas = true;
        },
        falha);
    const int linhasDeVendas = vendasLidas ? vendas.RecordCount() : 0;
    // Header plus movements plus sales, never fewer than 2 rows; for example, 3 movements and 2
    // sales give 6 rows.
    MS1->SetRows(std::max(2, 1 + lidos.RecordCount() + linhasDeVendas));
    // Drawing is paused while the rows are filled and resumed on both the normal and the error
    // path.
    MS1->setUpdatesEnabled(false);
    // Kept from row to row: a movement with a null Status is summed on the side of the row before
    // it, is drawn in that colour, and shows no status text.
    bool pagamento = false;
    for (; !lidos.Eof(); lidos.MoveNext(), ++row) {
      const dao::Value status = lidos["Status"].value();
      QString textoStatus;
      if (!status.isNull()) {
        pagamento = status.toBool();
        corLinha = pagamento ? kVermelho : kVerde;
        textoStatus = pagamento ? QStringLiteral("PAGAMENTO") : QStringLiteral("RECEBIMENTO");
      }
      const dao::Value valor = lidos["Valor"].value();
      if (!valor.isNull())
        store::SomaSemEstouro(pagamento ? pago : recebido, pagamento ? estouroPago : estouroRecebido,
                              [&valor] { return valor.toMoney(); });
      const dao::Value data = lidos["Data"].value();
      Linha(row, data.isNull() ? QString() : TextoData(data.toDate()), lidos["NomeCli"].toString(),
            valor.isNull() ? QString() : dinheiro(valor), lidos["Hora"].toString(), textoStatus, corLinha);
    }
    // Cash-sale lines come after every copied movement, whatever their date.
    for (bool fim = linhasDeVendas == 0; !fim;) {
      store::LeApesarDoDano(
          [&] {
            const dao::Value valor = vendas["Valor"].value();
            const dao::Value data = vendas["Data"].value();
            const QString produto = vendas["Produto"].toString(), hora = vendas["Hora"].toString();
            corLinha = kVerde;
            if (!valor.isNull()) store::SomaSemEstouro(recebido, estouroRecebido, [&valor] { return valor.toMoney(); });
            Linha(row, data.isNull() ? QString() : TextoData(data.toDate()), produto,
                  valor.isNull() ? QString() : dinheiro(valor), hora, QStringLiteral("RECEBIMENTO"), corLinha);
            // The row moves on only after a sale has been read and written, so a sale that fails
            // to read takes no grid row.
            ++row;
          },
          falha);
      store::LeApesarDoDano([&] { vendas.MoveNext(); }, falha);
      fim = vendas.Eof();
    }
    MS1->setUpdatesEnabled(true);
    // The damage recorded while reading is thrown only once every readable row is on the grid, so
    // it ends in the same handler as a failure to open or query.
    if (falha) throw *falha;
  } catch (const dao::Error& e) {
    MS1->setUpdatesEnabled(true);
    // The rows written so far stay counted, but incompleto_ below keeps them from being printed.
    movimentos_ = row - 1;
    store::RegistraErroLinha(QStringLiteral("350"), row);
    // No total of the movements that could be read, and nothing to print.
    for (QLabel* l : {Label9, Label10, Label11}) l->clear();
    // Form_Activate won't zero the cleared totals, and CImprimir_Click refuses to print.
    incompleto_ = true;
    MsgBox(QStringLiteral("Não foi possível montar o extrato: ") + e.description(), forms::vbCritical);
    return;
  }
  movimentos_ = row - 1;
  incompleto_ = false;
  montado_ = true;

  // Each total on its own: one that goes past what money holds says so.
  bool estouroSaldo = false;
  // Received less paid, with its own flag for an overflow from either side or from the
  // subtraction; for example, 500,00 received and 200,00 paid give a balance of 300,00, shown in
  // green.
  const dao::Money saldo = Diferenca(recebido, estouroRecebido, pago, estouroPago, estouroSaldo);
  const QString moeda = store::SimboloMoeda + QLatin1Char(' ');
  Label9->setText(TextoTotal(moeda, pago, estouroPago));
  Label10->setText(TextoTotal(moeda, recebido, estouroRecebido));
  Label11->setText(TextoTotal(moeda, saldo, estouroSaldo));
  // A zero or overflowing balance changes no colour, so the labels keep whatever colour they
  // already had.
  if (!estouroSaldo && saldo > dao::Money()) {
    cor(Label11, kVerde);
    cor(Label8, kVerde);
  } else if (!estouroSaldo && saldo < dao::Money()) {
    cor(Label11, kVermelho);
    cor(Label8, kVermelho);
  }
  QPalette p = MS1->palette();
  // The grid's highlighted text takes the colour of the last row drawn.
  p.setColor(QPalette::HighlightedText, corLinha);
  MS1->setPalette(p);
}

void FMovimentacao::CImprimir_Click() {
  if (incompleto_) return store::AvisaImpressaoIncompleta(QStringLiteral("o extrato"));
  auto& p = print::DefaultPrinter();
  QString cabecalho, rodape;
  try {
    // The header and footer come from the first Cabecalho row. A failure to read them prints
    // nothing at all.
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM Cabecalho"));
    if (!rs.Eof()) {
      cabecalho = rs["Nome1"].toString();
      rodape = rs["Nome2"].toString();
    }
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  // The header and footer are each printed with a dashed rule only when they are not blank.
  const QString tracos = QStringLiteral("----------------------------");
  p.Print(QStringLiteral(" "));
  if (!cabecalho.trimmed().isEmpty()) {
    p.Print(cabecalho);
    p.Print(tracos);
  }
  p.Print(QStringLiteral(" "));
  p.Print(QStringLiteral("EXTRATO FINANCEIRO --- ") + TextoData(store::Hoje()));
  p.Print(QStringLiteral(" "));
  p.Print(QStringLiteral(" "));
  // Two lines for each movement, bounded both by the counted rows and by the grid's size; each
  // label is joined directly to its value.
  for (int r = 1; r <= movimentos_ && r < MS1->Rows(); ++r) {
    p.Print(QStringLiteral("Data: ") + MS1->TextMatrix(r, 1) + QStringLiteral("Cliente/Conta: ") + MS1->TextMatrix(r, 2));
    p.Print(QStringLiteral("Valor: ") + MS1->TextMatrix(r, 3) + QStringLiteral("Status: ") + MS1->TextMatrix(r, 5));
  }
  // Total paid in red; total received and the balance in green; then the colour goes back to black
  // for the footer.
  p.SetForeColor(QColor(0xFF, 0, 0));
  p.Print(Label7->text() + Label9->text());
  p.SetForeColor(QColor(0, 0xC0, 0));
  p.Print(Label6->text() + Label10->text());
  p.Print(Label8->text() + Label11->text());
  p.SetForeColor(Qt::black);
  if (!rodape.trimmed().isEmpty()) {
    p.Print(QStringLiteral(" "));
    p.Print(tracos);
    p.Print(rodape);
  }
  try {
    // A failure to finish the print job is reported rather than thrown out of the handler.
    p.EndDoc();
  } catch (const print::PrintError& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FMovimentacao::CSair_Click() { Unload(); }

}  // namespace finance
