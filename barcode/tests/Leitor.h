#pragma once
// Reads printed labels back as a scanner would: zbarimg on images, and
// pdftoppm to turn a printed PDF into page images at a printer's resolution.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "barcode/GIF.h"
#include "platform/print/Backend.h"

namespace leitor {

// The tools come with the project's set-up (tools/deps.sh); a test that
// needs them fails, never skips, when they are missing.
inline QString Ferramenta(const char* nome) {
  const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(nome));
  if (caminho.isEmpty())
    QTest::qFail(qPrintable(QStringLiteral("%1 is missing: install zbar-tools, poppler-utils and imagemagick (tools/deps.sh)")
                                .arg(QLatin1String(nome))),
                 __FILE__, __LINE__);
  return caminho;
}

inline QString Roda(const QString& programa, const QStringList& args, int* saida = nullptr) {
  QProcess p;
  p.start(programa, args);
  p.waitForFinished(60000);
  if (saida) *saida = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Every symbol of the symbology ("code39", "code128") zbarimg finds in the
// image, set on a white margin (a label's symbol starts at its box's edge,
// paper gives it room).
inline QStringList Decodifica(const QImage& imagem, const char* simbologia = "code39") {
  const QString zbar = Ferramenta("zbarimg");
  if (zbar.isEmpty()) return {};
  QImage folha(imagem.width() + 80, imagem.height() + 80, QImage::Format_RGB32);
  folha.fill(Qt::white);
  QPainter(&folha).drawImage(40, 40, imagem);
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("etiqueta.png"));
  folha.save(png);
  const QString out = Roda(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                  QStringLiteral("-S%1.enable").arg(QLatin1String(simbologia)), png});
  QStringList codigos;
  for (const QString& linha : out.split(QLatin1Char('\n')))
    if (!linha.isEmpty()) codigos << linha;
  codigos.sort();
  return codigos;
}

// The pixels ImageMagick reads from an image file (its first image), as
// 8-bit red, green, blue, row after row from the top.
inline QByteArray PixelsRgb(const QString& arquivo) {
  const QString convert = Ferramenta("convert");
  if (convert.isEmpty()) return {};
  QProcess p;
  p.start(convert, {arquivo + QStringLiteral("[0]"), QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
  p.waitForFinished(60000);
  return p.readAllStandardOutput();
}

// What a GIF of the picture shows: each pixel's colour from its table.
inline QByteArray CoresDoGif(const barcode::GIF::Indexed& pic) {
  QByteArray rgb;
  for (char i : pic.pixels) {
    const QRgb c = pic.table[uchar(i)];
    rgb.append(char(qRed(c)));
    rgb.append(char(qGreen(c)));
    rgb.append(char(qBlue(c)));
  }
  return rgb;
}

// The pages of a PDF as images at `dpi`.
inline QList<QImage> Paginas(const QString& pdf, int dpi) {
  const QString pdftoppm = Ferramenta("pdftoppm");
  if (pdftoppm.isEmpty()) return {};
  QTemporaryDir dir;
  Roda(pdftoppm, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("p"))});
  QList<QImage> paginas;
  QStringList nomes = QDir(dir.path()).entryList({QStringLiteral("p*.png")}, QDir::Files, QDir::Name);
  for (const QString& n : nomes) paginas << QImage(dir.filePath(n));
  return paginas;
}

// A rectangle of the printable area (twips) on a page image of the PDF
// fallback's layout at `dpi`.
inline QRect NaPagina(const QRectF& twips, int dpi) {
  const QMarginsF m = print::DefaultPageLayout().margins(QPageLayout::Inch);
  const double k = dpi / 1440.0;
  return QRectF(m.left() * dpi + twips.left() * k, m.top() * dpi + twips.top() * k, twips.width() * k,
                twips.height() * k)
      .toAlignedRect();
}

// "pdfinfo" fields of a file: "Pages", "Page size", ...
inline QMap<QString, QString> Info(const QString& pdf) {
  QMap<QString, QString> campos;
  const QString pdfinfo = Ferramenta("pdfinfo");
  if (pdfinfo.isEmpty()) return campos;
  for (const QString& linha : Roda(pdfinfo, {pdf}).split(QLatin1Char('\n'))) {
    const int i = linha.indexOf(QLatin1Char(':'));
    if (i > 0) campos.insert(linha.left(i).trimmed(), linha.mid(i + 1).trimmed());
  }
  return campos;
}

}  // namespace leitor
