#include "FBarCode2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>

#include "barcode/Janela.h"
#include "barcode/PictureBox.h"
#include "platform/dao/Database.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Dialogs.h"
#include "platform/print/Printer.h"
#include "store/Escolhido.h"
#include "store/FRede.h"
#include "store/Pastas.h"

namespace barcode {

namespace {

const QString MsgVazio = QStringLiteral("O campo Cód. de Barras não pode estar vazio!!!");
const QString MsgErroImpressao =
    QStringLiteral("Erro na impressão!!! A impressora pode não estar configurada corretamente!!!");
constexpr double TamanhoCodigo = 32;  // points, the printed codes' size

// A whole number of a layout box: a number (a fraction rounds to the even
// neighbour on a half) within a 16-bit integer's range.
bool inteiroDaCaixa(const QString& texto, int& valor) {
  static const QRegularExpression numero(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
  QString t = texto.trimmed();
  if (!numero.match(t).hasMatch()) return false;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  const double v = std::nearbyint(t.toDouble());
  if (v < -32768 || v > 32767) return false;
  valor = int(v);
  return true;
}

}  // namespace

QString ConfereLayout(const LayoutEtiquetas& l, const QSizeF& etiqueta, const QSizeF& pagina) {
  if (l.NumLinha <= 0 || l.NumCol <= 0) return {};  // nothing goes on the page
  const double x1 = l.X(1), x2 = l.X(l.NumCol), y1 = l.Y(1), y2 = l.Y(l.NumLinha);
  if (qMin(x1, x2) < 0 || qMin(y1, y2) < 0 || qMax(x1, x2) + etiqueta.width() > pagina.width() ||
      qMax(y1, y2) + etiqueta.height() > pagina.height())
    return QStringLiteral("As etiquetas não cabem na página com esta configuração!!! Diminua o número de linhas ou "
                          "de colunas ou os espaçamentos.");
  if ((l.NumCol > 1 && std::abs(l.EspCol) < etiqueta.width()) ||
      (l.NumLinha > 1 && std::abs(l.EspLinha) < etiqueta.height()))
    return QStringLiteral("Com esta configuração as etiquetas ficam umas sobre as outras!!! Aumente o espaçamento "
                          "entre as linhas ou entre as colunas.");
  return {};
}

void FBarCode2::CreateControls() {
  setObjectName(QStringLiteral("FBarCode2"));
  SetCaption(QStringLiteral("Imprimir Código de Barras"));
  setFixedSize(PxDe(9300), PxDe(4710));

  Label7 = Rotulo(this, "Label7", QStringLiteral("Selecione o Produto:"));
  QFont negrito = Label7->font();
  negrito.setBold(true);
  Label7->setFont(negrito);
  Posiciona(Label7, 120, 120, 4995, 255);
  Combo1 = Cria<QComboBox>(this, "Combo1");
  Posiciona(Combo1, 120, 390, 4995, 345);
  Label2 = Rotulo(this, "Label2", QStringLiteral("Código de barras:"));
  Posiciona(Label2, 120, 840, 4995, 255);
  Text1 = Cria<QLineEdit>(this, "Text1");
  Text1->setAlignment(Qt::AlignCenter);
  QFont doze = Text1->font();
  doze.setPointSize(12);
  Text1->setFont(doze);
  Posiciona(Text1, 120, 1110, 4995, 435);
  Picture1 = Cria<PictureBox>(this, "Picture1");
  Picture1->SetForeColor(QColor(255, 0, 0));
  Posiciona(Picture1, 120, 1650, 4995, 975);
  Picture1->hide();
  Check1 = Cria<QCheckBox>(this, "Check1");
  Check1->setText(QStringLiteral("Imprimir como Imagem"));
  Posiciona(Check1, 120, 2730, 4995, 315);
  CGerar = Botao(this, "CGerar", QStringLiteral("Gerar / &Imprimir Códigos de Barras"));
  CGerar->setStyleSheet(QStringLiteral("QPushButton { background: #FFFFC0; }"));
  Posiciona(CGerar, 120, 3180, 4995, 555);
  CImprimir = Botao(this, "CImprimir", QStringLiteral("&Imprimir Página"));
  Posiciona(CImprimir, 120, 3840, 2400, 375);
  CImprimir->setEnabled(false);
  CImprimir->hide();

  Frame1 = Cria<QGroupBox>(this, "Frame1");
  Frame1->setTitle(QStringLiteral(" Configurações "));
  Posiciona(Frame1, 5280, 60, 3900, 3600);
  const struct {
    QLabel** rotulo;
    const char* nomeRotulo;
    const char* legenda;
    QLineEdit** caixa;
    const char* nomeCaixa;
  } caixas[] = {{&Label1, "Label1", "Número de Linhas", &Text2, "Text2"},
                {&Label3, "Label3", "Espaçamento entre as Linhas", &Text3, "Text3"},
                {&Label4, "Label4", "Número de Colunas", &Text4, "Text4"},
                {&Label5, "Label5", "Espaçamento entre as Colunas", &Text5, "Text5"},
                {&Label6, "Label6", "Espaçamento da Primeira Linha", &Text6, "Text6"}};
  int topo = 300;
  for (const auto& c : caixas) {
    *c.rotulo = Rotulo(Frame1, c.nomeRotulo, QString::fromUtf8(c.legenda));
    Posiciona(*c.rotulo, 120, topo, 3660, 255);
    *c.caixa = Cria<QLineEdit>(Frame1, c.nomeCaixa);
    Posiciona(*c.caixa, 120, topo + 255, 1200, 345);
    topo += 645;
  }
  Label8 = Rotulo(Frame1, "Label8", QStringLiteral("Tamanho da Fonte"));
  Posiciona(Label8, 1380, 555, 1700, 255);
  Label8->hide();
  Combo2 = Cria<QComboBox>(Frame1, "Combo2");
  Combo2->setEditable(true);
  Posiciona(Combo2, 3120, 555, 660, 315);
  Combo2->hide();

  CSalvar = Botao(this, "CSalvar", QStringLiteral("S&alvar Configuração"));
  Posiciona(CSalvar, 5280, 3780, 1890, 435);
  CSair = Botao(this, "CSair", QStringLiteral("&Sair"));
  Posiciona(CSair, 7290, 3780, 1890, 435);

  Data1 = Cria<forms::DataControl>(this, "Data1");
  Data1->hide();

  connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
  connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
  connect(CSalvar, &QPushButton::clicked, this, [this] { CSalvar_Click(); });
  connect(CGerar, &QPushButton::clicked, this, [this] { CGerar_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
}

void FBarCode2::Form_Load() {
  for (int i = 6; i <= 16; ++i) Combo2->addItem(QString::number(i));
  try {
    Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::BD25);
    Data1->RecordSource = QStringLiteral("SELECT * FROM CodBarras");
    Data1->Refresh();
    if (Data1->Recordset().RecordCount() == 0) {
      forms::DataRecordset& rs = Data1->Recordset();
      rs.AddNew();
      rs["EspLinha"] = dao::Value(1500);
      rs["EspCol"] = dao::Value(4000);
      rs["NumLinha"] = dao::Value(5);
      rs["NumCol"] = dao::Value(2);
      rs["PriLinha"] = dao::Value(350);
      rs["TamFonte"] = dao::Value(8);
      rs.Update();
      Data1->Refresh();
    }
  } catch (const dao::Error& e) {
    // Without the stored layout no label can be placed: the window does not
    // open (the next opening reads it again), and the box says why.
    store::AvisaFalhaDeLeitura(e, QStringLiteral("a configuração das etiquetas"));
    Unload();
    return;
  }
  Data1->Bind(Text2, QStringLiteral("NumLinha"));
  Data1->Bind(Text3, QStringLiteral("EspLinha"));
  Data1->Bind(Text4, QStringLiteral("NumCol"));
  Data1->Bind(Text5, QStringLiteral("EspCol"));
  Data1->Bind(Text6, QStringLiteral("PriLinha"));
  Data1->Bind(Combo2->lineEdit(), QStringLiteral("TamFonte"));

  // The products to choose from: those that read; a code can be typed all
  // the same.
  Combo1->clear();
  try {
    dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    dao::Recordset rs = estoque.OpenRecordset(QStringLiteral("SELECT * FROM Estoque ORDER BY Produto"));
    // Each name carries its product's key: a pick reads that product, never
    // a namesake nor another product renamed to the name.
    for (; !rs.Eof(); rs.MoveNext())
      if (!rs.value(QStringLiteral("Produto")).isNull())
        Combo1->addItem(rs.value(QStringLiteral("Produto")).toString(), rs.value(QStringLiteral("Cod")).toInt());
  } catch (const dao::Error& e) {
    store::AvisaFalhaDeLeitura(e, QStringLiteral("a lista de produtos"));
  }
}

void FBarCode2::Combo1_Click() {
  const int i = Combo1->currentIndex();
  if (i < 0) return;
  dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  dao::Recordset rs = estoque.OpenRecordset(QStringLiteral("SELECT Produto, CodBarras FROM Estoque WHERE Cod = ?"),
                                            {Combo1->itemData(i).toLongLong()});
  if (rs.Eof()) {
    // Deleted at another station after the list was read: no code of an
    // earlier pick stays to be printed under this one, and the name leaves
    // the list.
    Text1->clear();
    Combo1->removeItem(i);
    Combo1->setCurrentIndex(-1);
    store::AvisaEscolhidoExcluido(QStringLiteral("o produto escolhido"));
    return;
  }
  // Renamed meanwhile: the list shows the name the code now goes with.
  const dao::Value nome = rs.value(QStringLiteral("Produto"));
  if (!nome.isNull() && nome.toString() != Combo1->itemText(i)) Combo1->setItemText(i, nome.toString());
  const dao::Value codigo = rs.value(QStringLiteral("CodBarras"));
  if (!codigo.isNull()) Text1->setText(codigo.toString());
}

void FBarCode2::Text1_Change() {
  Picture1->show();
  // A code the symbol can't carry leaves the preview blank; printing says why.
  DesenhaCodBarras(Text1->text(), Picture1);
  QCoreApplication::processEvents();
}

namespace {

// The text each label prints in the barcode face: a period closes every
// code, which the sales counter drops again when the label is scanned.
QString textoDaEtiqueta(const QString& codigo) { return QStringLiteral(" *") + codigo + QStringLiteral(".*"); }

}  // namespace

// The layout boxes read as numbers and checked against the page, with the
// labels as they would print now; an empty text when they are sound.
static QString confereCaixas(FBarCode2& f, LayoutEtiquetas& l) {
  const struct {
    QLineEdit* caixa;
    QLabel* rotulo;
    int* valor;
  } caixas[] = {{f.Text2, f.Label1, &l.NumLinha},
                {f.Text3, f.Label3, &l.EspLinha},
                {f.Text4, f.Label4, &l.NumCol},
                {f.Text5, f.Label5, &l.EspCol},
                {f.Text6, f.Label6, &l.PriLinha}};
  for (const auto& c : caixas)
    if (!inteiroDaCaixa(c.caixa->text(), *c.valor))
      return QStringLiteral("O campo \"%1\" deve conter um número inteiro (de -32768 a 32767)!!!")
          .arg(c.rotulo->text());
  QSizeF etiqueta;
  if (f.Check1->isChecked()) {
    const QImage& img = f.Picture1->Image();
    const double twipsPorPonto = print::TwipsPerPoint / PictureBox::DotsPerPoint;
    etiqueta = QSizeF(img.width() * twipsPorPonto, img.height() * twipsPorPonto);
  } else if (!f.Text1->text().isEmpty()) {
    print::FontSpec face;
    face.name = print::Code39FontName();
    face.size = TamanhoCodigo;
    const QString texto = textoDaEtiqueta(f.Text1->text());
    etiqueta = QSizeF(print::TextWidth(face, texto), print::LineHeight(face));
  }
  const auto& impressora = print::DefaultPrinter();
  return ConfereLayout(l, etiqueta, QSizeF(impressora.ScaleWidth(), impressora.ScaleHeight()));
}

// The boxes as the whole numbers printing reads from them.
static void escreveInteiros(FBarCode2& f, const LayoutEtiquetas& l) {
  f.Text2->setText(QString::number(l.NumLinha));
  f.Text3->setText(QString::number(l.EspLinha));
  f.Text4->setText(QString::number(l.NumCol));
  f.Text5->setText(QString::number(l.EspCol));
  f.Text6->setText(QString::number(l.PriLinha));
}

void FBarCode2::CSalvar_Click() {
  LayoutEtiquetas l;
  const QString erro = confereCaixas(*this, l);
  if (!erro.isEmpty()) {
    forms::MsgBox(erro + QStringLiteral(" A configuração não foi salva."), forms::vbCritical);
    return;
  }
  // Stored now, as the message says.
  escreveInteiros(*this, l);
  try {
    Data1->SaveRecord();
  } catch (const dao::Error& e) {
    // Never told as saved where it was not (the layout's row deleted at
    // another station): nothing was stored.
    forms::MsgBox(e.description() + QStringLiteral(" A configuração não foi salva."), forms::vbCritical);
    return;
  }
  forms::MsgBox(QStringLiteral("Salvo com Sucesso!"), forms::vbOKOnly);
}

void FBarCode2::CGerar_Click() {
  CGerar->setEnabled(false);
  // The barcode face is the printer layer's own: there is no font file to
  // look for before printing.
  auto recusa = [this](const QString& mensagem) {
    forms::MsgBox(mensagem, forms::vbCritical);
    CGerar->setEnabled(true);
  };
  if (Text1->text().trimmed().isEmpty()) return recusa(MsgVazio);
  const QString recusados = print::Code39Refused(Text1->text());
  if (!recusados.isEmpty()) return recusa(print::Code39RefusalMessage(recusados));
  LayoutEtiquetas l;
  const QString erro = confereCaixas(*this, l);
  if (!erro.isEmpty()) return recusa(erro);

  auto& impressora = print::DefaultPrinter();
  const print::FontSpec antes = impressora.Font();
  impressora.SetFontSize(TamanhoCodigo);
  impressora.SetFontBold(false);
  impressora.SetFontName(print::Code39FontName());
  const QString texto = textoDaEtiqueta(Text1->text());
  for (int r = 1; r <= l.NumLinha; ++r) {
    for (int c = 1; c <= l.NumCol; ++c) {
      impressora.SetCurrentY(l.Y(r));
      impressora.SetCurrentX(l.X(c));
      if (Check1->isChecked())
        impressora.PaintPicture(Picture1->Image(), l.X(c), l.Y(r));
      else
        impressora.Print(texto);
    }
  }
  try {
    impressora.EndDoc();
  } catch (const print::PrintError&) {
    forms::MsgBox(MsgErroImpressao, forms::vbCritical);
  }
  impressora.SetFont(antes);
  CGerar->setEnabled(true);
}

void FBarCode2::CSair_Click() { Unload(); }

void FBarCode2::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  if (!Data1->HasPending()) return;
  // Stored as the window closes, when sound.
  LayoutEtiquetas l;
  const QString erro = confereCaixas(*this, l);
  if (erro.isEmpty()) {
    escreveInteiros(*this, l);
    return;
  }
  // What was typed is dropped: the stored layout stays as it was.
  forms::MsgBox(erro + QStringLiteral(" A configuração não foi salva."), forms::vbCritical);
  Data1->UpdateControls();
}

}  // namespace barcode
