/*
 * Tests FBarCode's Code 128 design panel and its menu actions that copy and save a label image.
 * Every test opens the window through abre, which replaces AbreArquivo with a recorder, so
 * "Display after Save" shows up as a list of paths and no file is opened. init installs a
 * letter-sized recording printer and points store::PastaDados at a temporary directory held by the
 * test object. Saved files are checked by decoding them with the leitor helpers and by comparing
 * their raw pixels.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include "barcode/FBarCode.h"
#include "barcode/GIF.h"
#include "barcode/PictureBox.h"
#include "barcode/Code128.h"
#include "barcode/tests/Leitor.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "platform/print/Backend.h"
#include "store/Pastas.h"

using barcode::FBarCode;
using forms::ScriptedDialogs;

namespace {

// The code the window opens with, which the Code 128 panel also encodes.
const QString Amostra = QStringLiteral("036912151821242730");


// Packs the image into R,G,B bytes row by row, dropping the padding at the end of each scanline.
// This gives the form that leitor::PixelsRgb results are compared against.
QByteArray rgb(const QImage& img) {
  const QImage r = img.convertToFormat(QImage::Format_RGB888);
  QByteArray out;
  for (int y = 0; y < r.height(); ++y) out.append(reinterpret_cast<const char*>(r.constScanLine(y)), r.width() * 3);
  return out;
}


}  // namespace

class TstFBarCodeImagem : public QObject {
  Q_OBJECT
  std::unique_ptr<print::ScopedRecording> impressora;
  // One directory for the whole test object, so files saved by earlier tests are still there in
  // later ones.
  QTemporaryDir dir;
  // Paths handed to AbreArquivo, cleared in init so each test sees only its own.
  QStringList abertos;

  FBarCode& abre() {
    FBarCode& f = forms::Show<FBarCode>();
    f.AbreArquivo = [this](const QString& caminho) { abertos << caminho; };
    return f;
  }

 private slots:
  void init() {
    forms::DestroyAll();
    // Letter less quarter-inch margins: the sample code's labels fit it.
    impressora = std::make_unique<print::ScopedRecording>(QSizeF(8 * 1440, 10.5 * 1440));
    // Redirects the data folder so that the ExportedImages folder the first save dialog proposes
    // lies under dir.
    store::PastaDados = dir.path();
    abertos.clear();
  }
  void cleanup() {
    forms::DestroyAll();
    impressora.reset();
  }

  // The three frames and both popup menus start hidden; the panel defaults to Medium bars and Bold
  // text.
  void painelOculto() {
    FBarCode& f = abre();
    for (QWidget* w : {static_cast<QWidget*>(f.Frame1), static_cast<QWidget*>(f.Frame2),
                       static_cast<QWidget*>(f.Frame3)})
      QVERIFY(!w->isVisible());
    QVERIFY(!f.mnucp->isVisible());
    QVERIFY(!f.mnucp1->isVisible());
    QCOMPARE(f.cboBarSize->currentText(), QStringLiteral("Medium"));
    QCOMPARE(f.cboTextStyle->currentText(), QStringLiteral("Bold"));
    QCOMPARE(f.mnuCopyImage1->text(), QStringLiteral("Copy  Bar of Code 128 to Clip Board"));
  }

  // The caption box's text flips between No Caption and Show Text Caption on each click. While it
  // reads No Caption the alignment box is hidden and unchecked. Clicking the alignment box flips
  // its own text from Top to Bottom Align Caption.
  void legendasDoPainel() {
    FBarCode& f = abre();
    f.checkBarCaption->click();
    QCOMPARE(f.checkBarCaption->text(), QStringLiteral("No Caption"));
    QVERIFY(!f.chkTextAlignment->isChecked());
    QVERIFY(f.chkTextAlignment->isHidden());
    QCOMPARE(f.chkTextAlignment->text(), QStringLiteral("Top Align Caption"));
    f.checkBarCaption->click();
    QCOMPARE(f.checkBarCaption->text(), QStringLiteral("Show Text Caption"));
    QVERIFY(!f.chkTextAlignment->isHidden());
    QVERIFY(!f.chkTextAlignment->isChecked());
    f.chkTextAlignment->click();
    QCOMPARE(f.chkTextAlignment->text(), QStringLiteral("Bottom Align Caption"));
  }

  // The design settings draw the code with module 2, bold caption below,
  // in the first label box, read back by a scanner.
  void code128ComOPainel() {
    // No answers are scripted, because a valid code should raise no box.
    FBarCode& f = abre();
    ScriptedDialogs caixas;
    f.pGenerateBar128();
    for (int i = 1; i <= 12; ++i) QVERIFY(f.Picture1[i]->isVisible());
    const barcode::BarCodeParams& p = barcode::ParamBarras128;
    QCOMPARE(p.Text, Amostra);
    QCOMPARE(p.Caption, Amostra);
    QCOMPARE(p.BarWidth, 2);
    QCOMPARE(p.FontStyle, 1);
    QCOMPARE(p.CaptionPosition, 1);
    QCOMPARE(p.FontName, QStringLiteral("Courier New"));
    QCOMPARE(p.CaptionColor, barcode::Rgb(0, 0, 255));
    // At module 2 this is 2*(11*19+24)=466 pixels.
    QCOMPARE(p.OutWidth, 2 * (11 * 19 + 24));
    QCOMPARE(leitor::Decodifica(f.Picture1[1]->Image(), "code128"), QStringList{Amostra});
    // The box shows the whole drawing.
    QVERIFY(f.Picture1[1]->width() >= p.Left + p.OutWidth);
    QVERIFY(f.Picture1[1]->height() >= p.Top + p.OutHeight);

    // "Large", caption above, no bold: the same code read back, module 3.
    f.cboBarSize->setCurrentIndex(2);
    f.cboTextStyle->setCurrentIndex(1);
    f.chkTextAlignment->click();
    f.pGenerateBar128();
    QCOMPARE(p.BarWidth, 3);
    QCOMPARE(p.FontStyle, 2);
    QCOMPARE(p.CaptionPosition, 2);
    QCOMPARE(leitor::Decodifica(f.Picture1[1]->Image(), "code128"), QStringList{Amostra});
    // Code 39 labels come back at their own height afterwards.
    f.CGerar_Click();
    QCOMPARE(f.Picture1[1]->height(), 735 / 15);
  }

  // A refused character shows the error text in an OK-only box under the application title and
  // leaves no readable symbol. An empty code then adds no second box.
  void recusaMostraOTexto() {
    FBarCode& f = abre();
    f.Text1->setText(QStringLiteral("café"));
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Error(54548):Illegal character for this symbology specified."));
    f.pGenerateBar128();
    QCOMPARE(caixas.Boxes().first().buttons, int(forms::vbOKOnly));
    QCOMPARE(caixas.Boxes().first().title, forms::AppTitle());
    QVERIFY(leitor::Decodifica(f.Picture1[1]->Image(), "code128").isEmpty());
    // An empty code draws nothing and says nothing.
    f.Text1->clear();
    f.pGenerateBar128();
    QCOMPARE(caixas.Boxes().size(), 1);
  }

  // The clipboard must hold the box's ScreenImage; both sides are compared as RGB32 so that only
  // the pixels count.
  void copiaParaAreaDeTransferencia() {
    FBarCode& f = abre();
    f.pGenerateBar128();
    f.mnuCopyImage1->trigger();
    QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             f.Picture1[1]->ScreenImage().convertToFormat(QImage::Format_RGB32));
  }

  // A copied or saved label is the box as it stands on screen, at its own
  // pixel size; a Code 128 symbol, whose modules are whole pixels, is still
  // read by a scanner off it.
  void imagemNoTamanhoDaCaixa_data() {
    QTest::addColumn<bool>("code128");
    QTest::newRow("Code 39 label") << false;
    QTest::newRow("Code 128") << true;
  }
  // Menu 1 serves Code 128 and menu 2 serves Code 39 labels. Filter index 1 picks BMP, and the
  // reloaded file must equal the copy.
  void imagemNoTamanhoDaCaixa() {
    QFETCH(bool, code128);
    FBarCode& f = abre();
    if (code128)
      f.pGenerateBar128();
    else
      f.CGerar_Click();
    const QSize tamanho = f.Picture1[1]->size();
    (code128 ? f.mnuCopyImage1 : f.mnuCopyImage2)->trigger();
    const QImage copia = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copia.size(), tamanho);
    QCOMPARE(copia, f.Picture1[1]->grab().toImage().convertToFormat(QImage::Format_RGB32));
    if (code128) QCOMPARE(leitor::Decodifica(copia, "code128"), QStringList{Amostra});
    ScriptedDialogs caixas;
    caixas.AnswerSaveFile(dir.filePath(QStringLiteral("etiqueta.bmp")), 1);
    (code128 ? f.mnuSaveImage1 : f.mnuSaveImage2)->trigger();
    const QImage salva(dir.filePath(QStringLiteral("etiqueta.bmp")));
    QCOMPARE(salva.convertToFormat(QImage::Format_RGB32), copia);
  }

  // Each file type writes what an independent reader sees as the box's
  // pixels; the next dialog opens in the folder of the last save.
  void salvaComoBmpEGif() {
    FBarCode& f = abre();
    f.pGenerateBar128();
    const QImage imagem = f.Picture1[1]->ScreenImage();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("saida")));
    const QString pasta = dir.filePath(QStringLiteral("saida"));
    // Three saves answered with filter indexes 1 to 3: bmp, gif and transparent gif, in the
    // filter's order.
    ScriptedDialogs caixas;
    caixas.AnswerSaveFile(pasta + QStringLiteral("/etiqueta.bmp"), 1)
        .AnswerSaveFile(pasta + QStringLiteral("/etiqueta.gif"), 2)
        .AnswerSaveFile(pasta + QStringLiteral("/transparente.gif"), 3);
    f.mnuSaveImage1->trigger();
    f.mnuSaveImage1->trigger();
    f.mnuSaveImage1->trigger();

    const QList<forms::SaveFileRequest>& pedidos = caixas.SaveRequests();
    QCOMPARE(pedidos.size(), 3);
    // The first dialog opens in ExportedImages under the data folder and proposes Picture1. Later
    // dialogs open in the folder last saved to, with a trailing slash.
    QCOMPARE(pedidos[0].folder, store::CaminhoArquivo(dir.path(), QStringLiteral("ExportedImages")));
    QCOMPARE(pedidos[0].fileName, QStringLiteral("Picture1"));
    QCOMPARE(pedidos[0].filterIndex, 1);
    QCOMPARE(pedidos[0].filter,
             QStringLiteral("Bitmaps (*.bmp)|*.bmp|Gif (*.gif)|*.gif|Transparent Gif (*.gif)|*.gif"));
    QVERIFY(pedidos[0].confirmOverwrite);
    QCOMPARE(pedidos[1].folder, pasta + QStringLiteral("/"));
    QCOMPARE(f.UltimaPastaSalva, pasta + QStringLiteral("/"));

    QCOMPARE(leitor::PixelsRgb(pasta + QStringLiteral("/etiqueta.bmp")), rgb(imagem));
    // The GIF is compared with the colours that ToIndexed gives, since reducing to a palette can
    // change pixels.
    QCOMPARE(leitor::PixelsRgb(pasta + QStringLiteral("/etiqueta.gif")), leitor::CoresDoGif(barcode::GIF::ToIndexed(imagem)));
    QFile gif(pasta + QStringLiteral("/etiqueta.gif"));
    QVERIFY(gif.open(QIODevice::ReadOnly));
    QCOMPARE(gif.read(6), QByteArray("GIF87a"));
    // "Transparent Gif": GIF89a, the top-left pixel's colour (white, the
    // last of the 125) transparent.
    QFile trans(pasta + QStringLiteral("/transparente.gif"));
    QVERIFY(trans.open(QIODevice::ReadOnly));
    const QByteArray t = trans.readAll();
    QCOMPARE(t.left(6), QByteArray("GIF89a"));
    QCOMPARE(t.mid(781, 8), QByteArray("\x21\xF9\x04\x09\x00\x00\x7C\x00", 8));
    // identify's %A alpha report counts as transparency when it starts with True or Blend; the
    // test fails when ImageMagick is not installed.
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    QVERIFY2(!identify.isEmpty(), "identify is missing: install imagemagick (tools/deps.sh)");
    QVERIFY(leitor::Roda(identify, {QStringLiteral("-format"), QStringLiteral("%A"), pasta + QStringLiteral("/transparente.gif")})
                .startsWith(QStringLiteral("True")) ||
            leitor::Roda(identify, {QStringLiteral("-format"), QStringLiteral("%A"), pasta + QStringLiteral("/transparente.gif")})
                .startsWith(QStringLiteral("Blend")));

    // "Display after Save" opened each file saved.
    QCOMPARE(abertos, (QStringList{pasta + QStringLiteral("/etiqueta.bmp"), pasta + QStringLiteral("/etiqueta.gif"),
                                   pasta + QStringLiteral("/transparente.gif")}));
  }

  // A cancel writes and opens nothing and keeps the last folder; a failed
  // save says why and opens nothing either.
  void cancelaOuFalha() {
    // A cancel must keep UltimaPastaSalva as set and leave no override cursor behind.
    FBarCode& f = abre();
    f.pGenerateBar128();
    f.UltimaPastaSalva = dir.path() + QStringLiteral("/");
    ScriptedDialogs caixas;
    caixas.CancelSaveFile();
    f.mnuSaveImage1->trigger();
    QVERIFY(abertos.isEmpty());
    QCOMPARE(f.UltimaPastaSalva, dir.path() + QStringLiteral("/"));
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // Saving both BMP and GIF into a missing folder reports the error, opens nothing and creates
    // no folder.
    for (int tipo : {1, 2}) {
      caixas.AnswerSaveFile(dir.filePath(QStringLiteral("nao/existe/x.gif")), tipo)
          .Answer(forms::vbOK, QStringLiteral("Error saving file: 76 - Path not found"));
      f.mnuSaveImage1->trigger();
    }
    QVERIFY(abertos.isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nao"))));

    // Unchecked "Display after Save": saved, not opened.
    f.ChkExecute->setChecked(false);
    caixas.AnswerSaveFile(dir.filePath(QStringLiteral("quieto.bmp")), 1);
    f.mnuSaveImage1->trigger();
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("quieto.bmp"))));
    QVERIFY(abertos.isEmpty());
  }

  // A chosen name is only ever a file name: quotes, blanks and shell signs
  // make a file of exactly that name and run nothing.
  void nomeEscolhidoEApenasNome() {
    FBarCode& f = abre();
    f.pGenerateBar128();
    // The name mixes a quote, an accented letter, command substitution, backticks and an
    // ampersand. The file must exist under exactly that name in dir and be the only path handed to
    // AbreArquivo.
    const QString nome = QStringLiteral("d'Ávila $(touch pwned); `x` & y.gif");
    ScriptedDialogs caixas;
    caixas.AnswerSaveFile(dir.filePath(nome), 2);
    f.mnuSaveImage2->trigger();
    QVERIFY(QFileInfo::exists(dir.filePath(nome)));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFileInfo::exists(QStringLiteral("pwned")));
    QCOMPARE(abertos, QStringList{dir.filePath(nome)});
  }

  // Draws the Code 39 labels, then the Code 128 symbol, with Frame2 shown. When BALCORA_GRAB names
  // a file the window is saved there; otherwise the test only checks that a grab is taken.
  void janelaComoPng() {
    FBarCode& f = abre();
    f.CGerar_Click();
    f.pGenerateBar128();
    f.Frame2->show();
    QApplication::processEvents();
    const QString png = qEnvironmentVariable("BALCORA_GRAB");
    if (!png.isEmpty()) f.grab().save(png);
    QVERIFY(!f.grab().isNull());
  }
};

QTEST_MAIN(TstFBarCodeImagem)
#include "tst_fbarcode_imagem.moc"
