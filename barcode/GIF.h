#pragma once
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

class QIODevice;

#include "barcode/Code128.h"

namespace barcode {

// Why a file could not be written: a number and a description of the kinds
// the label window reports ("Error saving file: 76 - Path not found").
struct SaveError {
  int number = 0;
  QString description;
};

// Writes a file whole or not at all: `write` fills a temporary file beside
// `path`, which replaces `path` only when every byte went to the disk.
// False, with the reason in `error`, when the folder is missing, the file
// cannot be made or a write fails (a full disk); nothing is left under
// `path` then, and an older file of that name stays as it was.
bool SaveWhole(const QString& path, const std::function<bool(QIODevice&)>& write, SaveError& error);

// Writes a picture as a GIF file of one image with a 256-entry colour table:
// GIF87a, or GIF89a with one transparent colour. Codes are 9 bits wide and
// every image row starts with a clear code. An 8-bit indexed picture keeps
// its own colours; any other is matched, pixel by pixel, to the nearest of
// 125 fixed colours (five levels of red, green and blue).
class GIF : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Writes `Pic` to `sFileName`, replacing a file of that name only once
  // the whole file is written: a failed save leaves no file, or the old one,
  // under that name. With `UseTrans`, the first table colour equal to
  // `TransColor` (red + 256 × green + 65536 × blue; index 0 when none is)
  // is transparent. False when this object is already saving or the file
  // could not be written (ErrorNumber/ErrorDescription say why).
  bool SaveGIF(const QImage& Pic, const QString& sFileName, bool UseTrans = false, ColorRef TransColor = 0);

  int ErrorNumber() const { return error_.number; }
  QString ErrorDescription() const { return error_.description; }

  // The picture as the file holds it: one colour index per pixel, rows
  // from the top, and the 256 colours of the indices.
  struct Indexed {
    int width = 0;
    int height = 0;
    QByteArray pixels;  // width × height indices
    QVector<QRgb> table;  // 256 entries
  };
  static Indexed ToIndexed(const QImage& picture);
  // The fixed table of the non-indexed pictures: entry 25 b + 5 g + r for
  // the levels 0, 64, 128, 192, 255; entries 125 to 255 black.
  static QVector<QRgb> FixedTable();
  // The file up to its image data: header, screen, colours, the
  // transparency extension when asked for, image descriptor, code size.
  static QByteArray Header(const Indexed& picture, bool useTrans, ColorRef transColor);

 signals:
  // After every tenth image row: the share of rows written, in percent.
  void Progress(int Percents);

 private:
  bool fail(int number, const QString& description);
  bool busy_ = false;
  SaveError error_;
};

}  // namespace barcode
