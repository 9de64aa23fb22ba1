#include "FRede.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLockFile>
#include <QVBoxLayout>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "platform/dao/Backup.h"
#include "platform/dao/Database.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/shell/Files.h"
#include "store/Catalogo.h"
#include "store/Funcoes.h"
#include "store/Instalacao.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace store {

using forms::MsgBox;

namespace {

JanelaPrincipal& janela() {
  static JanelaPrincipal j;
  return j;
}

bool outraInstancia = false;
QString avisoTravaInstancia;  // why the lock could not be looked at, when it could not

QLabel* rotulo(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setStyleSheet(QStringLiteral("color: white;"));
  return l;
}

QPushButton* botao(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

}  // namespace

// Ends the program at once: no window is unloaded in order, nothing is saved.
static void EncerraAgora() {
  if (janela().encerra)
    janela().encerra();
  else
    QCoreApplication::quit();
}

void DefineJanelaPrincipal(JanelaPrincipal j) { janela() = std::move(j); }

QString ArquivoTravaInstancia() {
  // Named after the account itself: USER may be unset (a program started by
  // a service, or by su) and would make every such account share one lock.
#ifdef Q_OS_UNIX
  const QString conta = QString::number(::getuid());
#else
  const QString conta = qEnvironmentVariable("USERNAME");
#endif
  return QDir::temp().filePath(QStringLiteral("balcora-%1.lock").arg(conta));
}

// Anything but a regular file under the lock's name (made by anyone, in a
// folder every account writes to) is never opened: a FIFO would block the
// start until someone opens its other end, a folder could never be taken.
// With such a lock nobody can tell whether another copy runs: the program
// runs, and says why it cannot tell.
void MarcaInstancia() {
  static std::unique_ptr<QLockFile> trava;
  const QString arquivo = ArquivoTravaInstancia();
  avisoTravaInstancia.clear();
  outraInstancia = false;
  if (trava && trava->fileName() == arquivo && trava->isLocked()) return;
  trava.reset();
  if (const QString tipo = shell::NotARegularFile(arquivo); !tipo.isEmpty()) {
    avisoTravaInstancia =
        QStringLiteral("A trava %1, que impede abrir o sistema duas vezes neste computador, não é um arquivo comum: é "
                       "%2. Por isso não há como saber se o sistema já está aberto. Apague-a (ou peça a quem a criou "
                       "que a apague).")
            .arg(QDir::toNativeSeparators(arquivo), tipo);
    return;
  }
  trava = std::make_unique<QLockFile>(arquivo);
  trava->setStaleLockTime(0);
  outraInstancia = !trava->tryLock(0);
}

QString AvisoTravaInstancia() { return avisoTravaInstancia; }

bool OutraInstanciaEmExecucao() { return outraInstancia; }

FRede::FRede() { SetWindowStyle({.centred = true}); }

void FRede::CreateControls() {
  setObjectName(QStringLiteral("FRede"));
  SetCaption(QStringLiteral("Configuração de Rede"));
  setStyleSheet(QStringLiteral("store--FRede { background: black; }"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  setPalette(p);

  auto* raiz = new QVBoxLayout(this);
  MenuBar = new QMenuBar(this);
  MBDs = MenuBar->addMenu(QStringLiteral("Banco de Dados"));
  MBDs->setObjectName(QStringLiteral("MBDs"));
  MCons = MBDs->addAction(QStringLiteral("Consertar Banco de Dados"));
  MCons->setObjectName(QStringLiteral("MCons"));
  raiz->setMenuBar(MenuBar);

  auto* Frame7 = new QGroupBox(QStringLiteral(" Configuração da Rede "), this);
  Frame7->setObjectName(QStringLiteral("Frame7"));
  Frame7->setStyleSheet(QStringLiteral("QGroupBox { color: #ffffc0; font-weight: bold; font-size: 9.75pt; }"));
  auto* grade = new QGridLayout(Frame7);
  Label11 = rotulo(Frame7, "Label11", QStringLiteral("Senha para Modificação"));
  Text6 = new QLineEdit(Frame7);
  Text6->setObjectName(QStringLiteral("Text6"));
  Text6->setEchoMode(QLineEdit::Password);
  Text6->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 43; }"));  // "+"
  Label13 = rotulo(Frame7, "Label13", QStringLiteral("Caminho do Servidor"));
  Text5 = new QLineEdit(Frame7);
  Text5->setObjectName(QStringLiteral("Text5"));
  CAplicarRede = botao(Frame7, "CAplicarRede", QStringLiteral("&Aplicar"));
  CCancelarRede = botao(Frame7, "CCancelarRede", QStringLiteral("&Fechar"));
  CTestar = botao(Frame7, "CTestar", QStringLiteral("&Testar Conexão"));
  Command4 = botao(Frame7, "Command4", QStringLiteral(" Sair do Sistema"));
  grade->addWidget(Label11, 0, 0);
  grade->addWidget(Text6, 0, 1);
  grade->addWidget(Label13, 1, 0);
  grade->addWidget(Text5, 1, 1, 1, 3);
  grade->addWidget(CAplicarRede, 2, 0);
  grade->addWidget(CCancelarRede, 2, 1);
  grade->addWidget(CTestar, 2, 2);
  grade->addWidget(Command4, 2, 3);
  raiz->addWidget(Frame7);

  Label4 = rotulo(this, "Label4", QStringLiteral("Erro: "));
  Label4->setStyleSheet(QStringLiteral("background: red; color: white;"));
  Label4->setWordWrap(true);
  Label4->hide();
  raiz->addWidget(Label4);
  Label2 = rotulo(this, "Label2",
                  QStringLiteral("Dica:  Se você deseja usar este computador como servidor então esta conexão será "
                                 "LOCAL, ou seja, o caminho do Servidor será o padrão do sistema. Ex.: \"C:\\Balcora\". "
                                 "Senão, se este for um ponto de rede você deve inserir o caminho do servidor em sua "
                                 "rede. Ex.: \"\\\\Servidor\\C:\\Balcora\""));
  Label2->setStyleSheet(QStringLiteral("color: #ff8080; font-weight: bold; font-size: 9.75pt;"));
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setWordWrap(true);
  raiz->addWidget(Label2);

  // An unmarked spot along the right edge, for the support technician.
  Label1 = new QPushButton(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFlat(true);
  Label1->setFixedSize(8, 8);
  Label1->setStyleSheet(QStringLiteral("background: black; border: none;"));
  Label1->setFocusPolicy(Qt::NoFocus);
  raiz->addWidget(Label1, 0, Qt::AlignRight);

  connect(CAplicarRede, &QPushButton::clicked, this, &FRede::CAplicarRede_Click);
  connect(CTestar, &QPushButton::clicked, this, &FRede::CTestar_Click);
  connect(CCancelarRede, &QPushButton::clicked, this, [this] { Unload(); });
  connect(Command4, &QPushButton::clicked, this, [] { EncerraAgora(); });
  connect(MCons, &QAction::triggered, this, &FRede::MCons_Click);
  connect(Label1, &QPushButton::clicked, this, &FRede::Label1_Click);
  forms::OnGotFocus(Text5, [this] {
    Label4->hide();
    Label4->clear();
  });
}

void FRede::Form_Activate() {
  Text5->setText(PastaDados);
  forms::SetFocus(Text5);
}

void FRede::Form_Unload(int&) {
  if (!QCoreApplication::closingDown() && janela().mostra) janela().mostra();
}

bool FRede::TestaConexao(const QString& caminho) {
  try {
    dao::OpenDatabase(CaminhoArquivo(AparaEspacos(caminho), QStringLiteral("MDBBusiness.mdb")));
    return true;
  } catch (const dao::Error& e) {
    Label4->setText(QStringLiteral("Erro: ") + e.description());
    Label4->show();
    return false;
  }
}

void FRede::CTestar_Click() {
  if (TestaConexao(Text5->text()))
    MsgBox(QStringLiteral("Conexão Válida !!!"), forms::vbInformation);
  else
    MsgBox(QStringLiteral("Conexão INVÁLIDA !!!"), forms::vbCritical);
}

void FRede::CAplicarRede_Click() {
  const QString digitado = Text5->text();
  const QString caminho = AparaEspacos(digitado);
  try {
    dao::OpenDatabase(CaminhoArquivo(caminho, QStringLiteral("MDBBusiness.mdb")));
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Este caminho para o Servidor é Inválido!!! Tente Novamente..."), forms::vbInformation);
    Label4->setText(QStringLiteral("Erro: ") + e.description());
    Label4->show();
    return;
  }
  if (AparaEspacos(Text6->text()).toUpper() != AparaEspacos(CodigoRede()).toUpper()) {
    MsgBox(QStringLiteral("Código de Modificação inválido!!!"), forms::vbCritical, QStringLiteral("Quimbrel"));
    forms::SetFocus(Text6);
    return;
  }

  int passo = 0;
  auto falha = [&](const dao::Error& e) {
    MsgBox(QStringLiteral("Ocorreu um erro número 00015 Linha %1  %2").arg(passo).arg(e.description()),
           forms::vbInformation);
  };
  try {
    passo = 1;
    dao::Database aux = AbreBanco(Pasta::Programa, Banco::MDBAux);
    passo = 2;
    dao::Recordset rs = aux.OpenRecordset(QStringLiteral("Caminho"));
    passo = 3;
    if (rs.RecordCount() > 0) {
      passo = 4;
      rs.MoveLast();
      passo = 5;
      rs.Edit();
    } else {
      passo = 6;
      rs.AddNew();
    }
    passo = 7;
    rs["Caminho"] = caminho;
    passo = 9;
    rs.Update();
    passo = 8;
    PastaDados = caminho;
    passo = 9;
  } catch (const dao::Error& e) {
    // Nothing was stored: say so, and leave the window open to try again.
    falha(e);
    return;
  }
  MsgBox(QStringLiteral("Configurado com sucesso!!! O caminho do Servidor é : ") + digitado, forms::vbInformation,
         QStringLiteral("Quimbrel"));
  const bool servidor = AparaEspacos(PastaDados).isEmpty() ||
                        AparaEspacos(PastaDados).toUpper() == AparaEspacos(PastaPrograma()).toUpper();
  if (janela().rotuloEstacao)
    janela().rotuloEstacao(servidor ? QStringLiteral("ESTAÇÃO SERVIDOR") : QStringLiteral("TERMINAL DE REDE LOCAL"));
  if (!AvisoTravaInstancia().isEmpty()) MsgBox(AvisoTravaInstancia(), forms::vbExclamation);
  if (OutraInstanciaEmExecucao()) {
    MsgBox(QStringLiteral("O software já se encontra em execução!!!"), forms::vbCritical);
    EncerraAgora();
    return;
  }
  try {
    if (janela().carregaLoad) janela().carregaLoad();
  } catch (const dao::Error& e) {
    falha(e);
  }
  if (janela().mostra) janela().mostra();
  Unload();
}

QString AvisoConserto() {
  return QStringLiteral("Use \"Consertar Banco de Dados\" (menu \"Banco de Dados\" da Configuração de Rede) para "
                        "reconstruí-lo; o arquivo danificado fica guardado ao lado, com a extensão .danificado.");
}

void LigaAvisoConserto() {
  dao::SetDamagedFileAdvice(AvisoConserto());
  forms::SetMessageLink(AvisoConserto(), QStringLiteral("Deseja abrir a Configuração de Rede agora?"), AbreConserto);
}

void AbreConserto() {
  FRede& rede = forms::Show<FRede>();
  rede.MenuBar->setActiveAction(rede.MBDs->menuAction());
  rede.MBDs->setActiveAction(rede.MCons);
}

// The stock file is repaired too: it holds the shop's most precious data.
// On a network station the shop's files lie in the data folder: those that
// were found damaged (by any station) are repaired from here as well, so
// that the station that told of the damage can mend it. A file that this
// station does not keep is passed over; a repaired file's damaged original
// stays beside it, and the user is told where.
void FRede::MCons_Click() {
  QStringList arquivos;
  for (const char* nome : {"MDBBusiness.MDB", "BD25.MDB", "BD30.MDB", "MDBAux.MDB", "MDBF.MDB", "MDBVendas.MDB",
                           "Relatorios.MDB", "MDBEstoque.MDB"})
    arquivos << CaminhoArquivo(PastaPrograma(), QLatin1String(nome));
  arquivos << dao::DamagedFiles(ArquivosDosBancos());
  QStringList vistos, feitos, falhas;
  for (const QString& arquivo : std::as_const(arquivos)) {
    QString mostrado = QDir::toNativeSeparators(arquivo);
    try {
      const QString real = dao::OpenDatabase(arquivo).path();
      if (vistos.contains(real)) continue;  // a server's data folder is its program folder
      vistos << real;
      mostrado = QDir::toNativeSeparators(real);
      const QString guardado = dao::RepairDatabase(real).damaged;
      if (!guardado.isEmpty())
        feitos << QStringLiteral("O banco de dados '%1' foi reconstruído; o original danificado ficou guardado em '%2'.")
                      .arg(mostrado, QDir::toNativeSeparators(guardado));
    } catch (const dao::Error& e) {
      if (e.number() == dao::err::FileNotFound || e.number() == dao::err::InvalidPath) continue;
      falhas << (e.number() == dao::err::UnrecognizedFormat
                     ? QStringLiteral("O banco de dados '%1' não pôde ser reconstruído: ele não pode mais ser lido. "
                                      "Recoloque nele a cópia mais recente (a cópia diária ou o Back Up).")
                           .arg(mostrado)
                     : QStringLiteral("O banco de dados '%1' não pôde ser reconstruído: %2").arg(mostrado, e.description()));
    }
  }
  if (!falhas.isEmpty())
    MsgBox((feitos + falhas).join(QuebraLinha), forms::vbCritical);
  else if (!feitos.isEmpty())
    MsgBox(feitos.join(QuebraLinha), forms::vbInformation);
}

void FRede::Label1_Click() {
  try {
    dao::Database aux = AbreBanco(Pasta::Programa, Banco::MDBAux);
    aux.Execute(QStringLiteral("CREATE TABLE Caminho (Cod AUTOINCREMENT, Caminho TEXT(100), UsuRede TEXT(50), "
                               "CONSTRAINT ICod UNIQUE (Cod));"));
  } catch (const dao::Error&) {
  }
  MsgBox(QStringLiteral("OK "));
}

}  // namespace store
