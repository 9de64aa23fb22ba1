#include "setup/Programa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/dao/Error.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Traducoes.h"
#include "platform/shell/Files.h"
#include "setup/Instalador.h"
#include "setup/TravaDaPasta.h"
#include "store/Pastas.h"
#include "store/Instalacao.h"

namespace setup {

namespace {

// The word that tells the two setups apart comes first: "Instalar o
// Software" shows both at once, and on a small screen a window manager
// shows only part of a long title.
QString Titulo(Programa programa) {
  return programa == Programa::Estacao ? QStringLiteral("Ponto de Rede - Instalação do Balcora")
                                       : QStringLiteral("Servidor - Instalação do Balcora");
}

// The program on the disc (the platform's name for it first found).
QString ProgramaNoDisco(const QDir& disco) {
  for (const QString& nome : {QStringLiteral("Balcora"), QStringLiteral("Balcora.exe")})
    if (QFileInfo(disco.filePath(nome)).isFile()) return disco.filePath(nome);
  return {};
}

QString Nativo(const QString& caminho) { return QDir::toNativeSeparators(caminho); }

// The nearest folder of `pasta` (itself included) that exists.
QString PrimeiraExistente(QString pasta) {
  while (!QFileInfo::exists(pasta) && !QFileInfo(pasta).isRoot()) pasta = QFileInfo(pasta).absolutePath();
  return pasta;
}

}  // namespace

// The main window's caption, as the program holds it (UTF-16, as its texts
// are compiled in): every version of the program carries it.
QByteArray MarcaDoPrograma() {
  static const QString titulo = store::TituloDoPrograma();
  return QByteArray(reinterpret_cast<const char*>(titulo.utf16()), titulo.size() * qsizetype(sizeof(char16_t)));
}

namespace {

// Whether the regular file `caminho` is an earlier copy of the program,
// which an update writes over: a file that carries the program's mark,
// whether or not it may still be run (a copy carried over from elsewhere
// may have lost that). Anything else under that name is the user's own and
// is never written over.
bool CopiaDoPrograma(const QString& caminho) {
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadOnly) || arquivo.size() == 0) return false;
  const uchar* dados = arquivo.map(0, arquivo.size());
  return dados && QByteArrayView(dados, arquivo.size()).indexOf(MarcaDoPrograma()) >= 0;
}

// Everything the setup will write, looked at before anything is written:
// the folder (or the nearest one that exists, where it is made) must be a
// folder this account may write to, the program's name in it must be free
// or an earlier copy of the program (a link there is not followed nor
// replaced), and the lock's name free or a regular file (anything else
// there would be waited on for ever). Empty when all is well, else why not.
QString ConfereDestino(const QString& pasta, const QString& origem) {
  const QString existente = PrimeiraExistente(pasta);
  const QFileInfo info(existente);
  if (!info.isDir())
    return QStringLiteral("Não é possível instalar em %1: %2 não é uma pasta. Escolha outra pasta; nada foi gravado.")
        .arg(Nativo(pasta), Nativo(existente));
  if (!info.isWritable())
    return QStringLiteral("Não é possível instalar em %1: não há permissão para gravar em %2. Escolha outra pasta; "
                          "nada foi gravado.")
        .arg(Nativo(pasta), Nativo(existente));
  const QString destino = QDir(pasta).filePath(QFileInfo(origem).fileName());
  const QFileInfo programa(destino);
  QString oQueHa = shell::NotARegularFile(destino);
  if (oQueHa.isEmpty() && programa.exists() && !CopiaDoPrograma(destino))
    oQueHa = QStringLiteral("um arquivo com esse nome que não é o programa Balcora");
  else if (!oQueHa.isEmpty())
    oQueHa += QStringLiteral(" com esse nome");
  if (oQueHa.isEmpty()) {
    const QString trava = QDir(pasta).filePath(NomeDaTrava());
    if (const QString tipo = shell::NotARegularFile(trava); !tipo.isEmpty())
      return QStringLiteral("Não é possível instalar em %1: a trava %2, que impede duas instalações ao mesmo tempo "
                            "nesta pasta, não é um arquivo comum: é %3. Apague-a e tente novamente. Nada foi gravado.")
          .arg(Nativo(pasta), Nativo(trava), tipo);
    return {};
  }
  QString texto = QStringLiteral("Não é possível instalar em %1: o programa seria gravado como %2, mas ali já há %3.")
                      .arg(Nativo(pasta), Nativo(destino), oQueHa);
  if (programa.isDir() && !programa.isSymLink())
    texto += QStringLiteral(" Para instalar nessa pasta, escolha-a: %1.").arg(Nativo(destino));
  else
    texto += QStringLiteral(" Mova-o ou renomeie-o, ou escolha outra pasta.");
  return texto + QStringLiteral(" Nada foi gravado.");
}

// The program copied into the folder, over an older copy: written under
// another name first, this process's own, and then put in place in one
// step, so that a failed copy leaves the older program whole.
QString CopiaPrograma(const QString& pasta, const QString& origem) {
  const QString destino = QDir(pasta).filePath(QFileInfo(origem).fileName());
  if (QFileInfo(origem).canonicalFilePath() == QFileInfo(destino).canonicalFilePath()) return {};
  const QString novo = destino + QStringLiteral(".instalando-%1").arg(QCoreApplication::applicationPid());
  QFile::remove(novo);
  Passo("copia");
  QFile copia(origem);
  if (!copia.copy(novo))
    return QStringLiteral("Não foi possível copiar o programa para %1: %2").arg(Nativo(pasta), copia.errorString());
  QFile::setPermissions(novo, QFile(origem).permissions());
  if (!Sincroniza(novo)) {
    QFile::remove(novo);
    return QStringLiteral("Não foi possível copiar o programa para %1: a cópia não pôde ser gravada no disco.")
        .arg(Nativo(pasta));
  }
  Passo("copiou");
  std::error_code ec;
  std::filesystem::rename(QFile::encodeName(novo).toStdString(), QFile::encodeName(destino).toStdString(), ec);
  if (ec) {
    QFile::remove(novo);
    return QStringLiteral("Não foi possível copiar o programa para %1: %2")
        .arg(Nativo(pasta), QString::fromStdString(ec.message()));
  }
  return {};
}

// The folders a failed setup made are taken away again, each only when
// empty (the other setup program may have written there meanwhile).
void RemovePastasFeitas(const QString& pasta, const QString& existente) {
  for (QString feita = pasta; feita != existente && feita.startsWith(existente); feita = QFileInfo(feita).absolutePath())
    if (!QDir().rmdir(feita)) break;
}

// The wait for the other setup of this computer, which holds the folder:
// the user sees what this setup waits for, and may give up. Without a
// window (the folder given as the argument), it is told on the error
// output once, and the user gives up as with any program of a terminal.
class Espera {
 public:
  Espera(const QString& titulo, const QString& pasta, bool comJanela)
      : titulo_(titulo), pasta_(pasta), comJanela_(comJanela) {}

  // Shows (or updates) what is waited for; false once the user gave up.
  bool aguarda(const QString& quem) {
    const QString texto =
        QStringLiteral("Outra instalação do Balcora (%1) está gravando em %2 neste computador. Esta instalação "
                       "continua assim que ela terminar.")
            .arg(quem, Nativo(pasta_));
    if (!comJanela_) {
      if (texto != texto_) std::fprintf(stderr, "%s\n", qPrintable(texto));
      std::fflush(stderr);
      texto_ = texto;
      QThread::msleep(100);
      return true;
    }
    if (!janela_) {
      janela_ = std::make_unique<QProgressDialog>(texto, QStringLiteral("Cancelar"), 0, 0);
      janela_->setObjectName(QStringLiteral("EsperaInstalacao"));
      janela_->setWindowTitle(titulo_);
      janela_->setWindowModality(Qt::ApplicationModal);
      janela_->setMinimumDuration(0);
      janela_->setAutoClose(false);
      janela_->setAutoReset(false);
      // The text (a long folder's path) wraps in a window of a usual width.
      auto* rotulo = new QLabel(texto);
      rotulo->setWordWrap(true);
      janela_->setLabel(rotulo);
      janela_->setFixedWidth(480);
      janela_->show();
    } else if (janela_->labelText() != texto) {
      janela_->setLabelText(texto);
    }
    texto_ = texto;
    // A look again at the lock a moment later, the window answering meanwhile.
    QEventLoop laco;
    QTimer::singleShot(100, &laco, &QEventLoop::quit);
    QObject::connect(janela_.get(), &QProgressDialog::canceled, &laco, &QEventLoop::quit);
    if (!janela_->wasCanceled()) laco.exec();
    return !janela_->wasCanceled();
  }

 private:
  QString titulo_, pasta_, texto_;
  bool comJanela_;
  std::unique_ptr<QProgressDialog> janela_;
};

// Takes the folder, made when missing, for this setup program alone: the
// first computer's two setup programs may be given it at the same moment,
// and each looks at what lies there before it writes. The one that comes
// second waits here, in sight, until the first has done, and then sees
// what it left. A lock that holds no live setup is taken over; one it
// cannot judge (another computer's, another account's) is refused. Empty
// when taken, else why not (`cancelada` when the user gave up waiting);
// `existente` is the nearest folder that was there before.
QString TomaAPasta(TravaDaPasta& trava, const QString& pasta, QString& existente, Espera& espera, bool& cancelada) {
  Passo("espera");
  bool aguardando = false;
  for (;;) {
    existente = PrimeiraExistente(pasta);
    if (!QDir().mkpath(pasta))
      return QStringLiteral("Não foi possível criar a pasta %1. Nada foi gravado.").arg(Nativo(pasta));
    // The other setup may fail and take away the folder it had made: it is
    // made again.
    const TravaDaPasta::Tentativa t = trava.tenta();
    if (t.resultado == TravaDaPasta::Tentativa::Tomada) return {};
    if (t.resultado == TravaDaPasta::Tentativa::Recusada) return t.texto;
    if (t.resultado == TravaDaPasta::Tentativa::Sumiu) continue;
    if (!aguardando) Passo("aguarda");
    aguardando = true;
    if (!espera.aguarda(t.texto)) {
      cancelada = true;
      return QStringLiteral("Instalação cancelada; nada foi gravado em %1.").arg(Nativo(pasta));
    }
  }
}

// The files a setup must leave whole in the folder: a line for each one
// missing or empty there.
QString Faltando(Programa programa, const QString& pasta) {
  QStringList faltam;
  for (int i = 0; i <= int(store::Banco::MDBVendas); ++i) {
    const auto banco = store::Banco(i);
    if (programa == Programa::Estacao && banco != store::Banco::MDBAux && banco != store::Banco::Relatorios) continue;
    const QStringList achados = QDir(pasta).entryList({store::NomeArquivo(banco)}, QDir::Files | QDir::Hidden);
    if (achados.isEmpty() || QFileInfo(QDir(pasta).filePath(achados.first())).size() == 0)
      faltam << store::NomeArquivo(banco);
  }
  if (faltam.isEmpty()) return {};
  return QStringLiteral("A instalação em %1 não se completou: %2 não ficou gravado. Execute a instalação novamente.")
      .arg(Nativo(pasta), faltam.join(QStringLiteral(", ")));
}

// The setup's work, with the folder taken: what the other setup program
// left there is looked at again (its copy of the program is an earlier
// copy, a station's files it wrote are kept as the shop's), and what a
// setup cut short left is completed (`retomada`). `escritos` gets the
// database files this program wrote; `mantidos` tells that the folder held
// a whole shop, whose data the server's setup kept; `aviso` what it says of
// the shop's files it made again where the program had run.
QString InstalaNaPasta(Programa programa, const QString& pasta, const QString& origem, QStringList& escritos,
                       bool& retomada, bool& mantidos, QString& aviso) {
  if (const QString erro = ConfereDestino(pasta, origem); !erro.isEmpty()) return erro;
  try {
    // On the network's first computer the server's setup may have come to
    // this folder first: the station's own files are among the shop's.
    const bool faltaOPrograma = !QFileInfo::exists(QDir(pasta).filePath(QFileInfo(origem).fileName()));
    const Instalacao feita = programa == Programa::Estacao ? InstalaPastaDaEstacao(pasta, faltaOPrograma)
                                                           : InstalaPastaDoServidor(pasta, faltaOPrograma);
    escritos = feita.escritos;
    retomada = feita.retomada;
    aviso = TextoRefeitos(feita);
  } catch (const PastaOcupada& e) {
    // Run again over a shop (an update): its data is kept, as it must be,
    // and the station's setup started with this one puts the program there.
    mantidos = programa == Programa::Servidor && !dynamic_cast<const ArquivosPerdidos*>(&e) &&
               !dynamic_cast<const ArquivosInutilizaveis*>(&e) && LojaInteira(e.arquivos());
    if (mantidos)
      return QStringLiteral("Os dados da loja na pasta %1 (%2) foram mantidos como estavam. O programa nessa pasta é "
                            "atualizado pela instalação \"SETUP\", que \"Instalar o Software\" inicia junto com esta.")
          .arg(Nativo(pasta), e.arquivos().join(QStringLiteral(", ")));
    return QString::fromStdString(e.what());
  } catch (const dao::Error& e) {
    return e.description();  // what it had written is gone already
  }
  if (const QString erro = CopiaPrograma(pasta, origem); !erro.isEmpty())
    return erro + QStringLiteral(" Nada ficou gravado.");
  if (const QString erro = Faltando(programa, pasta); !erro.isEmpty()) return erro;
  return {};
}

// What a failed setup wrote is taken away again: only the files and
// folders this program made, never what the other setup program wrote.
QString Instala(Programa programa, const QString& pasta, const QString& disco, Espera& espera, bool& retomada,
                bool& cancelada, bool& mantidos, QString& aviso) {
  const QString origem = ProgramaNoDisco(QDir(disco));
  if (origem.isEmpty())
    return QStringLiteral("O programa Balcora não está no disco de instalação (%1).").arg(Nativo(disco));
  if (const QString erro = ConfereDestino(pasta, origem); !erro.isEmpty()) return erro;
  TravaDaPasta trava(pasta);
  QString existente;
  QStringList escritos;
  QString erro = TomaAPasta(trava, pasta, existente, espera, cancelada);
  if (erro.isEmpty()) RemoveTravasDeixadas(pasta);
  if (erro.isEmpty()) erro = InstalaNaPasta(programa, pasta, origem, escritos, retomada, mantidos, aviso);
  if (!erro.isEmpty())
    for (const QString& arquivo : std::as_const(escritos)) QFile::remove(arquivo);
  trava.solta();
  if (!erro.isEmpty()) RemovePastasFeitas(pasta, existente);
  return erro;
}

// Qt's folder dialog, where a folder typed by hand is the one chosen. As a
// path is typed ("/home/ana/Loja"), the dialog selects in its list each
// folder the text passes through ("/home/ana"), and unselects it again only
// when its name field has the keyboard focus at that moment, which a
// loaded computer may not have given it yet: the folder left selected
// would then be taken in place of the one typed. With a name in the field,
// the field is the choice; a typed folder that does not exist is refused
// by the dialog, as it always is.
class DialogoPasta : public QFileDialog {
 public:
  DialogoPasta(const QString& titulo, const QString& pasta) : QFileDialog(nullptr, titulo, pasta) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
  }

 protected:
  void accept() override {
    const auto* nome = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* lista = findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (nome && lista && lista->selectionModel() && !nome->text().trimmed().isEmpty())
      lista->selectionModel()->clearSelection();
    QFileDialog::accept();
  }
};

// "Instalar o Software" starts both setup programs at once: in the same
// place, the second dialog would stand exactly over the first, and the user
// who answered one would take the other for the same one come back. Each
// stands in a half of the screen of its own, the server's on the left and
// the station's on the right (or above and below, on a screen too narrow
// for two side by side), made smaller where the half needs it, with room
// around for the window manager's frame.
void PoeNaSuaMetade(QDialog& dialogo, Programa programa) {
  const QScreen* tela = dialogo.screen();
  if (!tela) return;
  const QRect area = tela->availableGeometry();
  const QSize moldura(16, 40);  // at most what a frame adds: its borders and title bar
  const QSize folga(32, 32);    // and a margin around it
  dialogo.adjustSize();
  const QSize minimo = dialogo.minimumSizeHint().expandedTo(dialogo.minimumSize());
  const bool ladoALado = minimo.width() + moldura.width() + folga.width() <= area.width() / 2;
  const int qual = programa == Programa::Estacao ? 1 : 0;
  const QRect metade = ladoALado ? QRect(area.x() + qual * (area.width() / 2), area.y(), area.width() / 2, area.height())
                                 : QRect(area.x(), area.y() + qual * (area.height() / 2), area.width(), area.height() / 2);
  const QSize tamanho = dialogo.size().boundedTo(metade.size() - moldura - folga).expandedTo(minimo);
  dialogo.resize(tamanho);
  // A window's place is that of its frame: the frame is centred in the half.
  const QSize fora = tamanho + moldura;
  dialogo.move(metade.x() + qMax(0, (metade.width() - fora.width()) / 2),
               metade.y() + qMax(0, (metade.height() - fora.height()) / 2));
}

// Asks for the folder in Qt's folder dialog, proposing "Balcora" in the
// home folder. The dialog chooses only a folder that exists, so the
// proposal is made when missing and can be taken as it is; it stays when
// the user cancels or goes elsewhere, as the other setup program, started
// at the same time, may be proposing it in its own dialog.
QString PerguntaPasta(Programa programa, const QString& titulo) {
  const QString proposta = QDir::home().filePath(QStringLiteral("Balcora"));
  QDir().mkpath(proposta);
  DialogoPasta dialogo(titulo + QStringLiteral(": escolha a pasta do programa"), proposta);
  PoeNaSuaMetade(dialogo, programa);
  if (dialogo.exec() != QDialog::Accepted) return {};
  return dialogo.selectedFiles().value(0);
}

// Where the program now is and how to start it: nothing else on the
// computer (no menu entry, no icon) points to it.
QString Concluida(Programa programa, const QString& pasta, const QString& executavel) {
  QString texto = QStringLiteral("Instalação concluída em %1.").arg(Nativo(pasta)) + QStringLiteral("\r\n\r\n") +
                  QStringLiteral("O programa é %1: para abrir o sistema, dê um duplo clique nele no gerenciador de "
                                 "arquivos, ou digite esse caminho num terminal.")
                      .arg(Nativo(executavel));
  if (programa == Programa::Estacao)
    texto += QStringLiteral(" Se esta pasta não tem os dados da loja (um ponto de rede), a primeira abertura pede "
                            "o caminho da pasta do Servidor, na \"Configuração de Rede\".");
  return texto;
}

}  // namespace

int Executa(Programa programa, const QStringList& argumentos, const QString& disco) {
  forms::UsaTraducoesDoQt();
  const QString titulo = Titulo(programa);
  const bool silencioso = argumentos.size() > 1;
  QString pasta = silencioso ? argumentos[1] : QString();
  if (!silencioso) {
    pasta = PerguntaPasta(programa, titulo);
    if (pasta.isEmpty()) return 1;
  }
  pasta = QDir(pasta).absolutePath();
  Espera espera(titulo, pasta, !silencioso);
  bool retomada = false, cancelada = false;
  bool mantidos = false;  // a shop's data kept: what an update must do, no failure
  QString aviso;          // the shop's files made again where the program had run
  const QString erro = Instala(programa, pasta, disco, espera, retomada, cancelada, mantidos, aviso);
  const bool falhou = !erro.isEmpty() && !mantidos;
  const QString completou = QStringLiteral("Uma instalação anterior nesta pasta não tinha terminado: ela foi "
                                           "completada, e o que já estava gravado foi mantido.");
  if (silencioso) {
    if (erro.isEmpty() && retomada) std::printf("%s\n", qPrintable(completou));
    if (erro.isEmpty() && !aviso.isEmpty()) std::printf("%s\n", qPrintable(aviso));
    std::fprintf(falhou ? stderr : stdout, "%s\n",
                 qPrintable(erro.isEmpty() ? QStringLiteral("Instalado em %1").arg(pasta) : erro));
  } else if (erro.isEmpty()) {
    QString texto = Concluida(programa, pasta, QDir(pasta).filePath(QFileInfo(ProgramaNoDisco(QDir(disco))).fileName()));
    if (retomada) texto += QStringLiteral("\r\n\r\n") + completou;
    if (!aviso.isEmpty()) texto += QStringLiteral("\r\n\r\n") + aviso;
    forms::MsgBox(texto, aviso.isEmpty() ? forms::vbInformation : forms::vbExclamation, titulo);
  } else if (!cancelada) {
    forms::MsgBox(erro, falhou ? forms::vbCritical : forms::vbInformation, titulo);
  }
  return falhou ? 1 : 0;
}

}  // namespace setup
