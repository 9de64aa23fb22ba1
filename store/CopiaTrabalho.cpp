/*
 * Fills a report's work table, in a connection of its own, with the rows of a listing from an
 * attached data file, each target column filled either by converting a source field or by a
 * constant. Coluna and Constante must be called before Copia: together they build matching lists
 * of target names and select expressions. Copia turns the listing into one INSERT ... SELECT whose
 * expressions call Estado::Converte through the registered function BalcoraConverte, so rows never
 * pass through the program one by one.
 */
#include "CopiaTrabalho.h"

#include <sqlite3.h>

#include <optional>
#include <vector>

#include "platform/dao/Connection.h"
#include "platform/dao/Text.h"

namespace store {

namespace {

// Returns a reference into the vector; the vectors are filled only in the constructor, so the
// reference stays valid.
const dao::ColumnInfo& colunaDe(const std::vector<dao::ColumnInfo>& colunas, const QString& nome) {
  for (const dao::ColumnInfo& c : colunas)
    if (c.name.compare(nome, Qt::CaseInsensitive) == 0) return c;
  throw dao::Error(dao::err::ItemNotFound, QStringLiteral("Item não encontrado nesta coleção: %1").arg(nome));
}

}  // namespace

struct CopiaTrabalho::Estado {
  struct Coluna {
    Conversao f;
    dao::ColumnInfo destino;
    // The last field converted and its result: a listing in date order
    // repeats its days, whose conversion to a stored date is the dear one.
    std::optional<dao::Value> ultimo;
    dao::Value resultado;
  };
  // Opened on the work file; the data file is attached to it.
  dao::Database db;
  QString tabela;
  QString origem;
  std::vector<dao::ColumnInfo> colunasOrigem;
  std::vector<dao::ColumnInfo> colunasDestino;
  std::vector<Coluna> colunas;
  QStringList destinos;
  QStringList expressoes;
  dao::Params constantes;
  std::optional<dao::Error> falha;  // the conversion's own error, given back as it was

  // Called by the engine on each row: field, its declared type, the column.
  static void Converte(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The Estado given at registration; it lives behind a unique_ptr, so its address stays fixed
    // for the connection's life.
    Estado& e = *static_cast<Estado*>(sqlite3_user_data(ctx));
    const auto tipo = dao::FieldType(sqlite3_value_int(argv[1]));
    dao::Value v;
    // Turns the engine's stored value back into a dao value by the source field's type, as reading
    // the field would.
    switch (sqlite3_value_type(argv[0])) {
      case SQLITE_NULL:
        break;
      case SQLITE_INTEGER:
        v = dao::DecodeInteger(sqlite3_value_int64(argv[0]), tipo);
        break;
      case SQLITE_FLOAT:
        v = dao::DecodeFloat(sqlite3_value_double(argv[0]), tipo);
        break;
      default:
        v = dao::DecodeText(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]),
                            tipo);
    }
    Coluna& c = e.colunas[size_t(sqlite3_value_int(argv[2]))];
    // Converts only when the field differs from the last one; a fresh copy has no last value, so
    // its first row always converts.
    if (!c.ultimo || !(*c.ultimo == v)) {
      try {
        c.resultado = dao::CoerceForColumn(c.destino, c.f(v));
      } catch (const dao::Error& erro) {
        // Keeps the dao error so that Copia throws it instead of the engine's bare "conversion"
        // error, which stops the INSERT.
        e.falha = erro;
        sqlite3_result_error(ctx, "conversion", -1);
        return;
      }
      // Set only after success, so a failed value is never cached.
      c.ultimo = v;
    }
    const dao::Value& r = c.resultado;
    // stored as a bound parameter of the work table's add path would be
    switch (r.type()) {
      case dao::Value::Type::Null:
        sqlite3_result_null(ctx);
        break;
      case dao::Value::Type::Bool:
        sqlite3_result_int(ctx, r.toBool() ? 1 : 0);
        break;
      case dao::Value::Type::Int:
        sqlite3_result_int64(ctx, r.toInt());
        break;
      case dao::Value::Type::Double:
        sqlite3_result_double(ctx, r.toDouble());
        break;
      case dao::Value::Type::Money:
        sqlite3_result_int64(ctx, r.toMoney().units());
        break;
      case dao::Value::Type::Text: {
        const QByteArray u = r.toString().toUtf8();
        sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
      }
      case dao::Value::Type::Date: {
        const QByteArray u = dao::StoredDateText(r.toDate(), r.toTime()).toUtf8();
        sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
      }
    }
  }
};

// The columns of both tables are read before attaching, each from its own file.
CopiaTrabalho::CopiaTrabalho(const QString& arquivo, const QString& tabela, dao::Database& dados, const QString& origem)
    : e_(std::make_unique<Estado>()) {
  // A connection of its own: no other keeps the data file attached.
  e_->db = dao::OpenDatabase(arquivo);
  e_->tabela = tabela;
  e_->origem = origem;
  for (const dao::ColumnInfo& c : dados.Columns(origem)) e_->colunasOrigem.push_back(c);
  for (const dao::ColumnInfo& c : e_->db.Columns(tabela)) e_->colunasDestino.push_back(c);
  e_->db.Attach(dados.path());
  sqlite3_create_function_v2(e_->db.handle(), "BalcoraConverte", 3, SQLITE_UTF8, e_.get(), &Estado::Converte, nullptr,
                             nullptr, nullptr);
}

CopiaTrabalho::~CopiaTrabalho() = default;

// With source field Dia as the first column, the expression reads "BalcoraConverte([Dia], <its
// type>, 0)"; the index picks this entry in colunas.
void CopiaTrabalho::Coluna(const QString& destino, const QString& campo, Conversao f) {
  const dao::ColumnInfo& origem = colunaDe(e_->colunasOrigem, campo);
  e_->colunas.push_back({std::move(f), colunaDe(e_->colunasDestino, destino)});
  e_->destinos << destino;
  e_->expressoes << QStringLiteral("BalcoraConverte([%1], %2, %3)")
                        .arg(origem.name)
                        .arg(int(origem.type))
                        .arg(e_->colunas.size() - 1);
}

// Coerced once here; its "?" takes its value from constantes in call order.
void CopiaTrabalho::Constante(const QString& destino, const dao::Value& valor) {
  e_->constantes << dao::CoerceForColumn(colunaDe(e_->colunasDestino, destino), valor);
  e_->destinos << destino;
  e_->expressoes << QStringLiteral("?");
}

// The listing must be "SELECT * FROM <origem>" (case ignored) followed by nothing or a space; e.g.
// "SELECT * FROM Vendas WHERE Dia > ?" keeps " WHERE Dia > ?" after the new FROM, while "SELECT *
// FROM VendasX" is refused.
int CopiaTrabalho::Copia(const QString& listagem, const dao::Params& params) {
  const QString inicio = QStringLiteral("SELECT * FROM ") + e_->origem;
  const QString resto = listagem.mid(inicio.size());
  if (!listagem.startsWith(inicio, Qt::CaseInsensitive) || (!resto.isEmpty() && !resto.front().isSpace()))
    throw dao::Error(dao::err::Generic, QStringLiteral("Esta listagem não pode ser copiada para o relatório."));
  QString sql = QStringLiteral("INSERT INTO [%1] (").arg(e_->tabela);
  for (int i = 0; i < e_->destinos.size(); ++i)
    sql += (i ? QStringLiteral(", [") : QStringLiteral("[")) + e_->destinos[i] + QLatin1Char(']');
  sql += QStringLiteral(") SELECT ") + e_->expressoes.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
         e_->origem + resto;
  // Constants come first because their "?" sit in the select list, before any "?" of the listing's
  // rest.
  dao::Params todos;
  todos = e_->constantes;
  todos += params;

  // Clears the previous copy's error and caches so they cannot leak into this one.
  e_->falha.reset();
  for (Estado::Coluna& c : e_->colunas) c.ultimo.reset();
  e_->db.BeginTrans();  // the report reads the old rows or the new ones, never half
  try {
    e_->db.Execute(QStringLiteral("DELETE * FROM [%1]").arg(e_->tabela));
    int n = 0;
    try {
      n = e_->db.Execute(sql, todos);
    } catch (const dao::Error&) {
      if (e_->falha) throw *e_->falha;
      throw;
    }
    e_->db.CommitTrans();
    return n;
  } catch (...) {
    try {
      e_->db.Rollback();
    } catch (const dao::Error&) {
    }
    throw;
  }
}

// A longer text is cut to one less than the width and ended with an ellipsis, e.g. width 5 turns
// "abcdefg" into "abcd…".
QString CabeNaColuna(const QString& texto, int largura) {
  if (texto.size() <= largura) return texto;
  return dao::CutToWidth(texto, largura - 1) + QChar(0x2026);
}

CopiaTrabalho::Conversao TextoNaColuna(int largura) {
  // Null stays null; anything else is read as text and fitted to the width.
  return [largura](const dao::Value& v) { return v.isNull() ? dao::Value() : dao::Value(CabeNaColuna(v.toString(), largura)); };
}

}  // namespace store
