// What one opening of a shop's file costs through the program's layer
// (dao::OpenDatabase and a small read, as a credit sale opens a file at
// every sale), beside the engine alone (bare SQLite):
// - in a folder that holds 0, 400 and 4,000 other files (kept damaged
//   originals, set-aside journals "X.mdb-journal.antigo.N", zip backups);
// - beside a hot journal of 8 MiB and 64 MiB, left by a station killed in
//   the middle of its write: the opening judges it and rolls it back. The
//   crashed state is made once (a child process writes and is killed) and
//   copied into place before each opening.
// CPU and wall time per opening, and what it read from files.
//
//   balcora_bench_abertura
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "bench/LojaGrande.h"
#include "platform/dao/Database.h"

namespace {

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// What this process has read from files so far, in bytes.
double bytesRead() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toDouble();
  return 0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs `open` `n` times, `prepare` (not timed) before each; prints the CPU
// time per opening and the wall time's median and maximum.
void measure(const char* what, int n, const std::function<void()>& prepare, const std::function<void()>& open) {
  std::vector<double> cpu, wall;
  double read = 0;
  for (int i = 0; i < n; ++i) {
    if (prepare) prepare();
    QElapsedTimer t;
    const double c = cpuMs();
    const double r = bytesRead();
    t.start();
    open();
    wall.push_back(double(t.nsecsElapsed()) / 1e6);
    cpu.push_back(cpuMs() - c);
    read += bytesRead() - r;
  }
  double cpuSum = 0;
  for (double c : cpu) cpuSum += c;
  std::printf("%-58s CPU %8.3f ms/abertura   parede mediana %8.3f ms   máximo %8.3f ms   lido %7.2f MiB   (%d aberturas)\n",
              what, cpuSum / n, median(wall), *std::max_element(wall.begin(), wall.end()), read / n / (1024 * 1024), n);
  std::fflush(stdout);
}

void touch(const QString& path, qint64 bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(bytes, 'x')) != bytes) std::exit(1);
}

// The small read after the opening: one row by its key.
QString readOne(dao::Database& db) { return db.OpenRecordset("SELECT * FROM T WHERE Cod = 1")["Nome"].toString(); }

void bareOpenAndRead(const QString& path) {
  sqlite3* db = nullptr;
  bench::check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, "unix"), db);
  sqlite3_stmt* s = nullptr;
  bench::check(sqlite3_prepare_v2(db, "SELECT Nome FROM T WHERE Cod = 1", -1, &s, nullptr), db);
  bench::check(sqlite3_step(s), db);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// A file with a table T of `rows` rows of about 150 bytes.
void makeFile(const QString& path, int rows) {
  dao::CreateDatabase(path).Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(200))");
  bench::Bare b(path);
  b.exec("BEGIN");
  sqlite3_stmt* s = nullptr;
  bench::check(sqlite3_prepare_v2(b.db, "INSERT INTO T (Nome) VALUES (?)", -1, &s, nullptr), b.db);
  for (int i = 0; i < rows; ++i) {
    const QByteArray nome = QByteArray("NOME ") + QByteArray::number(i) + QByteArray(140, '.');
    sqlite3_bind_text(s, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
    bench::check(sqlite3_step(s), b.db);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  b.exec("COMMIT");
}

// A station killed in the middle of a write that changed every row of T,
// with a cache so small that the changed pages reach the file before the
// commit: the file is left half written, its hot journal beside it.
bool crash(const QString& path) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    try {
      dao::Database db = dao::OpenDatabase(path);
      sqlite3_exec(db.handle(), "PRAGMA cache_size = 2", nullptr, nullptr, nullptr);
      db.BeginTrans();
      // Of the same length: the file does not grow, and its first page
      // (which the engine copies into the journal when the file's size
      // changes, or at the commit) is not in the journal.
      db.Execute("UPDATE T SET Nome = 'MEIO' || substr(Nome, 5)");
      std::raise(SIGKILL);
    } catch (...) {
    }
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && QFile::exists(path + "-journal");
}

void copyOver(const QString& from, const QString& to) {
  QFile::remove(to);
  if (!QFile::copy(from, to)) std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool small = bench::lojaPequena();
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;

  std::printf("Uma abertura (OpenDatabase e a leitura de uma linha) ao lado de outros arquivos na pasta\n");
  const int openings = small ? 20 : 500;
  for (const int others : small ? std::vector<int>{0, 4, 40} : std::vector<int>{0, 400, 4000}) {
    const QString folder = dir.filePath(QStringLiteral("pasta-%1").arg(others));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath("MDBEstoque.mdb");
    makeFile(path, 100);
    for (int i = 0; i < others; ++i) {
      switch (i % 3) {
        case 0: touch(QDir(folder).filePath(QStringLiteral("MDBEstoque.mdb-journal.antigo.%1").arg(i)), 512); break;
        case 1: touch(QDir(folder).filePath(QStringLiteral("MDBF.mdb.danificado.%1").arg(i)), 4096); break;
        default: touch(QDir(folder).filePath(QStringLiteral("Copia_%1.zip").arg(i)), 1024); break;
      }
    }
    const QByteArray layer = QStringLiteral("camada, ao lado de %1 arquivos").arg(others).toUtf8();
    measure(layer.constData(), openings, {}, [&] {
      dao::Database db = dao::OpenDatabase(path);
      if (readOne(db).isEmpty()) std::exit(1);
    });
    const QByteArray bare = QStringLiteral("SQLite sozinho, ao lado de %1 arquivos").arg(others).toUtf8();
    measure(bare.constData(), openings, {}, [&] { bareOpenAndRead(path); });
  }

  std::printf("\nUma abertura ao lado do journal quente de uma estação morta no meio da gravação\n");
  for (const int mib : small ? std::vector<int>{1} : std::vector<int>{8, 64}) {
    const QString folder = dir.filePath(QStringLiteral("quente-%1").arg(mib));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath("MDBEstoque.mdb");
    const QString model = QDir(folder).filePath("modelo.mdb");
    makeFile(path, mib * 256 * 23);  // every page of T changed: a journal of about `mib` MiB
    if (!crash(path)) return 1;
    const double journalMiB = double(QFileInfo(path + "-journal").size()) / (1024 * 1024);
    copyOver(path, model);
    copyOver(path + "-journal", model + "-journal");
    const auto putBack = [&] {
      copyOver(model, path);
      copyOver(model + "-journal", path + "-journal");
    };
    const int n = small ? 1 : (mib > 16 ? 5 : 10);
    const QByteArray layer = QStringLiteral("camada, journal de %1 MiB").arg(journalMiB, 0, 'f', 1).toUtf8();
    const auto opening = [&] {
      dao::Database db = dao::OpenDatabase(path);
      if (readOne(db).startsWith("MEIO")) std::exit(1);  // the dead write must be rolled back
    };
    measure(layer.constData(), n, putBack, opening);
    const QByteArray bare = QStringLiteral("SQLite sozinho, journal de %1 MiB").arg(journalMiB, 0, 'f', 1).toUtf8();
    measure(bare.constData(), n, putBack, [&] { bareOpenAndRead(path); });
    // The same journal as another program writes it, without this
    // program's count of commits in its header: the judgement reads on to
    // its copy of the first page, wherever that stands.
    {
      QFile j(model + "-journal");
      if (!j.open(QIODevice::ReadWrite) || !j.seek(28) || j.write(QByteArray(8, '\0')) != 8) return 1;
    }
    const QByteArray unstamped =
        QStringLiteral("camada, journal de %1 MiB sem a marca do programa").arg(journalMiB, 0, 'f', 1).toUtf8();
    measure(unstamped.constData(), n, putBack, opening);
  }
  return 0;
}
