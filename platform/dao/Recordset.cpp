#include "Recordset.h"

#include <algorithm>
#include <unordered_set>

#include "Connection.h"
#include "Database.h"
#include "Dialect.h"

namespace dao {

struct Recordset::Impl {
  std::shared_ptr<Connection> conn;
  std::shared_ptr<TableInfo> table;  // null for a read-only recordset

  // keyset (updatable) or rows held in memory (read-only)
  std::vector<qint64> keys;
  std::vector<ColumnInfo> columns;
  QHash<QString, int> byName;
  std::vector<std::vector<Value>> rows;

  qint64 pos = 0;
  bool currentDeleted = false;
  bool noMatch = false;
  bool lockEdits = true;

  bool loaded = false;
  qint64 loadedKey = 0;
  std::vector<Value> row;

  enum class Mode { None, Editing, Adding } mode = Mode::None;
  bool holdsWrite = false;
  std::vector<Value> buffer;
  std::vector<bool> dirty;
  std::vector<Value> original;  // the row at an optimistic Edit
  qint64 newKey = 0;

  qint64 count() const { return table ? qint64(keys.size()) : qint64(rows.size()); }
  bool hasCurrent() const { return !currentDeleted && pos >= 0 && pos < count(); }

  QString fetchSql() const {
    QStringList cols;
    for (const auto& c : table->columns) cols << QStringLiteral("\"%1\"").arg(c.name);
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QLatin1Char(',')), table->qualified());
  }

  // Fetches one row by key; false when it is gone.
  bool fetch(qint64 key, std::vector<Value>& out) {
    Stmt s = conn->cached(fetchSql());
    sqlite3_bind_int64(s.get(), 1, key);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) conn->fail(rc, fetchSql());
    out.resize(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) out[i] = ReadColumn(s.get(), int(i), columns[i].type);
    return true;
  }

  void requireCurrent() const {
    if (currentDeleted)
      throw Error(err::RecordDeleted, QStringLiteral("O registro foi excluído."));
    if (!hasCurrent()) throw Error(err::NoCurrentRecord, QStringLiteral("Nenhum registro atual."));
  }

  const std::vector<Value>& current() {
    requireCurrent();
    if (!table) return rows[size_t(pos)];
    const qint64 key = keys[size_t(pos)];
    if (!loaded || loadedKey != key) {
      loaded = false;
      if (!fetch(key, row)) throw Error(err::RecordDeleted, QStringLiteral("O registro foi excluído."));
      loaded = true;
      loadedKey = key;
    }
    return row;
  }

  void requireUpdatable() const {
    if (!table)
      throw Error(err::ReadOnly, QStringLiteral("Não é possível atualizar. O banco de dados ou objeto é somente "
                                                "leitura."));
  }

  void releaseWrite(bool commit) {
    if (!holdsWrite) return;
    holdsWrite = false;
    conn->endWrite(commit);
  }

  void cancel() {
    if (mode == Mode::None) return;
    mode = Mode::None;
    buffer.clear();
    dirty.clear();
    original.clear();
    try {
      releaseWrite(false);
    } catch (...) {
    }
  }

  void moveTo(qint64 p) {
    cancel();
    currentDeleted = false;
    pos = std::clamp<qint64>(p, -1, count());
  }
};

namespace {
Error noCurrent() { return Error(err::NoCurrentRecord, QStringLiteral("Nenhum registro atual.")); }
}  // namespace

// ---- opening --------------------------------------------------------------

Recordset Database::OpenRecordset(const QString& source, const Params& params) {
  Connection& c = conn();
  auto d = std::make_unique<Recordset::Impl>();
  d->conn = conn_;

  const QString trimmed = source.trimmed();
  Statement st;
  const bool bareTable = !trimmed.contains(QLatin1Char(' '));
  if (bareTable) {
    st.simpleSelect = true;
    st.table = trimmed;
    if (st.table.startsWith(QLatin1Char('[')) && st.table.endsWith(QLatin1Char(']'))) st.table = st.table.mid(1).chopped(1);
  } else {
    st = Translate(trimmed);
    if (st.kind != Statement::Kind::Select)
      throw Error(3219, QStringLiteral("Operação inválida: '%1' não é uma consulta.").arg(source));
  }

  if (st.simpleSelect) {
    d->table = c.table(st.table);
    if (!d->table) throw Error(err::TableNotFound, QStringLiteral("A tabela '%1' não foi encontrada.").arg(st.table));
    d->columns = d->table->columns;
    d->byName = d->table->byName;
    // Ties keep the order the rows were added in; without an ORDER BY the
    // last row is the one added last.
    QString keySql = QStringLiteral("SELECT rowid FROM %1").arg(d->table->qualified());
    if (!st.where.isEmpty()) keySql += QStringLiteral(" WHERE ") + st.where;
    keySql += QStringLiteral(" ORDER BY ") + (st.orderBy.isEmpty() ? QString() : st.orderBy + QStringLiteral(", ")) +
              QStringLiteral("rowid");
    Stmt s = c.prepare(keySql);
    s.bindAll(params);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) d->keys.push_back(sqlite3_column_int64(s.get(), 0));
    if (rc != SQLITE_DONE) c.fail(rc, source);
  } else {
    Stmt s = c.prepare(st.sql);
    s.bindAll(params);
    const int n = sqlite3_column_count(s.get());
    for (int i = 0; i < n; ++i) {
      ColumnInfo col;
      col.name = QString::fromUtf8(sqlite3_column_name(s.get(), i));
      if (const char* decl = sqlite3_column_decltype(s.get(), i)) col = ColumnFromDeclared(col.name, QString::fromUtf8(decl), false);
      d->byName.insert(col.name.toLower(), i);
      d->columns.push_back(col);
    }
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      std::vector<Value> values(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) values[size_t(i)] = ReadColumn(s.get(), i, d->columns[size_t(i)].type);
      d->rows.push_back(std::move(values));
    }
    if (rc != SQLITE_DONE) c.fail(rc, source);
  }
  d->pos = 0;
  return Recordset(std::move(d));
}

// ---- lifetime -------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&& o) noexcept {
  if (this != &o) {
    Close();
    d = std::move(o.d);
  }
  return *this;
}
Recordset::~Recordset() { Close(); }

void Recordset::Close() {
  if (!d) return;
  d->cancel();
  d.reset();
}

static Recordset::Impl& impl(const std::unique_ptr<Recordset::Impl>& d) {
  if (!d) throw Error(err::ObjectClosed, QStringLiteral("O objeto não está aberto."));
  return *d;
}

// ---- position -------------------------------------------------------------

bool Recordset::Eof() const {
  auto& r = impl(d);
  return r.count() == 0 || r.pos >= r.count();
}
bool Recordset::Bof() const {
  auto& r = impl(d);
  return r.count() == 0 || r.pos < 0;
}
int Recordset::RecordCount() const { return int(impl(d).count()); }

void Recordset::MoveFirst() {
  auto& r = impl(d);
  if (r.count() == 0) throw noCurrent();
  r.moveTo(0);
}
void Recordset::MoveLast() {
  auto& r = impl(d);
  if (r.count() == 0) throw noCurrent();
  r.moveTo(r.count() - 1);
}
void Recordset::MoveNext() {
  auto& r = impl(d);
  if (Eof()) throw noCurrent();
  // after a Delete the next row already stands at the deleted one's place
  r.moveTo(r.currentDeleted ? r.pos : r.pos + 1);
}
void Recordset::MovePrevious() {
  auto& r = impl(d);
  if (Bof()) throw noCurrent();
  r.moveTo(r.pos - 1);
}
void Recordset::Move(int n) {
  auto& r = impl(d);
  if (r.count() == 0 || (n > 0 && Eof()) || (n < 0 && Bof())) throw noCurrent();
  qint64 base = r.pos;
  if (r.currentDeleted && n > 0) base -= 1;
  r.moveTo(base + n);
}
int Recordset::AbsolutePosition() const {
  auto& r = impl(d);
  return r.hasCurrent() ? int(r.pos) : -1;
}
void Recordset::SetAbsolutePosition(int p) {
  auto& r = impl(d);
  if (p < 0 || p >= r.count()) throw noCurrent();
  r.moveTo(p);
}

void Recordset::FindFirst(const QString& criteria, const QList<Value>& params) {
  auto& r = impl(d);
  r.requireUpdatable();
  r.cancel();
  Stmt s = r.conn->prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                               .arg(r.table->qualified(), TranslateCondition(criteria)));
  s.bindAll(params);
  std::vector<qint64> matches;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) matches.push_back(sqlite3_column_int64(s.get(), 0));
  if (rc != SQLITE_DONE) r.conn->fail(rc, criteria);
  qint64 found = -1;
  if (matches.size() <= 8) {
    for (size_t i = 0; i < r.keys.size() && found < 0; ++i)
      if (std::find(matches.begin(), matches.end(), r.keys[i]) != matches.end()) found = qint64(i);
  } else {
    const std::unordered_set<qint64> set(matches.begin(), matches.end());
    for (size_t i = 0; i < r.keys.size() && found < 0; ++i)
      if (set.count(r.keys[i])) found = qint64(i);
  }
  r.noMatch = found < 0;
  if (found >= 0) r.moveTo(found);
}
bool Recordset::NoMatch() const { return impl(d).noMatch; }

// ---- fields ---------------------------------------------------------------

int Recordset::FieldCount() const { return int(impl(d).columns.size()); }
QString Recordset::FieldName(int i) const { return Column(i).name; }
ColumnInfo Recordset::Column(int i) const {
  auto& r = impl(d);
  if (i < 0 || i >= int(r.columns.size()))
    throw Error(err::ItemNotFound, QStringLiteral("Item não encontrado nesta coleção."));
  return r.columns[size_t(i)];
}
int Recordset::FieldIndex(const QString& name) const { return impl(d).byName.value(name.toLower(), -1); }

int Recordset::indexOf(const QString& name) const {
  const int i = FieldIndex(name);
  if (i < 0) throw Error(err::ItemNotFound, QStringLiteral("Item não encontrado nesta coleção: campo '%1'.").arg(name));
  return i;
}

FieldRef Recordset::operator[](const QString& name) { return FieldRef(this, indexOf(name)); }
Value Recordset::value(const QString& name) const { return value(indexOf(name)); }
void Recordset::setValue(const QString& name, const Value& v) { setValue(indexOf(name), v); }

Value Recordset::value(int i) const {
  auto& r = impl(d);
  const ColumnInfo col = Column(i);
  (void)col;
  if (r.mode != Impl::Mode::None) return r.buffer[size_t(i)];
  return r.current()[size_t(i)];
}

void Recordset::setValue(int i, const Value& v) {
  auto& r = impl(d);
  const ColumnInfo col = Column(i);
  if (r.mode == Impl::Mode::None)
    throw Error(err::UpdateWithoutEdit, QStringLiteral("Update ou CancelUpdate sem AddNew ou Edit."));
  r.buffer[size_t(i)] = CoerceForColumn(col, v);
  r.dirty[size_t(i)] = true;
}

// ---- changes --------------------------------------------------------------

bool Recordset::Editing() const { return impl(d).mode != Impl::Mode::None; }
bool Recordset::Updatable() const { return impl(d).table != nullptr; }
bool Recordset::LockEdits() const { return impl(d).lockEdits; }
void Recordset::SetLockEdits(bool pessimistic) { impl(d).lockEdits = pessimistic; }

void Recordset::AddNew() {
  auto& r = impl(d);
  r.requireUpdatable();
  r.cancel();
  r.conn->beginWrite();
  r.holdsWrite = true;
  r.buffer.assign(r.columns.size(), Value());
  r.dirty.assign(r.columns.size(), false);
  r.newKey = 0;
  if (r.table->autoColumn >= 0) {
    // The next counter, taken under the write lock so no other station can
    // take the same one before this row is stored.
    try {
      Stmt s = r.conn->cached(QStringLiteral("SELECT max(coalesce((SELECT seq FROM \"%1\".sqlite_sequence WHERE name = ? "
                                             "COLLATE NOCASE), 0), coalesce((SELECT max(rowid) FROM %2), 0)) + 1")
                                  .arg(r.table->schema, r.table->qualified()));
      s.bind(1, Value(r.table->name));
      if (sqlite3_step(s.get()) != SQLITE_ROW) r.conn->fail(sqlite3_errcode(r.conn->db), QStringLiteral("AddNew"));
      r.newKey = sqlite3_column_int64(s.get(), 0);
    } catch (...) {
      r.releaseWrite(false);
      throw;
    }
    r.buffer[size_t(r.table->autoColumn)] = Value(r.newKey);
  }
  r.mode = Impl::Mode::Adding;
}

void Recordset::Edit() {
  auto& r = impl(d);
  r.requireUpdatable();
  r.cancel();
  r.requireCurrent();
  const qint64 key = r.keys[size_t(r.pos)];
  std::vector<Value> fresh;
  if (r.lockEdits) {
    r.conn->beginWrite();
    r.holdsWrite = true;
  }
  bool exists = false;
  try {
    exists = r.fetch(key, fresh);
  } catch (...) {
    r.releaseWrite(false);
    throw;
  }
  if (!exists) {
    r.releaseWrite(false);
    throw Error(err::RecordDeleted, QStringLiteral("O registro foi excluído."));
  }
  r.row = fresh;
  r.loaded = true;
  r.loadedKey = key;
  r.buffer = fresh;
  r.original = std::move(fresh);
  r.dirty.assign(r.columns.size(), false);
  r.mode = Impl::Mode::Editing;
}

void Recordset::Update() {
  auto& r = impl(d);
  if (r.mode == Impl::Mode::None)
    throw Error(err::UpdateWithoutEdit, QStringLiteral("Update ou CancelUpdate sem AddNew ou Edit."));
  const auto& cols = r.columns;
  try {
    if (r.mode == Impl::Mode::Editing) {
      const qint64 key = r.keys[size_t(r.pos)];
      if (!r.holdsWrite) {  // optimistic: lock now and make sure nobody changed the row meanwhile
        r.conn->beginWrite();
        r.holdsWrite = true;
        std::vector<Value> now;
        if (!r.fetch(key, now)) throw Error(err::RecordDeleted, QStringLiteral("O registro foi excluído."));
        if (now != r.original)
          throw Error(err::WriteConflict, QStringLiteral("Outra estação alterou este registro depois que ele foi "
                                                         "aberto para edição. Os dados foram lidos de novo; refaça "
                                                         "a alteração."));
      }
      QStringList sets;
      Params values;
      for (size_t i = 0; i < cols.size(); ++i) {
        if (!r.dirty[i]) continue;
        sets << QStringLiteral("\"%1\" = ?").arg(cols[i].name);
        values << r.buffer[i];
      }
      if (!sets.isEmpty()) {
        Stmt s = r.conn->prepare(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(r.table->qualified(), sets.join(QStringLiteral(", "))));
        values << Value(key);
        s.bindAll(values);
        const int rc = sqlite3_step(s.get());
        if (rc != SQLITE_DONE) r.conn->fail(rc, QStringLiteral("Update"));
      }
      r.releaseWrite(true);
      r.row = r.buffer;
      r.loaded = true;
      r.loadedKey = key;
    } else {
      QStringList names, marks;
      Params values;
      for (size_t i = 0; i < cols.size(); ++i) {
        if (!r.dirty[i] && int(i) != r.table->autoColumn) continue;
        names << QStringLiteral("\"%1\"").arg(cols[i].name);
        marks << QStringLiteral("?");
        values << r.buffer[i];
      }
      const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(r.table->qualified())
                                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(r.table->qualified(), names.join(QLatin1Char(',')),
                                                     marks.join(QLatin1Char(',')));
      Stmt s = r.conn->cached(sql);
      s.bindAll(values);
      const int rc = sqlite3_step(s.get());
      if (rc != SQLITE_DONE) r.conn->fail(rc, QStringLiteral("Update"));
      const qint64 key = sqlite3_last_insert_rowid(r.conn->db);
      r.releaseWrite(true);
      r.keys.push_back(key);
    }
  } catch (...) {
    // Nothing half-done stays behind, and no lock is held while the caller
    // shows its message.
    r.cancel();
    throw;
  }
  r.mode = Impl::Mode::None;
  r.buffer.clear();
  r.dirty.clear();
  r.original.clear();
}

void Recordset::CancelUpdate() {
  auto& r = impl(d);
  if (r.mode == Impl::Mode::None)
    throw Error(err::UpdateWithoutEdit, QStringLiteral("Update ou CancelUpdate sem AddNew ou Edit."));
  r.cancel();
}

void Recordset::Delete() {
  auto& r = impl(d);
  r.requireUpdatable();
  r.cancel();
  r.requireCurrent();
  const qint64 key = r.keys[size_t(r.pos)];
  Stmt s = r.conn->cached(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(r.table->qualified()));
  sqlite3_bind_int64(s.get(), 1, key);
  const int rc = sqlite3_step(s.get());
  if (rc != SQLITE_DONE) r.conn->fail(rc, QStringLiteral("Delete"));
  if (sqlite3_changes(r.conn->db) == 0) throw Error(err::RecordDeleted, QStringLiteral("O registro foi excluído."));
  r.keys.erase(r.keys.begin() + r.pos);
  r.loaded = false;
  r.currentDeleted = true;
}

}  // namespace dao
