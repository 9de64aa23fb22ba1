/*
 * Chooses the program's language before the main window opens. `Form_Load` sets
 * `store::IdiomaAtual` to 0 and checks the version. It then reads table Idioma of the program
 * folder's MDBAux file. When a row is there, it takes the last row's ID1 and goes straight to the
 * main window. Otherwise the window waits: each radio button sets `IdiomaAtual` to its index, OK
 * stores the choice with `GravaIdioma` and opens the main window, and Sair ends the program.
 */
#include "app/FIdioma.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/FPrincipal.h"
#include "app/Idioma.h"
#include "app/Interacao.h"
#include "platform/dao/Database.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Versao.h"

namespace app {

void FIdioma::CreateControls() {
  setObjectName(QStringLiteral("FIdioma"));
  SetCaption(QStringLiteral("Escolha seu Idioma / Select your Language"));
  SetWindowStyle({.border = forms::vbFixedDialog, .minButton = false, .maxButton = false});
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(16, 12, 16, 12);
  const char* nomes[] = {"Op(0)", "Op(1)"};
  const QString textos[] = {QStringLiteral("Português"), QStringLiteral("English")};
  for (int i = 0; i < 2; ++i) {
    Op[i] = new QRadioButton(textos[i], this);
    Op[i]->setObjectName(QLatin1String(nomes[i]));
    raiz->addWidget(Op[i]);
    // `i` is captured by value, so each button reports its own index, 0 or 1.
    connect(Op[i], &QRadioButton::clicked, this, Protegido([this, i] { Op_Click(i); }));
  }
  // This matches the 0 that `Form_Load` sets, so pressing OK without a click stores Portuguese.
  Op[0]->setChecked(true);
  raiz->addStretch(1);
  auto* botoes = new QHBoxLayout;
  CEntrar = new QPushButton(QStringLiteral("&OK"), this);
  CEntrar->setObjectName(QStringLiteral("CEntrar"));
  CSair = new QPushButton(QStringLiteral("&Sair / End"), this);
  CSair->setObjectName(QStringLiteral("CSair"));
  botoes->addWidget(CEntrar);
  botoes->addWidget(CSair);
  raiz->addLayout(botoes);
  connect(CEntrar, &QPushButton::clicked, this, Protegido([this] { CEntrar_Click(); }));
  connect(CSair, &QPushButton::clicked, this, Protegido([this] { CSair_Click(); }));
  // 4485 x 2415 twips, grown where the captions need it.
  setFixedSize(sizeHint().expandedTo(QSize(4485 / 15, 2415 / 15)));
}

void FIdioma::Form_Load() {
  // Reset first, so the value of an earlier choice never survives into a program folder with no
  // stored language.
  store::IdiomaAtual = 0;
  store::VerificaVersao();
  {
    // The database object lives only in this block, so it is gone before the main window opens.
    dao::Database aux = store::AbreBanco(store::Pasta::Programa, store::Banco::MDBAux);
    dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM Idioma"));
    if (rs.RecordCount() == 0) return;  // the user chooses
    rs.MoveLast();
    // With several rows the last one wins; ID1 is narrowed to quint8.
    store::IdiomaAtual = quint8(rs["ID1"].toInt());
  }
  AbrePrincipal();
}

void FIdioma::Op_Click(int Index) { store::IdiomaAtual = quint8(Index); }

void FIdioma::CEntrar_Click() {
  GravaIdioma(store::IdiomaAtual);
  AbrePrincipal();
}

// `EncerraPrograma()` returns a callable, which the second pair of parentheses runs.
void FIdioma::CSair_Click() { EncerraPrograma()(); }

// The chosen language reaches the main window only through the marks of
// its language items.
void FIdioma::AbrePrincipal() {
  forms::Show<FPrincipal>();
  // This window unloads only after the main window is shown.
  Unload();
}

}  // namespace app
