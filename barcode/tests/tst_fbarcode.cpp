#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <optional>
#include <utility>

#include "barcode/FBarCode.h"
#include "barcode/PictureBox.h"
#include "barcode/Registro.h"
#include "barcode/tests/Leitor.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "platform/print/Printer.h"

using barcode::FBarCode;
using forms::ScriptedDialogs;

namespace {

const QString Amostra = QStringLiteral("036912151821242730");
const QString ErroImpressao =
    QStringLiteral("Erro na impressão!!! A impressora pode não estar configurada corretamente!!!");

// Chooses a count in the list as the user does.
void escolhe(FBarCode& f, int quantas) {
  f.Combo1->setCurrentIndex(quantas - 1);
  emit f.Combo1->activated(quantas - 1);
}

// Another window to leave for and come back from.
class Outra : public forms::Form {};

// Stands for the main window, which "Sair" brings back.
class Principal : public forms::Form {
 protected:
  void CreateControls() override { setObjectName(QStringLiteral("FPrincipal")); }
};

int visiveis(FBarCode& f) {
  int n = 0;
  for (int i = 1; i <= 20; ++i) n += f.Picture1[i]->isVisible() ? 1 : 0;
  return n;
}

// Where label i prints: the box's place, rows an inch apart from 980 twips.
QPointF ondeImprime(int i) { return QPointF(i % 2 ? 240 : 6120, 980 + 1440 * ((i - 1) / 2)); }

// What a scanner reads off each printed label, at a printer's resolution.
QList<QStringList> lidas(const print::Document& documento, const QList<print::Item>& itens) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("folha.pdf"));
  print::PdfBackend::WriteFile(documento, pdf);
  const QImage pagina = leitor::Paginas(pdf, 300).value(0);
  QList<QStringList> codigos;
  for (const print::Item& item : itens) codigos << leitor::Decodifica(pagina.copy(leitor::NaPagina(item.rect, 300)));
  return codigos;
}

}  // namespace

// Letter paper less quarter-inch margins: the sample code's right-hand
// labels run past A4's printable width.
const QSizeF Carta(8 * 1440, 10.5 * 1440);

class TstFBarCode : public QObject {
  Q_OBJECT
  std::unique_ptr<print::ScopedRecording> impressora;

 private slots:
  void init() {
    forms::DestroyAll();
    impressora = std::make_unique<print::ScopedRecording>(Carta);
  }
  void cleanup() {
    forms::DestroyAll();
    impressora.reset();
  }

  void registradaPeloNome() {
    barcode::RegistraJanelas();
    QVERIFY(forms::OpenRegistered(QStringLiteral("FBarCode")));
    QVERIFY(forms::IsLoaded<FBarCode>());
  }

  void abreComAmostra() {
    FBarCode& f = forms::Show<FBarCode>();
    QCOMPARE(f.Text1->text(), Amostra);
    QCOMPARE(f.Combo1->currentText(), QStringLiteral("20"));
    QCOMPARE(f.Combo1->count(), 20);
    QVERIFY(!f.CImprimir->isEnabled());
    QCOMPARE(f.NumEtiquetas, quint8(0));
    for (int i = 1; i <= 20; ++i) QCOMPARE(f.Picture1[i]->width(), 4995 / 15);  // nothing drawn
    QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(f.size(), QSize(11955 / 15, 8970 / 15));
  }

  // Without a title bar the white sheet still shows where it ends: a thin
  // dark line runs all round its edge, just inside it.
  void bordaFinaEscura() {
    FBarCode& f = forms::Show<FBarCode>();
    const QImage img = f.grab().toImage();
    const int w = img.width() - 1, h = img.height() - 1;
    const QPoint pontos[] = {{0, 0}, {w / 2, 0}, {w, 0}, {0, h / 2}, {w, h / 2}, {0, h}, {w / 2, h}, {w, h}};
    for (const QPoint& pt : pontos) QVERIFY2(qGray(img.pixel(pt)) < 100, qPrintable(QStringLiteral("%1,%2").arg(pt.x()).arg(pt.y())));
    // One pixel wide: the sheet is white again just inside.
    QCOMPARE(qGray(img.pixel(w / 2, 1)), 255);
  }

  // Five labels: three rows, the third with one; the list comes back to
  // "20" at the next activation while the count stays.
  void escolherQuantidadeGera() {
    FBarCode& f = forms::Show<FBarCode>();
    escolhe(f, 5);
    QCOMPARE(f.NumEtiquetas, quint8(5));
    QCOMPARE(f.Text2->text(), QStringLiteral("5"));
    for (int i = 1; i <= 20; ++i) QCOMPARE(f.Picture1[i]->isVisible(), i <= 5);
    QVERIFY(f.CImprimir->isEnabled());
    // Drawn boxes are as wide as the symbol and keep their place.
    QCOMPARE(f.Picture1[3]->pos(), QPoint(240 / 15, 1320 / 15));
    QCOMPARE(f.Picture1[3]->Image().width(), print::Code39Modules(Amostra.size()) * 4);
    forms::Show<Outra>();
    forms::Show<FBarCode>();
    QCOMPARE(f.Combo1->currentText(), QStringLiteral("20"));
    f.CGerar_Click();
    QCOMPARE(visiveis(f), 5);
  }

  void teclasNaListaDescartadas() {
    FBarCode& f = forms::Show<FBarCode>();
    forms::test::TypeText(f.Combo1->lineEdit(), QStringLiteral("7"));
    forms::test::TypeText(f.Combo1, QStringLiteral("7"));
    QCOMPARE(f.Combo1->currentText(), QStringLiteral("20"));
    QCOMPARE(f.NumEtiquetas, quint8(0));
  }

  void escFecha() {
    Principal& p = forms::Show<Principal>();
    FBarCode& f = forms::Show<FBarCode>();
    p.Hide();
    QTest::keyClick(f.Combo1->lineEdit(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!forms::IsLoaded<FBarCode>(), 60000);
    QVERIFY(!p.isVisible());  // this way the main window is not brought back
  }

  // Esc or "Sair" pressed while the labels are being drawn closes the
  // window there: no label box is drawn or shown afterwards, and the
  // window opens again as new.
  void fechaEnquantoDesenha_data() {
    QTest::addColumn<bool>("sair");
    QTest::newRow("Esc") << false;
    QTest::newRow("Sair") << true;
  }
  void fechaEnquantoDesenha() {
    QFETCH(bool, sair);
    forms::Show<Principal>();
    FBarCode& f = forms::Show<FBarCode>();
    // The press arrives while the fifth label is drawn.
    struct AoMostrar : QObject {
      std::function<void()> acao;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show && acao) std::exchange(acao, nullptr)();
        return false;
      }
    } aoMostrar;
    aoMostrar.acao = [&] {
      if (sair)
        QMetaObject::invokeMethod(f.CSair, &QPushButton::click, Qt::QueuedConnection);
      else
        QCoreApplication::postEvent(f.Combo1->lineEdit(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    f.Picture1[5]->installEventFilter(&aoMostrar);
    escolhe(f, 20);
    QTRY_VERIFY_WITH_TIMEOUT(!forms::IsLoaded<FBarCode>(), 60000);
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<barcode::PictureBox*>(w) || !w->isVisible());
    FBarCode& g = forms::Show<FBarCode>();
    QCOMPARE(g.NumEtiquetas, quint8(0));
    escolhe(g, 2);
    QCOMPARE(visiveis(g), 2);
  }

  void sairFechaEMostraPrincipal() {
    Principal& p = forms::Show<Principal>();
    FBarCode& f = forms::Show<FBarCode>();
    p.Hide();
    f.CSair->click();
    QVERIFY(!forms::IsLoaded<FBarCode>());
    QVERIFY(p.isVisible());
  }

  // A code a scanner would read as another: refused, the last labels stay.
  void codigoRecusado_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("number sign") << "12#34" << "\"#\"";
  }
  void codigoRecusado() {
    QFETCH(QString, codigo);
    QFETCH(QString, mensagem);
    FBarCode& f = forms::Show<FBarCode>();
    f.Text1->setText(QStringLiteral("7891234567895"));
    escolhe(f, 2);
    const QImage antes = f.Picture1[1]->Image();
    f.Text1->setText(codigo);
    {
      ScriptedDialogs d;
      d.Answer(forms::vbOK, mensagem);
      f.CGerar->click();
      QCOMPARE(d.Boxes().at(0).icon, int(forms::vbCritical));
    }
    QCOMPARE(f.NumEtiquetas, quint8(2));
    QCOMPARE(f.Picture1[1]->Image(), antes);
    print::ScopedRecording rec;
    f.CImprimir->click();
    QCOMPARE(rec.pages().at(0).items.size(), 2);
  }

  // A code too long for the page is drawn whole on screen; printing puts
  // down the labels that stay on the page, read back as the code, and
  // refuses the others with the longest length that would fit them all.
  void longoDemaisParaAPagina_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("quantas");
    QTest::addColumn<QSizeF>("pagina");
    QTest::addColumn<QList<int>>("impressas");
    QTest::addColumn<int>("maximo");
    const QSizeF a4;
    QTest::newRow("sample on A4: the left column") << Amostra << 20 << a4 << QList<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19} << 17;
    QTest::newRow("past the page's edge") << "12345678901234567890" << 2 << Carta << QList<int>{1} << 18;
    QTest::newRow("past it from the left column") << QString(40, QLatin1Char('7')) << 1 << a4 << QList<int>{} << 39;
  }
  void longoDemaisParaAPagina() {
    QFETCH(QString, codigo);
    QFETCH(int, quantas);
    QFETCH(QSizeF, pagina);
    QFETCH(QList<int>, impressas);
    QFETCH(int, maximo);
    print::ScopedRecording rec(pagina);
    FBarCode& f = forms::Show<FBarCode>();
    f.Text1->setText(codigo);
    {
      ScriptedDialogs nada;
      escolhe(f, quantas);
    }
    if (QTest::currentDataTag() == QLatin1String("sample on A4: the left column")) {
      const QString png = qEnvironmentVariable("BALCORA_GRAB");
      if (!png.isEmpty()) f.grab().save(png);
    }
    QCOMPARE(visiveis(f), quantas);
    for (int i = 1; i <= quantas; ++i) QCOMPARE(f.Picture1[i]->Image().width(), print::Code39Modules(codigo.size()) * 4);
    {
      ScriptedDialogs d;
      d.Answer(forms::vbOK, QStringLiteral("no máximo %1 caracteres").arg(maximo));
      f.CImprimir->click();
      QCOMPARE(d.Boxes().at(0).icon, int(forms::vbCritical));
    }
    QVERIFY(f.CGerar->isVisible() && f.Text1->isVisible());
    if (impressas.isEmpty()) {
      QVERIFY(rec.documents().isEmpty());
      return;
    }
    QCOMPARE(rec.pages().size(), 1);
    const QList<print::Item> itens = rec.pages().at(0).ofKind(print::Item::Kind::Picture);
    QCOMPARE(itens.size(), impressas.size());
    for (int k = 0; k < impressas.size(); ++k) {
      QCOMPARE(itens.at(k).rect.topLeft(), ondeImprime(impressas.at(k)));
      QVERIFY(itens.at(k).rect.right() <= rec.documents().at(0).pageSize.width());
    }
    QCOMPARE(lidas(rec.documents().at(0), itens), QList<QStringList>(itens.size(), {codigo}));
  }

  void vazioImprimeEmBranco() {
    FBarCode& f = forms::Show<FBarCode>();
    f.Text1->clear();
    escolhe(f, 3);
    print::ScopedRecording rec;
    f.CImprimir->click();
    const QList<print::Item> itens = rec.pages().at(0).items;
    QCOMPARE(itens.size(), 3);
    QCOMPARE(itens.at(0).rect.size(), QSizeF(4995, 735));
  }

  void falhaDaImpressora() {
    FBarCode& f = forms::Show<FBarCode>();
    escolhe(f, 1);
    print::ScopedRecording rec;
    rec.failNextSend(QStringLiteral("sem papel"));
    ScriptedDialogs d;
    d.Answer(forms::vbOK, ErroImpressao);
    f.CImprimir->click();
    QVERIFY(f.CGerar->isVisible() && f.Text1->isVisible() && f.CSair->isVisible());
  }

  // The whole sheet on paper: 20 labels at their places, each read by a
  // scanner as the code, and the window's controls shown again.
  void folhaImpressaLida_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("quantas");
    QTest::addColumn<QSizeF>("pagina");
    const QSizeF a4;  // the recording backend's own: A4 less quarter-inch margins
    QTest::newRow("sample, 20 labels, letter") << Amostra << 20 << Carta;
    QTest::newRow("longest on a page, one label") << "ABCDEFGHIJ0123456789" << 1 << a4;
    QTest::newRow("digits") << "0123456789" << 2 << a4;
    QTest::newRow("letters A-J") << "ABCDEFGHIJ" << 2 << a4;
    QTest::newRow("letters K-T") << "KLMNOPQRST" << 2 << a4;
    QTest::newRow("letters U-Z, lower case") << "uvwxyz" << 2 << a4;
    QTest::newRow("signs and blank") << "A-B.C D$E/F+G%H" << 3 << a4;
    QTest::newRow("longest code on A4") << "ABCDEFGHIJ0123456" << 4 << a4;
  }
  void folhaImpressaLida() {
    QFETCH(QString, codigo);
    QFETCH(int, quantas);
    QFETCH(QSizeF, pagina);
    print::ScopedRecording rec(pagina);
    FBarCode& f = forms::Show<FBarCode>();
    f.Text1->setText(codigo);
    escolhe(f, quantas);
    f.CImprimir->click();
    QVERIFY(f.CGerar->isVisible() && f.Label1->isVisible() && f.Label2->isVisible());
    QCOMPARE(rec.documents().size(), 1);
    QCOMPARE(rec.pages().size(), 1);
    const QList<print::Item> itens = rec.pages().at(0).ofKind(print::Item::Kind::Picture);
    QCOMPARE(itens.size(), quantas);
    const double largura = print::Code39Modules(codigo.size()) * 20.0;  // modules of one point
    for (int i = 1; i <= quantas; ++i)
      QCOMPARE(itens.at(i - 1).rect, QRectF(ondeImprime(i), QSizeF(largura, 735)));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("folha.pdf"));
    print::PdfBackend::WriteFile(rec.documents().at(0), pdf);
    QCOMPARE(leitor::Info(pdf).value(QStringLiteral("Pages")), QStringLiteral("1"));
    QVERIFY(leitor::Info(pdf).value(QStringLiteral("Page size")).contains(QStringLiteral("(A4)")));
    QCOMPARE(leitor::Paginas(pdf, 300).size(), 1);
    QCOMPARE(lidas(rec.documents().at(0), itens), QList<QStringList>(quantas, {codigo.toUpper()}));
  }
};

QTEST_MAIN(TstFBarCode)
#include "tst_fbarcode.moc"
