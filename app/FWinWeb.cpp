/*
 * Runs the web store client's three windows: the login window, the main window showing the store's
 * pages, and the sign-up window. Every page request goes through Pede, which appends a page name
 * to the shared base address store::EnderecoWeb. Only the login window sets that address, in
 * Form_Load and Form_Activate, so the other two windows rely on it having run first. On Entrar the
 * login window leaves the login and password in LoginWeb and SenhaWeb, and the main window sends
 * them on activation. Every handler is wrapped by Protegido, so a failure becomes a message and
 * the window stays open.
 */
#include "app/FWinWeb.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

#include "app/Interacao.h"
#include "platform/dao/Database.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "store/Configuracao.h"
#include "store/Funcoes.h"
#include "store/Instalacao.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Versao.h"

namespace app {

using forms::MsgBox;

// Written only by CEntrar_Click, before the main window is shown; read by the main window's
// Form_Activate.
QString LoginWeb;
QString SenhaWeb;

namespace {

// Shown by the login window's Form_Load and by the main window's Form_Activate when
// TestaConexaoInternet gives false.
const QString kSemConexao = QStringLiteral(
    "Para utilizar a versão WEB deste sistema você deve estar conectado à internet (OnLine)!!!");

// Maximised, no minimise or maximise button, no resizing border.
void JanelaFixaMaximizada(forms::Form* w) {
  // The login window applies this while building its controls; the main and sign-up windows apply
  // it in Form_Load.
  w->SetWindowStyle({.border = forms::vbFixedSingle, .state = forms::vbMaximized, .minButton = false, .maxButton = false});
}

// The object name is what findChild and the style sheets look up, so every control built here
// carries its field's name.
template <class W>
W* controle(QWidget* pai, const char* nome) {
  auto* w = new W(pai);
  w->setObjectName(QLatin1String(nome));
  return w;
}

// A named push button with its caption already set.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
  auto* b = controle<QPushButton>(pai, nome);
  b->setText(texto);
  return b;
}

// Asks the browser for a page of the store; nothing while the store's host
// is not set (the login window says so).
void Pede(web::WebBrowser* wb, const QString& pagina) {
  if (store::EnderecoWeb.isEmpty()) return;
  // The base already ends in a slash, so a name such as "Vendas.php" lands directly after the
  // folder.
  wb->Navigate(store::EnderecoWeb + pagina);
}

// A request after which the window system handles what is waiting.
void PedeEProcessa(web::WebBrowser* wb, const QString& pagina) {
  Pede(wb, pagina);
  // The caller continues only after the waiting events are handled; in the main window's
  // CSair_Click that happens before the program ends.
  QApplication::processEvents();
}

// For example, "  ana " becomes "ANA". Used for the remembered login and for both values sent on
// Entrar.
QString MaiusculoAparado(const QString& s) { return store::AparaEspacos(s).toUpper(); }

// Checks the host setting directly rather than EnderecoWeb, so it works before the base address is
// computed. It names the installation file in its message.
bool HostConfigurado() {
  if (!store::HostLojaWeb().isEmpty()) return true;
  MsgBox(QStringLiteral("O endereço da loja WEB não foi configurado!!! Informe o servidor da loja na chave "
                        "HostLojaWeb do grupo [Instalacao] do arquivo %1.")
             .arg(QDir::toNativeSeparators(store::ArquivoInstalacao())),
         forms::vbCritical);
  return false;
}

}  // namespace

// Gives an empty QString for an empty host, rather than the bare folder suffix, so that Pede then
// requests nothing.
QString EnderecoBaseWeb() {
  const QString host = store::HostLojaWeb();
  return host.isEmpty() ? QString() : host + QStringLiteral("/Vornatex/");
}

// QUrl::toPercentEncoding leaves only unreserved ASCII as is. For example, "A&B 1" becomes
// "A%26B%201", so the result is plain ASCII and Latin-1 decoding keeps it intact.
QString CodificaValorWeb(const QString& valor) { return QString::fromLatin1(QUrl::toPercentEncoding(valor)); }

bool TestaConexaoInternet() { return web::InternetConnected(); }

// ---- login window ------------------------------------------------------------

void FWinWeb_Usu::CreateControls() {
  // Builds a grid (login, password, buttons, status) centred both ways by stretches, plus the
  // hidden background browser, and wires the handlers.
  setObjectName(QStringLiteral("FWinWeb_Usu"));
  SetCaption(QString());
  JanelaFixaMaximizada(this);

  auto* raiz = new QVBoxLayout(this);
  // The stretch here and the one added last keep the grid vertically centred; the stretches in
  // centro do the same horizontally.
  raiz->addStretch(1);
  auto* painel = new QGridLayout;
  painel->setHorizontalSpacing(10);
  painel->setVerticalSpacing(10);
  Label1 = controle<QLabel>(this, "Label1");
  Label1->setText(QStringLiteral("Login:"));
  Combo1 = controle<QComboBox>(this, "Combo1");
  Combo1->setEditable(true);
  // Typing a login does not add it to the list; the list comes only from ListaUsu, refilled by
  // PreencheCombo1.
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setMinimumWidth(320);
  Combo1->setStyleSheet(QStringLiteral("QComboBox { color: blue; font-weight: bold; }"));
  CDel = botao(this, "CDel", QStringLiteral("X"));
  CDel->setStyleSheet(QStringLiteral("QPushButton { background: #FFC0C0; }"));
  // Text width plus 24 pixels of margin.
  CDel->setFixedWidth(CDel->fontMetrics().horizontalAdvance(CDel->text()) + 24);  // a small square beside the box
  Label2 = controle<QLabel>(this, "Label2");
  Label2->setText(QStringLiteral("Senha:"));
  Text2 = controle<QLineEdit>(this, "Text2");
  Text2->setEchoMode(QLineEdit::Password);
  painel->addWidget(Label1, 0, 0);
  painel->addWidget(Combo1, 0, 1);
  painel->addWidget(CDel, 0, 2);
  painel->addWidget(Label2, 1, 0);
  painel->addWidget(Text2, 1, 1);
  auto* botoes = new QHBoxLayout;
  CEntrar = botao(this, "CEntrar", QStringLiteral("Entrar"));
  CNovoUsu = botao(this, "CNovoUsu", QStringLiteral("Cadastrar Novo Usuário"));
  CSair = botao(this, "CSair", QStringLiteral("Sair"));
  botoes->addWidget(CEntrar);
  botoes->addWidget(CNovoUsu);
  botoes->addWidget(CSair);
  // The button row spans all three grid columns, below the two field rows.
  painel->addLayout(botoes, 2, 0, 1, 3);

  Frame1 = controle<QGroupBox>(this, "Frame1");
  Frame1->setTitle(QStringLiteral(" STATUS            "));
  auto* estado = new QHBoxLayout(Frame1);
  Label3 = controle<QLabel>(Frame1, "Label3");
  QFont negrito = Label3->font();
  negrito.setBold(true);
  Label3->setFont(negrito);
  Frame2 = controle<QLabel>(Frame1, "Frame2");
  Frame2->setFixedSize(16, 16);
  estado->addWidget(Label3);
  estado->addWidget(Frame2);
  estado->addStretch(1);
  painel->addWidget(Frame1, 3, 0, 1, 3);

  auto* centro = new QHBoxLayout;
  centro->addStretch(1);
  centro->addLayout(painel);
  centro->addStretch(1);
  raiz->addLayout(centro);
  raiz->addStretch(1);

  WB1 = controle<web::WebBrowser>(this, "WB1");
  WB1->hide();
  WB1->setProperty("nuncaMostrado", true);  // requests pages in the background only

  // Picking a remembered login moves the focus straight to the password.
  connect(Combo1, &QComboBox::activated, this, Protegido([this] { Combo1_Click(); }));
  forms::OnLostFocus(Combo1, [this] { Protege([this] { Combo1_LostFocus(); }); });
  // Enter (13) in the password box acts as Entrar.
  forms::OnKeyPress(Text2, [this](int& KeyAscii) {
    if (KeyAscii == 13) Protege([this] { CEntrar_Click(); });
  });
  connect(CDel, &QPushButton::clicked, this, Protegido([this] { CDel_Click(); }));
  connect(CEntrar, &QPushButton::clicked, this, Protegido([this] { CEntrar_Click(); }));
  connect(CNovoUsu, &QPushButton::clicked, this, Protegido([this] { CNovoUsu_Click(); }));
  connect(CSair, &QPushButton::clicked, this, Protegido([this] { CSair_Click(); }));
}

void FWinWeb_Usu::Form_Load() {
  // The address is set before any request, since Pede reads it. With no host, HostConfigurado
  // shows its message and the cookie request is skipped.
  store::EnderecoWeb = EnderecoBaseWeb();
  if (HostConfigurado()) Pede(WB1, QStringLiteral("Cookie1.php"));
  QApplication::processEvents();
  // The version check runs after the cookie request has been given a pass through the event loop.
  store::VerificaVersao();
  // CEntrar is enabled only in the online branch; the offline branch leaves its state unchanged
  // and shows the warning.
  if (TestaConexaoInternet()) {
    Label3->setText(QStringLiteral("ONLINE"));
    Frame2->setStyleSheet(QStringLiteral("background: rgb(0, 192, 0);"));
    CEntrar->setEnabled(true);
  } else {
    Label3->setText(QStringLiteral("OFFLINE"));
    MsgBox(kSemConexao, forms::vbCritical);
    Frame2->setStyleSheet(QStringLiteral("background: rgb(255, 0, 0);"));
  }
}

void FWinWeb_Usu::Form_Activate() {
  // Recomputed on each activation, so a host changed in the installation file takes effect on
  // return from the main window.
  store::EnderecoWeb = EnderecoBaseWeb();
  PreencheCombo1();
  // A request logging in with the guest login and password, both percent-encoded; nothing is sent
  // while the host is unset.
  Pede(WB1, QStringLiteral("VerificaSenha.php?Login=") + CodificaValorWeb(store::LoginConvidadoWeb()) +
                QStringLiteral("&Senha=") + CodificaValorWeb(store::SenhaConvidadoWeb()));
  QApplication::processEvents();
}

void FWinWeb_Usu::PreencheCombo1() {
  // Saved because clear() also empties the editable box's text.
  const QString texto = Combo1->currentText();
  Combo1->clear();
  dao::Database aux = store::AbreBanco(store::Pasta::Programa, store::Banco::MDBAux);
  dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM ListaUsu ORDER BY Nome"));
  // Rows with a null Nome are skipped; the list stays in the query's Nome order.
  for (; !rs.Eof(); rs.MoveNext())
    if (!rs["Nome"].isNull()) Combo1->addItem(rs["Nome"].toString());
  Combo1->setEditText(texto);  // refilling the list leaves the typed login
}

void FWinWeb_Usu::Combo1_Click() { forms::SetFocus(Text2); }

// The login is remembered, once, in capitals; it is also the last one typed.
void FWinWeb_Usu::Combo1_LostFocus() {
  const QString login = MaiusculoAparado(Combo1->currentText());
  Combo1->setEditText(login);
  // A blank login is left blank and stores nothing, neither in ListaUsu nor as LastUsu.
  if (login.isEmpty()) return;
  dao::Database aux = store::AbreBanco(store::Pasta::Programa, store::Banco::MDBAux);
  dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM ListaUsu WHERE Nome = ?"), {login});
  // A row is added only when no row with this exact name exists, so repeated focus changes add no
  // duplicates. LastUsu is written either way.
  if (rs.RecordCount() == 0) {
    rs.AddNew();
    rs["Nome"] = login;
    rs.Update();
  }
  store::GravaConfiguracao(aux, QStringLiteral("LastUsu"), QStringLiteral("Nome"), login);
}

void FWinWeb_Usu::CDel_Click() {
  // The text as shown, not trimmed or capitalised, so it matches a stored name only when it reads
  // the same.
  const QString login = Combo1->currentText();
  if (MsgBox(QStringLiteral("Tem certeza que deseja excluir o usuário ") + login +
                 QStringLiteral(" da lista de usuários?"),
             forms::vbYesNo) != forms::vbYes)
    return;
  {
    dao::Database aux = store::AbreBanco(store::Pasta::Programa, store::Banco::MDBAux);
    aux.Execute(QStringLiteral("DELETE * FROM ListaUsu WHERE Nome = ?"), {login});
    QApplication::processEvents();
  }
  PreencheCombo1();
}

void FWinWeb_Usu::CEntrar_Click() {
  if (store::AparaEspacos(Combo1->currentText()).isEmpty()) {
    MsgBox(QStringLiteral("Você não pode deixar o campo Login em branco!!!"), forms::vbCritical);
    return;
  }
  // Without the store's host there is no server to log in to.
  if (!HostConfigurado()) return;
  // The cookie page is requested again right before entering, with events handled before the
  // window changes.
  PedeEProcessa(WB1, QStringLiteral("Cookie1.php"));
  // Both values are set before the main window is shown, because its Form_Activate sends them.
  LoginWeb = MaiusculoAparado(Combo1->currentText());
  SenhaWeb = MaiusculoAparado(Text2->text());
  forms::Show<FWinWeb_Principal>();
  // The login window is unloaded after the main window is shown; Voltar shows a login window
  // again.
  Unload();
}

void FWinWeb_Usu::CNovoUsu_Click() { forms::Show<FWinWeb_NovoUsu>(); }

// EncerraPrograma returns the replaceable function; the second call operator runs it.
void FWinWeb_Usu::CSair_Click() { EncerraPrograma()(); }

// ---- the client's main window ------------------------------------------------

void FWinWeb_Principal::CreateControls() {
  setObjectName(QStringLiteral("FWinWeb_Principal"));
  SetCaption(QString());
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(10, 8, 10, 8);
  auto* barra = new QHBoxLayout;
  // One entry per button: the field that receives it, its object name and its caption, created in
  // this order from left to right.
  const struct {
    QPushButton** b;
    const char* nome;
    const char* texto;
  } botoes[] = {
      {&CPainel, "CPainel", "&Painel"},         {&CCadProd, "CCadProd", "&Estoque"},
      {&CVendas, "CVendas", "&Vendas"},         {&CRelVendas, "CRelVendas", "&Rel. de Vendas"},
      {&CFale, "CFale", "&Fale Conosco"},       {&CSuporte, "CSuporte", "&Suporte"},
      {&CVoltar, "CVoltar", "Voltar"},          {&CSair, "CSair", "Terminar"},
  };
  for (const auto& d : botoes) {
    *d.b = botao(this, d.nome, QString::fromUtf8(d.texto));
    (*d.b)->setMinimumSize(1215 / 15, 735 / 15);  // 1215 x 735 twips, wider where a caption needs it
    barra->addWidget(*d.b);
  }
  barra->addStretch(1);
  raiz->addLayout(barra);
  WB1 = controle<web::WebBrowser>(this, "WB1");
  raiz->addWidget(WB1, 1);

  // Takes a pointer to a member handler, so each button's click runs its own method inside
  // Protegido.
  auto liga = [this](QPushButton* b, void (FWinWeb_Principal::*acao)()) {
    connect(b, &QPushButton::clicked, this, Protegido([this, acao] { (this->*acao)(); }));
  };
  liga(CPainel, &FWinWeb_Principal::CPainel_Click);
  liga(CCadProd, &FWinWeb_Principal::CCadProd_Click);
  liga(CVendas, &FWinWeb_Principal::CVendas_Click);
  liga(CRelVendas, &FWinWeb_Principal::CRelVendas_Click);
  liga(CFale, &FWinWeb_Principal::CFale_Click);
  liga(CSuporte, &FWinWeb_Principal::CSuporte_Click);
  liga(CVoltar, &FWinWeb_Principal::CVoltar_Click);
  liga(CSair, &FWinWeb_Principal::CSair_Click);
}

void FWinWeb_Principal::Form_Load() { JanelaFixaMaximizada(this); }

// The browser fills the window below the buttons (its layout keeps it so).
void FWinWeb_Principal::Form_Activate() {
  // Logs in on the server with the values from the login window, percent-encoded. For example, a
  // password "A B" travels as "A%20B".
  Pede(WB1, QStringLiteral("VerificaSenhaGET.php?Login=") + CodificaValorWeb(LoginWeb) + QStringLiteral("&Senha=") +
                CodificaValorWeb(SenhaWeb));
  QApplication::processEvents();
  // The connection is tested after the request, so the warning follows it rather than replacing
  // it.
  if (!TestaConexaoInternet()) MsgBox(kSemConexao, forms::vbCritical);
}

// Unlike the other page buttons, this one does not handle the waiting events afterwards.
void FWinWeb_Principal::CPainel_Click() { Pede(WB1, QStringLiteral("/Home.php")); }

void FWinWeb_Principal::CCadProd_Click() { PedeEProcessa(WB1, QStringLiteral("CadProd.php")); }

void FWinWeb_Principal::CVendas_Click() { PedeEProcessa(WB1, QStringLiteral("Vendas.php")); }

void FWinWeb_Principal::CRelVendas_Click() { PedeEProcessa(WB1, QStringLiteral("FormRelVendas.php")); }

void FWinWeb_Principal::CFale_Click() { PedeEProcessa(WB1, QStringLiteral("Fale.php")); }

void FWinWeb_Principal::CSuporte_Click() { PedeEProcessa(WB1, QStringLiteral("Suporte.php")); }

void FWinWeb_Principal::CVoltar_Click() {
  // The login window shown again refills its list and repeats the guest request in its own
  // Form_Activate.
  forms::Show<FWinWeb_Usu>();
  Unload();
}

void FWinWeb_Principal::CSair_Click() {
  // The logout page is requested, and the waiting events are handled, before the program ends at
  // once.
  PedeEProcessa(WB1, QStringLiteral("Sair.php"));
  EncerraPrograma()();
}

// ---- sign-up window ----------------------------------------------------------

void FWinWeb_NovoUsu::CreateControls() {
  setObjectName(QStringLiteral("FWinWeb_NovoUsu"));
  // The sign-up page fills the window, with a lone Sair button at the bottom right.
  SetCaption(QStringLiteral("Form1"));
  auto* raiz = new QVBoxLayout(this);
  WB1 = controle<web::WebBrowser>(this, "WB1");
  raiz->addWidget(WB1, 1);
  auto* base = new QHBoxLayout;
  base->addStretch(1);
  CSair = botao(this, "CSair", QStringLiteral("Sair"));
  base->addWidget(CSair);
  raiz->addLayout(base);
  connect(CSair, &QPushButton::clicked, this, Protegido([this] { CSair_Click(); }));
}

void FWinWeb_NovoUsu::Form_Load() { JanelaFixaMaximizada(this); }

// Requests the sign-up page on each activation; it relies on EnderecoWeb already set by the login
// window.
void FWinWeb_NovoUsu::Form_Activate() { Pede(WB1, QStringLiteral("CadLogin.php")); }

// Closes only this window; the login window that opened it stays.
void FWinWeb_NovoUsu::CSair_Click() { Unload(); }

}  // namespace app
