/*
 * Turns a QImage into a GIF byte stream held in memory and then writes it whole. ToIndexed reduces
 * the picture to one byte a pixel with a 256-colour table, and Header writes everything before the
 * image data. SaveGIF then LZW-codes each row through CodeWriter into 9-bit codes packed in
 * sub-blocks, and adds the terminator and trailer. SaveWhole, which the bitmap save also uses,
 * puts the bytes on disk through a temporary file.
 */
#include "GIF.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <cmath>

namespace barcode {

namespace {

constexpr int ClearCode = 256;
constexpr int EndCode = 257;
constexpr int FirstString = 258;
constexpr int MaxStrings = 253;  // so that no code passes 510 and all fit in 9 bits

// Returns the index, 0 to 4, of the level nearest v. Ties keep the lower index because the test is
// strict: 32 gives 0, and 100 gives 2 (128 is 28 away).
int nearestLevel(int v) {
  static const int levels[5] = {0, 64, 128, 192, 255};
  int best = 0;
  for (int i = 1; i < 5; ++i)
    if (std::abs(v - levels[i]) < std::abs(v - levels[best])) best = i;
  return best;
}

// Writes a little-endian 16-bit value, the form in which every GIF size and position field is
// stored.
void put16(QByteArray& out, int v) {
  out.append(char(v & 0xFF));
  out.append(char(v >> 8 & 0xFF));
}

// Packs 9-bit codes from the least significant bit up into sub-blocks of
// at most 255 bytes.
class CodeWriter {
 public:
  explicit CodeWriter(QByteArray& out) : out_(out) { block_.reserve(256); }
  // bit_ == 8 means the current byte is full, and it starts so, which makes the first call open a
  // byte. A block already at 255 bytes is flushed before a byte is added, so no block outgrows its
  // one-byte length prefix.
  void Write(int code) {
    for (int b = 0; b < 9; ++b) {
      if (bit_ == 8) {
        if (block_.size() == 255) {
          flush();
        }
        block_.append(char(0));
        bit_ = 0;
      }
      if (code >> b & 1) block_[block_.size() - 1] = char(uchar(block_.back()) | (1 << bit_));
      ++bit_;
    }
  }
  // Sends the last, partly filled block; SaveGIF adds the zero-length block that ends the data.
  void Finish() {
    if (!block_.isEmpty()) flush();
  }

 private:
  void flush() {
    out_.append(char(block_.size()));
    out_.append(block_);
    block_.clear();
  }
  QByteArray& out_;
  QByteArray block_;
  int bit_ = 8;
};

}  // namespace

QVector<QRgb> GIF::FixedTable() {
  static const int levels[5] = {0, 64, 128, 192, 255};
  QVector<QRgb> table(256, qRgb(0, 0, 0));
  for (int b = 0; b < 5; ++b)
    for (int g = 0; g < 5; ++g)
      for (int r = 0; r < 5; ++r) table[25 * b + 5 * g + r] = qRgb(levels[r], levels[g], levels[b]);
  return table;
}

GIF::Indexed GIF::ToIndexed(const QImage& picture) {
  Indexed out;
  out.width = picture.width();
  out.height = picture.height();
  out.pixels.resize(qsizetype(out.width) * out.height);
  uchar* px = reinterpret_cast<uchar*>(out.pixels.data());
  // Indexed pictures are copied row by row because QImage scan lines can be padded past the width.
  if (picture.format() == QImage::Format_Indexed8) {
    out.table = picture.colorTable();
    out.table.resize(256, qRgb(0, 0, 0));
    for (int y = 0; y < out.height; ++y) {
      const uchar* line = picture.constScanLine(y);
      std::copy(line, line + out.width, px + qsizetype(y) * out.width);
    }
    return out;
  }
  out.table = FixedTable();
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < out.width; ++x) {
      const QRgb c = line[x];
      px[qsizetype(y) * out.width + x] =
          uchar(25 * nearestLevel(qBlue(c)) + 5 * nearestLevel(qGreen(c)) + nearestLevel(qRed(c)));
    }
  }
  return out;
}

QByteArray GIF::Header(const Indexed& pic, bool useTrans, ColorRef transColor) {
  QByteArray out;
  out.reserve(800 + pic.pixels.size() * 9 / 8 + pic.height * 4);
  out.append(useTrans ? "GIF89a" : "GIF87a");
  put16(out, pic.width);
  put16(out, pic.height);
  // The packed screen byte of the GIF format says a global colour table of 256 entries follows.
  // The next two bytes, background index and aspect ratio, are both 0.
  out.append(char(0xF7));
  out.append(char(0));
  out.append(char(0));
  int transIndex = 0;
  for (int n = 0; n < 256; ++n) {
    const QRgb c = pic.table.value(n);
    out.append(char(qRed(c)));
    out.append(char(qGreen(c)));
    out.append(char(qBlue(c)));
  }
  for (int n = 0; n < 256; ++n) {
    const QRgb c = pic.table.value(n);
    if (Rgb(qRed(c), qGreen(c), qBlue(c)) == transColor) {
      transIndex = n;
      break;
    }
  }
  if (useTrans) {
    // Graphic control extension: the packed byte 0x09 sets disposal to restore-to-background and
    // marks transIndex as transparent, with a delay of 0.
    const char ext[] = {char(0x21), char(0xF9), char(0x04), char(0x09), 0, 0, char(transIndex), 0};
    out.append(ext, 8);
  }
  out.append(char(0x2C));
  put16(out, 0);
  put16(out, 0);
  put16(out, pic.width);
  put16(out, pic.height);
  out.append(char(0x07));
  // Minimum code size 8, so codes start at 9 bits, with 256 as clear and 257 as end.
  out.append(char(8));
  return out;
}

bool SaveWhole(const QString& path, const std::function<bool(QIODevice&)>& write, SaveError& error) {
  const QFileInfo alvo(path);
  if (path.isEmpty() || !alvo.absoluteDir().exists()) {
    error = {76, QStringLiteral("Path not found")};
    return false;
  }
  if (alvo.isDir()) {
    error = {75, QStringLiteral("Path/File access error")};
    return false;
  }
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  // Unbuffered, so that a short write (a full disk) shows in write()'s count.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    error = {75, QStringLiteral("Path/File access error (%1)").arg(file.errorString())};
    return false;
  }
  if (!write(file)) {
    error = {57, QStringLiteral("Device I/O error (%1)").arg(file.errorString())};
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    error = {57, QStringLiteral("Device I/O error (%1)").arg(file.errorString())};
    return false;
  }
  return true;
}

// Records the error and releases the busy flag, so a failed save does not block later saves.
bool GIF::fail(int number, const QString& description) {
  error_ = {number, description};
  busy_ = false;
  return false;
}

bool GIF::SaveGIF(const QImage& Pic, const QString& sFileName, bool UseTrans, ColorRef TransColor) {
  // Guards against re-entry, since processEvents during a save can run a handler that saves again.
  if (busy_) {
    error_ = {0, QStringLiteral("A save of this picture is already under way")};
    return false;
  }
  busy_ = true;
  error_ = {};
  if (Pic.isNull()) return fail(481, QStringLiteral("Invalid picture"));
  if (Pic.width() > 32767 || Pic.height() > 32767) return fail(6, QStringLiteral("Overflow"));

  const Indexed pic = ToIndexed(Pic);
  QByteArray out = Header(pic, UseTrans, TransColor);
  {
    CodeWriter codes(out);
    QHash<quint32, int> dictionary;  // (code of a string, next index) -> code of the longer string
    dictionary.reserve(MaxStrings);
    const uchar* px = reinterpret_cast<const uchar*>(pic.pixels.constData());
    // Per-row coding, traced: a row 5,5,5,5 writes clear, 5, 258 (the pair 5,5 just added), 5.
    for (int row = 1; row <= pic.height; ++row) {
      const uchar* line = px + qsizetype(row - 1) * pic.width;
      // Restarting the dictionary at each row, and again whenever it holds 253 strings, keeps
      // every code within 9 bits.
      dictionary.clear();
      codes.Write(ClearCode);
      int pending = line[0];
      for (int k = 1; k < pic.width; ++k) {
        // A key is the pending code shifted above the next 8-bit index. Pending never passes 510,
        // so every key fits in 32 bits.
        const quint32 key = quint32(pending) << 8 | line[k];
        const auto found = dictionary.constFind(key);
        if (found != dictionary.constEnd()) {
          pending = found.value();
          continue;
        }
        codes.Write(pending);
        if (dictionary.size() < MaxStrings) {
          dictionary.insert(key, FirstString + int(dictionary.size()));
        } else {
          codes.Write(ClearCode);
          dictionary.clear();
        }
        pending = line[k];
      }
      codes.Write(pending);
      if (row % 10 == 0) {
        // Row 10 of 40 reports 25; processEvents keeps the window responsive during long saves.
        emit Progress(int(std::nearbyint(double(row) * 100.0 / pic.height)));
        QCoreApplication::processEvents();
      }
    }
    codes.Write(EndCode);
    codes.Finish();
  }
  out.append(char(0x00));
  out.append(char(0x3B));

  // Written beside the target under a temporary name and put in place
  // whole: a failed write leaves nothing half-written under the name.
  SaveError erro;
  if (!SaveWhole(sFileName, [&](QIODevice& f) { return f.write(out) == out.size(); }, erro))
    return fail(erro.number, erro.description);
  busy_ = false;
  return true;
}

}  // namespace barcode
