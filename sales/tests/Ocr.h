#pragma once
// What a reader we did not write (tesseract, Portuguese) finds in an image
// of a window or of paper.
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

namespace sales::test {

// The text of the image, read three times its size (tesseract reads
// screen-sized letters poorly); `psm` is tesseract's page segmentation ("6"
// a block of lines, "4" columns of text, "7" one line).
inline QString Ocr(const QImage& imagem, const char* psm = "6") {
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("imagem.png"));
  imagem.scaled(imagem.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(arquivo);
  QProcess ocr;
  // One thread: its threads only wait for each other on a busy machine.
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
  ocr.setProcessEnvironment(ambiente);
  ocr.start(QStringLiteral("tesseract"), {arquivo, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("por"),
                                          QStringLiteral("--psm"), QString::fromLatin1(psm)});
  if (!ocr.waitForFinished(300000) || ocr.exitCode() != 0) return QStringLiteral("<tesseract falhou>");
  return QString::fromUtf8(ocr.readAllStandardOutput());
}

// Blanks and tabs made single.
inline QString Simples(QString t) { return t.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" ")); }

}  // namespace sales::test
