#pragma once
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>

#include "platform/dao/Database.h"
#include "setup/Instalador.h"
#include "store/Catalogo.h"
#include "store/Pastas.h"

// Fixtures for tests: new installations in temporary folders, and the means to
// hold a database file against the catalogue.
namespace setup {

// A new installation in a temporary folder, made this process's program
// folder and data folder (a server station), as the tests start from.
struct LojaDeTeste {
  QTemporaryDir dir;
  QString pasta;

  LojaDeTeste() : pasta(dir.path()) {
    InstalaPastaPrograma(pasta);
    store::DefinePastaPrograma(pasta);
    store::PastaDados = pasta;
  }

  QString caminho(store::Banco banco) const { return store::CaminhoArquivo(pasta, store::NomeArquivo(banco)); }
  dao::Database abre(store::Banco banco) const { return dao::OpenDatabase(caminho(banco)); }

  // Every file marked as a build of before left it: brought up to `revisao`
  // of the program's own schema additions, so the next start upgrades it.
  void marcaRevisao(int revisao) const {
    using store::Banco;
    for (Banco banco : {Banco::MDBAux, Banco::MDBEstoque, Banco::MDBF, Banco::BD25, Banco::BD30, Banco::Relatorios,
                        Banco::MDBBusiness, Banco::MDBVendas})
      if (QFile::exists(caminho(banco))) abre(banco).Execute(QStringLiteral("PRAGMA main.user_version = %1").arg(revisao));
  }
};

// The tables of a file, sorted, without the engine's own.
inline QStringList TabelasDoArquivo(dao::Database& db) { return db.TableNames(); }

// The tables a new installation's file holds, sorted as TabelasDoArquivo.
inline QStringList TabelasEntregues(store::Banco banco) {
  QStringList tabelas;
  for (const store::Tabela& t : store::Catalogo())
    if (t.entregue && t.banco == banco) tabelas << t.nome.toString();
  tabelas.sort(Qt::CaseInsensitive);
  return tabelas;
}

// What keeps a folder from holding a new installation's eight database
// files, each with its delivered tables: a line a file missing or holding
// other tables; none when the shop is whole.
inline QStringList FaltasDaEntrega(const QString& pasta) {
  QStringList faltas;
  for (int i = 0; i <= int(store::Banco::MDBVendas); ++i) {
    const auto banco = store::Banco(i);
    const QString caminho = store::CaminhoArquivo(pasta, store::NomeArquivo(banco));
    if (!QFileInfo::exists(caminho)) {
      faltas << store::NomeArquivo(banco) + QStringLiteral(": não existe");
      continue;
    }
    dao::Database db = dao::OpenDatabase(caminho);
    if (const QStringList tabelas = TabelasDoArquivo(db); tabelas != TabelasEntregues(banco))
      faltas << store::NomeArquivo(banco) + QStringLiteral(": ") + tabelas.join(QStringLiteral(", "));
  }
  return faltas;
}

// "Nome TEXT(150)", one per column in order, so a mismatch reads plainly.
inline QString DescreveColuna(const dao::ColumnInfo& c) {
  using dao::FieldType;
  QString tipo;
  switch (c.type) {
    case FieldType::AutoNumber: tipo = QStringLiteral("AUTOINCREMENT"); break;
    case FieldType::Byte: tipo = QStringLiteral("BYTE"); break;
    case FieldType::Short: tipo = QStringLiteral("SHORT"); break;
    case FieldType::Long: tipo = QStringLiteral("LONG"); break;
    case FieldType::Currency: tipo = QStringLiteral("CURRENCY"); break;
    case FieldType::Double: tipo = QStringLiteral("DOUBLE"); break;
    case FieldType::Date: tipo = QStringLiteral("DATE"); break;
    case FieldType::Text: tipo = QStringLiteral("TEXT(%1)").arg(c.width); break;
    case FieldType::Memo: tipo = QStringLiteral("MEMO"); break;
    case FieldType::YesNo: tipo = QStringLiteral("YESNO"); break;
    case FieldType::Unknown: tipo = QStringLiteral("?"); break;
  }
  return c.name + QLatin1Char(' ') + tipo;
}

inline QStringList DescreveColunas(const QList<dao::ColumnInfo>& colunas) {
  QStringList d;
  for (const auto& c : colunas) d << DescreveColuna(c);
  return d;
}

// The columns the catalogue gives a table, after the upgrade or as delivered.
inline QStringList ColunasEsperadas(const store::Tabela& t, bool soEntregues = false) {
  QStringList d;
  for (const store::Coluna& c : t.colunas) {
    if (soEntregues && c.origem != store::Origem::Entregue) continue;
    d << DescreveColuna(store::InfoDoTipo(c.nome, soEntregues ? c.tipoNaEntrega() : c.tipo));
  }
  return d;
}

// Stores rows as written, bypassing the store layer's conversions, as a
// file written by another program may hold them: `destino` is "Tabela
// (Coluna, ...)", each row the SQL text of its values. False when one fails.
inline bool GuardaLinhasCruas(dao::Database& db, const char* destino, std::initializer_list<const char*> linhas) {
  for (const char* l : linhas) {
    const QByteArray sql = QByteArray("INSERT INTO ") + destino + " VALUES (" + l + ")";
    if (sqlite3_exec(db.handle(), sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  }
  return true;
}

// The rows of a table in key order as the file holds them, one text a row
// of "Coluna=tipo:texto" after the key (the engine's storage type: 1 a whole
// number, 2 a floating one, 3 a text, 5 a Null), so that a test can pin
// exactly what a writer stored.
inline QStringList LinhasGuardadas(dao::Database& db, const char* tabela) {
  QStringList linhas;
  sqlite3_stmt* s = nullptr;
  const QByteArray sql = QByteArray("SELECT * FROM ") + tabela + " ORDER BY Cod";
  if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &s, nullptr) != SQLITE_OK) return {QStringLiteral("?")};
  while (sqlite3_step(s) == SQLITE_ROW) {
    QStringList campos;
    for (int i = 1; i < sqlite3_column_count(s); ++i) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      campos << QStringLiteral("%1=%2:%3")
                    .arg(QString::fromUtf8(sqlite3_column_name(s, i)))
                    .arg(sqlite3_column_type(s, i))
                    .arg(t ? QString::fromUtf8(t) : QString());
    }
    linhas << campos.join(QLatin1Char('|'));
  }
  sqlite3_finalize(s);
  return linhas;
}

}  // namespace setup
