/*
 * Edits the print header and footer kept in table Cabecalho of the data folder's MDBAux file.
 * `UltimaLinha` makes sure the table has a row and stands on its last one, so reading and storing
 * always work on the same row. `Form_Activate` reloads both boxes at each activation, first
 * storing what was typed. `grava` checks the lengths and writes the row. `Form_Unload` cancels the
 * close when storing fails. `lido_` tells whether the boxes were ever filled from the table.
 */
#include "app/FCabecalho.h"

#include <QVBoxLayout>

#include "platform/forms/Dialogs.h"
#include "store/Pastas.h"

namespace app {

using forms::MsgBox;

namespace {
// The width of Nome1 and Nome2.
constexpr int kLarguraTexto = 255;

// An empty table gets one row with a single blank in each text, so `MoveLast` always has a row to
// stand on and `Edit` in `grava` never meets an empty recordset.
dao::Recordset UltimaLinha(dao::Database& aux) {
  dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM Cabecalho"));
  if (rs.RecordCount() == 0) {
    rs.AddNew();
    rs[QStringLiteral("Nome1")] = QStringLiteral(" ");
    rs[QStringLiteral("Nome2")] = QStringLiteral(" ");
    rs.Update();
  }
  rs.MoveLast();
  return rs;
}

// A Null column shows as an empty box instead of failing the conversion.
QString texto(const dao::Value& v) { return v.isNull() ? QString() : v.toString(); }
}  // namespace

FCabecalho::FCabecalho() { SetWindowStyle({.centred = true}); }

void FCabecalho::CreateControls() {
  setObjectName(QStringLiteral("FCabecalho"));
  SetCaption(QString());
  // Sizes are in twips divided by 15: 4680 x 3195 gives 312 x 213 pixels.
  resize(4680 / 15, 3195 / 15);
  auto* v = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Texto do Cabeçalho de Impressão"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Label2 = new QLabel(QStringLiteral("Texto do Rodapé de Impressão"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Text2 = new QPlainTextEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  COk = new QPushButton(QStringLiteral("OK"), this);
  COk->setObjectName(QStringLiteral("COk"));
  v->addWidget(Label1);
  v->addWidget(Text1);
  v->addWidget(Label2);
  v->addWidget(Text2);
  v->addWidget(COk, 0, Qt::AlignHCenter);
  connect(COk, &QPushButton::clicked, this, &FCabecalho::COk_Click);
  // The boxes are not read until the first activation, so closing before that stores nothing.
  lido_ = false;
}

// Every activation reads the row again (another station may have changed
// it); what was typed here before is stored first, not dropped.
void FCabecalho::Form_Activate() {
  // When storing the earlier text fails (too long, or a database error), the boxes are not
  // reloaded, so what was typed stays in them.
  if (lido_ && !grava()) return;
  dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
  dao::Recordset rs = UltimaLinha(aux);
  Text1->setPlainText(texto(rs[QStringLiteral("Nome1")].value()));
  Text2->setPlainText(texto(rs[QStringLiteral("Nome2")].value()));
  lido_ = true;
}

bool FCabecalho::grava() {
  const QString cabecalho = Text1->toPlainText();
  const QString rodape = Text2->toPlainText();
  // Length counts QString units: 255 characters pass and 256 are refused, matching the column
  // width.
  if (cabecalho.size() > kLarguraTexto || rodape.size() > kLarguraTexto) {
    MsgBox(QStringLiteral("O texto do cabeçalho e o do rodapé podem ter no máximo %1 caracteres cada!!!")
               .arg(kLarguraTexto),
           forms::vbCritical);
    return false;
  }
  try {
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    dao::Recordset rs = UltimaLinha(aux);
    rs.Edit();
    rs[QStringLiteral("Nome1")] = cabecalho;
    rs[QStringLiteral("Nome2")] = rodape;
    rs.Update();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível gravar o cabeçalho e o rodapé: ") + e.description(), forms::vbCritical);
    return false;
  }
  return true;
}

void FCabecalho::COk_Click() { Unload(); }

void FCabecalho::Form_Unload(int& Cancel) {
  if (!lido_) return;  // nothing was shown: nothing to store
  // Cancel = 1 keeps the window open with the text still in it, after `grava` has already told the
  // user why.
  if (!grava()) Cancel = 1;
}

}  // namespace app
