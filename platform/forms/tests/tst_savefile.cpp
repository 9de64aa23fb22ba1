/*
 * Tests forms::SaveFileName two ways. One is a real QFileDialog, handled from a WhenShown callback
 * that reads its filters and proposed file, picks a filter and types a name. The other is
 * ScriptedDialogs, which answers from a queue and records each request. Both return a
 * SaveFileChoice with the path, the filter index counted from 1 and a cancelled flag.
 */
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/forms/Dialogs.h"
#include "platform/forms/TestSupport.h"

// The Save As dialog as the program shows it, driven as a user does, and
// the scripted stand-in the tests use.
class TstSaveFile : public QObject {
  Q_OBJECT

  static forms::SaveFileRequest pedido(const QString& pasta) {
    forms::SaveFileRequest r;
    r.folder = pasta;
    r.fileName = QStringLiteral("Picture1");
    // Description and pattern pairs split on '|', giving three filters. So filterIndex runs from 1
    // to 3, and 1 selects Bitmaps.
    r.filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp|Gif (*.gif)|*.gif|Transparent Gif (*.gif)|*.gif");
    r.filterIndex = 1;
    return r;
  }

 private slots:
  void dialogoReal() {
    QTemporaryDir dir;
    QStringList filtros;
    QString proposto;
    // The callback runs while SaveFileName's dialog is open, and accepting or rejecting the dialog
    // ends the call.
    forms::test::WhenShown<QFileDialog>([&](QFileDialog* d) {
      filtros = d->nameFilters();
      proposto = d->selectedFiles().value(0);
      QCOMPARE(d->selectedNameFilter(), QStringLiteral("Bitmaps (*.bmp)"));
      QCOMPARE(d->windowTitle(), forms::AppTitle());
      d->selectNameFilter(QStringLiteral("Transparent Gif (*.gif)"));
      // The user types the name into the dialog's name box.
      auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(nome);
      nome->setText(QStringLiteral("etiqueta.gif"));
      QMetaObject::invokeMethod(d, "accept");
    });
    const forms::SaveFileChoice c = forms::SaveFileName(pedido(dir.path()));
    QCOMPARE(filtros, (QStringList{QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("Gif (*.gif)"),
                                   QStringLiteral("Transparent Gif (*.gif)")}));
    // The proposed file is the folder plus fileName. QFileInfo compares them as paths, not as
    // strings.
    QCOMPARE(QFileInfo(proposto), QFileInfo(dir.filePath(QStringLiteral("Picture1"))));
    QVERIFY(!c.cancelled);
    // The third filter was chosen, counting from 1.
    QCOMPARE(c.filterIndex, 3);
    QCOMPARE(QDir::fromNativeSeparators(c.path), dir.filePath(QStringLiteral("etiqueta.gif")));

    forms::test::WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
    QVERIFY(forms::SaveFileName(pedido(dir.path())).cancelled);
  }

  void roteirizado() {
    forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
    // One accepted answer, then one cancel. A third request finds nothing queued.
    caixas.AnswerSaveFile(QStringLiteral("/tmp/a.bmp"), 1).CancelSaveFile();
    const forms::SaveFileChoice a = forms::SaveFileName(pedido(QStringLiteral("/tmp")));
    QVERIFY(!a.cancelled);
    QCOMPARE(a.path, QStringLiteral("/tmp/a.bmp"));
    QVERIFY(forms::SaveFileName(pedido(QStringLiteral("/tmp"))).cancelled);
    QVERIFY(caixas.Failures().isEmpty());
    // One more than scripted: cancelled, and a failure of the test.
    QVERIFY(forms::SaveFileName(pedido(QStringLiteral("/tmp"))).cancelled);
    QCOMPARE(caixas.Failures().size(), 1);
    // Every request is kept, the unscripted one too.
    QCOMPARE(caixas.SaveRequests().size(), 3);
    QCOMPARE(caixas.SaveRequests().first().fileName, QStringLiteral("Picture1"));
  }
};

QTEST_MAIN(TstSaveFile)
#include "tst_savefile.moc"
