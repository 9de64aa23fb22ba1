// The main window as the hub: its menus and tool bar, the two password
// panels with what they open, the two switches and the about message.
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QThread>
#include <QHash>
#include <QIcon>

#include "app/FCabecalho.h"
#include "app/FMoeda.h"
#include "app/FPrincipal.h"
#include "app/Interacao.h"
#include "app/PainelSenha.h"
#include "platform/dao/Database.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "platform/shell/Shell.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Instalacao.h"
#include "store/Relogio.h"
#include "store/Versao.h"

namespace app {

using forms::MsgBox;

namespace {

// Creates the action with the given text and gives it the given object name; the menu keeps
// ownership of the action, so it goes when the menu goes.
QAction* item(QMenu* menu, const char* nome, const QString& texto) {
  QAction* a = menu->addAction(texto);
  a->setObjectName(QLatin1String(nome));
  return a;
}

// Both the submenu and the action that stands for it in the parent menu get the same object name.
// That action is what the menu code below hides when a whole submenu must not show, as it does for
// MInternet and MIdioma.
QMenu* submenu(QMenu* pai, const char* nome, const QString& texto) {
  QMenu* m = pai->addMenu(texto);
  m->setObjectName(QLatin1String(nome));
  m->menuAction()->setObjectName(QLatin1String(nome));
  return m;
}

// The same as item, for a top-level menu of the menu bar: only the menu itself is named.
QMenu* menuDaBarra(QMenuBar* barra, const char* nome, const QString& texto) {
  QMenu* m = barra->addMenu(texto);
  m->setObjectName(QLatin1String(nome));
  return m;
}

// The tool buttons' pictures come from one icon theme shipped with the
// program's packages; naming it here keeps them the same whatever desktop
// (or none) the station runs.
void UsaTemaDeIcones() {
  // The theme is always set by name; only the search paths depend on what Qt already lists.
  const QString tema = QStringLiteral("breeze");
  // The two standard icon folders are appended only when absent, so folders Qt already searches
  // keep their order and none is listed twice.
  QStringList caminhos = QIcon::themeSearchPaths();
  for (const QString& pasta : {QStringLiteral("/usr/share/icons"), QStringLiteral("/usr/local/share/icons")})
    if (!caminhos.contains(pasta)) caminhos << pasta;
  QIcon::setThemeSearchPaths(caminhos);
  // Setting the theme only when it differs leaves an already matching theme untouched.
  if (QIcon::themeName() != tema) QIcon::setThemeName(tema);
}

QString versao() {
  // The revision follows the minor number with no dot between them: major 2, minor 1 and revision
  // 4 give "2.14".
  return QStringLiteral("%1.%2%3").arg(store::VersaoMaior()).arg(store::VersaoMenor()).arg(store::VersaoRevisao());
}

}  // namespace

// ---- what the panels open --------------------------------------------------

QString FPrincipal::JanelaDoCodigoAcesso(int codigo) {
  // Built once, on the first call. Codes absent from the table (4, 13, 14, 15 and 18) give an
  // empty name. DespachaAcesso handles 14, 15, 26 and 27 itself before it looks here.
  static const QHash<int, QString> janelas = {
      {1, QStringLiteral("FRelVendas")},       {2, QStringLiteral("FEstoque")},
      {3, QStringLiteral("FVendas")},          {5, QStringLiteral("FPagar")},
      {6, QStringLiteral("FReceb")},           {7, QStringLiteral("FMovimentacao")},
      {8, QStringLiteral("FFinHist")},         {9, QStringLiteral("FVendasPrazo")},
      {10, QStringLiteral("FCompras")},        {11, QStringLiteral("FHistCompras")},
      {12, QStringLiteral("FCadFuncionarios")}, {16, QStringLiteral("FAbrirCaixa")},
      {17, QStringLiteral("FFecharCaixa")},    {19, QStringLiteral("FTrocaVale")},
      {20, QStringLiteral("FCaixaRetiradas")}, {21, QStringLiteral("FTrocaDif")},
      {22, QStringLiteral("FRelCaixa")},       {23, QStringLiteral("FCotacao")},
      {24, QStringLiteral("FHistComprasForn")}, {25, QStringLiteral("FCadForn")},
  };
  // QHash::value returns an empty QString for a code with no entry, and the callers treat an empty
  // name as nothing to open.
  return janelas.value(codigo);
}

// The codes of the stock password panel, which PedeSenhaEstoque stores and DespachaEstoque reads
// back. Any other code gives an empty name.
QString FPrincipal::JanelaDoCodigoEstoque(int codigo) {
  switch (codigo) {
    case 1: return QStringLiteral("FEstoque2");
    case 2: return QStringLiteral("FEstoque");
    // The quotation's product picker: the stock window with its way back.
    case 3: return QStringLiteral("FEstoque2Cotacao");
    default: return {};
  }
}

void FPrincipal::RegistraSenhaDaCotacao() {
  // Opening this registered name brings up the main window and asks the stock password with code
  // 3. Once that password is accepted, DespachaEstoque opens FEstoque2Cotacao.
  forms::RegisterWindow(QStringLiteral("FEstoque2CotacaoSenha"), [] { forms::Show<FPrincipal>().PedeSenhaEstoque(3); });
}

void FPrincipal::AbreJanela(const QString& janela) {
  // Every window this file opens by name is opened through this call.
  forms::OpenRegisteredOrSay(janela);
}

void FPrincipal::DespachaAcesso() {
  // The code was stored by PedeSenhaAcesso before the panel was shown. 14 and 15 are the cash
  // switch and 26 and 27 the unit-price switch: 26 calls VUEdit(0), which turns editing off. These
  // four never reach the window table.
  switch (store::ModuloPedido) {
    case 14: HabCaixa(); return;
    case 15: DesabCaixa(); return;
    case 26: VUEdit(0); return;
    case 27: VUEdit(1); return;
    default: break;
  }
  const QString janela = JanelaDoCodigoAcesso(store::ModuloPedido);
  // An unmapped code opens nothing, with no message.
  if (!janela.isEmpty()) AbreJanela(janela);
}

void FPrincipal::DespachaEstoque() {
  const QString janela = JanelaDoCodigoEstoque(store::ModuloPedido);
  if (!janela.isEmpty()) AbreJanela(janela);
}

void FPrincipal::PedeSenhaAcesso(int codigo) {
  // The code is kept in shared module state, not in the panel. A new request therefore replaces an
  // earlier one that has not been answered, and the panel's acceptance acts on the latest code.
  // Every code used here, up to 27, fits in quint8.
  store::ModuloPedido = quint8(codigo);
  PosicionaPaineis();
  Frame4->Pede();
}

void FPrincipal::PedeSenhaEstoque(int codigo) {
  store::ModuloPedido = quint8(codigo);
  // Unlike the access panel, the stock panel has FechaArea called on each request, before it is
  // placed and shown.
  Frame3->FechaArea();
  PosicionaPaineis();
  Frame3->Pede();
}

// Both panels stand below the tool bar at the left edge, the stock panel
// over the access panel when both are shown.
void FPrincipal::PosicionaPaineis() {
  // The panels stand 1080 twips below the menu bar. That is lower than the tool bar, which is 855
  // twips high. With no menu bar, the offset counts from the window's top.
  const int topo = (MenuBar ? MenuBar->height() : 0) + Px(1080);
  Frame4->move(0, topo);
  Frame3->move(0, topo);
}

void FPrincipal::resizeEvent(QResizeEvent* e) {
  // The base handler runs first. The top is then recomputed because the menu bar's height can
  // change with the window's width when its items wrap.
  forms::Form::resizeEvent(e);
  PosicionaPaineis();
}

void FPrincipal::CriaPaineis() {
  // The access panel: dark red, key "SF", with sizes in the same units as the stock panel's. The
  // lines that follow copy the panel's child widgets into the window's own members and give each
  // one the member's name as its object name.
  Frame4 = new PainelSenha(this, QStringLiteral(" Senha de Acesso "), QColor(0x80, 0, 0), QStringLiteral("SF"), 1455,
                           2655);
  Frame4->setObjectName(QStringLiteral("Frame4"));
  Text1 = Frame4->Senha;
  Text1->setObjectName(QStringLiteral("Text1"));
  COK = Frame4->COk;
  COK->setObjectName(QStringLiteral("COK"));
  CCancelar = Frame4->CCancelar;
  CCancelar->setObjectName(QStringLiteral("CCancelar"));
  Command1 = Frame4->CVazio;
  Command1->setObjectName(QStringLiteral("Command1"));
  CModificar = Frame4->CModificar;
  CModificar->setObjectName(QStringLiteral("CModificar"));
  Frame6 = Frame4->Area;
  Frame6->setObjectName(QStringLiteral("Frame6"));
  Text3 = Frame4->Atual;
  Text3->setObjectName(QStringLiteral("Text3"));
  Text4 = Frame4->Nova;
  Text4->setObjectName(QStringLiteral("Text4"));
  CVoltar = Frame4->CVoltar;
  CVoltar->setObjectName(QStringLiteral("CVoltar"));
  CAplicar = Frame4->CAplicar;
  CAplicar->setObjectName(QStringLiteral("CAplicar"));
  // Acceptance of the access panel is routed to DespachaAcesso, which acts on store::ModuloPedido.
  Frame4->AoAceitar = [this] { DespachaAcesso(); };
  // Enter in the access password box confirms it.
  forms::OnKeyPress(Text1, [this](int& KeyAscii) {
    // Only Enter is taken. Setting KeyAscii to 0 swallows the key so the box does not receive it,
    // and Confere runs inside Protege just as the menu actions run inside Protegido. The stock
    // panel's password box gets no such hook here.
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    Protege([this] { Frame4->Confere(); });
  });

  // The stock panel is built the same way, in blue, with the key "SF2". Only its first size
  // differs from the access panel's.
  Frame3 = new PainelSenha(this, QStringLiteral(" Senha de Acesso II "), QColor(0, 0, 0xFF), QStringLiteral("SF2"),
                           1575, 2655);
  Frame3->setObjectName(QStringLiteral("Frame3"));
  Text6 = Frame3->Senha;
  Text6->setObjectName(QStringLiteral("Text6"));
  COk2 = Frame3->COk;
  COk2->setObjectName(QStringLiteral("COk2"));
  CCancelar2 = Frame3->CCancelar;
  CCancelar2->setObjectName(QStringLiteral("CCancelar2"));
  Command6 = Frame3->CVazio;
  Command6->setObjectName(QStringLiteral("Command6"));
  CModificar2 = Frame3->CModificar;
  CModificar2->setObjectName(QStringLiteral("CModificar2"));
  Frame5 = Frame3->Area;
  Frame5->setObjectName(QStringLiteral("Frame5"));
  Text7 = Frame3->Atual;
  Text7->setObjectName(QStringLiteral("Text7"));
  Text8 = Frame3->Nova;
  Text8->setObjectName(QStringLiteral("Text8"));
  CVoltar2 = Frame3->CVoltar;
  CVoltar2->setObjectName(QStringLiteral("CVoltar2"));
  CAplicar2 = Frame3->CAplicar;
  CAplicar2->setObjectName(QStringLiteral("CAplicar2"));
  // Acceptance of the stock panel is routed to DespachaEstoque.
  Frame3->AoAceitar = [this] { DespachaEstoque(); };
}

// ---- enabling by registration -----------------------------------------------

void FPrincipal::DependeDaJanela(QObject* controle, const QString& janela) {
  // Only QAction and QWidget are handled. A control of any other type is left as it is.
  auto habilita = [controle](bool sim) {
    if (auto* a = qobject_cast<QAction*>(controle)) a->setEnabled(sim);
    else if (auto* w = qobject_cast<QWidget*>(controle)) w->setEnabled(sim);
  };
  // The control starts enabled only if its window is already registered. A later registration
  // whose name matches without regard to case enables it, and nothing here disables it again. The
  // connection's context is the control, so the connection ends when the control is destroyed.
  habilita(forms::IsRegistered(janela));
  connect(&forms::WindowRegistry::Instance(), &forms::WindowRegistry::Registered, controle,
          [habilita, janela](const QString& nome) {
            if (nome.compare(janela, Qt::CaseInsensitive) == 0) habilita(true);
          });
}

// ---- menus -------------------------------------------------------------------

void FPrincipal::CriaMenus() {
  // Every menu action runs wrapped by Protegido.
  auto liga = [this](QAction* a, std::function<void()> acao) {
    connect(a, &QAction::triggered, this, Protegido(std::move(acao)));
  };
  // Password-guarded items of the access panel: the click only asks the password, and the item
  // depends on the window its code maps to.
  auto painelI = [this, liga](QAction* a, int codigo) {
    liga(a, [this, codigo] { PedeSenhaAcesso(codigo); });
    DependeDaJanela(a, JanelaDoCodigoAcesso(codigo));
  };
  // The same for the stock panel's codes.
  auto painelII = [this, liga](QAction* a, int codigo) {
    liga(a, [this, codigo] { PedeSenhaEstoque(codigo); });
    DependeDaJanela(a, JanelaDoCodigoEstoque(codigo));
  };
  // Items that open their window directly, with no password.
  auto mostra = [this, liga](QAction* a, const QString& janela) {
    liga(a, [this, janela] { AbreJanela(janela); });
    DependeDaJanela(a, janela);
  };

  MCadastros = menuDaBarra(MenuBar, "MCadastros", QStringLiteral("Cadastros"));
  MCadCli = item(MCadastros, "MCadCli", QStringLiteral("Cadastro de Clientes"));
  mostra(MCadCli, QStringLiteral("FListaClientes"));
  MCadRev = item(MCadastros, "MCadRev", QStringLiteral("Cadastro de Funcionários / Revendedores"));
  // Code 12 is also used by MCadFunc, so both items ask the same password and open
  // FCadFuncionarios.
  painelI(MCadRev, 12);
  MCadForn = item(MCadastros, "MCadForn", QStringLiteral("Cadastro de Fornecedores"));
  painelI(MCadForn, 25);

  MArq = menuDaBarra(MenuBar, "MArq", QStringLiteral("Estoque"));
  MEstoque2 = item(MArq, "MEstoque2", QStringLiteral("Controle de Estoque - Modelo 1 (Novo)"));
  painelII(MEstoque2, 1);
  MEstoque = item(MArq, "MEstoque", QStringLiteral("Controle de Estoque - Modelo 2 (Antigo)"));
  painelII(MEstoque, 2);
  MArq->addSeparator();
  CodBarras = item(MArq, "CodBarras", QStringLiteral("Código de Barras - Modelo Pronto (10 X 2)"));
  mostra(CodBarras, QStringLiteral("FBarCode"));
  MCodBarras2 = item(MArq, "MCodBarras2", QStringLiteral("Código de Barras - Modelo Configurável"));
  mostra(MCodBarras2, QStringLiteral("FBarCode2"));
  MArq->addSeparator();
  MVendas = item(MArq, "MVendas", QStringLiteral("Vendas"));
  liga(MVendas, [this] { MVendas_Click(); });
  // Vendas opens FVendas without a password, but is enabled only once FVendas is registered.
  DependeDaJanela(MVendas, QStringLiteral("FVendas"));
  MTrocas = submenu(MArq, "MTrocas", QStringLiteral("Trocas"));
  MTrocas1 = item(MTrocas, "MTrocas1", QStringLiteral("Efetuar Troca"));
  mostra(MTrocas1, QStringLiteral("FTroca2"));
  MTrocas->addSeparator();
  MTrocaVales = item(MTrocas, "MTrocaVales", QStringLiteral("Controle de Vales p/ os Clientes"));
  painelI(MTrocaVales, 19);
  MTrocaDif = item(MTrocas, "MTrocaDif", QStringLiteral("Controle das diferenças pagas plelos Clientes"));
  painelI(MTrocaDif, 21);
  MArq->addSeparator();
  MCotacao = item(MArq, "MCotacao", QStringLiteral("Cotação de Preços (Fornecedores)"));
  painelI(MCotacao, 23);
  MCompras = item(MArq, "MCompras", QStringLiteral("Reposição de Estoque (Compras)"));
  painelI(MCompras, 10);
  MArq->addSeparator();
  MHistcompras = item(MArq, "MHistcompras", QStringLiteral("Histórico de Compras"));
  painelI(MHistcompras, 11);
  MHistComprasForn = item(MArq, "MHistComprasForn", QStringLiteral("Histórico de Compras por Fornecedor"));
  painelI(MHistComprasForn, 24);
  MArq->addSeparator();
  MSugRep = item(MArq, "MSugRep", QStringLiteral("Relatório de Sugestão de Reposição de Estoque"));
  // MSugRep here and MSugRep2 in the reports menu run the same handler, and neither one depends on
  // a registered window.
  liga(MSugRep, [this] { MSugRep_Click(); });
  MFunc = submenu(MArq, "MFunc", QStringLiteral("Funcionários"));
  MCadFunc = item(MFunc, "MCadFunc", QStringLiteral("Cadastro de Funcionários"));
  painelI(MCadFunc, 12);
  MFuncVales = item(MFunc, "MFuncVales", QStringLiteral("Vales"));
  mostra(MFuncVales, QStringLiteral("FVales"));

  MBack = menuDaBarra(MenuBar, "MBack", QStringLiteral("Back Up"));
  MRealizarBack = item(MBack, "MRealizarBack", QStringLiteral("Realizar Back Up"));
  liga(MRealizarBack, [this] { MRealizarBack_Click(); });
  MBack->addSeparator();
  MSobreBackUp = item(MBack, "MSobreBackUp", QStringLiteral("Sobre o Back Up"));
  liga(MSobreBackUp, [this] { MSobreBackUp_Click(); });

  MRelat = menuDaBarra(MenuBar, "MRelat", QStringLiteral("Relatórios"));
  MMovim = item(MRelat, "MMovim", QStringLiteral("Relatório de Movimentação"));
  // Hidden, and behind the statement's own password should it ever be shown.
  painelI(MMovim, 7);
  // Hiding the action removes the item from the menu. Code 7 is still reachable through MExtFin.
  MMovim->setVisible(false);
  MRelVendas = item(MRelat, "MRelVendas", QStringLiteral("Relatório de &Vendas À Vista"));
  painelI(MRelVendas, 1);
  MPrazo = item(MRelat, "MPrazo", QStringLiteral("Relatório de Vendas a &Prazo"));
  painelI(MPrazo, 9);
  MSugRep2 = item(MRelat, "MSugRep2", QStringLiteral("Relatório de Sugestão de Reposição de Estoque"));
  liga(MSugRep2, [this] { MSugRep_Click(); });
  MRelat->addSeparator();
  MRelVendCli = item(MRelat, "MRelVendCli", QStringLiteral("Relatório de Compras - Cliente"));
  liga(MRelVendCli, [this] { MRelVendCli_Click(); });
  DependeDaJanela(MRelVendCli, QStringLiteral("FHistCompra"));
  MRelVendRev = item(MRelat, "MRelVendRev", QStringLiteral("Relatório de Compras - Revendedor"));
  liga(MRelVendRev, [this] { MRelVendRev_Click(); });
  DependeDaJanela(MRelVendRev, QStringLiteral("FHistCompra"));
  MRelat->addSeparator();
  MQtdeMin = item(MRelat, "MQtdeMin", QStringLiteral("Relatório de &Produtos Abaixo da Qtde Mínima"));
  liga(MQtdeMin, [this] { MQtdeMin_Click(); });
  MInfo = item(MRelat, "MInfo", QStringLiteral("&Informações de Estoque"));
  mostra(MInfo, QStringLiteral("FInventario"));

  MFin = menuDaBarra(MenuBar, "MFin", QStringLiteral("&Financeiro"));
  MPag = item(MFin, "MPag", QStringLiteral("Contas a &Pagar"));
  painelI(MPag, 5);
  MReceb = item(MFin, "MReceb", QStringLiteral("Contas a &Receber"));
  painelI(MReceb, 6);
  MExtFin = item(MFin, "MExtFin", QStringLiteral("&Extrato de  Movimentação Financeira"));
  painelI(MExtFin, 7);
  MFin->addSeparator();
  MHistFin = item(MFin, "MHistFin", QStringLiteral("&Histórico Financeiro"));
  painelI(MHistFin, 8);

  MCaixa = menuDaBarra(MenuBar, "MCaixa", QStringLiteral("Caixa"));
  MCaixaAbrir = item(MCaixa, "MCaixaAbrir", QStringLiteral("Abrir Caixa"));
  painelI(MCaixaAbrir, 16);
  MCaixaFechar = item(MCaixa, "MCaixaFechar", QStringLiteral("Fechar Caixa"));
  painelI(MCaixaFechar, 17);
  MCaixaAtual = item(MCaixa, "MCaixaAtual", QStringLiteral("Caixa Atual"));
  MCaixa->addSeparator();
  MCaixaRet = item(MCaixa, "MCaixaRet", QStringLiteral("Retirada / Reposição"));
  painelI(MCaixaRet, 20);
  CaixaRel = item(MCaixa, "CaixaRel", QStringLiteral("Relatório de Caixa"));
  painelI(CaixaRel, 22);
  MCaixa->addSeparator();
  MCaixaHab = item(MCaixa, "MCaixaHab", QStringLiteral("Uso de Caixa Habilitado"));
  MCaixaDes = item(MCaixa, "MCaixaDes", QStringLiteral("Uso de Caixa Desabilitado"));
  // Only the switch's mark tells which of the two items is current. MarcaCaixa sets both marks
  // after the switch changes.
  MCaixaHab->setCheckable(true);
  MCaixaDes->setCheckable(true);
  MCaixaDes->setChecked(true);
  // A marked item's check follows the switch, not the click.
  liga(MCaixaHab, [this] {
    // Triggering a checkable action has already flipped its check by the time this runs. Here the
    // check is put back to the stored mark, and the password is asked; the mark changes only
    // through MarcaCaixa.
    MCaixaHab->setChecked(caixaHabMarcado_);
    PedeSenhaAcesso(14);
  });
  liga(MCaixaDes, [this] {
    MCaixaDes->setChecked(caixaDesMarcado_);
    PedeSenhaAcesso(15);
  });

  MFerramentas = menuDaBarra(MenuBar, "MFerramentas", QStringLiteral("Sistema"));
  MConfig = item(MFerramentas, "MConfig", QStringLiteral("Configurações"));
  // MConfig is created and hidden, with no action connected to it.
  MConfig->setVisible(false);
  MVEEdit = item(MFerramentas, "MVEEdit", QStringLiteral("Módulo Vendas - Campo 'Valor Unitário' Editável"));
  MVEEdit->setCheckable(true);
  liga(MVEEdit, [this] { MVEEdit_Click(); });
  MSenhaEstoque =
      item(MFerramentas, "MSenhaEstoque", QStringLiteral("Módulo Estoque - Pedir Senha para Acessar o Módulo de Estoque"));
  MFerramentas->addSeparator();
  MMoeda = item(MFerramentas, "MMoeda", QStringLiteral("Selecione a Moeda do seu País"));
  // The currency and print-heading windows open at once, with no password and no registration
  // check.
  liga(MMoeda, [] { forms::Show<FMoeda>(); });
  MCadEmpresa = item(MFerramentas, "MCadEmpresa", QStringLiteral("Editar Cabeçalho e Rodapé de Impressão"));
  liga(MCadEmpresa, [] { forms::Show<FCabecalho>(); });
  MFerramentas->addSeparator();
  MTransRede = item(MFerramentas, "MTransRede", QStringLiteral("Transformar em Ponto de Rede"));
  liga(MTransRede, [this] { MTransRede_Click(); });
  MInternet = submenu(MFerramentas, "MInternet", QStringLiteral("&Internet"));
  // Hiding the submenu's action hides the whole submenu together with the items inside it.
  MInternet->menuAction()->setVisible(false);
  MAtualiza = item(MInternet, "MAtualiza", QStringLiteral("&Atualizações On Line"));
  liga(MAtualiza, [this] { MAtualiza_Click(); });
  MSuporte = item(MInternet, "MSuporte", QStringLiteral("&Suporte Técnico On Line"));
  liga(MSuporte, [this] { MSuporte_Click(); });
  MIdioma = submenu(MFerramentas, "MIdioma", QStringLiteral("&Idioma"));
  MIdioma->menuAction()->setVisible(false);
  MPortug = item(MIdioma, "MPortug", QStringLiteral("&Português"));
  MPortug->setCheckable(true);
  MPortug->setChecked(true);
  liga(MPortug, [this] { MPortug_Click(); });
  MEnglish = item(MIdioma, "MEnglish", QStringLiteral("English"));
  MEnglish->setCheckable(true);
  liga(MEnglish, [this] { MEnglish_Click(); });
  // The first of these two separators is hidden, so only one line shows above the about items.
  MFerramentas->addSeparator()->setVisible(false);
  MFerramentas->addSeparator();
  Sobre = item(MFerramentas, "Sobre", QStringLiteral("Sobre"));
  Sobre->setVisible(false);
  MSobreSoft = item(MFerramentas, "MSobreSoft", QStringLiteral("Sobre o Software"));
  liga(MSobreSoft, [this] { MSobreSoft_Click(); });

  // Sair is an action placed directly on the menu bar, with no menu of its own.
  MSair = MenuBar->addAction(QStringLiteral("Sair"));
  MSair->setObjectName(QStringLiteral("MSair"));
  liga(MSair, [this] { MSair_Click(); });

  // A hidden menu with two named items that have no action connected.
  MnuOpcoes = menuDaBarra(MenuBar, "MnuOpcoes", QStringLiteral("MnuOpções"));
  item(MnuOpcoes, "M1", QStringLiteral("Item1"));
  item(MnuOpcoes, "M2", QStringLiteral("Item2"));
  MnuOpcoes->menuAction()->setVisible(false);
}

// ---- tool bar ----------------------------------------------------------------

void FPrincipal::CriaBarraDeFerramentas() {
  // Frame1 is 855 twips high. The buttons sit 120 twips from its top and are 615 twips tall, which
  // leaves 120 twips below them as well: 120 + 615 + 120 = 855.
  Frame1->setFixedHeight(Px(855));
  struct Botao {
    QToolButton** controle;
    const char* nome;
    const char* dica;
    int esquerda, largura;  // twips
    const char* icone;      // a name of the icon theme
  };
  UsaTemaDeIcones();
  // esquerda and largura are in twips and go through Px. CRelatorio, for example, starts at 2640
  // with a width of 495, narrower than its neighbours.
  const Botao botoes[] = {
      {&Command4, "Command4", "Cadastro de Clientes", 120, 615, "view-pim-contacts"},
      {&CEstoque, "CEstoque", "Controle de Estoque", 720, 615, "package-x-generic"},
      {&CVendas, "CVendas", "Vendas", 1320, 615, "view-financial-account-cash"},
      {&CBackUp, "CBackUp", "Back Up", 1920, 615, "backup"},
      {&CRelatorio, "CRelatorio", "Relatório de Vendas", 2640, 495, "office-chart-bar"},
      {&CCadFunc, "CCadFunc", "Cadastro de Funcionários / Revendedores", 3120, 615, "system-users"},
      {&CCHistCompras, "CCHistCompras", "Relatório de Compras", 3720, 615, "office-report"},
      {&CFinPag, "CFinPag", "Contas a Pagar", 4440, 615, "view-financial-category-expense"},
      {&CFinReceb, "CFinReceb", "Contas a Receber", 5040, 615, "view-financial-category-income"},
      {&CMovFin, "CMovFin", "Extrato de Movimentação Financeira", 5640, 615, "view-financial-list"},
      {&CCaixaAbrir, "CCaixaAbrir", "Abrir Caixa", 6360, 615, "view-financial-account-reopen"},
      {&CCaixaFechar, "CCaixaFechar", "Fechar caixa", 6960, 615, "view-financial-account-close"},
      {&CCaixaRel, "CCaixaRel", "Relatório de Caixa", 7560, 615, "view-statistics"},
      {&CCadForn, "CCadForn", "Cadastro de Fornecedores", 8280, 735, "x-office-address-book"},
      {&CRepEstoque, "CRepEstoque", "Reposição de Estoque (Compras)", 9000, 735, "amarok_cart_add"},
      {&CHistCompra, "CHistCompra", "Histórico de Compras", 9720, 735, "view-history"},
      {&CSair2, "CSair2", "Sair do Sistema", 10700, 735, "application-exit"},
  };
  // i counts the buttons in table order.
  int i = 0;
  for (const Botao& b : botoes) {
    auto* t = new QToolButton(Frame1);
    t->setObjectName(QLatin1String(b.nome));
    t->setToolTip(QString::fromUtf8(b.dica));
    t->setIcon(QIcon::fromTheme(QLatin1String(b.icone)));
    t->setIconSize(QSize(30, 30));
    t->setGeometry(Px(b.esquerda), Px(120), Px(b.largura), Px(615));
    t->setAutoRaise(false);
    // Only the first four buttons (Command4, CEstoque, CVendas and CBackUp) get the green
    // background.
    if (i++ < 4) t->setStyleSheet(QStringLiteral("QToolButton { background: #C0FFC0; border: 1px solid #8a8; }"));
    *b.controle = t;
  }
  // Each button does exactly what its menu item does, and is enabled when it is.
  auto igual = [this](QToolButton* botao, QAction* item) {
    // A click triggers the item itself, so the button also goes through Protegido and any password
    // request. QAction::changed fires when the item's enabled state changes, which keeps the
    // button in step with DependeDaJanela's updates.
    connect(botao, &QToolButton::clicked, item, &QAction::trigger);
    botao->setEnabled(item->isEnabled());
    connect(item, &QAction::changed, botao, [botao, item] { botao->setEnabled(item->isEnabled()); });
  };
  igual(Command4, MCadCli);
  igual(CEstoque, MEstoque2);
  igual(CVendas, MVendas);
  igual(CBackUp, MRealizarBack);
  igual(CRelatorio, MRelVendas);
  igual(CCadFunc, MCadRev);
  // This button has no menu item of its own. CCHistCompras_Click opens FHistCompra without setting
  // store::ModoAbertura, so the window opens with whatever mode was set last.
  connect(CCHistCompras, &QToolButton::clicked, this, Protegido([this] { CCHistCompras_Click(); }));
  DependeDaJanela(CCHistCompras, QStringLiteral("FHistCompra"));
  igual(CFinPag, MPag);
  igual(CFinReceb, MReceb);
  igual(CMovFin, MExtFin);
  igual(CCaixaAbrir, MCaixaAbrir);
  igual(CCaixaFechar, MCaixaFechar);
  igual(CCaixaRel, CaixaRel);
  igual(CCadForn, MCadForn);
  igual(CRepEstoque, MCompras);
  igual(CHistCompra, MHistcompras);
  igual(CSair2, MSair);
}

// ---- direct actions ----------------------------------------------------------

void FPrincipal::MVendas_Click() {
  // The same code 3 that JanelaDoCodigoAcesso maps to FVendas is stored here, with no password
  // asked.
  store::ModuloPedido = 3;
  AbreJanela(QStringLiteral("FVendas"));
}

void FPrincipal::MRelVendCli_Click() {
  // 0 opens the purchase history for a client, as the item's text says.
  store::ModoAbertura = 0;
  AbreJanela(QStringLiteral("FHistCompra"));
}

void FPrincipal::MRelVendRev_Click() {
  // 1 opens the same window for a reseller.
  store::ModoAbertura = 1;
  AbreJanela(QStringLiteral("FHistCompra"));
}

void FPrincipal::CCHistCompras_Click() { AbreJanela(QStringLiteral("FHistCompra")); }

void FPrincipal::MSobreSoft_Click() {
  // The message is built from versao, the contact phone and e-mail, two line breaks and the web
  // address followed by "Login.php".
  MsgBox(QStringLiteral("Esta é a versão ") + versao() +
             QStringLiteral(" do Software Balcora!!! Entre em contato conosco pelo tel.: ") + store::TelefoneContato() +
             QStringLiteral(" ou ") + store::EmailContato() + store::QuebraLinha + store::QuebraLinha +
             QStringLiteral("Conheça também nossa versão WEB, que é multiempresas, multiplataformas e com acesso a "
                            "partir de qualquer parte do planeta. ") +
             store::EnderecoWeb + QStringLiteral("Login.php"),
         forms::vbInformation);
}

namespace {

// A page of the maker's site, without the scheme; empty while the site's
// address is not set (the user is told so).
QString paginaDoFabricante(const QString& pagina) {
  // An empty site value stops here with a message naming the installation file. Callers check for
  // the empty result before they go on.
  const QString site = store::SiteFabricante();
  if (site.isEmpty()) {
    MsgBox(QStringLiteral("O endereço da página do fabricante não foi configurado (chave SiteFabricante de %1)!!!")
               .arg(QDir::toNativeSeparators(store::ArquivoInstalacao())),
           forms::vbCritical);
    return {};
  }
  return site + QStringLiteral("/Balcora/") + pagina;
}

}  // namespace

// Only after confirmation is the window minimized, the page opened and the program ended. A "No"
// leaves everything as it was.
void FPrincipal::MAtualiza_Click() {
  const QString pagina = paginaDoFabricante(QStringLiteral("Atualiza.htm"));
  if (pagina.isEmpty()) return;
  if (MsgBox(QStringLiteral(" Verifique se seu computador está conectado na internet!!! Sua versão atual é a (") +
                 versao() + QStringLiteral("). Esta operação irá fechar o sistema!!! Deseja continuar?"),
             forms::vbYesNo) != forms::vbYes)
    return;
  showMinimized();
  shell::OpenDocument(QStringLiteral("http://") + pagina);
  EncerraPrograma()();
}

// Unlike the update action, the program keeps running. The message also gives the page's address
// for typing by hand in case no browser opens.
void FPrincipal::MSuporte_Click() {
  const QString pagina = paginaDoFabricante(QStringLiteral("Suporte.htm"));
  if (pagina.isEmpty()) return;
  showMinimized();
  shell::OpenDocument(QStringLiteral("http://") + pagina);
  MsgBox(QStringLiteral("Você está sendo direcionado para nossa página de suporte on line!!! Verifique se seu "
                        "computador está conectado à internet!!!") +
             store::QuebraLinha + store::QuebraLinha +
             QStringLiteral("Caso o sistema não abra automaticamente, a página de suporte é: ") + pagina,
         forms::vbInformation);
}

// A backup under way is let finish first, so that no half-written
// temporary file is left beside the archive.
void FPrincipal::MSair_Click() {
  // wait() blocks this thread until the backup's thread returns. The window cannot repaint
  // meanwhile, so the wait cursor is shown for that time and restored before the program ends.
  if (backup_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    backup_->wait();
    QApplication::restoreOverrideCursor();
  }
  EncerraPrograma()();
}

// The main window stays loaded for as long as the program runs: closing it
// alone would leave the other windows open, and once they close, a process
// without a window still marked as running, which refuses the next start.
// Closed from its frame (or Alt+F4, through the window manager), it ends
// the program the way "Sair" does.
void FPrincipal::closeEvent(QCloseEvent* e) {
  // The close is always refused. The program ends only through MSair_Click, and only while
  // Loaded() is true.
  e->ignore();
  if (Loaded()) MSair_Click();
}

// ---- the switches ------------------------------------------------------------

void FPrincipal::MarcaCaixa(quint8 habilitado) {
  // Any value other than 0 or 1 leaves both items unmarked and their texts unchanged.
  caixaHabMarcado_ = false;
  caixaDesMarcado_ = false;
  if (habilitado == 1) {
    caixaHabMarcado_ = true;
    MCaixaHab->setText(QStringLiteral("Uso do Caixa Habilitado"));
    MCaixaDes->setText(QStringLiteral("Desabilitar o uso do Caixa"));
  } else if (habilitado == 0) {
    caixaDesMarcado_ = true;
    MCaixaHab->setText(QStringLiteral("Habilitar o uso do Caixa"));
    MCaixaDes->setText(QStringLiteral("Uso do Caixa Desabilitado"));
  }
  MCaixaHab->setChecked(caixaHabMarcado_);
  MCaixaDes->setChecked(caixaDesMarcado_);
}

void FPrincipal::MarcaVUEdit(bool marcado) {
  // The stored mark is what MVEEdit_Click reads to decide which way the switch goes.
  mveMarcado_ = marcado;
  MVEEdit->setChecked(marcado);
}

// The switch keeps one row: the last one is changed, or the first added.
void FPrincipal::GravaCaixa(quint8 habilitado) {
  // Opens the MDBF database in the data folder. Its CxAux table holds the switch as a date and a
  // Hab value of 1 or 0.
  dao::Database f = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
  dao::Recordset rs = f.OpenRecordset(QStringLiteral("SELECT * FROM CxAux"));
  // With rows already present, only the last one is edited, so earlier rows stay as they are. An
  // empty table gets its first row.
  if (rs.RecordCount() > 0) {
    rs.MoveLast();
    rs.Edit();
  } else {
    rs.AddNew();
  }
  rs[QStringLiteral("Data")] = store::Hoje();
  rs[QStringLiteral("Hab")] = int(habilitado);
  rs.Update();
}

void FPrincipal::HabCaixa() {
  // The database is written first. Then come the shared flag, the menu marks and the message.
  GravaCaixa(1);
  store::CaixaHabilitado = 1;
  MarcaCaixa(1);
  MsgBox(QStringLiteral("Caixa Habilitado com Sucesso!!!"));
}

void FPrincipal::DesabCaixa() {
  // The same steps as HabCaixa, with 0.
  GravaCaixa(0);
  store::CaixaHabilitado = 0;
  MarcaCaixa(0);
  MsgBox(QStringLiteral("Caixa Desabilitado com Sucesso!!!"));
}

// Every use adds a row; the last one counts.
void FPrincipal::VUEdit(quint8 valor) {
  {
    // The inner block ends the database and recordset objects before the shared value, the menu
    // mark and the message change.
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM VUEdit"));
    // Unlike GravaCaixa, this always appends a row and never edits an existing one.
    rs.AddNew();
    rs[QStringLiteral("Edit1")] = int(valor);
    rs.Update();
  }
  // PermiteEditarVU is set to 0 or 1, and the menu mark follows it: 1 shows the item checked.
  store::PermiteEditarVU = valor;
  MarcaVUEdit(valor != 0);
  MsgBox(QStringLiteral("Aplicado com Sucesso!!!"));
}

// The value applied is fixed by the mark at the click; the mark itself
// changes only once the password is accepted.
void FPrincipal::MVEEdit_Click() {
  // The check flipped by the click is put back first. A marked item asks code 26, which turns
  // editing off through VUEdit(0). An unmarked item asks 27, which turns it on through VUEdit(1).
  MVEEdit->setChecked(mveMarcado_);
  PedeSenhaAcesso(mveMarcado_ ? 26 : 27);
}

}  // namespace app
