#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/Form.h"
#include "platform/web/WebBrowser.h"

// The web store client: a login window with the remembered logins and an
// online indicator, the client's main window with the store's pages, and the
// sign-up window. Every page comes from the base address EnderecoWeb: the
// web store's host (an installation setting) followed by "/Vornatex/".
namespace app {

// The login and the password entered last, trimmed and in capitals; the
// client's main window sends them to the server.
extern QString LoginWeb;
extern QString SenhaWeb;

// The base address of the store's pages ("host/Vornatex/"), or "" while
// the host is not set.
QString EnderecoBaseWeb();

// A query value as it must travel in an address: "&", "=", blanks and
// every other reserved or non-ASCII character percent-encoded, so that the
// server receives the text as typed.
QString CodificaValorWeb(const QString& valor);

// True when the system reports a connection to the internet.
bool TestaConexaoInternet();

class FWinWeb_Usu : public forms::Form {
  Q_OBJECT
 public:
  void PreencheCombo1();
  void Combo1_Click();
  void Combo1_LostFocus();
  void CDel_Click();
  void CEntrar_Click();
  void CNovoUsu_Click();
  void CSair_Click();

  QLabel* Label1 = nullptr;        // "Login:"
  QComboBox* Combo1 = nullptr;     // the login; its list holds the remembered logins
  QPushButton* CDel = nullptr;     // "X": removes the shown login from the list
  QLabel* Label2 = nullptr;        // "Senha:"
  QLineEdit* Text2 = nullptr;      // the password, shown as "*"
  QPushButton* CEntrar = nullptr;  // "Entrar": logs in
  QPushButton* CNovoUsu = nullptr; // "Cadastrar Novo Usuário": opens the sign-up window
  QPushButton* CSair = nullptr;    // "Sair": ends the program
  QGroupBox* Frame1 = nullptr;     // " STATUS ": the online indicator
  QLabel* Label3 = nullptr;        // "ONLINE" or "OFFLINE"
  QLabel* Frame2 = nullptr;        // small square, green online, red offline
  web::WebBrowser* WB1 = nullptr;  // hidden browser of the background requests

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;
};

class FWinWeb_Principal : public forms::Form {
  Q_OBJECT
 public:
  void CPainel_Click();
  void CCadProd_Click();
  void CVendas_Click();
  void CRelVendas_Click();
  void CFale_Click();
  void CSuporte_Click();
  void CVoltar_Click();
  void CSair_Click();

  QPushButton* CPainel = nullptr;     // "&Painel": the store's home page
  QPushButton* CCadProd = nullptr;    // "&Estoque": the products page
  QPushButton* CVendas = nullptr;     // "&Vendas": the sales page
  QPushButton* CRelVendas = nullptr;  // "&Rel. de Vendas": the sales report form
  QPushButton* CFale = nullptr;       // "&Fale Conosco": the contact page
  QPushButton* CSuporte = nullptr;    // "&Suporte": the support page
  QPushButton* CVoltar = nullptr;     // "Voltar": back to the login window
  QPushButton* CSair = nullptr;       // "Terminar": logs out and ends the program
  web::WebBrowser* WB1 = nullptr;     // the store's pages

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;
};

class FWinWeb_NovoUsu : public forms::Form {
  Q_OBJECT
 public:
  void CSair_Click();

  web::WebBrowser* WB1 = nullptr;  // the store's sign-up page
  QPushButton* CSair = nullptr;    // "Sair": closes the window

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;
};

}  // namespace app
