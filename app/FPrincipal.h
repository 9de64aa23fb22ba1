#pragma once
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "platform/forms/Form.h"

class QThread;

namespace app {

class PainelSenha;
struct ResultadoBackup;

// The main window: the program's first window and its hub. Loading it runs
// the start-up sequence; every return to it refreshes the shared settings.
class FPrincipal : public forms::Form {
  Q_OBJECT
 public:
  // Runs the start-up sequence again on the loaded window (after the
  // network-station set-up stored a new data folder).
  void CarregaLoad();

  // Builds the list of products at or below their minimum quantity.
  void MQtdeMin_Click();
  void CAtualizaQtMin_Click();
  void CImpQtMin_Click();
  void MSugRep_Click();

  // ---- password panels and what they open ----
  // Stores the code and asks the access password (panel I) or the stock
  // password (panel II); the right one opens the window of the code.
  void PedeSenhaAcesso(int codigo);
  void PedeSenhaEstoque(int codigo);
  // What each panel opens for a code, after the right password.
  void DespachaAcesso();
  void DespachaEstoque();
  // The window a code of panel I / panel II opens ("" for none).
  static QString JanelaDoCodigoAcesso(int codigo);
  static QString JanelaDoCodigoEstoque(int codigo);

  // ---- the two switches (after the access password) ----
  void HabCaixa();
  void DesabCaixa();
  void VUEdit(quint8 valor);
  void MVEEdit_Click();

  // ---- direct actions of menus and tool bar ----
  void MVendas_Click();
  void MRelVendCli_Click();
  void MRelVendRev_Click();
  void CCHistCompras_Click();
  void MSobreSoft_Click();
  void MSair_Click();

  // ---- backup and conversion into a network station ----
  void MRealizarBack_Click();
  void MSobreBackUp_Click();
  void MTransRede_Click();
  bool BackupEmAndamento() const { return backup_ != nullptr; }

  QMenuBar* MenuBar = nullptr;
  // "Cadastros"
  QMenu* MCadastros = nullptr;
  QAction* MCadCli = nullptr;
  QAction* MCadRev = nullptr;
  QAction* MCadForn = nullptr;
  // "Estoque"
  QMenu* MArq = nullptr;
  QAction* MEstoque2 = nullptr;
  QAction* MEstoque = nullptr;
  QAction* CodBarras = nullptr;
  QAction* MCodBarras2 = nullptr;
  QAction* MVendas = nullptr;
  QMenu* MTrocas = nullptr;
  QAction* MTrocas1 = nullptr;
  QAction* MTrocaVales = nullptr;
  QAction* MTrocaDif = nullptr;
  QAction* MCotacao = nullptr;
  QAction* MCompras = nullptr;
  QAction* MHistcompras = nullptr;
  QAction* MHistComprasForn = nullptr;
  QAction* MSugRep = nullptr;
  QMenu* MFunc = nullptr;
  QAction* MCadFunc = nullptr;
  QAction* MFuncVales = nullptr;
  // "Back Up"
  QMenu* MBack = nullptr;
  QAction* MRealizarBack = nullptr;
  QAction* MSobreBackUp = nullptr;
  // "Relatórios"
  QMenu* MRelat = nullptr;
  QAction* MMovim = nullptr;
  QAction* MRelVendas = nullptr;
  QAction* MPrazo = nullptr;
  QAction* MSugRep2 = nullptr;
  QAction* MRelVendCli = nullptr;
  QAction* MRelVendRev = nullptr;
  QAction* MQtdeMin = nullptr;
  QAction* MInfo = nullptr;
  // "&Financeiro"
  QMenu* MFin = nullptr;
  QAction* MPag = nullptr;
  QAction* MReceb = nullptr;
  QAction* MExtFin = nullptr;
  QAction* MHistFin = nullptr;
  // "Caixa"
  QMenu* MCaixa = nullptr;
  QAction* MCaixaAbrir = nullptr;
  QAction* MCaixaFechar = nullptr;
  QAction* MCaixaAtual = nullptr;
  QAction* MCaixaRet = nullptr;
  QAction* CaixaRel = nullptr;
  QAction* MCaixaHab = nullptr;
  QAction* MCaixaDes = nullptr;
  // "Sistema"
  QMenu* MFerramentas = nullptr;
  QAction* MConfig = nullptr;
  QAction* MVEEdit = nullptr;
  QAction* MSenhaEstoque = nullptr;
  QAction* MMoeda = nullptr;
  QAction* MCadEmpresa = nullptr;
  QAction* MTransRede = nullptr;
  QAction* Sobre = nullptr;
  QAction* MSobreSoft = nullptr;
  // "Sair", on the menu bar itself
  QAction* MSair = nullptr;
  QMenu* MnuOpcoes = nullptr;

  QWidget* Frame1 = nullptr;    // the tool bar
  QToolButton* Command4 = nullptr;
  QToolButton* CEstoque = nullptr;
  QToolButton* CVendas = nullptr;
  QToolButton* CBackUp = nullptr;
  QToolButton* CRelatorio = nullptr;
  QToolButton* CCadFunc = nullptr;
  QToolButton* CCHistCompras = nullptr;
  QToolButton* CFinPag = nullptr;
  QToolButton* CFinReceb = nullptr;
  QToolButton* CMovFin = nullptr;
  QToolButton* CCaixaAbrir = nullptr;
  QToolButton* CCaixaFechar = nullptr;
  QToolButton* CCaixaRel = nullptr;
  QToolButton* CCadForn = nullptr;
  QToolButton* CRepEstoque = nullptr;
  QToolButton* CHistCompra = nullptr;
  QToolButton* CSair2 = nullptr;

  // The access-password panel " Senha de Acesso " (table SF) and its
  // controls, and the stock-password panel " Senha de Acesso II " (SF2).
  PainelSenha* Frame4 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton* COK = nullptr;
  QPushButton* CCancelar = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* CModificar = nullptr;
  QWidget* Frame6 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text4 = nullptr;
  QPushButton* CVoltar = nullptr;
  QPushButton* CAplicar = nullptr;
  PainelSenha* Frame3 = nullptr;
  QLineEdit* Text6 = nullptr;
  QPushButton* COk2 = nullptr;
  QPushButton* CCancelar2 = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* CModificar2 = nullptr;
  QWidget* Frame5 = nullptr;
  QLineEdit* Text7 = nullptr;
  QLineEdit* Text8 = nullptr;
  QPushButton* CVoltar2 = nullptr;
  QPushButton* CAplicar2 = nullptr;

  QLabel* LabelBackup = nullptr;  // "Realizando Back Up..." while one runs
  QLabel* Label22 = nullptr;
  QPlainTextEdit* Text2 = nullptr;
  QPushButton* CAtualizaQtMin = nullptr;
  QPushButton* CImpQtMin = nullptr;
  QWidget* Frame2 = nullptr;    // the status strip
  QLabel* Label14 = nullptr;    // time
  QLabel* Label15 = nullptr;    // date
  QLabel* Label21 = nullptr;    // version
  QLabel* Label5 = nullptr;
  QLabel* Label23 = nullptr;    // kind of station
  QLabel* Label1 = nullptr;     // supplier's name
  QLabel* Label2 = nullptr;     // supplier's contact line
  QTimer* Timer1 = nullptr;

 signals:
  // A backup ended (after its closing message).
  void BackupTerminado(bool ok);

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void SequenciaPartida();
  void MostraPainelQtdeMinima();
  void CriaMenus();
  void CriaBarraDeFerramentas();
  void CriaPaineis();
  void PosicionaPaineis();
  // A menu item or tool button that opens a window of another subsystem stays
  // disabled until that subsystem registers the window.
  void DependeDaJanela(QObject* controle, const QString& janela);
  void AbreJanela(const QString& janela);
  void MarcaCaixa(quint8 habilitado);
  void MarcaVUEdit(bool marcado);
  void GravaCaixa(quint8 habilitado);
  void FimDoBackup(const ResultadoBackup& r);

  bool mveMarcado_ = false;
  bool caixaHabMarcado_ = false;
  bool caixaDesMarcado_ = true;
  QThread* backup_ = nullptr;
};

// The currency symbol of this computer's settings ("R$", "€", "Kz"), or an
// empty text when the computer has none (C or POSIX locale).
QString SimboloMoedaDoComputador();

}  // namespace app
