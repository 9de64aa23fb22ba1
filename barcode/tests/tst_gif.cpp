/*
 * Tests a GIF writer by saving small pictures into a temporary folder and checking the bytes it
 * writes: the 87a or 89a header, the 256-entry fixed colour table, the image descriptor and the
 * LZW data. They also check the transparency extension, an indexed picture's own palette, and
 * nearest-colour matching through ToIndexed, with an independent reader as the reference. Further
 * tests cover the Progress signal's percentages and a second save refused while one is running.
 * The last ones cover failed writes, which leave no partial file, and replacing a longer existing
 * file. Each test builds its own GIF object but shares the class's temporary folder.
 */
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

#include "barcode/GIF.h"
#include "barcode/tests/Leitor.h"

using barcode::GIF;

namespace {

// Each value is kept as its low byte only, so expected widths built from it (see exemplos) hold
// only for pictures under 256 pixels wide.
QByteArray bytes(std::initializer_list<int> list) {
  QByteArray b;
  for (int v : list) b.append(char(v));
  return b;
}

// An unreadable file gives an empty array, so the comparisons that follow fail instead of the test
// crashing.
QByteArray le(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// A picture of the given colour indices of the fixed table, one row.
QImage linha(std::initializer_list<int> indices) {
  const QVector<QRgb> t = GIF::FixedTable();
  QImage img(int(indices.size()), 1, QImage::Format_RGB32);
  int x = 0;
  for (int i : indices) img.setPixel(x++, 0, t[i]);
  return img;
}



// 6 signature bytes plus 7 of the screen descriptor, 256 × 3 table bytes, 10 of the image
// descriptor and the code-size byte: the LZW blocks start at byte 792.
constexpr int ImageData = 13 + 768 + 10 + 1;  // GIF87a: after the code size

}  // namespace

class TstGif : public QObject {
  Q_OBJECT
  QTemporaryDir dir;

  QString caminho(const QString& nome) { return dir.filePath(nome); }

 private slots:
  void exemplos_data() {
    QTest::addColumn<QImage>("figura");
    QTest::addColumn<QByteArray>("dados");
    // Nine-bit codes packed low bit first: clear 256, 5, 7, end 257. For example 0x0B is the clear
    // code's top bit plus 5 shifted left once. 0x05 is the block length and 0x00 ends the blocks.
    QTest::newRow("5 and 7") << linha({5, 7}) << bytes({0x05, 0x00, 0x0B, 0x1C, 0x08, 0x08, 0x00, 0x3B});
    // Clear, 9, then 258 (the first new entry, "9 9"), then end 257. The byte 0x0C mixes the top
    // of 258 with the start of 257.
    QTest::newRow("three of 9") << linha({9, 9, 9}) << bytes({0x05, 0x00, 0x13, 0x08, 0x0C, 0x08, 0x00, 0x3B});
  }

  // The worked pictures, byte for byte, header to trailer.
  void exemplos() {
    QFETCH(QImage, figura);
    QFETCH(QByteArray, dados);
    GIF gif;
    const QString nome = caminho(QStringLiteral("ex.gif"));
    QVERIFY(gif.SaveGIF(figura, nome));
    const QByteArray f = le(nome);
    QCOMPARE(f.left(6), QByteArray("GIF87a"));
    // Packed byte 0xF7 declares a global table of 2^(7+1) = 256 entries. Background index and
    // aspect are 0.
    QCOMPARE(f.mid(6, 7), bytes({figura.width(), 0, 1, 0, 0xF7, 0, 0}));
    QByteArray tabela;
    for (QRgb c : GIF::FixedTable()) tabela += bytes({qRed(c), qGreen(c), qBlue(c)});
    QCOMPARE(f.mid(13, 768), tabela);
    QCOMPARE(f.mid(781, 11), bytes({0x2C, 0, 0, 0, 0, figura.width(), 0, 1, 0, 0x07, 8}));
    QCOMPARE(f.mid(ImageData), dados);
  }

  void transparente() {
    GIF gif;
    const QString nome = caminho(QStringLiteral("t.gif"));
    // Blue (0, 0, 255) is entry 100 of the fixed table.
    QVERIFY(gif.SaveGIF(linha({5, 100}), nome, true, barcode::Rgb(0, 0, 255)));
    QByteArray f = le(nome);
    QCOMPARE(f.left(6), QByteArray("GIF89a"));
    // Graphic control extension: the packed 0x09 sets the transparency flag with disposal 2, the
    // delay is zero, and the transparent index is 100. The image separator follows at 781 + 8 =
    // 789.
    QCOMPARE(f.mid(781, 8), bytes({0x21, 0xF9, 0x04, 0x09, 0, 0, 100, 0}));
    QCOMPARE(f.at(789), char(0x2C));
    // A colour no entry has: index 0.
    QVERIFY(gif.SaveGIF(linha({5, 100}), nome, true, barcode::Rgb(1, 2, 3)));
    QCOMPARE(le(nome).mid(781, 8), bytes({0x21, 0xF9, 0x04, 0x09, 0, 0, 0, 0}));
    // Without transparency the colour is not used.
    QVERIFY(gif.SaveGIF(linha({5, 100}), nome, false, barcode::Rgb(0, 0, 255)));
    QCOMPARE(le(nome).left(6), QByteArray("GIF87a"));
    // With no extension, the descriptor sits straight after the table, as in the 87a file.
    QCOMPARE(le(nome).at(781), char(0x2C));
  }

  void indexadaGuardaSuasCores() {
    QImage img(3, 2, QImage::Format_Indexed8);
    img.setColorTable({qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(250, 1, 2)});
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) img.setPixel(x, y, uint((x + y) % 3));
    GIF gif;
    const QString nome = caminho(QStringLiteral("i.gif"));
    QVERIFY(gif.SaveGIF(img, nome));
    const QByteArray f = le(nome);
    // The picture's own three colours go first in the table in place of the fixed one, and the
    // following entries are zero.
    QCOMPARE(f.mid(13, 9), bytes({10, 20, 30, 40, 50, 60, 250, 1, 2}));
    QCOMPARE(f.mid(22, 3), bytes({0, 0, 0}));
    // Pixels are (x + y) % 3, so row 0 reads indices 0,1,2 and row 1 reads 1,2,0.
    QCOMPARE(leitor::PixelsRgb(nome), bytes({10, 20, 30, 40, 50, 60, 250, 1, 2, 40, 50, 60, 250, 1, 2, 10, 20, 30}));
  }

  // An independent reader sees the same pixels: a one-pixel-wide picture,
  // rows that fill the dictionary many times over, and all 125 colours.
  void imageMagickLe_data() {
    QTest::addColumn<QImage>("figura");
    QImage estreita(1, 13, QImage::Format_RGB32);
    for (int y = 0; y < 13; ++y) estreita.setPixel(0, y, qRgb(y * 20, 255 - y * 19, 128));
    QTest::newRow("one pixel wide") << estreita;
    QImage cheia(3000, 7, QImage::Format_RGB32);
    quint32 s = 12345;
    for (int y = 0; y < cheia.height(); ++y)
      for (int x = 0; x < cheia.width(); ++x) {
        // Linear congruential generator with a fixed seed, so every run writes the same picture:
        // three rows of near-random colours out of 125, then four rows out of only 3.
        s = s * 1103515245u + 12345u;
        cheia.setPixel(x, y, GIF::FixedTable()[(s >> 16) % (y < 3 ? 125 : 3)]);
      }
    QTest::newRow("dictionary refilled") << cheia;
    // None of these colours need be in the fixed table. The reference below is ToIndexed's result,
    // so the file must match the matching, not the source colours.
    QImage gradiente(256, 40, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 256; ++x) gradiente.setPixel(x, y, qRgb(x, (y * 37) % 256, 255 - x));
    QTest::newRow("matched colours") << gradiente;
  }

  void imageMagickLe() {
    QFETCH(QImage, figura);
    GIF gif;
    const QString nome = caminho(QStringLiteral("m.gif"));
    QVERIFY(gif.SaveGIF(figura, nome));
    const GIF::Indexed pic = GIF::ToIndexed(figura);
    QCOMPARE(leitor::PixelsRgb(nome), leitor::CoresDoGif(pic));
  }

  void coresMaisProximas() {
    const GIF::Indexed pic = GIF::ToIndexed(linha({0, 124}).copy());
    QCOMPARE(uchar(pic.pixels[0]), 0);
    QCOMPARE(uchar(pic.pixels[1]), 124);
    QImage img(3, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(70, 100, 250));   // 64, 128, 255
    img.setPixel(1, 0, qRgb(255, 255, 255));  // white: the last colour
    img.setPixel(2, 0, qRgb(0, 0, 255));      // blue
    const GIF::Indexed m = GIF::ToIndexed(img);
    // The expected index reads the matched levels as red + 5·green + 25·blue: 1 + 5·2 + 25·4 =
    // 111. Blue alone is 25·4 = 100.
    QCOMPARE(uchar(m.pixels[0]), 25 * 4 + 5 * 2 + 1);
    QCOMPARE(uchar(m.pixels[1]), 124);
    QCOMPARE(uchar(m.pixels[2]), 100);
    // Entries past the 125 colours are filled with black.
    QCOMPARE(m.table[125], qRgb(0, 0, 0));
    QCOMPARE(m.table[255], qRgb(0, 0, 0));
  }

  void progresso_data() {
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QList<int>>("avisos");
    QTest::newRow("9 rows") << 9 << QList<int>{};
    // A signal every tenth row, as a rounded percentage of the rows: 10/25 = 40, 20/25 = 80. Nine
    // rows never reach ten, so there is none.
    QTest::newRow("25 rows") << 25 << QList<int>{40, 80};
    QTest::newRow("30 rows") << 30 << QList<int>{33, 67, 100};
  }

  void progresso() {
    QFETCH(int, linhas);
    QFETCH(QList<int>, avisos);
    QImage img(4, linhas, QImage::Format_RGB32);
    img.fill(Qt::white);
    GIF gif;
    QSignalSpy spy(&gif, &GIF::Progress);
    QVERIFY(gif.SaveGIF(img, caminho(QStringLiteral("p.gif"))));
    QList<int> vistos;
    for (const auto& args : spy) vistos << args.at(0).toInt();
    QCOMPARE(vistos, avisos);
  }

  // A save on an object already saving is turned away; the first goes on.
  void ocupado() {
    QImage img(4, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    GIF gif;
    QList<bool> segundos;
    connect(&gif, &GIF::Progress, this,
            [&] { segundos << gif.SaveGIF(img, caminho(QStringLiteral("outro.gif"))); });
    QVERIFY(gif.SaveGIF(img, caminho(QStringLiteral("um.gif"))));
    QCOMPARE(segundos, (QList<bool>{false, false}));
    QVERIFY(!QFile::exists(caminho(QStringLiteral("outro.gif"))));
    QVERIFY(gif.SaveGIF(img, caminho(QStringLiteral("outro.gif"))));  // free again
  }

  // A file that cannot be written is a failure, said so, and nothing is
  // left half-written under the name: an old file stays as it was.
  void falhaNaoDeixaArquivo() {
    GIF gif;
    QImage img(400, 400, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    QVERIFY(!gif.SaveGIF(img, caminho(QStringLiteral("nao/existe/x.gif"))));
    QCOMPARE(gif.ErrorNumber(), 76);
    QVERIFY(!gif.ErrorDescription().isEmpty());

    const QString nome = caminho(QStringLiteral("velho.gif"));
    {
      QFile f(nome);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("velho");
    }
    // The disk fills up midway: no more than 2000 bytes per file.
    rlimit antes{};
    getrlimit(RLIMIT_FSIZE, &antes);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the test
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit pouco = antes;
    pouco.rlim_cur = 2000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &pouco), 0);
    const bool ok = gif.SaveGIF(img, nome);
    // The limit is restored before any check, so a failed check cannot leave later writes capped.
    setrlimit(RLIMIT_FSIZE, &antes);
    QVERIFY(!ok);
    QCOMPARE(gif.ErrorNumber(), 57);
    QCOMPARE(le(nome), QByteArray("velho"));
    // Hidden files are listed too, so a leftover temporary beside the target would show here.
    const QStringList restos = QDir(dir.path()).entryList({QStringLiteral("velho*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(restos, QStringList{QStringLiteral("velho.gif")});

    // Too large for the file's 16-bit sizes.
    QVERIFY(!gif.SaveGIF(QImage(32768, 1, QImage::Format_RGB32), caminho(QStringLiteral("largo.gif"))));
    QCOMPARE(gif.ErrorNumber(), 6);
    QVERIFY(!QFile::exists(caminho(QStringLiteral("largo.gif"))));
    // And the object saves again afterwards.
    QVERIFY(gif.SaveGIF(linha({1}), nome));
  }

  // An existing file is replaced, exactly as long as what is written.
  void substitui() {
    const QString nome = caminho(QStringLiteral("s.gif"));
    {
      QFile f(nome);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(5000, 'x'));
    }
    GIF gif;
    QVERIFY(gif.SaveGIF(linha({5, 7}), nome));
    // 792 bytes before the data plus the 8 data bytes of "5 and 7" make 800, so the 5000-byte file
    // was truncated, not overwritten in place.
    QCOMPARE(QFileInfo(nome).size(), qint64(ImageData + 8));
  }
};

QTEST_MAIN(TstGif)
#include "tst_gif.moc"
