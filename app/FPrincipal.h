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
  FPrincipal();
  ~FPrincipal() override;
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
  // The quotation's product picker reaches the stock window as the menus
  // do, through the stock password panel ("FEstoque2CotacaoSenha").
  static void RegistraSenhaDaCotacao();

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
  void MAtualiza_Click();
  void MSuporte_Click();
  void MEnglish_Click();
  void MPortug_Click();
  void MSair_Click();

  // ---- backup and conversion into a network station ----
  void MRealizarBack_Click();
  void MSobreBackUp_Click();
  void MTransRede_Click();
  bool BackupEmAndamento() const { return backup_ != nullptr; }

  QMenuBar* MenuBar = nullptr;  // the menu bar
  QMenu* MCadastros = nullptr;  // "Cadastros"
  QAction* MCadCli = nullptr;  // "Cadastro de Clientes"
  QAction* MCadRev = nullptr;  // "Cadastro de Funcionários / Revendedores"
  QAction* MCadForn = nullptr;  // "Cadastro de Fornecedores"
  QMenu* MArq = nullptr;  // "Estoque"
  QAction* MEstoque2 = nullptr;  // "Controle de Estoque - Modelo 1 (Novo)"
  QAction* MEstoque = nullptr;  // "Controle de Estoque - Modelo 2 (Antigo)"
  QAction* CodBarras = nullptr;  // "Código de Barras - Modelo Pronto (10 X 2)"
  QAction* MCodBarras2 = nullptr;  // "Código de Barras - Modelo Configurável"
  QAction* MVendas = nullptr;  // "Vendas"
  QMenu* MTrocas = nullptr;  // "Trocas"
  QAction* MTrocas1 = nullptr;  // "Efetuar Troca"
  QAction* MTrocaVales = nullptr;  // "Controle de Vales p/ os Clientes"
  QAction* MTrocaDif = nullptr;  // "Controle das diferenças pagas plelos Clientes"
  QAction* MCotacao = nullptr;  // "Cotação de Preços (Fornecedores)"
  QAction* MCompras = nullptr;  // "Reposição de Estoque (Compras)"
  QAction* MHistcompras = nullptr;  // "Histórico de Compras"
  QAction* MHistComprasForn = nullptr;  // "Histórico de Compras por Fornecedor"
  QAction* MSugRep = nullptr;  // "Relatório de Sugestão de Reposição de Estoque"
  QMenu* MFunc = nullptr;  // "Funcionários"
  QAction* MCadFunc = nullptr;  // "Cadastro de Funcionários"
  QAction* MFuncVales = nullptr;  // "Vales"
  QMenu* MBack = nullptr;  // "Back Up"
  QAction* MRealizarBack = nullptr;  // "Realizar Back Up"
  QAction* MSobreBackUp = nullptr;  // "Sobre o Back Up"
  QMenu* MRelat = nullptr;  // "Relatórios"
  QAction* MMovim = nullptr;  // "Relatório de Movimentação"
  QAction* MRelVendas = nullptr;  // "Relatório de &Vendas À Vista"
  QAction* MPrazo = nullptr;  // "Relatório de Vendas a &Prazo"
  QAction* MSugRep2 = nullptr;  // "Relatório de Sugestão de Reposição de Estoque"
  QAction* MRelVendCli = nullptr;  // "Relatório de Compras - Cliente"
  QAction* MRelVendRev = nullptr;  // "Relatório de Compras - Revendedor"
  QAction* MQtdeMin = nullptr;  // "Relatório de &Produtos Abaixo da Qtde Mínima"
  QAction* MInfo = nullptr;  // "&Informações de Estoque"
  QMenu* MFin = nullptr;  // "&Financeiro"
  QAction* MPag = nullptr;  // "Contas a &Pagar"
  QAction* MReceb = nullptr;  // "Contas a &Receber"
  QAction* MExtFin = nullptr;  // "&Extrato de  Movimentação Financeira"
  QAction* MHistFin = nullptr;  // "&Histórico Financeiro"
  QMenu* MCaixa = nullptr;  // "Caixa"
  QAction* MCaixaAbrir = nullptr;  // "Abrir Caixa"
  QAction* MCaixaFechar = nullptr;  // "Fechar Caixa"
  QAction* MCaixaAtual = nullptr;  // "Caixa Atual"
  QAction* MCaixaRet = nullptr;  // "Retirada / Reposição"
  QAction* CaixaRel = nullptr;  // "Relatório de Caixa"
  QAction* MCaixaHab = nullptr;  // "Uso de Caixa Habilitado"
  QAction* MCaixaDes = nullptr;  // "Uso de Caixa Desabilitado"
  QMenu* MFerramentas = nullptr;  // "Sistema"
  QAction* MConfig = nullptr;  // "Configurações"
  QAction* MVEEdit = nullptr;  // "Módulo Vendas - Campo 'Valor Unitário' Editável"
  QAction* MSenhaEstoque = nullptr;  // "Módulo Estoque - Pedir Senha para Acessar o Módulo de Estoque"
  QAction* MMoeda = nullptr;  // "Selecione a Moeda do seu País"
  QAction* MCadEmpresa = nullptr;  // "Editar Cabeçalho e Rodapé de Impressão"
  QAction* MTransRede = nullptr;  // "Transformar em Ponto de Rede"
  QMenu* MInternet = nullptr;     // "&Internet", hidden
  QAction* MAtualiza = nullptr;   // opens the maker's online-update page and ends
  QAction* MSuporte = nullptr;    // opens the maker's support page
  QMenu* MIdioma = nullptr;       // "&Idioma", hidden
  QAction* MPortug = nullptr;     // Portuguese captions; marked while IdiomaAtual is 0
  QAction* MEnglish = nullptr;    // English captions; marked otherwise
  QAction* Sobre = nullptr;  // "Sobre"
  QAction* MSobreSoft = nullptr;  // "Sobre o Software"
  // "Sair", on the menu bar itself
  QAction* MSair = nullptr;  // "Sair": ends the program at once
  QMenu* MnuOpcoes = nullptr;  // "MnuOpções", the hidden pop-up menu

  QWidget* Frame1 = nullptr;    // the tool bar
  QToolButton* Command4 = nullptr;  // tool button "Cadastro de Clientes"
  QToolButton* CEstoque = nullptr;  // tool button "Controle de Estoque"
  QToolButton* CVendas = nullptr;  // tool button "Vendas"
  QToolButton* CBackUp = nullptr;  // tool button "Back Up"
  QToolButton* CRelatorio = nullptr;  // tool button "Relatório de Vendas"
  QToolButton* CCadFunc = nullptr;  // tool button "Cadastro de Funcionários / Revendedores"
  QToolButton* CCHistCompras = nullptr;  // tool button "Relatório de Compras"
  QToolButton* CFinPag = nullptr;  // tool button "Contas a Pagar"
  QToolButton* CFinReceb = nullptr;  // tool button "Contas a Receber"
  QToolButton* CMovFin = nullptr;  // tool button "Extrato de Movimentação Financeira"
  QToolButton* CCaixaAbrir = nullptr;  // tool button "Abrir Caixa"
  QToolButton* CCaixaFechar = nullptr;  // tool button "Fechar caixa"
  QToolButton* CCaixaRel = nullptr;  // tool button "Relatório de Caixa"
  QToolButton* CCadForn = nullptr;  // tool button "Cadastro de Fornecedores"
  QToolButton* CRepEstoque = nullptr;  // tool button "Reposição de Estoque (Compras)"
  QToolButton* CHistCompra = nullptr;  // tool button "Histórico de Compras"
  QToolButton* CSair2 = nullptr;  // tool button "Sair do Sistema"

  // The access-password panel " Senha de Acesso " (table SF) and its
  // controls, and the stock-password panel " Senha de Acesso II " (SF2).
  PainelSenha* Frame4 = nullptr;  // " Senha de Acesso ": the access-password panel (table SF)
  QLineEdit* Text1 = nullptr;  // access password typed
  QPushButton* COK = nullptr;  // "&Ok": checks the access password
  QPushButton* CCancelar = nullptr;  // "&Cancelar": hides the access panel
  QPushButton* Command1 = nullptr;  // a blank button without action
  QPushButton* CModificar = nullptr;  // "&Modificar a Senha" of the access panel
  QWidget* Frame6 = nullptr;  // the access panel's change area
  QLineEdit* Text3 = nullptr;  // current access password
  QLineEdit* Text4 = nullptr;  // new access password
  QPushButton* CVoltar = nullptr;  // "&Cancelar": closes the access change area
  QPushButton* CAplicar = nullptr;  // "&Aplicar": stores the new access password
  PainelSenha* Frame3 = nullptr;  // " Senha de Acesso II ": the stock-password panel (table SF2)
  QLineEdit* Text6 = nullptr;  // stock password typed
  QPushButton* COk2 = nullptr;  // "&Ok": checks the stock password
  QPushButton* CCancelar2 = nullptr;  // "&Cancelar": hides the stock panel
  QPushButton* Command6 = nullptr;  // a blank button without action
  QPushButton* CModificar2 = nullptr;  // "&Modificar a Senha" of the stock panel
  QWidget* Frame5 = nullptr;  // the stock panel's change area
  QLineEdit* Text7 = nullptr;  // current stock password
  QLineEdit* Text8 = nullptr;  // new stock password
  QPushButton* CVoltar2 = nullptr;  // "&Cancelar": closes the stock change area
  QPushButton* CAplicar2 = nullptr;  // "&Aplicar": stores the new stock password

  QLabel* LabelBackup = nullptr;  // "Realizando Back Up..." while one runs
  QLabel* Label22 = nullptr;  // heading of the below-minimum list
  QPlainTextEdit* Text2 = nullptr;  // the products at or below their minimum
  QPushButton* CAtualizaQtMin = nullptr;  // "Atualizar os Dados": builds the list again
  QPushButton* CImpQtMin = nullptr;  // "Imprimir": prints the list
  QWidget* Frame2 = nullptr;    // the status strip
  QLabel* Label14 = nullptr;    // time
  QLabel* Label15 = nullptr;    // date
  QLabel* Label21 = nullptr;    // version
  QLabel* Label5 = nullptr;  // "Software Balcora"
  QLabel* Label23 = nullptr;    // kind of station
  QLabel* Label1 = nullptr;     // supplier's name
  QLabel* Label2 = nullptr;     // supplier's contact line
  QTimer* Timer1 = nullptr;  // ticks the clock of the status strip

 signals:
  // A backup ended (after its closing message).
  void BackupTerminado(bool ok);

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  void resizeEvent(QResizeEvent* e) override;
  // The close box of the frame ends the program, as "Sair" does.
  void closeEvent(QCloseEvent* e) override;

 private:
  void SequenciaPartida();
  // The program folder's MDBAux.mdb missing or with no table: made as the
  // setup delivers it where the folder never held a shop's data, else the
  // start is refused (dao::Error) with the file named and what to do; so it
  // is where something else stands under its name or it cannot be read.
  void ConfereArquivoDaEstacao();
  // The shop's files missing, emptied, or that cannot be read (something
  // else under the name), named with what to do (those not told since the
  // start).
  void NomeiaArquivosDaLoja();
  // Whether the data folder reached holds a shop whose MDBEstoque.mdb is
  // missing, emptied or cannot be read: named, not a path to set up.
  bool EstoqueDaLojaIlegivel();
  void MostraVersao();
  void AvisaDiariosPostosDeLado();
  void MostraRede();
  void MostraPainelQtdeMinima();
  void CriaMenus();
  void CriaBarraDeFerramentas();
  void CriaPaineis();
  void PosicionaPaineis();
  // A menu item or tool button that opens a window of another subsystem stays
  // disabled until that subsystem registers the window.
  void DependeDaJanela(QObject* controle, const QString& janela);
  void AbreJanela(const QString& janela);
  void MarcaIdioma();
  void MarcaCaixa(quint8 habilitado);
  void MarcaVUEdit(bool marcado);
  void GravaCaixa(quint8 habilitado);
  void FimDoBackup(const ResultadoBackup& r);

  bool mveMarcado_ = false;
  bool caixaHabMarcado_ = false;
  bool caixaDesMarcado_ = true;
  QThread* backup_ = nullptr;
  bool avisouRede_ = false;  // the user was told why the set-up window, still open, came up
  bool redePendente_ = false;  // the start-up asked for the set-up window before this one was shown
  QStringList arquivosNomeados_;  // the shop's files missing or emptied that were told since the start
};

// The currency symbol of this computer's settings ("R$", "€", "Kz"), or an
// empty text when the computer has none (C or POSIX locale).
QString SimboloMoedaDoComputador();

}  // namespace app
