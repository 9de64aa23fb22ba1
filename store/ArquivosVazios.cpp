#include "store/ArquivosVazios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Paths.h"
#include "platform/shell/Files.h"
#include "store/Catalogo.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Versao.h"

namespace store {

namespace {

// A row as the file holds it: each column (lower case) that is not Null,
// with its text; the key `Cod` left out.
using Linha = std::map<QString, QString>;

// The rows the program's first start writes into tables it finds empty:
// the upgrade's defaults (the company's heading, the payment forms) and the
// settings the main window reads with a default (the currency, the unit
// price switch, the register switch).
struct LinhasDaPartida {
  Banco banco;
  const char* tabela;
  std::vector<Linha> linhas;
};
const std::vector<LinhasDaPartida>& LinhasDaPrimeiraPartida() {
  static const std::vector<LinhasDaPartida> linhas = {
      {Banco::MDBAux,
       "Empresa",
       {{{"nome", "Nome da Empresa"}, {"end", "Endereço da Empresa"}, {"tel", "Telefone da Empresa"}, {"imp", "1"}}}},
      {Banco::MDBAux,
       "Pag",
       {{{"nome", "CHEQUE"}}, {{"nome", "DINHEIRO"}}, {{"nome", "CARTÃO CRÉDITO"}}, {{"nome", "CARTÃO DÉBITO"}}}},
      {Banco::MDBAux, "Moeda", {{{"nome", "R$"}}}},
      {Banco::MDBAux, "VUEdit", {{{"edit1", "0"}}}},
      {Banco::MDBF, "CxAux", {{{"hab", "0"}}}},
  };
  return linhas;
}

// The name of an index the upgrade makes, from its statement.
QString NomeDoIndice(const Indice& i) {
  static const QRegularExpression nome(QStringLiteral("INDEX IF NOT EXISTS (\\w+) ON"));
  return nome.match(i.sql.toString()).captured(1).toLower();
}

bool CabecalhoDeBanco(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

}  // namespace

namespace {

// What a database file opened read-only (`db`) holds, as ConteudoDoArquivo
// tells it.
Conteudo ConteudoAberto(sqlite3* db, Banco banco) {
  // The answers of a statement, each row its columns by name (those not
  // Null); false when it fails.
  const auto le = [&](const QByteArray& sql, std::vector<std::map<QString, QString>>* saida) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      std::map<QString, QString> linha;
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const QString nome = QString::fromUtf8(sqlite3_column_name(s, c)).toLower();
        if (sqlite3_column_type(s, c) == SQLITE_NULL) continue;
        linha[nome] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
      }
      saida->push_back(std::move(linha));
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
  };
  std::vector<std::map<QString, QString>> versao, objetos;
  if (!le("PRAGMA user_version", &versao) || versao.size() != 1) return Conteudo::Ilegivel;
  const int revisao = versao.front().begin()->second.toInt();
  if (revisao < 0 || revisao > RevisaoEsquema) return Conteudo::Dados;
  if (!le("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", &objetos)) return Conteudo::Ilegivel;

  QStringList nossosIndices;
  for (const Indice& i : Indices())
    if (i.banco == banco) nossosIndices << NomeDoIndice(i);
  QStringList entregues;  // still to be found
  for (const Tabela& t : Catalogo())
    if (t.entregue && t.banco == banco && !entregues.contains(t.nome.toString().toLower()))
      entregues << t.nome.toString().toLower();
  for (const auto& objeto : objetos) {
    const QString tipo = objeto.at(QStringLiteral("type"));
    const QString nome = objeto.at(QStringLiteral("name"));
    if (tipo == QLatin1String("index")) {
      if (!nossosIndices.contains(nome.toLower())) return Conteudo::Dados;
      continue;
    }
    if (tipo != QLatin1String("table")) return Conteudo::Dados;  // a view, a trigger: not ours
    const auto tabela = std::find_if(Catalogo().begin(), Catalogo().end(), [&](const Tabela& t) {
      return t.banco == banco && t.nome.compare(nome, Qt::CaseInsensitive) == 0;
    });
    if (tabela == Catalogo().end()) return Conteudo::Dados;
    // Its columns: those of the catalogue, the delivered ones at least.
    std::vector<std::map<QString, QString>> colunas;
    const QByteArray citado = nome.toUtf8().replace('"', "\"\"");
    const QByteArray literal = nome.toUtf8().replace('\'', "''");
    if (!le("SELECT lower(name) AS name FROM pragma_table_info('" + literal + "')", &colunas)) return Conteudo::Ilegivel;
    QStringList achadas;
    for (const auto& c : colunas) achadas << c.at(QStringLiteral("name"));
    for (const Coluna& c : tabela->colunas) {
      const QString coluna = c.nome.toString().toLower();
      if (c.origem == Origem::Entregue && !achadas.contains(coluna)) return Conteudo::Dados;
      achadas.removeAll(coluna);
    }
    if (!achadas.isEmpty()) return Conteudo::Dados;
    entregues.removeAll(nome.toLower());
    // Its rows: none, but the version marks and the first start's defaults.
    if (nome.compare(QLatin1String("Vers"), Qt::CaseInsensitive) == 0) continue;
    const auto padrao = std::find_if(LinhasDaPrimeiraPartida().begin(), LinhasDaPrimeiraPartida().end(),
                                     [&](const LinhasDaPartida& l) {
                                       return l.banco == banco && nome.compare(QLatin1String(l.tabela), Qt::CaseInsensitive) == 0;
                                     });
    const std::vector<Linha> nenhuma;
    const std::vector<Linha>& esperadas = padrao == LinhasDaPrimeiraPartida().end() ? nenhuma : padrao->linhas;
    // One row more than expected is enough to tell: a big shop's table is never read through.
    std::vector<Linha> linhas;
    if (!le("SELECT * FROM \"" + citado + "\" ORDER BY rowid LIMIT " + QByteArray::number(qsizetype(esperadas.size()) + 1),
            &linhas))
      return Conteudo::Ilegivel;
    for (Linha& l : linhas) l.erase(QStringLiteral("cod"));
    if (!linhas.empty() && linhas != esperadas) return Conteudo::Dados;
  }
  return entregues.isEmpty() ? Conteudo::SemDados : Conteudo::Dados;
}

// A database file opened read-only; null when it cannot be opened.
struct Aberto {
  sqlite3* db = nullptr;
  explicit Aberto(const QString& caminho) {
    if (sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db);
      db = nullptr;
    }
  }
  ~Aberto() { sqlite3_close_v2(db); }
  Aberto(const Aberto&) = delete;
  Aberto& operator=(const Aberto&) = delete;
};

// What a file that is no link, no folder and not of 0 bytes holds, the file
// opened once (`aberto`, when it is a database's).
Conteudo ConteudoDe(const QString& caminho, Banco banco, std::optional<Aberto>& aberto) {
  if (!CabecalhoDeBanco(caminho)) return Conteudo::NaoBanco;
  if (!aberto) aberto.emplace(caminho);
  if (!aberto->db) return Conteudo::Ilegivel;
  return ConteudoAberto(aberto->db, banco);
}

}  // namespace

Conteudo ConteudoDoArquivo(const QString& caminho, Banco banco) {
  const QFileInfo info(caminho);
  if (info.isSymLink() || !info.isFile()) return Conteudo::Dados;
  if (info.size() == 0) return Conteudo::Vazio;
  std::optional<Aberto> aberto;
  return ConteudoDe(caminho, banco, aberto);
}

namespace {

// A number a statement gives, read from a file opened read-only; none when
// the file cannot be read.
std::optional<qint64> LeNumero(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return {};
  std::optional<qint64> n;
  if (sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  return n;
}
std::optional<qint64> LeNumero(const QString& caminho, const char* sql) {
  const Aberto aberto(caminho);
  if (!aberto.db) return {};
  return LeNumero(aberto.db, sql);
}

// What lies under the name of one of the shop's files in a folder (its name
// matched without regard to case), a link to nothing too; empty when
// nothing does.
QString SobONome(const QString& pasta, Banco banco) {
  return dao::ResolvePath(dao::NativePath(CaminhoArquivo(pasta, NomeArquivo(banco))));
}

// The file as it lies there; empty when it is not there. A link to nothing
// is not there: nothing can be read through it.
QString PresenteEm(const QString& pasta, Banco banco) {
  const QString caminho = SobONome(pasta, banco);
  return !caminho.isEmpty() && QFileInfo::exists(caminho) ? caminho : QString();
}

QString Presente(Pasta pasta, Banco banco) { return PresenteEm(PastaDe(pasta), banco); }

bool Existe(Pasta pasta, Banco banco) { return !Presente(pasta, banco).isEmpty(); }

// The files a folder of the shop must hold: on a server station, where the
// two folders are one, all eight; else those of the catalogue's tables in
// that folder.
QList<Banco> ArquivosDaPasta(Pasta pasta) {
  QList<Banco> arquivos;
  for (const Tabela& t : Catalogo())
    if ((t.pasta == pasta || EstacaoServidor()) && !arquivos.contains(t.banco)) arquivos << t.banco;
  std::sort(arquivos.begin(), arquivos.end());
  return arquivos;
}

// The folders the start looks into: the program folder, and the data
// folder where it is another; a folder of the shop's data only where it
// holds the shop.
QList<Pasta> PastasDaLoja() {
  if (EstacaoServidor()) return GuardaUmaLoja(Pasta::Programa) ? QList<Pasta>{Pasta::Programa} : QList<Pasta>{};
  if (GuardaUmaLoja(Pasta::Dados)) return {Pasta::Programa, Pasta::Dados};
  return {Pasta::Programa};
}

// What the shop's files in a folder tell of what it held.
struct Sinais {
  bool rodou = false;     // a file that can be read bears the revision the program's start marks its files with
  bool dados = false;     // a file that can be read holds what a shop entered (Conteudo::Dados, or is no
                          // database at all), or is a link: a place of the shop's choosing
  bool ilegivel = false;  // a file could not be read (damaged, held, a folder under its name): it may bear either
};

// What a judgement asks of the signs, which lets it stop as soon as they
// answer it: the folder's whole history (HistoricoDaPasta), whether it
// never held a shop's data (no sign at all), or whether the program ran
// there (a revision mark, as the files that can be read tell).
enum class Pergunta { Historico, Nova, Rodou };

// The signs, each file opened once and read in one read transaction (one
// lock taken and let go, the header and the journal looked at once): the
// revision marks of all first, then what the files hold only where the
// question needs it (a new installation's first start asks only whether
// the program ran there).
Sinais SinaisDaPasta(const QString& pasta, Pergunta pergunta) {
  Sinais s;
  const auto respondida = [&] {
    switch (pergunta) {
      case Pergunta::Historico: return s.dados || s.ilegivel;
      case Pergunta::Nova: return s.rodou || s.dados || s.ilegivel;
      case Pergunta::Rodou: return s.rodou;
    }
    return false;
  };
  struct Lido {
    Banco banco;
    std::unique_ptr<Aberto> aberto;
  };
  std::vector<Lido> comTabelas;  // the files whose content may tell
  for (int i = 0; i <= int(Banco::MDBVendas) && !respondida(); ++i) {
    const auto banco = Banco(i);
    const QString caminho = SobONome(pasta, banco);
    if (caminho.isEmpty()) continue;  // missing
    const QFileInfo info(caminho);
    if (info.isSymLink()) {
      s.dados = true;
      if (!info.exists()) continue;  // a link to nothing
    }
    if (!info.isFile()) {
      s.ilegivel = true;
      continue;
    }
    if (info.size() == 0) continue;  // emptied, or made and cut short
    if (!CabecalhoDeBanco(caminho)) {
      s.dados = true;
      continue;
    }
    auto aberto = std::make_unique<Aberto>(caminho);
    const bool lendo = aberto->db && sqlite3_exec(aberto->db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    const std::optional<qint64> tabelas = lendo ? LeNumero(aberto->db, "SELECT count(*) FROM sqlite_master") : std::nullopt;
    const std::optional<qint64> revisao = tabelas ? LeNumero(aberto->db, "PRAGMA user_version") : std::nullopt;
    if (!tabelas || !revisao) {
      s.ilegivel = true;
      continue;
    }
    if (*tabelas == 0) continue;  // no table: emptied, or delivered so
    if (*revisao != 0) s.rodou = true;
    if (!info.isSymLink()) comTabelas.push_back({banco, std::move(aberto)});
  }
  if (pergunta == Pergunta::Rodou) return s;  // what they hold tells nothing of it
  for (const Lido& l : comTabelas) {
    if (respondida()) break;
    const Conteudo c = ConteudoAberto(l.aberto->db, l.banco);
    if (c == Conteudo::Ilegivel) s.ilegivel = true;
    else if (c != Conteudo::SemDados) s.dados = true;
  }
  return s;
}

}  // namespace

bool ArquivoSemTabelas(const QString& caminho) {
  const QFileInfo info(caminho);
  if (!info.isFile()) return false;  // a folder, a FIFO under the name: no database file (ArquivoIlegivel)
  if (info.size() == 0) return true;
  return LeNumero(caminho, "SELECT count(*) FROM sqlite_master") == 0;
}

QString ArquivoIlegivel(const QString& caminho) {
  if (caminho.isEmpty()) return {};
  const QByteArray nativo = QFile::encodeName(caminho);
  struct stat st {};
  if (::stat(nativo.constData(), &st) != 0) return {};  // nothing there, or a link to nothing: missing
  if (!S_ISREG(st.st_mode)) {
    // What stands there, the links followed.
    const QString alvo = QFileInfo(caminho).canonicalFilePath();
    const QString tipo = shell::NotARegularFile(alvo.isEmpty() ? caminho : alvo);
    return QStringLiteral("ali há %1, não um arquivo de banco de dados")
        .arg(tipo.isEmpty() ? QStringLiteral("algo que não é um arquivo comum") : tipo);
  }
  // Asked of the system without opening the file: a handle of this
  // process's own, once closed, would end the locks its connections hold on
  // the file.
  if (::access(nativo.constData(), R_OK) != 0)
    return QStringLiteral("ele não pode ser lido (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
  return {};
}

bool GuardaUmaLoja(const QString& pasta) {
  for (Banco banco : {Banco::MDBEstoque, Banco::MDBF, Banco::BD25, Banco::BD30, Banco::MDBBusiness, Banco::MDBVendas})
    if (!SobONome(pasta, banco).isEmpty()) return true;
  return RodouComoServidor(pasta);
}

bool RodouComoServidor(const QString& pasta) {
  const QString aux = PresenteEm(pasta, Banco::MDBAux);
  if (aux.isEmpty() || !QFileInfo(aux).isFile()) return false;
  const Aberto aberto(aux);
  if (!aberto.db || LeNumero(aberto.db, "PRAGMA user_version").value_or(0) == 0) return false;
  // The data folder it names, as the start reads it: none, or this folder.
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(aberto.db, "SELECT Caminho FROM Caminho ORDER BY rowid LIMIT 1", -1, &s, nullptr) != SQLITE_OK)
    return false;
  QString caminho;
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
    caminho = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return false;
  const auto comparavel = [](const QString& c) { return AparaEspacos(SemSeparadorFinal(c)).toUpper(); };
  return caminho.isNull() || comparavel(caminho) == comparavel(pasta);
}

void EsqueceQueRodouComoServidor(const QString& pasta) {
  for (Banco banco : {Banco::MDBAux, Banco::Relatorios}) {
    const QString caminho = PresenteEm(pasta, banco);
    if (caminho.isEmpty()) continue;
    try {
      dao::OpenDatabase(caminho).Execute(QStringLiteral("PRAGMA main.user_version = 0"));
    } catch (const dao::Error&) {
      // a file that cannot be written keeps its mark: the start names the shop's files
    }
  }
}

bool GuardaUmaLoja(Pasta pasta) { return GuardaUmaLoja(PastaDe(pasta)); }

bool EntregueComTabelas(Banco banco) {
  return std::any_of(Catalogo().begin(), Catalogo().end(), [&](const Tabela& t) { return t.entregue && t.banco == banco; });
}

Historico HistoricoDaPasta(const QString& pasta) {
  const Sinais s = SinaisDaPasta(pasta, Pergunta::Historico);
  if (s.dados || s.ilegivel) return Historico::ComDados;
  return s.rodou ? Historico::Aberta : Historico::Nova;
}

bool ProgramaRodouEm(const QString& pasta) { return SinaisDaPasta(pasta, Pergunta::Rodou).rodou; }

bool PastaNuncaGuardouDados(Pasta pasta) {
  const Sinais s = SinaisDaPasta(PastaDe(pasta), Pergunta::Nova);
  return !s.rodou && !s.dados && !s.ilegivel;
}

QStringList ArquivosQueFaltamEm(const QString& pasta, const QList<Banco>& quais) {
  QStringList faltam;
  for (Banco banco : quais)
    if (PresenteEm(pasta, banco).isEmpty()) faltam << CaminhoArquivo(pasta, NomeArquivo(banco));
  return faltam;
}

QStringList ArquivosEsvaziadosEm(const QString& pasta, const QList<Banco>& quais) {
  QStringList vazios;
  std::optional<bool> rodou;
  for (Banco banco : quais) {
    const QString caminho = PresenteEm(pasta, banco);
    if (caminho.isEmpty() || !ArquivoSemTabelas(caminho)) continue;
    // A file delivered with no table of its own gets the chain's at the
    // first start: with none, it is emptied once the program ran there
    // (whatever the shop had entered yet: a supplier may be all it held).
    if (!EntregueComTabelas(banco)) {
      if (!rodou) rodou = ProgramaRodouEm(pasta);
      if (!*rodou) continue;
    }
    vazios << caminho;
  }
  return vazios;
}

QStringList RefazArquivosVazios() {
  QList<std::pair<Banco, QString>> vazios;
  for (int i = 0; i <= int(Banco::MDBVendas); ++i) {
    const auto banco = Banco(i);
    const QString caminho = dao::ResolvePath(dao::NativePath(CaminhoBanco(Pasta::Programa, banco)));
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || info.isSymLink() || !info.isFile()) continue;
    // A file the setup delivers with no table of its own has none to be
    // given here (the upgrade chain makes its tables): the folder's history
    // is not asked for it, as it is not at every new installation's first
    // start, where BD25.mdb and Relatorios.mdb are so.
    if (!EntregueComTabelas(banco)) continue;
    if (ArquivoSemTabelas(caminho)) vazios.append({banco, caminho});
  }
  if (vazios.isEmpty() || !PastaNuncaGuardouDados(Pasta::Programa)) return {};
  QStringList refeitos;
  for (const auto& [banco, caminho] : vazios) {
    try {
      dao::Database db = dao::OpenDatabase(caminho);
      db.BeginTrans();
      // Checked again with the file held, as another station starting at
      // the same moment may have rebuilt it.
      const bool vazio = db.TableNames().isEmpty();
      if (vazio) CriaTabelasEntregues(db, banco);
      db.CommitTrans();
      if (vazio) refeitos << caminho;
    } catch (const dao::Error&) {
      if (QFileInfo(caminho).size() == 0) throw;
      // not a database, or out of reach: not a file to rebuild here
    }
  }
  return refeitos;
}

QStringList FazArquivosQueFaltam() {
  QList<Banco> faltam;
  for (Banco banco : ArquivosDaPasta(Pasta::Programa))
    if (!Existe(Pasta::Programa, banco)) faltam << banco;
  if (faltam.isEmpty()) return {};
  if (EstacaoServidor()) {
    if (!GuardaUmaLoja(Pasta::Programa)) return {};  // a station's folder, whose path is not set yet
    if (!PastaNuncaGuardouDados(Pasta::Programa)) return {};  // a shop's: it is told, not filled in
  }
  QStringList feitos;
  for (Banco banco : faltam) {
    const QString caminho = CaminhoBanco(Pasta::Programa, banco);
    // A link to nothing stands under the name: what it pointed at is the
    // shop's to put back, not a new file's to take its place.
    if (QFileInfo(dao::ResolvePath(dao::NativePath(caminho))).isSymLink()) continue;
    {
      dao::Database db;
      try {
        db = dao::CreateDatabase(caminho);
      } catch (const dao::Error&) {
        // another station starting at the same moment made it
        if (Existe(Pasta::Programa, banco)) continue;
        throw;
      }
      db.BeginTrans();
      CriaTabelasEntregues(db, banco);
      db.CommitTrans();
    }
    feitos << caminho;
  }
  return feitos;
}

QStringList ArquivosQueFaltam() {
  QStringList faltam;
  for (Pasta pasta : PastasDaLoja()) faltam << ArquivosQueFaltamEm(PastaDe(pasta), ArquivosDaPasta(pasta));
  return faltam;
}

QStringList ArquivosEsvaziados() {
  QStringList vazios;
  for (Pasta pasta : PastasDaLoja()) vazios << ArquivosEsvaziadosEm(PastaDe(pasta), ArquivosDaPasta(pasta));
  return vazios;
}

QList<std::pair<QString, QString>> ArquivosIlegiveisEm(const QString& pasta, const QList<Banco>& quais) {
  QList<std::pair<QString, QString>> ilegiveis;
  for (Banco banco : quais) {
    const QString caminho = PresenteEm(pasta, banco);
    if (const QString porque = ArquivoIlegivel(caminho); !porque.isEmpty()) ilegiveis.append({caminho, porque});
  }
  return ilegiveis;
}

QList<std::pair<QString, QString>> ArquivosIlegiveis() {
  QList<std::pair<QString, QString>> ilegiveis;
  for (Pasta pasta : PastasDaLoja()) ilegiveis << ArquivosIlegiveisEm(PastaDe(pasta), ArquivosDaPasta(pasta));
  return ilegiveis;
}

Perdas PerdasDaPasta(const QString& pasta, std::optional<Historico> historico,
                     const std::optional<QList<Banco>>& semTabelas, bool daLoja) {
  QList<Banco> daPasta{Banco::MDBAux, Banco::Relatorios};
  if (daLoja || GuardaUmaLoja(pasta)) {
    daPasta.clear();
    for (int i = 0; i <= int(Banco::MDBVendas); ++i) daPasta << Banco(i);
  }
  Perdas perdas;
  perdas.faltam = ArquivosQueFaltamEm(pasta, daPasta);
  if (semTabelas) daPasta.removeIf([&](Banco banco) { return !semTabelas->contains(banco); });
  perdas.vazios = ArquivosEsvaziadosEm(pasta, daPasta);
  if (perdas.nenhuma()) return perdas;
  if (!historico) historico = HistoricoDaPasta(pasta);
  return *historico == Historico::Nova ? Perdas{} : perdas;
}

QString TextoNaoCopiado(const QString& caminho, const QString& porque) {
  return QStringLiteral("O banco de dados %1 não foi copiado: %2.").arg(QDir::toNativeSeparators(caminho), porque);
}

ParaCopiar ArquivosParaCopiar(const QString& pasta, bool daLoja) {
  ParaCopiar r;
  QList<Banco> semTabelas;  // looked at once here, for the judgement of the lost ones too
  for (const QString& nome : QDir(pasta).entryList({QStringLiteral("*.mdb")}, QDir::AllEntries | QDir::System | QDir::Hidden,
                                                   QDir::Name | QDir::IgnoreCase)) {
    const QString caminho = QDir(pasta).filePath(nome);
    if (const QString porque = ArquivoIlegivel(caminho); !porque.isEmpty()) {
      r.ilegiveis.append({caminho, porque});
      continue;
    }
    if (!QFileInfo(caminho).isFile()) continue;  // a link to nothing: lost, as a file not there (PerdasDaPasta)
    // An emptied file is left out, as a missing one is: the copy to put
    // back in it is an earlier one, never an empty one.
    if (ArquivoSemTabelas(caminho)) {
      if (const auto banco = BancoDoNome(nome)) semTabelas << *banco;
      continue;
    }
    r.arquivos << caminho;
  }
  const Perdas perdas = PerdasDaPasta(pasta, std::nullopt, semTabelas, daLoja);
  for (const QString& arquivo : perdas.faltam) {
    const QFileInfo link(arquivo);
    r.perdidos << TextoNaoCopiado(arquivo, link.isSymLink()
                                               ? QStringLiteral("ele é só um link para %1, que não existe mais")
                                                     .arg(QDir::toNativeSeparators(link.symLinkTarget()))
                                               : QStringLiteral("ele não está na pasta"));
  }
  for (const QString& arquivo : perdas.vazios)
    r.perdidos << TextoNaoCopiado(arquivo, QStringLiteral("ele está vazio, sem nenhuma tabela da loja"));
  return r;
}

std::optional<Banco> BancoDoNome(const QString& nome) {
  for (int i = 0; i <= int(Banco::MDBVendas); ++i)
    if (nome.compare(NomeArquivo(Banco(i)), Qt::CaseInsensitive) == 0) return Banco(i);
  return std::nullopt;
}

bool ArquivoDanificado(const QString& caminho) {
  const QFileInfo info(caminho);
  if (!info.isFile() || info.size() == 0 || !ArquivoIlegivel(caminho).isEmpty()) return false;
  // A write cut short by a crash is the journal's to undo at the next
  // opening: the file is judged once it is played back.
  if (QFileInfo(caminho + QStringLiteral("-journal")).size() > 0) return false;
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray cabecalho = f.read(100);
  f.close();
  if (!cabecalho.startsWith(QByteArray("SQLite format 3", 16))) return false;  // no database: not ours to judge
  if (cabecalho.size() == 100) {
    const auto numero = [&](int pos) {
      return quint32(uchar(cabecalho[pos])) << 24 | quint32(uchar(cabecalho[pos + 1])) << 16 |
             quint32(uchar(cabecalho[pos + 2])) << 8 | quint32(uchar(cabecalho[pos + 3]));
    };
    const quint32 tamanhoPagina = quint32(uchar(cabecalho[16])) << 8 | uchar(cabecalho[17]);
    const qint64 pagina = tamanhoPagina == 1 ? 65536 : tamanhoPagina;
    // The page count the header gives holds while the write count beside
    // it is that of the last write (the engine's own rule): a file shorter
    // than that lost its end.
    const quint32 paginas = numero(28);
    if (numero(92) == numero(24) && paginas > 0 && info.size() < qint64(paginas) * pagina) return true;
  }
  const Aberto aberto(caminho);
  if (!aberto.db) return false;
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(aberto.db, "SELECT count(*) FROM sqlite_master", -1, &s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  sqlite3_finalize(s);
  // Held by another program (busy, locked) is no damage.
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

QString TextoArquivoIlegivel(const QString& arquivo, const QString& porque) {
  const QString oQueFazer =
      QFileInfo(arquivo).isFile()
          ? QStringLiteral("Dê a esta conta permissão para ler e gravar nele, ou recoloque nele a cópia mais recente (a "
                           "cópia diária ou o Back Up).")
          : QStringLiteral("Tire dali o que está no lugar dele e recoloque nesse lugar a cópia mais recente do banco de "
                           "dados (a cópia diária ou o Back Up).");
  return QStringLiteral("O banco de dados '%1' não pode ser usado: %2. Sem ele, o que guarda não pode ser lido nem "
                        "gravado. %3")
      .arg(QDir::toNativeSeparators(arquivo), porque, oQueFazer);
}

QString TextoArquivosEsvaziados(const QStringList& arquivos) {
  QStringList nomes;
  for (const QString& arquivo : arquivos) nomes << QDir::toNativeSeparators(arquivo);
  if (nomes.size() == 1)
    return QStringLiteral("O banco de dados '%1' está vazio: não guarda nenhuma tabela da loja. Recoloque nele a cópia "
                          "mais recente (a cópia diária ou o Back Up).")
        .arg(nomes.first());
  return QStringLiteral("Os bancos de dados %1 estão vazios: não guardam nenhuma tabela da loja. Recoloque em cada um a "
                        "cópia mais recente (a cópia diária ou o Back Up).")
      .arg(nomes.join(QStringLiteral(", ")));
}

QString TextoArquivosQueFaltam(const QStringList& arquivos) {
  QStringList nomes;
  for (const QString& arquivo : arquivos) nomes << QDir::toNativeSeparators(arquivo);
  return QStringLiteral("Faltam bancos de dados da loja: %1.").arg(nomes.join(QStringLiteral(", "))) + QuebraLinha +
         QStringLiteral("Sem eles, o que guardam não pode ser lido nem gravado. Recoloque cada um em seu lugar a "
                        "partir da cópia mais recente (a cópia diária ou o Back Up). Se a loja ainda não guarda "
                        "nenhum dado (uma instalação que não terminou), execute de novo a instalação \"Servidor\" "
                        "nessa pasta: ela faz os que faltam.");
}

}  // namespace store
