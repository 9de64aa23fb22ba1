#pragma once
#include <sqlite3.h>

#include <QStringList>
#include <QTemporaryDir>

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
};

// The tables of a file, sorted, without the engine's own.
inline QStringList TabelasDoArquivo(dao::Database& db) { return db.TableNames(); }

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

}  // namespace setup
