#include "Instalador.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/dao/Error.h"

#include "platform/dao/Database.h"
#include "store/ArquivosVazios.h"
#include "store/Catalogo.h"
#include "store/CopiaDiaria.h"
#include "store/FRede.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "setup/TravaDaPasta.h"

namespace setup {

PastaOcupada::PastaOcupada(const QString& pasta, const QStringList& arquivos)
    : PastaOcupada(Texto{QStringLiteral("A pasta '%1' já contém bancos de dados (%2); nada foi alterado.")
                             .arg(pasta, arquivos.join(QStringLiteral(", ")))},
                   arquivos) {}

PastaOcupada::PastaOcupada(const Texto& texto, const QStringList& arquivos)
    : std::runtime_error(texto.texto.toStdString()), arquivos_(arquivos) {}

namespace {

QString NaoSaoBancosTexto(const QString& pasta, const QStringList& arquivos) {
  QStringList nativos;
  for (const QString& a : arquivos) nativos << QDir::toNativeSeparators(a);
  const QString texto = arquivos.size() == 1
                            ? QStringLiteral("Não é possível instalar em %1: %2 não é um banco de dados (é um arquivo de "
                                             "outro tipo com esse nome). Mova-o ou renomeie-o, ou escolha outra pasta. "
                                             "Nada foi gravado.")
                            : QStringLiteral("Não é possível instalar em %1: %2 não são bancos de dados (são arquivos de "
                                             "outro tipo com esses nomes). Mova-os ou renomeie-os, ou escolha outra "
                                             "pasta. Nada foi gravado.");
  return texto.arg(QDir::toNativeSeparators(pasta), nativos.join(QStringLiteral(" e ")));
}

}  // namespace

NaoSaoBancos::NaoSaoBancos(const QString& pasta, const QStringList& arquivos)
    : PastaOcupada(Texto{NaoSaoBancosTexto(pasta, arquivos)}, arquivos) {}

namespace {

// "falta o banco de dados …" and "os bancos de dados … estão vazios", in the
// present or the past (`era`).
QString DescrevePerdidos(const QStringList& faltam, const QStringList& vazios, bool era) {
  const auto nomes = [](const QStringList& arquivos) {
    QStringList n;
    for (const QString& a : arquivos) n << QDir::toNativeSeparators(a);
    return n.join(QStringLiteral(", "));
  };
  QStringList partes;
  if (faltam.size() == 1)
    partes << (era ? QStringLiteral("faltava o banco de dados %1") : QStringLiteral("falta o banco de dados %1")).arg(nomes(faltam));
  else if (!faltam.isEmpty())
    partes << (era ? QStringLiteral("faltavam os bancos de dados %1") : QStringLiteral("faltam os bancos de dados %1"))
                  .arg(nomes(faltam));
  if (vazios.size() == 1)
    partes << (era ? QStringLiteral("o banco de dados %1 estava vazio") : QStringLiteral("o banco de dados %1 está vazio"))
                  .arg(nomes(vazios));
  else if (!vazios.isEmpty())
    partes << (era ? QStringLiteral("os bancos de dados %1 estavam vazios") : QStringLiteral("os bancos de dados %1 estão vazios"))
                  .arg(nomes(vazios));
  return partes.join(QStringLiteral(" e "));
}

// What to do where a refusal sends the user to the latest copy and there is
// none (a young shop's first week, copies lost with the computer): nothing
// of the shop is lost, and the way to begin again is told.
QString SemCopia() {
  return QStringLiteral("Se não houver cópia nenhuma, não apague nada: procure o suporte técnico. Uma loja que ainda "
                        "guarda poucos dados pode recomeçar: mova todos os arquivos desta pasta para outra pasta, onde "
                        "eles ficam guardados como estão, e execute a instalação de novo nesta pasta, vazia.");
}

QString ArquivosPerdidosTexto(const QString& pasta, const QStringList& faltam, const QStringList& vazios,
                              const QStringList& copias) {
  const QString oQueFazer =
      faltam.size() + vazios.size() == 1
          ? QStringLiteral("A instalação não faz de novo um banco de dados da loja que se perdeu: recoloque-o em seu "
                           "lugar a partir da cópia mais recente (a cópia diária ou o Back Up)")
          : QStringLiteral("A instalação não faz de novo os bancos de dados da loja que se perderam: recoloque cada um "
                           "em seu lugar a partir da cópia mais recente (a cópia diária ou o Back Up)");
  if (!copias.isEmpty()) {
    QStringList nomes;
    for (const QString& c : copias) nomes << QDir::toNativeSeparators(c);
    return QStringLiteral("Não é possível instalar em %1: %2, e a loja guardava dados %6: %3 ainda os %4. %5, e "
                          "execute a instalação novamente. Nada foi gravado.")
        .arg(QDir::toNativeSeparators(pasta), DescrevePerdidos(faltam, vazios, false),
             copias.size() == 1 ? QStringLiteral("a cópia diária %1").arg(nomes.first())
                                : QStringLiteral("as cópias diárias %1").arg(nomes.join(QStringLiteral(", "))),
             copias.size() == 1 ? QStringLiteral("guarda") : QStringLiteral("guardam"), oQueFazer,
             faltam.size() + vazios.size() == 1 ? QStringLiteral("nele") : QStringLiteral("neles"));
  }
  return QStringLiteral("Não é possível instalar em %1: a loja desta pasta já guarda dados, e %2. %3, e execute a "
                         "instalação novamente. Nada foi gravado. ")
             .arg(QDir::toNativeSeparators(pasta), DescrevePerdidos(faltam, vazios, false), oQueFazer) +
         SemCopia();
}

QString ArquivosInutilizaveisTexto(const QString& pasta, const QStringList& textos) {
  return QStringLiteral("Não é possível instalar em %1: nada foi gravado.").arg(QDir::toNativeSeparators(pasta)) +
         store::QuebraLinha + textos.join(store::QuebraLinha) + store::QuebraLinha + SemCopia();
}

}  // namespace

ArquivosPerdidos::ArquivosPerdidos(const QString& pasta, const QStringList& faltam, const QStringList& vazios,
                                   const QStringList& copias)
    : PastaOcupada(Texto{ArquivosPerdidosTexto(pasta, faltam, vazios, copias)}, faltam + vazios) {}

ArquivosInutilizaveis::ArquivosInutilizaveis(const QString& pasta, const QStringList& textos, const QStringList& arquivos)
    : PastaOcupada(Texto{ArquivosInutilizaveisTexto(pasta, textos)}, arquivos) {}

QString TextoRefeitos(const Instalacao& feita) {
  const int n = int(feita.faltavam.size() + feita.vazios.size());
  if (n == 0) return {};
  return QStringLiteral("Nesta pasta, onde o programa já foi aberto, %1: %2 como a instalação %3 entrega. A loja não "
                        "guarda dados nos outros bancos de dados; se guardava algum %4, recoloque %5 a cópia mais "
                        "recente (a cópia diária ou o Back Up). As cópias diárias deste computador ficam na pasta %6: "
                        "a última que guarda dados %4 é mantida até que %7 volte a guardar dados.")
      .arg(DescrevePerdidos(feita.faltavam, feita.vazios, true),
           n == 1 ? QStringLiteral("ele foi feito de novo") : QStringLiteral("eles foram feitos de novo"),
           n == 1 ? QStringLiteral("o") : QStringLiteral("os"), n == 1 ? QStringLiteral("nele") : QStringLiteral("neles"),
           n == 1 ? QStringLiteral("nele") : QStringLiteral("em cada um"),
           QDir::toNativeSeparators(store::PastaDasCopiasDiarias()),
           n == 1 ? QStringLiteral("ele") : QStringLiteral("cada um"));
}

QStringList ArquivosDeBanco(const QString& pasta) {
  QDir dir(pasta);
  if (!dir.exists()) return {};
  QStringList achados;
  const auto nomes = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& nome : nomes)
    if (nome.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) achados << nome;
  return achados;
}

void (*PassoHook)(const char*) = nullptr;

void Passo(const char* nome) {
  if (PassoHook) PassoHook(nome);
}

namespace {

// The name a file is written under before it is put in place, this
// process's own: a setup cut short leaves it, never a half-written file
// under the file's own name.
QString NomeTemporario(const QString& caminho) {
  return caminho + QStringLiteral(".instalando-%1").arg(QCoreApplication::applicationPid());
}

}  // namespace

bool Sincroniza(const QString& caminho) {
  const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

namespace {

// A delivered database file made whole under its temporary name, flushed,
// and put in place in one step; with `daPartida`, with the tables the
// program's start gives it (see InstalaPastaDoServidor).
void EscreveArquivo(const QString& caminho, store::Banco banco, bool daPartida) {
  const QString temporario = NomeTemporario(caminho);
  for (const char* resto : {"", "-journal"}) QFile::remove(temporario + QLatin1String(resto));
  try {
    {
      dao::Database db = dao::CreateDatabase(temporario);
      Passo("criou");
      db.BeginTrans();
      if (daPartida) store::CriaTabelasDaPartida(db, banco);
      else store::CriaTabelasEntregues(db, banco);
      db.CommitTrans();
    }
    if (!Sincroniza(temporario))
      throw dao::Error(dao::err::CannotOpen,
                       QStringLiteral("Não foi possível gravar '%1' no disco.").arg(QDir::toNativeSeparators(caminho)));
    Passo("gravou");
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temporario).toStdString(), QFile::encodeName(caminho).toStdString(), ec);
    if (ec)
      throw dao::Error(dao::err::CannotOpen, QStringLiteral("Não foi possível gravar '%1': %2")
                                                 .arg(QDir::toNativeSeparators(caminho), QString::fromStdString(ec.message())));
    Sincroniza(QFileInfo(caminho).absolutePath());
  } catch (...) {
    for (const char* resto : {"", "-journal"}) QFile::remove(temporario + QLatin1String(resto));
    throw;
  }
}

using store::BancoDoNome;

bool Contem(std::initializer_list<store::Banco> lista, store::Banco banco) {
  return std::find(lista.begin(), lista.end(), banco) != lista.end();
}

// The files a network station keeps for itself: its settings (and the path
// to the server) and its report work tables.
constexpr std::initializer_list<store::Banco> kArquivosDaEstacao = {store::Banco::MDBAux, store::Banco::Relatorios};

// The files of a server's program folder: the shop's data and its own.
constexpr std::initializer_list<store::Banco> kArquivosDaLoja = {
    store::Banco::MDBAux,     store::Banco::MDBEstoque,  store::Banco::MDBF,     store::Banco::BD25,
    store::Banco::BD30,       store::Banco::Relatorios,  store::Banco::MDBBusiness, store::Banco::MDBVendas};

// What stands under one of the shop's files' names in the folder (`existentes`
// its database files) and cannot be used, named as the program's start names
// it: a folder, a FIFO, a file this account may not read (store::ArquivoIlegivel),
// a damaged or cut short file. Either setup refuses it before it judges or
// writes anything: it is the shop's own file, never one to take for missing,
// for no database or for a shop's data kept.
void RecusaInutilizaveis(const QString& pasta, const QStringList& existentes) {
  QStringList textos, arquivos;
  for (const auto& [arquivo, porque] : store::ArquivosIlegiveisEm(pasta, kArquivosDaLoja)) {
    textos << store::TextoArquivoIlegivel(arquivo, porque);
    arquivos << arquivo;
  }
  for (const QString& nome : existentes) {
    const QString caminho = QDir(pasta).filePath(nome);
    if (!BancoDoNome(nome) || arquivos.contains(caminho) || !store::ArquivoDanificado(caminho)) continue;
    textos << store::TextoDanificados({caminho});
    arquivos << caminho;
  }
  if (!textos.isEmpty()) throw ArquivosInutilizaveis(pasta, textos, arquivos);
}

// Writes the files of `quais` that the folder lacks or holds empty (names
// compared without regard to case); every other file there is kept as it
// is. A file of the station's own (`daEstacao`) that is no database at all
// is refused with nothing changed: it would be taken for installed. With
// `recusaLoja`, a folder that holds a shop's data is refused with nothing
// changed: a database file that is none of the shop's, a shop's file
// beyond the station's own that holds anything but what a setup and the
// program's first start write, or every file of `quais` whole already.
// What an interrupted setup left (files as delivered, empty files,
// temporary copies) is completed, in a folder that never held a shop's
// data only (store::Historico::Nova, the program's start's own rule):
// anywhere else a file the start names as missing or emptied was lost, and
// is refused (ArquivosPerdidos) where the shop holds data, or made again and
// told (Instalacao::faltavam, vazios) where the program ran and the shop
// holds none (as the start's own words for it say).
Instalacao Instala(const QString& pasta, std::initializer_list<store::Banco> quais,
                   std::initializer_list<store::Banco> daEstacao, bool recusaLoja, bool faltaOPrograma) {
  const QStringList existentes = ArquivosDeBanco(pasta);
  RecusaInutilizaveis(pasta, existentes);
  const store::Historico historico = store::HistoricoDaPasta(pasta);
  const bool nova = historico == store::Historico::Nova;
  QList<store::Banco> faltam;  // missing or empty
  // Whether what lies here was left by a setup that did not end (never by
  // the other setup's work, done or under way, which this one waited for):
  // in a folder that never held a shop's data, an empty file, the shop's
  // files as a setup writes them without the program (each setup puts the
  // program in place last; a shop's data brought into the folder is no
  // setup's), one of the shop's files beyond the station's (only the
  // server's setup writes those) while another is missing; and anywhere,
  // the temporary files below.
  bool retomada = false;
  if (faltaOPrograma && nova)
    for (const QString& nome : existentes)
      if (const auto banco = BancoDoNome(nome)) {
        const store::Conteudo c = store::ConteudoDoArquivo(QDir(pasta).filePath(nome), *banco);
        if (c != store::Conteudo::SemDados && c != store::Conteudo::Vazio) {
          retomada = false;
          break;
        }
        retomada = true;
      }
  bool ocupada = false;
  QStringList ocupadaPor;  // the shop's files that hold more than a setup and the first start write
  QStringList naoSaoBancos;
  for (store::Banco banco : quais) {
    const auto achado = std::find_if(existentes.cbegin(), existentes.cend(), [&](const QString& nome) {
      return nome.compare(store::NomeArquivo(banco), Qt::CaseInsensitive) == 0;
    });
    if (achado == existentes.cend()) {
      faltam << banco;
      continue;
    }
    const store::Conteudo conteudo = store::ConteudoDoArquivo(QDir(pasta).filePath(*achado), banco);
    if (conteudo == store::Conteudo::Vazio) {
      faltam << banco;
      if (nova) retomada = true;
    } else if (Contem(daEstacao, banco)) {
      if (conteudo == store::Conteudo::NaoBanco) naoSaoBancos << QDir(pasta).filePath(*achado);
    } else if (conteudo != store::Conteudo::SemDados) {
      ocupadaPor << QDir(pasta).filePath(*achado);
    }
  }
  if (!naoSaoBancos.isEmpty()) throw NaoSaoBancos(pasta, naoSaoBancos);

  // The files the start names in a folder that held a shop's data: a
  // station's own files in a station's folder, and a server's eight where
  // the folder holds one of the shop's beyond them (else it is a station's
  // folder, which the server's setup makes a server's, as on a new one),
  // whichever setup comes: on the first computer the two run together.
  store::Perdas perdidos;
  if (!nova && (!recusaLoja || store::GuardaUmaLoja(pasta))) {
    perdidos = store::PerdasDaPasta(pasta, historico);
    if (!perdidos.nenhuma() && historico == store::Historico::ComDados)
      throw ArquivosPerdidos(pasta, perdidos.faltam, perdidos.vazios);
    // A daily copy of this computer that holds data in a lost file tells
    // that the shop held data there, whatever the other files hold: made
    // again, it would pass for the shop's own and its data be forgotten.
    QStringList copias;
    for (const QString& perdido : perdidos.faltam + perdidos.vazios)
      if (const auto banco = BancoDoNome(QFileInfo(perdido).fileName()))
        if (const QString copia = store::UltimaCopiaComDados(store::PastaDasCopiasDiarias(), *banco); !copia.isEmpty())
          copias << copia;
    if (!copias.isEmpty()) throw ArquivosPerdidos(pasta, perdidos.faltam, perdidos.vazios, copias);
    // Emptied as the start names it, though not of 0 bytes (the engine's
    // header alone), or one of the server's files where the station's setup
    // comes first: made again too.
    for (const QString& perdido : perdidos.faltam + perdidos.vazios)
      if (const auto banco = BancoDoNome(QFileInfo(perdido).fileName()); banco && !faltam.contains(*banco)) faltam << *banco;
  }
  // A file emptied but for the engine's header holds none of the shop's
  // tables: no shop's data that keeps the folder as it is, but a lost file,
  // named as the start names it.
  for (const QString& vazio : std::as_const(perdidos.vazios))
    ocupadaPor.removeIf([&](const QString& arquivo) { return QFileInfo(arquivo) == QFileInfo(vazio); });
  if (!ocupadaPor.isEmpty()) ocupada = true;
  if (recusaLoja) {
    for (const QString& nome : existentes) {
      const auto banco = BancoDoNome(nome);
      if (!banco || !Contem(quais, *banco)) ocupada = true;
      else if (nova && !Contem(daEstacao, *banco) && !faltam.isEmpty()) retomada = true;
    }
    // Every file whole already: a shop, unless the setup that wrote them
    // was cut short before the program was in place.
    if (ocupada || (faltam.isEmpty() && !faltaOPrograma && Sobras(pasta).isEmpty()))
      throw PastaOcupada(pasta, existentes);
  }
  Passo("olhou");
  QDir().mkpath(pasta);
  if (!RemoveSobras(pasta).isEmpty()) retomada = true;

  // Where the program ran, its start gives no tables to a file found
  // without any: one delivered so is made with those the start gave it.
  std::optional<bool> rodou;
  Instalacao feita;
  feita.retomada = retomada;
  feita.faltavam = perdidos.faltam;
  feita.vazios = perdidos.vazios;
  try {
    for (store::Banco banco : std::as_const(faltam)) {
      const auto vazio = std::find_if(existentes.cbegin(), existentes.cend(), [&](const QString& nome) {
        return nome.compare(store::NomeArquivo(banco), Qt::CaseInsensitive) == 0;
      });
      // An empty file is replaced under the name it has.
      const QString caminho = QDir(pasta).filePath(vazio != existentes.cend() ? *vazio : store::NomeArquivo(banco));
      bool daPartida = false;
      if (!store::EntregueComTabelas(banco)) {
        if (!rodou) rodou = store::ProgramaRodouEm(pasta);
        daPartida = *rodou;
      }
      EscreveArquivo(caminho, banco, daPartida);
      feita.escritos << caminho;
    }
  } catch (...) {
    for (const QString& caminho : std::as_const(feita.escritos)) QFile::remove(caminho);
    throw;
  }
  return feita;
}

}  // namespace

bool LojaInteira(const QStringList& arquivos) {
  const QList<store::Banco> loja = kArquivosDaLoja;
  return arquivos.size() == loja.size() && std::all_of(loja.cbegin(), loja.cend(), [&](store::Banco banco) {
           return arquivos.contains(store::NomeArquivo(banco), Qt::CaseInsensitive);
         });
}

// A program folder of a server station holds the files of both folders.
// The station's setup may have laid out the same folder first (the first
// computer's two setup programs run side by side): its files are the
// server's program-folder files as delivered, or the station's settings
// once the program has run there, and are kept.
Instalacao InstalaPastaDoServidor(const QString& pasta, bool faltaOPrograma) {
  return Instala(pasta, kArquivosDaLoja, kArquivosDaEstacao, true, faltaOPrograma);
}

QStringList InstalaPastaPrograma(const QString& pasta) { return InstalaPastaDoServidor(pasta).escritos; }

// A station reads the shop's files from the server; what else lies in its
// folder (the shop's files, where it is the server's folder too) is kept.
Instalacao InstalaPastaDaEstacao(const QString& pasta, bool faltaOPrograma) {
  return Instala(pasta, kArquivosDaEstacao, kArquivosDaEstacao, false, faltaOPrograma);
}

QStringList InstalaPastaEstacao(const QString& pasta) {
  const Instalacao feita = InstalaPastaDaEstacao(pasta);
  if (feita.escritos.isEmpty()) throw PastaOcupada(pasta, ArquivosDeBanco(pasta));
  return feita.escritos;
}

namespace {

// A setup's temporary copy of the program or of a database file (and its
// journal), or a setup's own lock not yet put in place; each gets the
// names of such files in the folder.
void Temporarios(const QString& pasta, QStringList* copias, QStringList* travas) {
  static const QRegularExpression temporario(QStringLiteral("^(.+)\\.instalando-[0-9]+(-journal)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression trava(QStringLiteral("^\\.Balcora\\.instalacao\\.lock\\.[0-9]+$"));
  const QDir dir(pasta);
  const auto nomes = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& nome : nomes) {
    if (QFileInfo(dir.filePath(nome)).isSymLink()) continue;
    if (const auto m = temporario.match(nome); m.hasMatch() && copias) {
      const QString de = m.captured(1);
      if (BancoDoNome(de) || de.compare(QLatin1String("Balcora"), Qt::CaseInsensitive) == 0 ||
          de.compare(QLatin1String("Balcora.exe"), Qt::CaseInsensitive) == 0)
        *copias << nome;
    } else if (trava.match(nome).hasMatch() && travas) {
      *travas << nome;
    }
  }
}

}  // namespace

QStringList Sobras(const QString& pasta) {
  QStringList copias;
  Temporarios(pasta, &copias, nullptr);
  return copias;
}

QStringList RemoveSobras(const QString& pasta) {
  QStringList copias;
  Temporarios(pasta, &copias, nullptr);
  QStringList removidas;
  for (const QString& nome : std::as_const(copias))
    if (QFile::remove(QDir(pasta).filePath(nome))) removidas << nome;
  RemoveTravasDeixadas(pasta);
  return removidas;
}

void RemoveTravasDeixadas(const QString& pasta) {
  QStringList travas;
  Temporarios(pasta, nullptr, &travas);
  // The other setup's own lock, made while it tries to take the folder, is
  // its own while it lives: only one surely left behind is removed.
  const qint64 agora = QDateTime::currentSecsSinceEpoch();
  for (const QString& nome : std::as_const(travas))
    if (TravaPropriaDeixada(QDir(pasta).filePath(nome), agora)) QFile::remove(QDir(pasta).filePath(nome));
}

}  // namespace setup
