#include "FRede.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLocale>
#include <QLockFile>
#include <QMutex>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "platform/dao/Backup.h"
#include "platform/dao/Database.h"
#include "platform/dao/Paths.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Later.h"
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
  if (QCoreApplication::closingDown()) return;
  if (janela().mostra) janela().mostra();
  // Reached from a window at work (the counter, the customer list), the
  // user goes back to it, in front of the main window.
  const QPointer<forms::Form> volta = std::exchange(vindaDe_, nullptr);
  if (volta && volta != this && volta->Loaded() && volta->isVisible() && volta != forms::ActiveForm()) volta->Show();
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
  vindaDe_ = nullptr;  // everything now works on the folder stored: the main window is where the user goes on
  Unload();
}

namespace {
QString caminhoConserto() {
  return QStringLiteral("Use \"Consertar Banco de Dados\" (menu \"Banco de Dados\" da Configuração de Rede) para "
                        "reconstruí-lo");
}
}  // namespace

QString AvisoConserto() {
  return caminhoConserto() + QStringLiteral("; o arquivo danificado fica guardado ao lado, com a extensão .danificado.");
}

namespace {

// The damaged files met while working, told once each: many windows catch
// a failed read and go on (a grid shows the row empty, a lookup finds
// nothing), and hundreds of rows met the same damage.
struct AvisosDeDano {
  QMutex trava;
  struct Pendente {
    QString arquivo;
    quint64 caixasAntes;  // boxes that had offered the repair when the damage was met
    quint64 obra;         // the long work that met it (forms::CurrentWork), 0 for a window's handler
  };
  QList<Pendente> pendentes;
  // The files whose damage was told, each with the damage mark it had then
  // (see dao::DamageMark): a repair anywhere takes the mark away, so a mark
  // that differs now is new damage.
  QHash<QString, QString> avisados;
  int consertando = 0;

  // Whether the damage the file bears now was told already. Under `trava`;
  // `marca` read before.
  bool jaAvisado(const QString& arquivo, const QString& marca) {
    const auto it = avisados.constFind(arquivo);
    if (it == avisados.cend()) return false;
    if (*it == marca) return true;
    avisados.erase(it);
    return false;
  }
};

AvisosDeDano& avisosDeDano() {
  static AvisosDeDano a;
  return a;
}

thread_local int perguntasDecididas = 0;

}  // namespace

PerguntaDecidida::PerguntaDecidida() { ++perguntasDecididas; }
PerguntaDecidida::~PerguntaDecidida() { --perguntasDecididas; }

namespace {

// Shown once the work that met the damage (`obra`) is over, unless that
// work showed a box that leads to the repair (its own message about the
// failure) meanwhile.
void MostraAvisosDeDano(quint64 obra) {
  AvisosDeDano& a = avisosDeDano();
  QList<AvisosDeDano::Pendente> pendentes;
  {
    QMutexLocker l(&a.trava);
    a.pendentes.removeIf([&](const AvisosDeDano::Pendente& p) {
      if (p.obra != obra) return false;
      pendentes.append(p);
      return true;
    });
  }
  QStringList avisar;
  for (const AvisosDeDano::Pendente& p : std::as_const(pendentes)) {
    const QString marca = dao::DamageMark(p.arquivo);
    QMutexLocker l(&a.trava);
    if (a.jaAvisado(p.arquivo, marca)) continue;
    a.avisados.insert(p.arquivo, marca);
    if (forms::MessageLinksOffered() == p.caixasAntes) avisar << p.arquivo;
  }
  if (!avisar.isEmpty()) {
    const PerguntaDecidida decidida;
    MsgBox(TextoDanificados(avisar), forms::vbCritical);
  }
}

void NotaDano(const QString& arquivo) {
  AvisosDeDano& a = avisosDeDano();
  const QString marca = dao::DamageMark(arquivo);
  const quint64 obra = forms::CurrentWork();
  bool primeiroDaObra = true;
  {
    QMutexLocker l(&a.trava);
    if (a.consertando > 0 || a.jaAvisado(arquivo, marca)) return;
    for (const AvisosDeDano::Pendente& p : std::as_const(a.pendentes)) {
      if (p.obra != obra) continue;
      if (p.arquivo == arquivo) return;
      primeiroDaObra = false;  // its notice is on its way already, and names this file too
    }
    a.pendentes.append({arquivo, forms::MessageLinksOffered(), obra});
  }
  // Once the work that met the damage is over, in the program's thread:
  // that work may be about to say so itself (and it says it better).
  if (QCoreApplication* app = QCoreApplication::instance(); app && primeiroDaObra)
    forms::AfterWork(app, [obra] { MostraAvisosDeDano(obra); });
}

}  // namespace

QString TextoDanificados(const QStringList& arquivos) {
  QStringList linhas;
  for (const QString& arquivo : arquivos)
    linhas << QStringLiteral("O banco de dados '%1' está danificado.").arg(QDir::toNativeSeparators(arquivo));
  return linhas.join(QuebraLinha) + QuebraLinha + AvisoConserto();
}

namespace {

// The file a damage error names, as it is named on disk.
QString arquivoDoErro(const dao::Error& e) {
  const QString resolvido = dao::ResolvePath(dao::NativePath(e.file()));
  return resolvido.isEmpty() ? e.file() : resolvido;
}

// Notes that the damage the file bears now is being told by a box of the
// caller's; true when it had not been told yet.
bool contaComoAvisado(const QString& arquivo) {
  const QString marca = dao::DamageMark(arquivo);
  AvisosDeDano& a = avisosDeDano();
  QMutexLocker l(&a.trava);
  const bool primeiraVez = !a.jaAvisado(arquivo, marca);
  a.avisados.insert(arquivo, marca);
  // This box tells it: the notice of the same damage would be a second.
  a.pendentes.removeIf([&](const AvisosDeDano::Pendente& p) { return p.arquivo == arquivo; });
  return primeiraVez;
}

}  // namespace

void DanoAvisado(const QString& arquivo) { contaComoAvisado(arquivo); }

bool AvisaDanoUmaVez(const dao::Error& e) {
  const QString arquivo = arquivoDoErro(e);
  if (arquivo.isEmpty()) {
    MsgBox(e.description(), forms::vbCritical);
    return true;
  }
  if (!contaComoAvisado(arquivo)) return false;
  const PerguntaDecidida decidida;
  MsgBox(TextoDanificados({arquivo}), forms::vbCritical);
  return true;
}

QString TextoLeituraDanificada(const QString& oQue, const QString& arquivo, bool primeiraVez) {
  const QString texto = QStringLiteral("Não foi possível ler %1 em '%2': o arquivo está danificado.")
                            .arg(oQue, QDir::toNativeSeparators(arquivo));
  // Once told, the box only says so: the advice the question is made of
  // would ask again at every product that stands on the damage.
  return primeiraVez ? texto + QuebraLinha + AvisoConserto() : texto + QLatin1Char(' ') + caminhoConserto() + QLatin1Char('.');
}

bool AvisaLeituraDanificada(const dao::Error& e, const QString& oQue, const QString& titulo) {
  const QString arquivo = arquivoDoErro(e);
  const bool primeiraVez = arquivo.isEmpty() || contaComoAvisado(arquivo);
  const PerguntaDecidida decidida;
  MsgBox(TextoLeituraDanificada(oQue, arquivo, primeiraVez), forms::vbCritical, titulo);
  return primeiraVez;
}

namespace {

// Any other box that sends to the repair (a window's own message with the
// engine's words on the damage) asks the question the first time for the
// damage of the files it names, as the boxes above do; once the damage
// was told, it only says so, with the short way to the repair.
QString JaPerguntado(const QString& texto) {
  if (perguntasDecididas > 0) return {};
  static const QRegularExpression nomeado(QStringLiteral("'([^'\\n]+)'"));
  QStringList arquivos;
  for (auto it = nomeado.globalMatch(texto); it.hasNext();) {
    const QString real = dao::ResolvePath(dao::NativePath(it.next().captured(1)));
    if (!real.isEmpty() && QFileInfo(real).isFile() && !arquivos.contains(real)) arquivos << real;
  }
  if (arquivos.isEmpty()) return {};
  bool novo = false;
  for (const QString& arquivo : std::as_const(arquivos))
    if (contaComoAvisado(arquivo)) novo = true;
  if (novo) return {};
  QString curto = texto;
  curto.replace(AvisoConserto(), caminhoConserto() + QLatin1Char('.'));
  return curto;
}

}  // namespace

void AvisaImpressaoIncompleta(const QString& oQue, const QString& titulo) {
  MsgBox(QStringLiteral("Nada foi impresso: não foi possível ler %1 por inteiro, pois o arquivo está danificado. %2.")
             .arg(oQue, caminhoConserto()),
         forms::vbExclamation, titulo);
}

void AvisaFalhaDeLeitura(const dao::Error& e, const QString& oQue, const QString& titulo) {
  if (e.number() == dao::err::UnrecognizedFormat) AvisaLeituraDanificada(e, oQue, titulo);
  else MsgBox(e.description(), forms::vbCritical, titulo);
}

void LeApesarDoDano(const std::function<void()>& le, std::optional<dao::Error>& falha) {
  try {
    le();
  } catch (const dao::Error& e) {
    if (e.number() != dao::err::UnrecognizedFormat) throw;
    if (!falha) falha = e;
  }
}

QList<NomeComChave> NomesLegiveisComChave(dao::Database& db, const QString& tabela, const QString& coluna,
                                          const QString& chave, const QString& ordem, std::optional<dao::Error>& falha) {
  QList<NomeComChave> nomes;
  // Whole rows, walked by their keys: the walk goes on past a lost page,
  // where a list of one column would fail whole.
  std::optional<dao::Recordset> rs;
  LeApesarDoDano([&] { rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tabela, ordem)); }, falha);
  if (!rs) return nomes;
  while (!rs->Eof()) {
    LeApesarDoDano(
        [&] {
          const dao::Value v = (*rs)[coluna].value();
          if (!v.isNull()) nomes.append({v.toString(), chave.isEmpty() ? dao::Value() : (*rs)[chave].value()});
        },
        falha);
    LeApesarDoDano([&] { rs->MoveNext(); }, falha);
  }
  return nomes;
}

QStringList NomesLegiveis(dao::Database& db, const QString& tabela, const QString& coluna, const QString& ordem,
                          std::optional<dao::Error>& falha) {
  QStringList nomes;
  for (const NomeComChave& n : NomesLegiveisComChave(db, tabela, coluna, QString(), ordem, falha)) nomes << n.nome;
  return nomes;
}

ConsertoEmAndamento::ConsertoEmAndamento() {
  QMutexLocker l(&avisosDeDano().trava);
  ++avisosDeDano().consertando;
}

ConsertoEmAndamento::~ConsertoEmAndamento() {
  AvisosDeDano& a = avisosDeDano();
  QMutexLocker l(&a.trava);
  --a.consertando;
  // Damage met again after a repair is news again.
  a.avisados.clear();
  a.pendentes.clear();
}

void LigaAvisoConserto() {
  dao::SetDamagedFileAdvice(AvisoConserto());
  dao::SetDamageListener(NotaDano);
  forms::SetMessageLink(AvisoConserto(), QStringLiteral("Deseja abrir a Configuração de Rede agora?"), AbreConserto,
                        JaPerguntado);
}

void AbreConserto(forms::Form* deOnde) {
  FRede& rede = forms::Instance<FRede>();
  if (deOnde != &rede) rede.vindaDe_ = deOnde;
  rede.Show();
  // Its menu opens once the window is on the screen. Open before, it would
  // hold the focus as the window came, and the window would take the focus
  // by itself, not through the window manager, which would then hand it on
  // to a window that had asked for it before.
  forms::WhenOnScreen(&rede, [&rede] {
    rede.MenuBar->setActiveAction(rede.MBDs->menuAction());
    rede.MBDs->setActiveAction(rede.MCons);
  });
}

namespace {

QString numero(qint64 n) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n); }

// How many tables with unread rows a message lists one by one; the others
// are summed up, so that the box stays on the screen.
constexpr int TabelasListadas = 8;
// How many ranges of lost keys a table's line names.
constexpr int ChavesListadas = 5;

// What could not be read of a table (or of several summed up): the rows
// counted, and the pages whose rows cannot be counted.
QString Ilegiveis(qint64 linhas, qint64 paginas) {
  QStringList partes;
  if (linhas > 0) partes << QStringLiteral("%1 não puderam ser lidas").arg(numero(linhas));
  if (paginas == 1) partes << QStringLiteral("1 página não pôde ser lida");
  else if (paginas > 1) partes << QStringLiteral("%1 páginas não puderam ser lidas").arg(numero(paginas));
  return partes.join(QStringLiteral(", "));
}

// The keys that rows of a table's lost pages may have had: "Cod 309 a 336, 512".
QString ChavesPerdidas(const dao::RepairedTable& t) {
  if (t.key.isEmpty() || t.lostKeys.isEmpty()) return {};
  QStringList faixas;
  for (qsizetype i = 0; i < t.lostKeys.size() && i < ChavesListadas; ++i) {
    const auto [de, ate] = t.lostKeys[i];
    faixas << (ate < 0     ? QStringLiteral("a partir de %1").arg(de)
               : ate == de ? QString::number(de)
                           : QStringLiteral("%1 a %2").arg(de).arg(ate));
  }
  if (t.lostKeys.size() > ChavesListadas) faixas << QStringLiteral("e outros");
  return QStringLiteral(" (%1 %2)").arg(t.key, faixas.join(QStringLiteral(", ")));
}

// The tables some rows may belong to, after "de": "VCli ou de DCli".
QString UmaOuOutra(const QStringList& tabelas) {
  QString texto;
  for (qsizetype i = 0; i < tabelas.size(); ++i)
    texto += (i == 0 ? QString() : i == tabelas.size() - 1 ? QStringLiteral(" ou de ") : QStringLiteral(", de ")) + tabelas[i];
  return texto;
}

}  // namespace

MensagemConserto TextoConserto(const QList<ArquivoConsertado>& feitos, const QStringList& falhas) {
  QStringList linhas;
  bool perdeu = false;
  for (const ArquivoConsertado& f : feitos) {
    const dao::RepairReport& r = f.relatorio;
    const QString guardado = QDir::toNativeSeparators(r.damaged);
    linhas << QStringLiteral("O banco de dados '%1' foi reconstruído; o original danificado ficou guardado em '%2'.")
                  .arg(QDir::toNativeSeparators(f.arquivo), guardado);
    if (r.tables.isEmpty() && r.unplaced == 0 && !r.tableListLost) continue;
    qint64 mantidas = 0, perdidas = r.unplaced, paginas = 0;
    QList<dao::RepairedTable> comPerdas;
    QStringList afetadas;  // the tables named below: they lost rows or pages, or rows may be theirs
    for (const dao::RepairedTable& t : r.tables) {
      mantidas += t.kept;
      perdidas += t.lost;
      paginas += t.pagesLost;
      if (t.lost > 0 || t.pagesLost > 0) {
        comPerdas << t;
        afetadas << t.name;
      }
    }
    for (const dao::UnsureRows& u : r.unsure) {
      perdidas += u.rows;
      for (const QString& t : u.tables)
        if (!afetadas.contains(t)) afetadas << t;
    }
    if (!r.anythingLost()) {
      linhas << QStringLiteral("Todas as %1 linhas de suas %2 tabelas foram recuperadas.")
                    .arg(numero(mantidas), numero(r.tables.size()));
      continue;
    }
    perdeu = true;
    if (r.tableListLost)
      linhas << QStringLiteral("A lista de tabelas do arquivo não pôde ser lida inteira: suas tabelas foram "
                               "reconhecidas pelas linhas que guardam.");
    if (perdidas == 0 && comPerdas.isEmpty()) {
      linhas << QStringLiteral("Linhas recuperadas: %1, em %2 %3. O que não pôde ser lido continua no original "
                               "guardado em '%4'.")
                    .arg(numero(mantidas), numero(r.tables.size()),
                         r.tables.size() == 1 ? QStringLiteral("tabela") : QStringLiteral("tabelas"), guardado);
      continue;
    }
    // Rows are told where they could be counted; a page that could not be
    // read is told as a page, with the codes that stood on it when the page
    // above it names them. The tables counted are those named below.
    const QString emTabelas = afetadas.isEmpty() ? QString()
                                                 : QStringLiteral(", em %1 de suas %2 tabelas")
                                                       .arg(numero(afetadas.size()), numero(r.tables.size()));
    if (paginas == 0)
      linhas << QStringLiteral("Linhas recuperadas: %1. Linhas que não puderam ser lidas: %2%3:")
                    .arg(numero(mantidas), numero(perdidas), emTabelas);
    else
      linhas << QStringLiteral("Linhas recuperadas: %1. Partes que não puderam ser lidas%2:").arg(numero(mantidas), emTabelas);
    std::stable_sort(comPerdas.begin(), comPerdas.end(), [](const dao::RepairedTable& a, const dao::RepairedTable& b) {
      return std::pair(a.lost, a.pagesLost) > std::pair(b.lost, b.pagesLost);
    });
    for (qsizetype i = 0; i < comPerdas.size() && i < TabelasListadas; ++i)
      linhas << QStringLiteral("   %1: %2 recuperadas, %3%4")
                    .arg(comPerdas[i].name, numero(comPerdas[i].kept), Ilegiveis(comPerdas[i].lost, comPerdas[i].pagesLost),
                         ChavesPerdidas(comPerdas[i]));
    if (comPerdas.size() > TabelasListadas) {
      qint64 resto = 0, restoPaginas = 0;
      for (qsizetype i = TabelasListadas; i < comPerdas.size(); ++i) {
        resto += comPerdas[i].lost;
        restoPaginas += comPerdas[i].pagesLost;
      }
      linhas << QStringLiteral("   e mais %1 tabelas: %2").arg(numero(comPerdas.size() - TabelasListadas), Ilegiveis(resto, restoPaginas));
    }
    for (const dao::UnsureRows& u : r.unsure)
      linhas << (u.rows == 1 ? QStringLiteral("   1 linha que pode ser de %2 (não há como saber de qual)")
                             : QStringLiteral("   %1 linhas que podem ser de %2 (não há como saber de qual)"))
                    .arg(numero(u.rows), UmaOuOutra(u.tables));
    if (r.unplaced > 0)
      linhas << QStringLiteral("   %1 linhas cuja tabela não pôde ser identificada").arg(numero(r.unplaced));
    linhas << QStringLiteral("As linhas que não puderam ser lidas continuam no original guardado em '%1'.").arg(guardado);
  }
  linhas << falhas;
  return {linhas.join(QuebraLinha), !falhas.isEmpty() ? forms::vbCritical
                                    : perdeu         ? forms::vbExclamation
                                                     : forms::vbInformation};
}

// The stock file is repaired too: it holds the shop's most precious data.
// On a network station the shop's files lie in the data folder: those that
// were found damaged (by any station) are repaired from here as well, so
// that the station that told of the damage can mend it. A file that this
// station does not keep is passed over; a repaired file's damaged original
// stays beside it, and the user is told where and what could not be read.
//
// The repair has the files to itself: it holds the write lock of every file
// it may rebuild and of every file of the shop (a sale writes several at
// once) for its whole run, so that nothing another station concludes meanwhile
// goes to a file being rebuilt; the others wait for it, and then go on in the
// rebuilt file. When another station is writing, nothing is done.
void FRede::MCons_Click() {
  const ConsertoEmAndamento andamento;
  // Its messages come over this window, where the user took the repair,
  // never over another window the toolkit still holds for the active one
  // (which they would lift above this one and above the window at work).
  const forms::BoxesBelongTo donas(this);
  QStringList arquivos;
  auto inclui = [&](const QString& caminho) {
    const QString real = dao::ResolvePath(dao::NativePath(caminho));
    if (real.isEmpty()) return;  // a file this station does not keep
    // A server's data folder is its program folder: each file once.
    if (std::none_of(arquivos.cbegin(), arquivos.cend(), [&](const QString& a) { return QFileInfo(a) == QFileInfo(real); }))
      arquivos << real;
  };
  for (const char* nome : {"MDBBusiness.MDB", "BD25.MDB", "BD30.MDB", "MDBAux.MDB", "MDBF.MDB", "MDBVendas.MDB",
                           "Relatorios.MDB", "MDBEstoque.MDB"})
    inclui(CaminhoArquivo(PastaPrograma(), QLatin1String(nome)));
  for (const QString& arquivo : dao::DamagedFiles(ArquivosDosBancos())) inclui(arquivo);

  dao::WriteHold trava;
  try {
    trava = dao::WriteHold::Take(arquivos + ArquivosDosBancos(), TempoEsperaConserto);
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("O conserto não foi feito: %1 Espere as outras estações concluírem o que estão gravando "
                          "(ou feche o sistema nelas) e tente novamente. Nada foi alterado.")
               .arg(e.description()),
           forms::vbExclamation);
    return;
  }
  QList<ArquivoConsertado> feitos;
  QStringList falhas;
  for (const QString& arquivo : std::as_const(arquivos)) {
    const QString mostrado = QDir::toNativeSeparators(arquivo);
    try {
      dao::RepairReport relatorio = dao::RepairDatabase(arquivo, DefinicoesDoArquivo(arquivo));
      if (!relatorio.damaged.isEmpty()) feitos.append({arquivo, std::move(relatorio)});
    } catch (const dao::Error& e) {
      if (e.number() == dao::err::FileNotFound || e.number() == dao::err::InvalidPath) continue;
      falhas << (e.number() == dao::err::UnrecognizedFormat
                     ? QStringLiteral("O banco de dados '%1' não pôde ser reconstruído: ele não pode mais ser lido. "
                                      "Recoloque nele a cópia mais recente (a cópia diária ou o Back Up).")
                           .arg(mostrado)
                     : QStringLiteral("O banco de dados '%1' não pôde ser reconstruído: %2").arg(mostrado, e.description()));
    }
  }
  trava.Release();
  if (feitos.isEmpty() && falhas.isEmpty()) return;
  const MensagemConserto m = TextoConserto(feitos, falhas);
  MsgBox(m.texto, m.icone);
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
