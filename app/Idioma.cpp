/*
 * Switches a fixed set of main-window captions between Portuguese and English and keeps the choice
 * in table Idioma. A language menu click sets store::IdiomaAtual, stores it with GravaIdioma, and
 * then retitles through TraduzPrincipal, which finds each control by object name in a single
 * caption table.
 */
#include "app/Idioma.h"

#include "app/FPrincipal.h"
#include "platform/dao/Database.h"
#include "platform/forms/Dialogs.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace app {

namespace {

// One caption: the control's object name and its text in each language.
struct Legenda {
  const char* controle;
  const char* ingles;
  const char* portugues;
};

// The Portuguese column is not the designed captions: after English and
// back the captions read as below.
const Legenda kLegendas[] = {
    {"MArq", "&Supply", "&Estoque"},
    {"MCadCli", "&Cadastre of Customers", "&Cadastro de Clientes"},
    {"MEstoque", "&Supply Control", "Controle de Estoque"},
    {"MVendas", "S&ales", "&Vendas"},
    {"CodBarras", "&BarCode", "Código de &Barras"},
    {"Label20", "VERSION", "VERSÃO"},
    {"Label23", "Station: Server", "Estação: Servidor"},
    {"Label13", "Date", "Data"},
    {"Label12", "Time", "Hora"},
    {"Label5", "Balcora System", "Balcora"},
};

}  // namespace

void TraduzPrincipal(FPrincipal& principal, quint8 idioma) {
  for (const Legenda& l : kLegendas) {
    const QString nome = QLatin1String(l.controle);
    // Any value other than 0 picks English, so 2 behaves like 1.
    const QString texto = QString::fromUtf8(idioma != 0 ? l.ingles : l.portugues);
    // A menu is tried first, then an action, then a label. A name that matches none of these is
    // skipped without notice.
    if (auto* menu = principal.findChild<QMenu*>(nome)) menu->setTitle(texto);
    else if (auto* item = principal.findChild<QAction*>(nome)) item->setText(texto);
    else if (auto* rotulo = principal.findChild<QLabel*>(nome)) rotulo->setText(texto);
  }
}

void GravaIdioma(quint8 idioma) {
  dao::Database aux = store::AbreBanco(store::Pasta::Programa, store::Banco::MDBAux);
  dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM Idioma"));
  if (rs.RecordCount() == 0) {
    rs.AddNew();
  } else {
    rs.MoveLast();
    // Nothing is written when the last row already holds this language; a null ID1 counts as
    // different.
    if (!rs["ID1"].isNull() && rs["ID1"].toInt() == idioma) return;
    rs.Edit();
  }
  rs["ID1"] = dao::Value(int(idioma));
  rs.Update();
}

// The marks follow IdiomaAtual at every activation, never the click itself.
void FPrincipal::MarcaIdioma() {
  MPortug->setChecked(store::IdiomaAtual == 0);
  MEnglish->setChecked(store::IdiomaAtual != 0);
}

void FPrincipal::MEnglish_Click() {
  MEnglish->setChecked(!MEnglish->isChecked());  // the click toggled it; the activation sets it
  // The language is set and stored before the captions change, then confirmed with a message.
  store::IdiomaAtual = 1;
  GravaIdioma(1);
  TraduzPrincipal(*this, 1);
  forms::MsgBox(QStringLiteral("OK, Finished!!!"), forms::vbOKOnly);
}

void FPrincipal::MPortug_Click() {
  MPortug->setChecked(!MPortug->isChecked());
  store::IdiomaAtual = 0;
  GravaIdioma(0);
  TraduzPrincipal(*this, 0);
  forms::MsgBox(QStringLiteral("Modificado com Sucesso!!!"), forms::vbOKOnly);
}

}  // namespace app
