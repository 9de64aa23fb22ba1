#include "store/ArquivosVazios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include <sqlite3.h>

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Paths.h"
#include "store/Catalogo.h"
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

Conteudo ConteudoDoArquivo(const QString& caminho, Banco banco) {
  const QFileInfo info(caminho);
  if (info.isSymLink() || !info.isFile()) return Conteudo::Dados;
  if (info.size() == 0) return Conteudo::Vazio;
  if (!CabecalhoDeBanco(caminho)) return Conteudo::NaoBanco;
  sqlite3* db = nullptr;
  const auto fecha = qScopeGuard([&] { sqlite3_close_v2(db); });
  if (sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return Conteudo::Dados;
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
  if (!le("PRAGMA user_version", &versao) || versao.size() != 1) return Conteudo::Dados;
  const int revisao = versao.front().begin()->second.toInt();
  if (revisao < 0 || revisao > RevisaoEsquema) return Conteudo::Dados;
  if (!le("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", &objetos)) return Conteudo::Dados;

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
    if (!le("SELECT lower(name) AS name FROM pragma_table_info('" + literal + "')", &colunas)) return Conteudo::Dados;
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
      return Conteudo::Dados;
    for (Linha& l : linhas) l.erase(QStringLiteral("cod"));
    if (!linhas.empty() && linhas != esperadas) return Conteudo::Dados;
  }
  return entregues.isEmpty() ? Conteudo::SemDados : Conteudo::Dados;
}

namespace {

// A number a statement gives, read from the file opened read-only; none
// when the file cannot be read.
std::optional<qint64> LeNumero(const QString& caminho, const char* sql) {
  sqlite3* db = nullptr;
  const auto fecha = qScopeGuard([&] { sqlite3_close_v2(db); });
  if (sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return {};
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return {};
  std::optional<qint64> n;
  if (sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  return n;
}

// The file of a folder as it lies there (its name matched without regard
// to case); empty when it is not there. A link to nothing is not there:
// nothing can be read through it.
QString Presente(Pasta pasta, Banco banco) {
  const QString caminho = dao::ResolvePath(dao::NativePath(CaminhoBanco(pasta, banco)));
  return !caminho.isEmpty() && QFileInfo::exists(caminho) ? caminho : QString();
}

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

// Those of them missing from the folder (names matched without regard to
// case).
QList<Banco> Faltando(Pasta pasta) {
  QList<Banco> faltam;
  for (Banco banco : ArquivosDaPasta(pasta))
    if (!Existe(pasta, banco)) faltam << banco;
  return faltam;
}

// The folders the start looks into: the program folder, and the data
// folder where it is another; a folder of the shop's data only where it
// holds the shop.
QList<Pasta> PastasDaLoja() {
  if (EstacaoServidor()) return GuardaUmaLoja(Pasta::Programa) ? QList<Pasta>{Pasta::Programa} : QList<Pasta>{};
  if (GuardaUmaLoja(Pasta::Dados)) return {Pasta::Programa, Pasta::Dados};
  return {Pasta::Programa};
}

}  // namespace

bool ArquivoSemTabelas(const QString& caminho) {
  if (QFileInfo(caminho).size() == 0) return true;
  return LeNumero(caminho, "SELECT count(*) FROM sqlite_master") == 0;
}

bool GuardaUmaLoja(Pasta pasta) {
  for (Banco banco : {Banco::MDBEstoque, Banco::MDBF, Banco::BD25, Banco::BD30, Banco::MDBBusiness, Banco::MDBVendas})
    if (!dao::ResolvePath(dao::NativePath(CaminhoBanco(pasta, banco))).isEmpty()) return true;
  return false;
}

bool EntregueComTabelas(Banco banco) {
  return std::any_of(Catalogo().begin(), Catalogo().end(), [&](const Tabela& t) { return t.entregue && t.banco == banco; });
}

bool ProgramaRodouNaPasta(Pasta pasta) {
  for (int i = 0; i <= int(Banco::MDBVendas); ++i) {
    const QString caminho = Presente(pasta, Banco(i));
    if (caminho.isEmpty() || ArquivoSemTabelas(caminho)) continue;
    // The revision the program's start marks its files with; a file that
    // cannot be read may bear it.
    if (LeNumero(caminho, "PRAGMA user_version").value_or(1) != 0) return true;
  }
  return false;
}

namespace {

// Whether one of the shop's files in the folder holds anything beyond what
// the setup and the program's first start write, or is a link.
bool GuardaDados(Pasta pasta) {
  for (int i = 0; i <= int(Banco::MDBVendas); ++i) {
    const auto banco = Banco(i);
    const QString caminho = dao::ResolvePath(dao::NativePath(CaminhoBanco(pasta, banco)));
    if (caminho.isEmpty()) continue;  // missing
    if (QFileInfo(caminho).isSymLink()) return true;  // a place of the shop's choosing
    if (ArquivoSemTabelas(caminho)) continue;
    const Conteudo c = ConteudoDoArquivo(caminho, banco);
    if (c != Conteudo::SemDados && c != Conteudo::Vazio) return true;
  }
  return false;
}

}  // namespace

bool PastaNuncaGuardouDados(Pasta pasta) { return !ProgramaRodouNaPasta(pasta) && !GuardaDados(pasta); }

bool LojaEmUso(Pasta pasta) { return ProgramaRodouNaPasta(pasta) && GuardaDados(pasta); }

QStringList RefazArquivosVazios() {
  QList<std::pair<Banco, QString>> vazios;
  for (int i = 0; i <= int(Banco::MDBVendas); ++i) {
    const auto banco = Banco(i);
    const QString caminho = dao::ResolvePath(dao::NativePath(CaminhoBanco(Pasta::Programa, banco)));
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || info.isSymLink() || !info.isFile()) continue;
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
  const QList<Banco> faltam = Faltando(Pasta::Programa);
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
  for (Pasta pasta : PastasDaLoja())
    for (Banco banco : Faltando(pasta)) faltam << CaminhoBanco(pasta, banco);
  return faltam;
}

QStringList ArquivosEsvaziados() {
  QStringList vazios;
  for (Pasta pasta : PastasDaLoja()) {
    std::optional<bool> emUso;
    for (Banco banco : ArquivosDaPasta(pasta)) {
      const QString caminho = Presente(pasta, banco);
      if (caminho.isEmpty() || !ArquivoSemTabelas(caminho)) continue;
      // A file delivered with no table of its own gets the chain's at the
      // first start: with none, it is emptied only in a shop at work.
      if (!EntregueComTabelas(banco)) {
        if (!emUso) emUso = LojaEmUso(pasta);
        if (!*emUso) continue;
      }
      vazios << caminho;
    }
  }
  return vazios;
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
