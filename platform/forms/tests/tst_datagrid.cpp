#include <sqlite3.h>

#include <cstdio>

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/dao/Database.h"
#include "platform/dao/Hooks.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/TestSupport.h"

namespace {

QString dbPath;

// A list window: a grid and a name box bound to one data control.
class FLista : public forms::Form {
 public:
  forms::DataControl* Data1 = nullptr;
  forms::DBGrid* DBGrid1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QList<QPair<int, int>> rowColChanges;  // (LastRow, LastCol) of each RowColChange

 protected:
  void CreateControls() override {
    auto* l = new QVBoxLayout(this);
    Data1 = new forms::DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->DatabaseName = dbPath;
    Data1->RecordSource = QStringLiteral("SELECT * FROM T ORDER BY Cod");
    DBGrid1 = new forms::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(Data1);
    DBGrid1->SetColumns({{QStringLiteral("Produto"), QStringLiteral("Nome")},
                         {QStringLiteral("Preço"), QStringLiteral("Valor"), QStringLiteral("#,##0.00")},
                         {QStringLiteral("Data"), QStringLiteral("Quando"), QStringLiteral("dd/mm/yyyy")}});
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Data1->Bind(Text1, QStringLiteral("Nome"));
    l->addWidget(Data1);
    l->addWidget(DBGrid1);
    l->addWidget(Text1);
    connect(DBGrid1, &forms::DBGrid::RowColChange, this, [this](int r, int c) { rowColChanges << qMakePair(r, c); });
  }
  void Form_Load() override { Data1->Refresh(); }
};

// What another station reads from the file.
QString storedName(int cod) {
  dao::Database db = dao::OpenDatabase(dbPath);
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM T WHERE Cod = ?"), {cod});
  return rs.Eof() ? QStringLiteral("<none>") : rs.value("Nome").toString();
}
int storedCount() {
  dao::Database db = dao::OpenDatabase(dbPath);
  return db.OpenRecordset(QStringLiteral("T")).RecordCount();
}

// Rows "Produto 4" to "Produto 100000" after the three of every test.
void addRowsUpTo100000() {
  dao::Database db = dao::OpenDatabase(dbPath);
  char* err = nullptr;
  const int rc = sqlite3_exec(db.handle(),
                              "WITH RECURSIVE n(x) AS (SELECT 4 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) "
                              "INSERT INTO T (Cod, Nome) SELECT x, 'Produto ' || x FROM n",
                              nullptr, nullptr, &err);
  QVERIFY2(rc == SQLITE_OK, err);
}

// Grids over as few rows as these show them through a window of the rows
// that fit; the recordset opens before its rows are counted.
struct WindowFrom {
  explicit WindowFrom(int rows) {
    forms::SetRowWindowFrom(rows);
    dao::SetKeysReadAheadFrom(0);
  }
  ~WindowFrom() {
    forms::SetRowWindowFrom(200000);
    dao::SetKeysReadAheadFrom(20000);
  }
};

// The list window shown at a size that fits some twenty rows.
FLista& shownList() {
  FLista& f = forms::Show<FLista>();
  f.resize(500, 400);
  return f;
}

// One thing the user does to a grid: a key, or something else that moves
// what the grid shows.
struct Step {
  enum Kind { Key, DragHalfWay, DragToEnd, ClickBelowLastRow, ClickTopRow, Refresh, Reread };
  Step(Qt::Key k, Qt::KeyboardModifiers m = {}) : key(k), modifiers(m) {}
  Step(Kind k) : kind(k) {}
  Kind kind = Key;
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers;
};

// What the user sees of a grid after each step: the current row and
// column, the control's row, the first and last rows shown whole, whether
// the current cell is among them, and how many row changes the grid told.
QStringList seenAfterSteps(FLista& f, const QList<Step>& steps) {
  QStringList seen;
  forms::DBGrid* grid = f.DBGrid1;
  QScrollBar* bar = grid->verticalScrollBar();
  auto shownAt = [grid](int y) {
    return grid->indexAt(QPoint(grid->columnViewportPosition(0) + 5, y)).data().toString();
  };
  f.rowColChanges.clear();
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Key: QTest::keyClick(grid, step.key, step.modifiers); break;
      case Step::DragHalfWay: bar->setValue(bar->maximum() / 2); break;
      case Step::DragToEnd: bar->setValue(bar->maximum()); break;
      case Step::ClickBelowLastRow:
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          QPoint(grid->columnViewportPosition(0) + 5, grid->viewport()->height() - 2));
        break;
      case Step::ClickTopRow:
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(grid->columnViewportPosition(0) + 5, 2));
        break;
      case Step::Refresh:
        f.Data1->Refresh();
        // a windowed grid's scroll bar takes in the rows as they are counted
        if (!QTest::qWaitFor([grid] { return !grid->Model()->Counting(); })) seen << QStringLiteral("not counted");
        break;
      case Step::Reread: f.Data1->Reread(); break;
    }
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    const int lastWhole = grid->viewport()->height() / rowHeight * rowHeight - rowHeight / 2;
    const QRect cell = grid->visualRect(grid->currentIndex());
    seen << QStringLiteral("%1,%2 %3 [%4 .. %5] %6 %7")
                .arg(grid->Row())
                .arg(grid->Col())
                .arg(f.Data1->Recordset().AbsolutePosition())
                .arg(shownAt(rowHeight / 2), shownAt(lastWhole))
                .arg(grid->currentIndex().isValid() && grid->viewport()->rect().contains(cell) ? "visível" : "fora")
                .arg(f.rowColChanges.size());
  }
  return seen;
}

// A repair at another station as an open window meets it: a rebuilt copy
// of the file renamed into its place, without the rows (by Cod) the repair
// could not keep; the user comes back to the window a while later.
void replacedByRepair(const QList<int>& lost) {
  const QString rebuilt = dbPath + QStringLiteral(".consertado");
  QFile::remove(rebuilt);
  QVERIFY(QFile::copy(dbPath, rebuilt));
  {
    dao::Database db = dao::OpenDatabase(rebuilt);
    for (int cod : lost) db.Execute(QStringLiteral("DELETE * FROM T WHERE Cod = ?"), {cod});
  }
  QVERIFY(std::rename(QFile::encodeName(rebuilt).constData(), QFile::encodeName(dbPath).constData()) == 0);
  dao::LookForReplacedFilesNow();
}

// The user presses the record selector (the row header) of the view's row
// `viewRow`, which selects the row whole.
void pressRecordSelector(forms::DBGrid* grid, int viewRow) {
  QHeaderView* header = grid->verticalHeader();
  const int y = header->sectionViewportPosition(viewRow) + header->sectionSize(viewRow) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->width() / 2, y));
}

// Rows up to `rows` after the three of every test, with names long enough
// to fill several pages of the table; then a page of them in the middle
// written over, as a failing disk writes it. The rows on it can no longer
// be read.
void damagedTable(int rows) {
  int page = 0, size = 0;
  {
    dao::Database db = dao::OpenDatabase(dbPath);
    db.BeginTrans();
    for (int i = 4; i <= rows; ++i)
      db.Execute(QStringLiteral("INSERT INTO T (Nome) VALUES (?)"), {QStringLiteral("Produto %1 ").arg(i).leftJustified(45, QLatin1Char('.'))});
    db.CommitTrans();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db.handle(), "SELECT pageno, pgsize FROM dbstat WHERE name = 'T' AND pagetype = 'leaf' ORDER BY path",
                       -1, &s, nullptr);
    QList<QPair<int, int>> leaves;
    while (sqlite3_step(s) == SQLITE_ROW) leaves.append({sqlite3_column_int(s, 0), sqlite3_column_int(s, 1)});
    sqlite3_finalize(s);
    QVERIFY(leaves.size() >= 4);
    std::tie(page, size) = leaves[leaves.size() / 2];
  }
  QFile file(dbPath);
  QVERIFY(file.open(QIODevice::ReadWrite));
  QVERIFY(file.seek(qint64(page - 1) * size));
  file.write(QByteArray(size, '\x7f'));
}

// The first row of a grid marked as one that cannot be read, -1 when none is.
int markedRow(forms::DBGrid* grid) {
  for (int r = 0; r < grid->Model()->rowCount(); ++r) {
    static_cast<QAbstractItemView*>(grid)->scrollTo(grid->model()->index(r, 0));
    if (grid->CellText(r, 0) == forms::UnreadableRowText()) return r;
  }
  return -1;
}

// The cell editor open now (closed ones linger until deleted).
QLineEdit* openEditor(forms::DBGrid* grid) {
  for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
    if (!e->isHidden()) return e;
  return nullptr;
}

// Opens the cell editor as a double click would, types, and leaves it open.
QLineEdit* typeInCell(forms::DBGrid* grid, int row, int col, const QString& text) {
  const QModelIndex index = grid->model()->index(row, col);
  grid->setCurrentIndex(index);
  grid->edit(index);
  QLineEdit* editor = openEditor(grid);
  if (!editor) return nullptr;
  editor->selectAll();
  forms::test::TypeText(editor, text);
  return editor;
}

}  // namespace

class TstDataGrid : public QObject {
  Q_OBJECT
  QTemporaryDir dir;

 private slots:
  void init() {
    dbPath = dir.filePath(QStringLiteral("Lista%1.mdb").arg(QTest::currentTestFunction()));
    QFile::remove(dbPath);
    dao::Database db = dao::CreateDatabase(dbPath);
    db.Execute(QStringLiteral("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(50), Valor CURRENCY, Quando DATE)"));
    const QDate day(2004, 3, 5);
    db.Execute(QStringLiteral("INSERT INTO T (Nome, Valor, Quando) VALUES (?, ?, ?)"),
               {"Arroz", dao::Money::fromUnits(12345000), day});
    db.Execute(QStringLiteral("INSERT INTO T (Nome, Valor, Quando) VALUES (?, ?, ?)"), {"Feijão", dao::Money::fromInt(7), day});
    db.Execute(QStringLiteral("INSERT INTO T (Nome, Valor) VALUES (?, ?)"), {"Sal", dao::Money::fromUnits(-5)});
  }
  void cleanup() {
    forms::ScriptedDialogs dialogs;  // a window left with a row to store says nothing as it closes
    forms::DestroyAll();
  }

  void gridShowsCaptionsAndFormats() {
    FLista& f = forms::Get<FLista>();
    auto* grid = f.findChild<forms::DBGrid*>("DBGrid1");
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Preço"));
    QCOMPARE(grid->CellText(0, 0), QStringLiteral("Arroz"));
    QCOMPARE(grid->CellText(0, 1), QStringLiteral("1.234,50"));
    QCOMPARE(grid->CellText(1, 1), QStringLiteral("7,00"));
    QCOMPARE(grid->CellText(2, 1), QStringLiteral("0,00"));  // -0,0005 rounds to zero, no sign
    QCOMPARE(grid->CellText(0, 2), QStringLiteral("05/03/2004"));
    QCOMPARE(grid->CellText(2, 2), QString());
    QCOMPARE(grid->Row(), 0);
    QCOMPARE(f.Text1->text(), QStringLiteral("Arroz"));
  }

  void formatValueCases_data() {
    QTest::addColumn<dao::Value>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("money 2 decimals rounds") << dao::Value(dao::Money::fromUnits(12345)) << "0.00" << "1,23";
    QTest::newRow("half away from zero") << dao::Value(dao::Money::fromUnits(-12350)) << "0.00" << "-1,24";
    QTest::newRow("thousands") << dao::Value(1234567.891) << "#,##0.00" << "1.234.567,89";
    QTest::newRow("whole") << dao::Value(qint64(42)) << "0" << "42";
    QTest::newRow("currency") << dao::Value(dao::Money::fromInt(1500)) << "Currency" << "R$ 1.500,00";
    QTest::newRow("no format") << dao::Value(dao::Money::fromUnits(125000)) << "" << "12,5";
    QTest::newRow("date and minutes") << dao::Value(QDate(2004, 3, 5), QTime(14, 7)) << "dd/mm/yyyy hh:mm" << "05/03/2004 14:07";
    QTest::newRow("month name") << dao::Value(QDate(2004, 3, 5)) << "dd/mmm" << "05/mar.";
    QTest::newRow("null") << dao::Value() << "0.00" << "";
    QTest::newRow("text kept") << dao::Value("abc") << "0.00" << "abc";
    QTest::newRow("yes") << dao::Value(true) << "Yes/No" << "Sim";
    QTest::newRow("no") << dao::Value(false) << "Yes/No" << "Não";
    QTest::newRow("byte yes") << dao::Value(1) << "Yes/No" << "Sim";
    QTest::newRow("engine true") << dao::Value(-1) << "Yes/No" << "Sim";
    QTest::newRow("byte no") << dao::Value(0) << "Yes/No" << "Não";
    QTest::newRow("yes/no null") << dao::Value() << "Yes/No" << "";
  }

  void hiddenColumnStaysInTheGrid() {
    FLista& f = forms::Get<FLista>();
    forms::DBGrid* grid = f.DBGrid1;
    QList<forms::GridColumn> cols = grid->Columns();
    cols[1].Hidden = true;
    grid->SetColumns(cols);
    QVERIFY(grid->isColumnHidden(1));
    QVERIFY(!grid->isColumnHidden(0));
    QCOMPARE(grid->CellText(0, 1), QStringLiteral("1.234,50"));  // code still reads it
  }
  void formatValueCases() {
    QFETCH(dao::Value, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(forms::FormatValue(value, format), text);
  }

  void editedRowIsStoredWhenTheUserLeavesIt() {
    FLista& f = forms::Get<FLista>();
    forms::DBGrid* grid = f.DBGrid1;
    QLineEdit* editor = typeInCell(grid, 0, 0, QStringLiteral("Açúcar"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits an editor on the next turn
    QCOMPARE(grid->CellText(0, 0), QStringLiteral("Açúcar"));
    QCOMPARE(storedName(1), QStringLiteral("Arroz"));  // not yet: the row is still current
    QCOMPARE(f.Data1->Recordset()["Nome"].toString(), QStringLiteral("Açúcar"));  // code sees the edit

    f.rowColChanges.clear();
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(storedName(1), QStringLiteral("Açúcar"));
    QCOMPARE(f.Data1->CurrentRow(), 1);
    QCOMPARE(f.Text1->text(), QStringLiteral("Feijão"));
    QCOMPARE(f.rowColChanges, (QList<QPair<int, int>>{{0, 0}}));
  }

  void editsAreStoredWhenCodeMovesRefreshesOrTheWindowCloses() {
    FLista& f = forms::Get<FLista>();
    // typed in the bound box, stored by a move from code
    QTest::keyClick(f.Text1, Qt::Key_End);
    forms::test::TypeText(f.Text1, QStringLiteral(" integral"));
    QCOMPARE(f.DBGrid1->CellText(0, 0), QStringLiteral("Arroz integral"));
    f.Data1->Recordset().MoveNext();
    QCOMPARE(storedName(1), QStringLiteral("Arroz integral"));

    // an editor still open when the control refreshes
    QVERIFY(typeInCell(f.DBGrid1, 1, 0, QStringLiteral("Feijão preto")));
    f.Data1->Refresh();
    QCOMPARE(storedName(2), QStringLiteral("Feijão preto"));

    // an editor still open when the window closes; a bad value is refused
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK);
      QVERIFY(typeInCell(f.DBGrid1, 2, 1, QStringLiteral("muito")));
      QTest::keyClick(openEditor(f.DBGrid1), Qt::Key_Return);
      QCoreApplication::processEvents();
      QCOMPARE(dialogs.Boxes().size(), 1);
      QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbCritical));
    }
    // the refused text waits in its cell; Escape drops it
    QVERIFY(openEditor(f.DBGrid1));
    QCOMPARE(openEditor(f.DBGrid1)->text(), QStringLiteral("muito"));
    QTest::keyClick(openEditor(f.DBGrid1), Qt::Key_Escape);
    QVERIFY(!openEditor(f.DBGrid1));
    QVERIFY(typeInCell(f.DBGrid1, 2, 0, QStringLiteral("Sal grosso")));
    QVERIFY(f.Unload());
    QCOMPARE(storedName(3), QStringLiteral("Sal grosso"));
    // the file was released with the window
    QVERIFY(!f.findChild<forms::DataControl*>());
  }

  // A window open across a repair follows the rebuilt file at the user's
  // next key, never under an edit: the key goes where it was typed, at the
  // box's cursor, nothing typed is stored before the row is left, and then
  // it is stored in the same record of the rebuilt file, found by its key.
  // The next key after that shows the rebuilt file's rows.
  void aKeyAfterARepairLandsWhereItWasTyped_data() {
    QTest::addColumn<QString>("before");  // typed at the end of the name before the repair
    QTest::addColumn<int>("back");        // the cursor then moved back this many characters
    QTest::addColumn<QString>("after");   // typed after the repair
    QTest::addColumn<QString>("stored");
    QTest::newRow("typing under way") << " pre" << 0 << "to" << "Feijão preto";
    QTest::newRow("the cursor inside the word, nothing typed yet") << "" << 3 << "X" << "FeiXjão";
    QTest::newRow("the cursor moved back inside the word being typed") << "s" << 4 << "X" << "FeiXjãos";
  }
  void aKeyAfterARepairLandsWhereItWasTyped() {
    QFETCH(QString, before);
    QFETCH(int, back);
    QFETCH(QString, after);
    QFETCH(QString, stored);
    FLista& f = shownList();
    f.Data1->MoveTo(1);
    QCOMPARE(f.Text1->text(), QStringLiteral("Feijão"));
    QTest::keyClick(f.Text1, Qt::Key_End);
    forms::test::TypeText(f.Text1, before);
    for (int i = 0; i < back; ++i) QTest::keyClick(f.Text1, Qt::Key_Left);
    const int cursor = f.Text1->cursorPosition();
    replacedByRepair({1});
    forms::ScriptedDialogs dialogs;  // not a word
    forms::test::TypeText(f.Text1, after);
    QCOMPARE(f.Text1->text(), stored);
    QCOMPARE(f.Text1->cursorPosition(), cursor + int(after.size()));
    QCOMPARE(f.Data1->Recordset()["Nome"].toString(), stored);
    QCOMPARE(storedName(2), QStringLiteral("Feijão"));  // not stored while the user is on the row
    QTest::keyClick(f.DBGrid1, Qt::Key_Down);           // the row is left
    QCOMPARE(storedName(2), stored);
    QCOMPARE(storedName(1), QStringLiteral("<none>"));
    QCOMPARE(storedName(3), QStringLiteral("Sal"));
    QCOMPARE(storedCount(), 2);
    QTest::keyClick(f.DBGrid1, Qt::Key_Home);
    QCOMPARE(f.DBGrid1->model()->rowCount(), 2);
    QCOMPARE(f.DBGrid1->CellText(0, 0), stored);
    QCOMPARE(f.DBGrid1->CellText(1, 0), QStringLiteral("Sal"));
  }

  // The record shown in a bound box, gone from the rebuilt file (the
  // repair could not keep it): no other record takes its place under the
  // user's hands. Looked at, the user's next key in its box says so and is
  // not typed; being typed in, the keys go on into the box and leaving the
  // row says that it is gone and that what was typed was not stored. Then
  // the window follows the rebuilt file; nothing was stored anywhere.
  void aRecordTheRepairLostIsToldNeverReplaced_data() {
    QTest::addColumn<QString>("before");  // typed at the end of the name before the repair
    QTest::newRow("looked at") << "";
    QTest::newRow("being typed in") << " pre";
  }
  void aRecordTheRepairLostIsToldNeverReplaced() {
    QFETCH(QString, before);
    FLista& f = shownList();
    f.Data1->MoveTo(1);
    QTest::keyClick(f.Text1, Qt::Key_End);
    forms::test::TypeText(f.Text1, before);
    replacedByRepair({2});
    const QString file = QDir::toNativeSeparators(dbPath);
    if (before.isEmpty()) {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("O registro que estava na tela foi excluído: o conserto do arquivo '%1' "
                                                 "não pôde mantê-lo. Escolha outro registro.")
                                      .arg(file));
      forms::test::TypeText(f.Text1, QStringLiteral("X"));
      QCOMPARE(dialogs.Boxes().size(), 1);
      QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbExclamation));
      QCOMPARE(f.Text1->text(), QString());  // the key was not typed, and no other record shows
      QCOMPARE(f.Data1->CurrentRow(), -1);
      forms::test::TypeText(f.Text1, QStringLiteral("P01"));  // told once; the box takes no typing
      QCOMPARE(f.Text1->text(), QString());
      QCOMPARE(f.Data1->CurrentRow(), -1);
      QVERIFY(!f.Data1->HasPending());
      QTest::keyClick(f.DBGrid1, Qt::Key_Down);  // the user picks a row
    } else {
      forms::ScriptedDialogs dialogs;
      forms::test::TypeText(f.Text1, QStringLiteral("to"));  // the typing goes on
      QCOMPARE(f.Text1->text(), QStringLiteral("Feijão preto"));
      dialogs.Answer(forms::vbOK, QStringLiteral("O registro foi excluído"));
      QTest::keyClick(f.DBGrid1, Qt::Key_Down);  // leaving the row
      QCOMPARE(dialogs.Boxes().size(), 1);
      QVERIFY(!f.Data1->HasPending());
      QTest::keyClick(f.Text1, Qt::Key_End);  // told already: the window follows without another word
      QCOMPARE(f.Data1->CurrentRow(), -1);
      QTest::keyClick(f.DBGrid1, Qt::Key_Down);  // the user picks a row
      QCOMPARE(dialogs.Boxes().first().prompt,
               QStringLiteral("O registro foi excluído: o conserto do arquivo '%1' não pôde mantê-lo.\n"
                              "O que foi digitado nele não foi gravado.")
                   .arg(file));
    }
    QCOMPARE(f.DBGrid1->model()->rowCount(), 2);
    QVERIFY(f.Data1->CurrentRow() >= 0);
    QCOMPARE(f.Text1->text(), f.DBGrid1->CellText(f.Data1->CurrentRow(), 0));
    {
      forms::ScriptedDialogs dialogs;
      QVERIFY(f.Unload());
    }
    QCOMPARE(storedName(1), QStringLiteral("Arroz"));
    QCOMPARE(storedName(2), QStringLiteral("<none>"));
    QCOMPARE(storedName(3), QStringLiteral("Sal"));
    QCOMPARE(storedCount(), 2);
  }

  // Whichever way the current row went (the last row deleted here, the row
  // deleted at another station, the row lost in another station's repair),
  // a box bound to no row takes no typing, and a save says that nothing
  // was stored: it never returns as if it stored what a box shows. A key
  // typed while the deleted row still showed is told with the save, not
  // stored anywhere.
  void aSaveOverNoRowSaysNothingWasStored_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the last row deleted here") << "here";
    QTest::newRow("the row deleted at another station") << "elsewhere";
    QTest::newRow("the row lost in a repair at another station") << "repair";
  }
  void aSaveOverNoRowSaysNothingWasStored() {
    QFETCH(QString, how);
    FLista& f = shownList();
    f.Data1->RecordSource = QStringLiteral("SELECT * FROM T WHERE Cod = 3");
    f.Data1->Refresh();
    QCOMPARE(f.Text1->text(), QStringLiteral("Sal"));
    QVERIFY(!f.Text1->isReadOnly());
    auto save = [&f]() -> QString {
      try {
        f.Data1->SaveRecord();
      } catch (const dao::Error& e) {
        return QString::number(e.number()) + QLatin1Char(' ') + e.description();
      }
      return QStringLiteral("stored");
    };
    if (how == QLatin1String("here")) {
      f.Data1->Recordset().Delete();
    } else if (how == QLatin1String("elsewhere")) {
      dao::OpenDatabase(dbPath).Execute(QStringLiteral("DELETE * FROM T WHERE Cod = 3"));
      QTest::keyClick(f.Text1, Qt::Key_End);
      forms::test::TypeText(f.Text1, QStringLiteral(" grosso"));  // the row still shows: the keys go in
      QCOMPARE(save(), QStringLiteral("3167 O registro foi excluído.\nO que foi digitado nele não foi gravado."));
      QCOMPARE(f.DBGrid1->model()->rowCount(), 0);  // the gone row left the list
    } else {
      replacedByRepair({3});
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("O registro que estava na tela foi excluído"));
      forms::test::TypeText(f.Text1, QStringLiteral("X"));  // told, and not typed
    }
    QCOMPARE(f.Data1->CurrentRow(), -1);
    QCOMPARE(f.Text1->text(), QString());
    QVERIFY(f.Text1->isReadOnly());
    {
      forms::ScriptedDialogs dialogs;  // not a word: the keys are not taken
      QTest::keyClick(f.Text1, Qt::Key_End);
      forms::test::TypeText(f.Text1, QStringLiteral("Pimenta"));
    }
    QCOMPARE(f.Text1->text(), QString());
    QVERIFY(!f.Data1->HasPending());
    QCOMPARE(save(), QStringLiteral("3021 Nenhum registro está selecionado: nada foi gravado."));
    // a box filled from code while no row is current is not stored either
    f.Text1->setText(QStringLiteral("Pimenta"));
    QCOMPARE(save(), QStringLiteral("3021 Nenhum registro está selecionado: nada foi gravado."));
    QCOMPARE(storedName(1), QStringLiteral("Arroz"));
    QCOMPARE(storedName(2), QStringLiteral("Feijão"));
    QCOMPARE(storedName(3), QStringLiteral("<none>"));
    QCOMPARE(storedCount(), 2);
    // a row current again takes typing, and its save stores it
    f.Data1->RecordSource = QStringLiteral("SELECT * FROM T ORDER BY Cod");
    f.Data1->Refresh();
    QVERIFY(!f.Text1->isReadOnly());
    QTest::keyClick(f.Text1, Qt::Key_End);
    forms::test::TypeText(f.Text1, QStringLiteral(" integral"));
    QCOMPARE(save(), QStringLiteral("stored"));
    QCOMPARE(storedName(1), QStringLiteral("Arroz integral"));
  }

  // Text typed on a row another station deleted is dropped when the row is
  // left, and the user is told; the row leaves the list and no other takes
  // its place: none is current, none shows chosen in the grid, the bound
  // box takes no typing, until the user picks a row. A save button pressed
  // next, with nothing typed since, says that nothing was stored, never
  // that it saved; once said, or once something typed is stored, the next
  // save is a save.
  void aSaveAfterARefusedRowSaysNothingWasStored_data() {
    QTest::addColumn<bool>("wholeRow");  // SaveRecord; else SaveEdits
    QTest::addColumn<bool>("typedSince");
    QTest::newRow("SaveEdits") << false << false;
    QTest::newRow("SaveRecord") << true << false;
    QTest::newRow("SaveEdits, typed since on another row") << false << true;
  }
  void aSaveAfterARefusedRowSaysNothingWasStored() {
    QFETCH(bool, wholeRow);
    QFETCH(bool, typedSince);
    FLista& f = shownList();
    auto save = [&f, wholeRow]() -> QString {
      try {
        if (wholeRow) f.Data1->SaveRecord();
        else f.Data1->SaveEdits();
      } catch (const dao::Error& e) {
        return QString::number(e.number()) + QLatin1Char(' ') + e.description();
      }
      return QStringLiteral("stored");
    };
    QTest::keyClick(f.Text1, Qt::Key_End);
    forms::test::TypeText(f.Text1, QStringLiteral(" integral"));
    dao::OpenDatabase(dbPath).Execute(QStringLiteral("DELETE * FROM T WHERE Cod = 1"));  // another station
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("O que foi digitado nele não foi gravado."));
      f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
    }
    QCOMPARE(f.DBGrid1->model()->rowCount(), 2);  // the gone row left
    QCOMPARE(f.Data1->CurrentRow(), -1);
    QVERIFY(!f.DBGrid1->currentIndex().isValid());
    QVERIFY(f.DBGrid1->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(f.Text1->text(), QString());
    QVERIFY(f.Text1->isReadOnly());
    QCOMPARE(f.DBGrid1->Row(), -1);
    if (typedSince) {
      f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));  // the user picks Feijão
      QCOMPARE(f.Text1->text(), QStringLiteral("Feijão"));
      QTest::keyClick(f.Text1, Qt::Key_End);
      forms::test::TypeText(f.Text1, QStringLiteral(" preto"));
      QCOMPARE(save(), QStringLiteral("stored"));
      QCOMPARE(storedName(2), QStringLiteral("Feijão preto"));
      return;
    }
    if (wholeRow) {
      // No row is chosen: that is what a save of the chosen row says.
      QCOMPARE(save(), QStringLiteral("3021 Nenhum registro está selecionado: nada foi gravado."));
      f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));  // the user picks Feijão
    } else {
      QCOMPARE(save(), QStringLiteral("3167 Nada foi gravado.\nO registro foi excluído.\nO que foi digitado nele não foi gravado."));
    }
    QCOMPARE(save(), QStringLiteral("stored"));  // said once
    QCOMPARE(storedName(1), QStringLiteral("<none>"));
    QCOMPARE(storedName(2), QStringLiteral("Feijão"));
  }

  // A box bound to no row looks locked, greyed, and its tool tip says why
  // and what the window says to press; with a row it looks as it did.
  void aBoxLockedForWantOfARowLooksLocked() {
    FLista& f = shownList();
    f.Text1->setToolTip(QStringLiteral("O nome do produto"));
    const QPalette own = f.Text1->palette();
    f.Data1->LockedHint = QStringLiteral("Para incluir um produto, pressione \"Novo\".");
    f.Data1->RecordSource = QStringLiteral("SELECT * FROM T WHERE Cod = 0");
    f.Data1->Refresh();
    QVERIFY(f.Text1->isReadOnly());
    QVERIFY(f.Text1->palette().color(QPalette::Base) != own.color(QPalette::Base));
    QCOMPARE(f.Text1->palette().color(QPalette::Base), own.color(QPalette::Disabled, QPalette::Window));
    QCOMPARE(f.Text1->toolTip(), QStringLiteral("Nenhum registro está escolhido: nada do que for digitado aqui seria "
                                                "gravado.\nPara incluir um produto, pressione \"Novo\"."));
    try {
      f.Data1->SaveRecord();
      QFAIL("stored with no row");
    } catch (const dao::Error& e) {
      QVERIFY2(e.description().endsWith(f.Data1->LockedHint), qPrintable(e.description()));
    }
    f.Data1->RecordSource = QStringLiteral("SELECT * FROM T ORDER BY Cod");
    f.Data1->Refresh();
    QVERIFY(!f.Text1->isReadOnly());
    QCOMPARE(f.Text1->palette().color(QPalette::Base), own.color(QPalette::Base));
    QCOMPARE(f.Text1->toolTip(), QStringLiteral("O nome do produto"));
  }

  // The record selector's Delete over a row another station deleted names
  // the record and says that nothing was done.
  void aDeleteOfARowGoneElsewhereNamesIt() {
    FLista& f = shownList();
    forms::DBGrid* grid = f.DBGrid1;
    grid->SetAllowDelete(true);
    pressRecordSelector(grid, 1);
    QCOMPARE(grid->WholeRowSelected(), 1);
    dao::OpenDatabase(dbPath).Execute(QStringLiteral("DELETE * FROM T WHERE Cod = 2"));  // another station
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK, QStringLiteral("O registro \"Feijão\" não está mais no arquivo"));
    QTest::keyClick(grid, Qt::Key_Delete);
    QVERIFY2(dialogs.Boxes().size() == 1 && dialogs.Boxes().first().prompt.endsWith(QStringLiteral("Nada foi feito.")),
             qPrintable(dialogs.Boxes().value(0).prompt));
    QCOMPARE(storedCount(), 2);
    QCOMPARE(grid->Model()->rowCount(), 2);  // Arroz and Sal
  }

  // A key looks at the data controls of the window it goes to: a panel
  // holding one, moved into another window, follows a repair there.
  void aControlMovedToAnotherWindowFollowsThere() {
    QWidget first, second;
    auto* panel = new QWidget(&first);
    auto* data = new forms::DataControl(panel);
    data->DatabaseName = dbPath;
    data->RecordSource = QStringLiteral("SELECT * FROM T ORDER BY Cod");
    data->Refresh();
    auto* elsewhere = new QLineEdit(&second);
    QTest::keyClick(elsewhere, Qt::Key_End);  // the controls of both windows known
    panel->setParent(&second);
    replacedByRepair({3});
    QTest::keyClick(elsewhere, Qt::Key_End);
    QCOMPARE(data->Recordset().RecordCount(), 2);
  }

  // A text too long for its column is refused and stays in the cell, to be
  // shortened and stored.
  void aRefusedTextStaysInItsCell() {
    FLista& f = forms::Get<FLista>();
    const QString longo = QString(60, QLatin1Char('x'));
    QLineEdit* editor = typeInCell(f.DBGrid1, 1, 0, longo);
    QVERIFY(editor);
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("pequeno demais"));
      QTest::keyClick(editor, Qt::Key_Return);
      QCoreApplication::processEvents();
    }
    QCOMPARE(openEditor(f.DBGrid1), editor);
    QCOMPARE(editor->text(), longo);
    QCOMPARE(f.DBGrid1->Row(), 1);
    // leaving for another row asks again, and the text still stays
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("pequeno demais"));
      f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, 0));
      QCoreApplication::processEvents();
    }
    QCOMPARE(openEditor(f.DBGrid1), editor);
    QCOMPARE(editor->text(), longo);
    QCOMPARE(f.DBGrid1->Row(), 1);
    QTest::keyClick(editor, Qt::Key_Backspace);
    for (int i = 0; i < 10; ++i) QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(!openEditor(f.DBGrid1));
    f.Data1->Recordset().MoveFirst();
    QCOMPARE(storedName(2), QString(49, QLatin1Char('x')));
  }

  // Letters typed into a number or date cell are told in the shop's words:
  // what the column takes, by its caption; the row keeps what it held.
  void lettersInANumberOrDateCell_data() {
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("preço") << 1 << "ABC"
                           << "A coluna \"Preço\" aceita somente números, como 10 ou 12,50. Corrija o que foi digitado!!!";
    QTest::newRow("data") << 2 << "amanhã"
                          << "A coluna \"Data\" aceita somente datas, como 31/12/2024. Corrija o que foi digitado!!!";
  }
  void lettersInANumberOrDateCell() {
    QFETCH(int, coluna);
    QFETCH(QString, digitado);
    QFETCH(QString, mensagem);
    FLista& f = forms::Get<FLista>();
    const QString antes = f.DBGrid1->CellText(0, coluna);
    QLineEdit* editor = typeInCell(f.DBGrid1, 0, coluna, digitado);
    QVERIFY(editor);
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.Boxes().size(), 1);
    QCOMPARE(dialogs.Boxes().first().prompt, mensagem);
    QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbCritical));
    QCOMPARE(editor->text(), digitado);  // left in its cell to be mended
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(f.DBGrid1->CellText(0, coluna), antes);
    QVERIFY(!f.Data1->HasPending());
  }

  void rowColChangeFollowsCodeMoves() {
    FLista& f = forms::Get<FLista>();
    QCOMPARE(f.rowColChanges, (QList<QPair<int, int>>{{-1, -1}}));  // the first row on loading
    f.rowColChanges.clear();
    forms::DataRecordset& rs = f.Data1->Recordset();
    rs.MoveNext();
    rs.MoveLast();
    rs.MoveLast();  // no move, no event
    rs.FindFirst(QStringLiteral("Nome = ?"), {"Arroz"});
    QCOMPARE(f.rowColChanges, (QList<QPair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));
    QCOMPARE(f.DBGrid1->Row(), 0);
    f.DBGrid1->SetRow(2);
    QCOMPARE(rs.AbsolutePosition(), 2);
    QCOMPARE(rs["Nome"].toString(), QStringLiteral("Sal"));
    rs.MoveNext();  // past the end: the grid keeps its row
    QVERIFY(rs.Eof());
    QCOMPARE(f.DBGrid1->Row(), 2);
  }

  void reloadRestoresTheDesignedQuery() {
    FLista& f = forms::Get<FLista>();
    f.Data1->RecordSource = QStringLiteral("SELECT * FROM T WHERE Nome = 'Sal'");
    f.Data1->Refresh();
    QCOMPARE(f.DBGrid1->model()->rowCount(), 1);
    f.Unload();
    QCOMPARE(forms::Get<FLista>().DBGrid1->model()->rowCount(), 3);
  }

  void gridAddsAndDeletesRows() {
    FLista& f = shownList();
    f.DBGrid1->SetAllowAddNew(true);
    f.DBGrid1->SetAllowDelete(true);
    QCOMPARE(f.DBGrid1->model()->rowCount(), 4);  // an empty row to type a new one in
    QCOMPARE(f.DBGrid1->model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("*"));
    QLineEdit* editor = typeInCell(f.DBGrid1, 3, 0, QStringLiteral("Café"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(storedCount(), 3);
    QTest::keyClick(f.DBGrid1, Qt::Key_Up);
    QCOMPARE(storedCount(), 4);
    QCOMPARE(storedName(4), QStringLiteral("Café"));
    QCOMPARE(f.DBGrid1->model()->rowCount(), 5);
    QCOMPARE(f.DBGrid1->CellText(3, 0), QStringLiteral("Café"));

    pressRecordSelector(f.DBGrid1, 0);
    QCOMPARE(f.DBGrid1->Row(), 0);
    QCOMPARE(f.DBGrid1->WholeRowSelected(), 0);
    QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
    QCOMPARE(storedName(1), QStringLiteral("<none>"));
    QCOMPARE(f.DBGrid1->model()->rowCount(), 4);
    QCOMPARE(f.DBGrid1->CellText(0, 0), QStringLiteral("Feijão"));
    QCOMPARE(f.Text1->text(), QStringLiteral("Feijão"));

    // rows added by code join the grid too
    forms::DataRecordset& rs = f.Data1->Recordset();
    rs.AddNew();
    rs["Nome"] = QStringLiteral("Óleo");
    rs.Update();
    QCOMPARE(f.DBGrid1->model()->rowCount(), 5);
    QCOMPARE(f.DBGrid1->CellText(3, 0), QStringLiteral("Óleo"));
  }

  // A Delete on a cell that is merely current (not being edited) deletes
  // nothing and clears nothing, wherever the cell is; a row selected whole
  // by its record selector goes with Delete, and only that one. Choosing a
  // cell after the record selector takes the whole row's selection back.
  // In a cell being edited, Delete is the editor's key.
  void aDeleteGoesOnlyWithTheRowSelectedWhole_data() {
    QTest::addColumn<bool>("windowed");
    QTest::newRow("whole grid") << false;
    QTest::newRow("windowed grid") << true;
  }
  void aDeleteGoesOnlyWithTheRowSelectedWhole() {
    QFETCH(bool, windowed);
    WindowFrom window(windowed ? 0 : 200000);
    FLista& f = shownList();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    forms::DBGrid* grid = f.DBGrid1;
    QCOMPARE(grid->model() != grid->Model(), windowed);
    grid->SetAllowAddNew(true);
    grid->SetAllowDelete(true);
    forms::ScriptedDialogs dialogs;  // not a word
    for (int col : {0, 1, 2}) {
      grid->setCurrentIndex(grid->model()->index(1, col));
      QTest::keyClick(grid, Qt::Key_Delete);
      QVERIFY(!openEditor(grid));
      QCOMPARE(grid->Model()->rowCount(), 4);
    }
    QCOMPARE(storedCount(), 3);
    QCOMPARE(grid->CellText(1, 0), QStringLiteral("Feijão"));
    QCOMPARE(grid->CellText(1, 1), QStringLiteral("7,00"));
    QVERIFY(!f.Data1->HasPending());
    // the row being added: nothing either
    grid->setCurrentIndex(grid->model()->index(3, 0));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(storedCount(), 3);
    // selected whole, then a cell chosen: the cell is merely current again
    pressRecordSelector(grid, 0);
    QCOMPARE(grid->WholeRowSelected(), 0);
    QCOMPARE(f.Data1->CurrentRow(), 0);
    QCOMPARE(f.Text1->text(), QStringLiteral("Arroz"));
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QCOMPARE(grid->WholeRowSelected(), -1);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(storedCount(), 3);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->WholeRowSelected(), -1);
    // in a cell being edited, Delete takes a character away
    QLineEdit* editor = typeInCell(grid, 2, 0, QStringLiteral("Sal"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    QCOMPARE(editor->text(), QStringLiteral("al"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(storedCount(), 3);
    // the row selected whole goes, and the next Delete takes no other
    pressRecordSelector(grid, 1);
    QCOMPARE(grid->WholeRowSelected(), 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(storedName(2), QStringLiteral("<none>"));
    QCOMPARE(storedCount(), 2);
    QCOMPARE(grid->Model()->rowCount(), 3);
    QCOMPARE(f.Data1->CurrentRow(), 1);
    QCOMPARE(f.Text1->text(), QStringLiteral("Sal"));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(storedCount(), 2);
    QCOMPARE(storedName(3), QStringLiteral("Sal"));
  }

  // The row marked "(registro danificado)" in an editable grid takes no
  // editing, whatever key the user tries there: no cell opens, the mark
  // stays, nothing waits to be stored, a letter moves to no other row, and
  // leaving the row asks nothing. Its box shows nothing and takes no
  // typing. The rows around it are edited as ever.
  void theMarkedRowTakesNoEditing() {
    damagedTable(600);
    if (QTest::currentTestFailed()) return;
    FLista& f = shownList();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    forms::DBGrid* grid = f.DBGrid1;
    const int m = markedRow(grid);
    QVERIFY(m > 0);
    forms::ScriptedDialogs dialogs;  // not a word
    grid->setCurrentIndex(grid->model()->index(m, 0));
    QCOMPARE(f.Data1->CurrentRow(), m);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
    QVERIFY(!openEditor(grid));
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_Space, Qt::Key_Backspace}) {
      QTest::keyClick(grid, key);
      QVERIFY(!openEditor(grid));
    }
    forms::test::TypeText(grid, QStringLiteral("Pxy"));
    QCoreApplication::processEvents();
    QVERIFY(!openEditor(grid));
    QCOMPARE(grid->Row(), m);
    QCOMPARE(grid->CellText(m, 0), forms::UnreadableRowText());
    QVERIFY(!f.Data1->HasPending());
    QCOMPARE(f.Text1->text(), QString());
    QVERIFY(f.Text1->isReadOnly());
    forms::test::TypeText(f.Text1, QStringLiteral("Pxy"));
    QCOMPARE(f.Text1->text(), QString());
    QVERIFY(!f.Data1->HasPending());
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(grid->CellText(m, 0), forms::UnreadableRowText());
    QVERIFY(!f.Text1->isReadOnly());
    QLineEdit* editor = typeInCell(grid, m - 1, 0, QStringLiteral("Antes"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    f.Data1->UpdateRecord();
    QCOMPARE(grid->CellText(m - 1, 0), QStringLiteral("Antes"));
    QCOMPARE(dialogs.Boxes().size(), 0);
  }

  void rereadShowsNewValuesAndKeepsTheRow() {
    FLista& f = forms::Get<FLista>();
    auto* grid = f.findChild<forms::DBGrid*>("DBGrid1");
    QCOMPARE(grid->CellText(1, 0), QStringLiteral("Feijão"));  // read once into the grid
    f.Data1->MoveTo(1);
    {
      dao::Database other = dao::OpenDatabase(dbPath);  // another station renames it
      other.Execute(QStringLiteral("UPDATE T SET Nome = ? WHERE Cod = 2"), {"Feijão Preto"});
    }
    // the same rows: the view is told their values changed, not rebuilt
    QSignalSpy resets(grid->model(), &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
    f.Data1->Reread();
    QCOMPARE(resets.count(), 0);
    QVERIFY(changed.count() > 0);
    QCOMPARE(grid->Row(), 1);
    QCOMPARE(grid->CellText(1, 0), QStringLiteral("Feijão Preto"));
    QCOMPARE(f.Text1->text(), QStringLiteral("Feijão Preto"));
  }

  // Cells copied from the pictures kept of them look exactly as cells drawn
  // in place, after a value changes, the current row moves, a column gets
  // narrower than its text (whose tool tip then shows it whole) and the
  // font changes.
  void keptCellsLookAsDrawnInPlace() {
    FLista& f = forms::Get<FLista>();
    forms::DBGrid* grid = f.DBGrid1;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto imagem = [&] {
      for (int i = 0; i < 2; ++i) grid->viewport()->grab();  // the pictures made and kept
      return grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    auto noLugar = [&] {
      const int limite = QPixmapCache::cacheLimit();
      QPixmapCache::setCacheLimit(0);  // nothing kept: every cell drawn in place
      const QImage i = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
      QPixmapCache::setCacheLimit(limite);
      return i;
    };
    QImage antes = imagem();
    QCOMPARE(antes, noLugar());
    {
      dao::Database other = dao::OpenDatabase(dbPath);  // another station renames it
      other.Execute(QStringLiteral("UPDATE T SET Nome = ?, Valor = ? WHERE Cod = 2"), {"Feijão Preto", dao::Money::fromInt(8)});
    }
    f.Data1->Reread();
    QCOMPARE(grid->CellText(1, 0), QStringLiteral("Feijão Preto"));
    QImage agora = imagem();
    QVERIFY(agora != antes);
    QCOMPARE(agora, noLugar());

    f.Data1->MoveTo(2);
    antes = agora;
    agora = imagem();
    QVERIFY(agora != antes);
    QCOMPARE(agora, noLugar());

    grid->setColumnWidth(0, 30);
    const QModelIndex feijao = grid->model()->index(1, 0);
    antes = agora;
    agora = imagem();
    QVERIFY(agora != antes);
    QCOMPARE(agora, noLugar());
    QCOMPARE(forms::test::CellTip(grid, feijao), QStringLiteral("Feijão Preto"));

    QFont maior = grid->font();
    maior.setPointSize(maior.pointSize() + 4);
    grid->setFont(maior);
    antes = agora;
    agora = imagem();
    QVERIFY(agora != antes);
    QCOMPARE(agora, noLugar());
  }

  void bigTableOpensWithoutReadingEveryRow() {
    addRowsUpTo100000();
    FLista& f = forms::Show<FLista>();
    f.resize(500, 400);
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.grab();  // paints the visible rows
    forms::RecordsetModel* model = f.DBGrid1->Model();
    QCOMPARE(model->rowCount(), 100000);
    QVERIFY(model->RowsRead() > 0);
    QVERIFY2(model->RowsRead() < 100, qPrintable(QString::number(model->RowsRead())));

    f.Data1->Recordset().MoveLast();
    f.grab();
    QCOMPARE(f.DBGrid1->Row(), 99999);
    QCOMPARE(f.Text1->text(), QStringLiteral("Produto 100000"));
    QCOMPARE(f.DBGrid1->CellText(99999, 0), QStringLiteral("Produto 100000"));
    QVERIFY2(model->RowsRead() < 200, qPrintable(QString::number(model->RowsRead())));
  }

  // A big list opens before all its rows' keys are read; whatever the user
  // does at once (the last row, the scroll bar's end, a search) finds the
  // row as a list read whole would, and another station's rows join at the
  // next reading.
  void bigTableDrivenAsItOpens() {
    addRowsUpTo100000();
    FLista& f = forms::Show<FLista>();
    f.resize(500, 400);
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::keyClick(f.DBGrid1, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(f.DBGrid1->Row(), 99999);
    QCOMPARE(f.Text1->text(), QStringLiteral("Produto 100000"));
    QCOMPARE(f.Data1->Recordset().AbsolutePosition(), 99999);

    f.Data1->Refresh();
    f.DBGrid1->verticalScrollBar()->setValue(f.DBGrid1->verticalScrollBar()->maximum());
    f.grab();
    const QRect inside = f.DBGrid1->viewport()->rect();
    QCOMPARE(f.DBGrid1->indexAt(QPoint(inside.center().x(), inside.bottom() - 2)).row(), 99999);
    QCOMPARE(f.DBGrid1->CellText(99999, 0), QStringLiteral("Produto 100000"));

    f.Data1->Refresh();
    f.Data1->Recordset().FindFirst(QStringLiteral("Nome = ?"), {QStringLiteral("Produto 77777")});
    QCOMPARE(f.DBGrid1->Row(), 77776);
    QCOMPARE(f.DBGrid1->Text(), QStringLiteral("Produto 77777"));

    f.Data1->Refresh();
    {
      dao::Database other = dao::OpenDatabase(dbPath);
      other.Execute(QStringLiteral("DELETE * FROM T WHERE Cod = 99999"));
      other.Execute(QStringLiteral("INSERT INTO T (Nome) VALUES ('Novo')"));
    }
    QCOMPARE(f.DBGrid1->model()->rowCount(), 100000);
    f.Data1->Recordset().MoveLast();
    QCOMPARE(f.DBGrid1->CellText(99999, 0), QStringLiteral("Produto 100000"));
    f.Data1->Refresh();
    QCOMPARE(f.DBGrid1->model()->rowCount(), 100000);
    f.Data1->Recordset().MoveLast();
    QCOMPARE(f.DBGrid1->Row(), 99999);
    QCOMPARE(f.Text1->text(), QStringLiteral("Novo"));
    QCOMPARE(f.DBGrid1->CellText(99998, 0), QStringLiteral("Produto 100000"));
  }

  // Over a big list the view holds only the rows that fit, and the grid
  // behaves as one holding them all: each key, the scroll bar, a click and
  // a reading of the list leave the same cell current, the same rows shown
  // and the same row changes told, also with the current row scrolled out
  // of sight and at the end of the list.
  void windowedGridBehavesAsAWholeOne() {
    addRowsUpTo100000();
    const QList<Step> steps = {
        Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_PageUp,
        {Qt::Key_End, Qt::ControlModifier}, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Up, Step::DragHalfWay, Qt::Key_Down,
        Step::DragHalfWay, {Qt::Key_Home, Qt::ControlModifier}, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home,
        // the edges of the row and of the list, from out of sight
        Qt::Key_Right, Step::DragHalfWay, Qt::Key_Home, Step::DragHalfWay, Qt::Key_End, Step::DragHalfWay,
        {Qt::Key_Home, Qt::ControlModifier}, Qt::Key_Right, Step::DragHalfWay, {Qt::Key_End, Qt::ControlModifier},
        Step::DragHalfWay, Qt::Key_Home, Qt::Key_Right, Step::DragHalfWay, {Qt::Key_Home, Qt::ControlModifier},
        // the list read again, anew or its values only
        Qt::Key_Right, Qt::Key_Down, Step::Refresh, Qt::Key_Right, Qt::Key_Down, Step::Reread, Step::DragHalfWay,
        Step::Refresh, Qt::Key_Right, Step::DragHalfWay, Step::Reread,
        // at the end, below the last row and on the row cut at the top
        Step::DragToEnd, Step::ClickBelowLastRow, Qt::Key_Down, Step::DragToEnd, Step::ClickBelowLastRow,
        Step::ClickTopRow, Step::DragToEnd};
    auto run = [&](bool windowed) {
      WindowFrom window(windowed ? 1000 : 1000000);
      FLista& f = shownList();
      // a window manager may show it at another size first
      if (!QTest::qWaitForWindowExposed(&f) || !QTest::qWaitFor([&f] { return f.size() == QSize(500, 400); }))
        return QStringList{QStringLiteral("not shown")};
      QCoreApplication::processEvents();  // scroll bars shown or hidden for that size
      QStringList seen = seenAfterSteps(f, steps);
      seen << QString::number(f.DBGrid1->model()->rowCount());
      f.Unload();
      return seen;
    };
    const QStringList whole = run(false);
    const QStringList windowed = run(true);
    for (int i = 0; i < steps.size(); ++i)
      QVERIFY2(windowed[i] == whole[i],
               qPrintable(QStringLiteral("passo %1: %2 / %3").arg(i).arg(windowed[i], whole[i])));
    QCOMPARE(whole.last(), QStringLiteral("100000"));
    QVERIFY2(windowed.last().toInt() < 40, qPrintable(windowed.last()));
  }

  // Rows read anew hold another row where the current one was: the grid
  // tells the row change, whole or windowed, even when the place is the
  // same. Values read again are the same row.
  void rowsReadAnewTellTheRowChange_data() {
    QTest::addColumn<bool>("windowed");
    QTest::newRow("whole") << false;
    QTest::newRow("windowed") << true;
  }
  void rowsReadAnewTellTheRowChange() {
    QFETCH(bool, windowed);
    WindowFrom window(windowed ? 0 : 1000000);
    FLista& f = shownList();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.DBGrid1->model() != f.DBGrid1->Model(), windowed);
    QCOMPARE(f.DBGrid1->Row(), 0);
    QCOMPARE(f.DBGrid1->Col(), 0);
    dao::OpenDatabase(dbPath).Execute(QStringLiteral("DELETE * FROM T WHERE Cod = 1"));  // another station
    f.rowColChanges.clear();
    f.Data1->Reread();
    QVERIFY(f.rowColChanges.isEmpty());
    f.Data1->Refresh();
    QCOMPARE(f.rowColChanges, (QList<QPair<int, int>>{{0, 0}}));
    QCOMPARE(f.DBGrid1->Text(), QStringLiteral("Feijão"));
    QCOMPARE(f.Text1->text(), QStringLiteral("Feijão"));
    f.Data1->Recordset().MoveFirst();  // the same row: nothing to tell
    QCOMPARE(f.rowColChanges.size(), 1);
  }

  // The current row stays the data control's while the window moves away
  // from it and back; a click picks the row under the mouse.
  void windowedGridKeepsTheCurrentRowWhileScrolling() {
    addRowsUpTo100000();
    WindowFrom window(1000);
    FLista& f = shownList();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    forms::DBGrid* grid = f.DBGrid1;
    grid->SetRow(1);
    grid->SetCol(1);
    f.rowColChanges.clear();
    QScrollBar* bar = grid->verticalScrollBar();
    QTRY_COMPARE_WITH_TIMEOUT(bar->maximum(), 100000 - grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize(), 60000);
    bar->setValue(60000);
    QWheelEvent wheel(QPointF(50, 50), grid->viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120),
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
    QCOMPARE(bar->value(), 60003);
    QCOMPARE(grid->indexAt(QPoint(5, 5)).data().toString(), QStringLiteral("Produto 60004"));
    QCOMPARE(grid->Row(), 1);
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(grid->Text(), QStringLiteral("7,00"));
    QCOMPARE(f.Data1->Recordset().AbsolutePosition(), 1);
    QCOMPARE(f.Text1->text(), QStringLiteral("Feijão"));
    QVERIFY(f.rowColChanges.isEmpty());
    bar->setValue(0);
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(grid->currentIndex().column(), 1);

    bar->setValue(70000);
    const QModelIndex top = grid->indexAt(QPoint(grid->columnViewportPosition(0) + 5, 5));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(top).center());
    QCOMPARE(grid->Row(), 70000);
    QCOMPARE(grid->Col(), 0);
    QCOMPARE(f.Text1->text(), QStringLiteral("Produto 70001"));
    QCOMPARE(f.rowColChanges, (QList<QPair<int, int>>{{1, 1}}));
    // the row cut by the bottom edge comes into view when picked
    const int cut = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      QPoint(grid->columnViewportPosition(0) + 5, grid->viewport()->height() - 2));
    QCOMPARE(grid->Row(), 70000 + cut);
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 70001, 60000);
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())));
  }

  // Rows stored through the grid or the code join a windowed grid; rows
  // another station adds or deletes show at the next reading, as in any.
  void windowedGridFollowsRowsAddedAndDeleted() {
    addRowsUpTo100000();
    WindowFrom window(1000);
    FLista& f = shownList();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    forms::DBGrid* grid = f.DBGrid1;
    grid->SetAllowAddNew(true);
    grid->SetAllowDelete(true);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->Row(), 100000);  // the row to type a new one in
    QCOMPARE(grid->model()->headerData(grid->currentIndex().row(), Qt::Vertical).toString(), QStringLiteral("*"));
    QLineEdit* editor = typeInCell(grid, grid->currentIndex().row(), 0, QStringLiteral("Café"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(storedName(100001), QStringLiteral("Café"));
    QCOMPARE(grid->Model()->rowCount(), 100002);
    QCOMPARE(grid->Row(), 99999);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->Row(), 100001);
    QCOMPARE(grid->CellText(100000, 0), QStringLiteral("Café"));

    grid->SetRow(99999);
    pressRecordSelector(grid, grid->currentIndex().row());
    QCOMPARE(grid->Row(), 99999);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(storedName(100000), QStringLiteral("<none>"));
    QCOMPARE(grid->Row(), 99999);
    QCOMPARE(grid->CellText(99999, 0), QStringLiteral("Café"));
    QCOMPARE(f.Text1->text(), QStringLiteral("Café"));
    QCOMPARE(grid->verticalScrollBar()->maximum(),
             100002 - grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize());  // and the new row

    {
      dao::Database other = dao::OpenDatabase(dbPath);
      other.Execute(QStringLiteral("DELETE * FROM T WHERE Cod = 99999"));
      other.Execute(QStringLiteral("INSERT INTO T (Nome) VALUES ('Novo')"));
    }
    QCOMPARE(grid->Model()->rowCount(), 100001);  // the grid's rows until it reads them again
    f.Data1->Refresh();
    QCOMPARE(grid->Row(), 0);
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->Row(), 100000);  // the row to type a new one in
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(f.Text1->text(), QStringLiteral("Novo"));
    QCOMPARE(grid->CellText(99998, 0), QStringLiteral("Café"));
    QCOMPARE(grid->CellText(99997, 0), QStringLiteral("Produto 99998"));
    f.Data1->Recordset().FindFirst(QStringLiteral("Nome = ?"), {QStringLiteral("Produto 77777")});
    QCOMPARE(grid->Row(), 77776);
    QCOMPARE(grid->Col(), 2);  // where Ctrl+End took it
    QCOMPARE(grid->CellText(77776, 0), QStringLiteral("Produto 77777"));
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())));
  }

  // A windowed grid whose rows are all deleted, then only the row to type
  // a new one in.
  void windowedGridLeftEmpty() {
    WindowFrom window(0);
    FLista& f = shownList();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    forms::DBGrid* grid = f.DBGrid1;
    QVERIFY(grid->model() != grid->Model());  // shown through a window
    grid->SetAllowDelete(true);
    for (int i = 0; i < 3; ++i) {
      pressRecordSelector(grid, 0);
      QTest::keyClick(grid, Qt::Key_Delete);
    }
    QCOMPARE(storedCount(), 0);
    QCOMPARE(grid->model()->rowCount(), 0);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    grid->verticalScrollBar()->setValue(10);
    QCOMPARE(grid->Row(), -1);
    QCOMPARE(grid->verticalScrollBar()->maximum(), 0);
    grid->SetAllowAddNew(true);
    QCOMPARE(grid->model()->rowCount(), 1);
    QLineEdit* editor = typeInCell(grid, 0, 0, QStringLiteral("Arroz"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    f.Data1->UpdateRecord();
    QCOMPARE(storedCount(), 1);
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->CellText(0, 0), QStringLiteral("Arroz"));
  }

  void flexGridFilledFromCode() {
    forms::FlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(1);
    grid.SetTextMatrix(0, 1, QStringLiteral("Data"));
    grid.AddItem(QStringLiteral("\t05/03/2004\t10,00"));
    grid.AddItem(QStringLiteral("\t06/03/2004"));
    grid.SetColWidth(1, 90);
    QCOMPARE(grid.Rows(), 3);
    QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("10,00"));
    QCOMPARE(grid.TextMatrix(2, 2), QString());
    QCOMPARE(grid.ColWidth(1), 90);
    QVERIFY(!(grid.item(0, 1)->flags() & Qt::ItemIsSelectable));  // a fixed title row
    QVERIFY(grid.item(1, 1)->flags() & Qt::ItemIsSelectable);
    grid.SetRows(2);
    QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("05/03/2004"));
    grid.SetTextMatrix(5, 5, QStringLiteral("fora"));  // outside: ignored
    grid.Clear();
    QCOMPARE(grid.TextMatrix(0, 1), QString());
    QCOMPARE(grid.Rows(), 2);
  }

  // A cell shows its text on one line: whole when its column is wide
  // enough, else cut with "…" and whole in the cell's tool tip.
  void cellTextIsWholeOrInItsTip_data() {
    QTest::addColumn<bool>("bound");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("cut");
    for (bool bound : {false, true}) {
      const char* kind = bound ? "bound" : "flex";
      QTest::addRow("%s, fits", kind) << bound << QStringLiteral("Sal") << 200 << false;
      QTest::addRow("%s, time", kind) << bound << QStringLiteral("11:40:25") << 30 << true;
      QTest::addRow("%s, long account", kind)
          << bound << QStringLiteral("DESPESAS COM MANUTENÇÃO DO ESTABELECIMENTO E EQUIPAMENTOS") << 150 << true;
    }
  }
  void cellTextIsWholeOrInItsTip() {
    QFETCH(bool, bound);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, cut);
    forms::FlexGrid flex;
    QTableView* view = &flex;
    if (bound) {
      dao::OpenDatabase(dbPath).Execute(QStringLiteral("UPDATE T SET Nome = ? WHERE Cod = 1"), {text});
      view = forms::Get<FLista>().DBGrid1;
    } else {
      flex.SetTextMatrix(1, 1, text);
      flex.resize(400, 200);
    }
    const QModelIndex index = view->model()->index(bound ? 0 : 1, bound ? 0 : 1);
    view->setColumnWidth(index.column(), width);
    view->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QCOMPARE(index.data().toString(), text);
    QCOMPARE(forms::CellShowsWhole(view, index), !cut);
    QVERIFY(!view->wordWrap());  // one line, the rows being of one height
    QCOMPARE(view->textElideMode(), Qt::ElideRight);
    QCOMPARE(forms::test::CellTip(view, index) == text, cut);
  }

  // A column given less room than its caption is as wide as the caption.
  void columnHoldsItsCaption() {
    FLista& f = forms::Get<FLista>();
    const QString caption = QStringLiteral("Qtde Disponível");
    f.DBGrid1->SetColumns({{caption, QStringLiteral("Nome"), {}, 10}});
    QHeaderView* h = f.DBGrid1->horizontalHeader();
    const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    QVERIFY(h->sectionSize(0) >= QFontMetrics(h->font()).horizontalAdvance(caption) + margin);
  }

  // A grid of 100,000 rows makes only the rows shown or read.
  void flexGridFilledOnDemand() {
    forms::FlexGrid grid;
    grid.resize(400, 300);
    grid.SetCols(3);
    int asked = 0;
    grid.SetCellSource([&asked](int row, int col) {
      ++asked;
      return row == 0 || col == 0 ? QString() : QStringLiteral("%1/%2").arg(row).arg(col);
    });
    grid.SetRows(100001);
    grid.grab();
    QVERIFY2(grid.RowsMade() > 0 && grid.RowsMade() < 100, qPrintable(QString::number(grid.RowsMade())));
    QCOMPARE(grid.TextMatrix(99999, 2), QStringLiteral("99999/2"));
    QVERIFY(grid.item(5, 1)->flags() & Qt::ItemIsSelectable);
    QVERIFY(!(grid.item(5, 0)->flags() & Qt::ItemIsSelectable));  // the fixed column
    grid.SetTextMatrix(99999, 2, QStringLiteral("x"));
    QCOMPARE(grid.TextMatrix(99999, 2), QStringLiteral("x"));  // asked once, then kept
    QVERIFY(asked < 300);
    grid.SetCellSource([](int row, int) { return QString::number(row); });  // every row asked again
    QCOMPARE(grid.TextMatrix(99999, 2), QStringLiteral("99999"));
    grid.Clear();  // drops the source: rows not made yet come empty
    QCOMPARE(grid.TextMatrix(50000, 1), QString());
    QCOMPARE(grid.TextMatrix(99999, 2), QString());
  }
};

QTEST_MAIN(TstDataGrid)
#include "tst_datagrid.moc"
