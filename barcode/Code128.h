#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

#include "barcode/DeviceContext.h"

// The Code 128 renderer: draws a Code 128 symbol of a text, in code set B,
// with an optional caption, on a device context. A caller fills a
// BarCodeParams, passes it to DrawBarCode128 and shows BarCodeErrorText of
// any result but 0; the renderer itself shows nothing.
namespace barcode {

// Colours as red + 256 × green + 65536 × blue.
using ColorRef = quint32;
constexpr ColorRef Rgb(int r, int g, int b) { return ColorRef(r) | ColorRef(g) << 8 | ColorRef(b) << 16; }
QColor ToQColor(ColorRef c);

struct BarCodeParams {
  QString Text;          // the text to encode; empty draws nothing
  QString Reserved1;     // carried, never read
  QString Reserved2;     // carried, never read
  QString Caption;       // drawn with the symbol; empty: no caption
  QString FontName;      // face of the caption font
  qint32 Symbology = 0;  // 16 (Code 128) is the only one drawn
  qint32 CaptionAlignment = 0;  // 1 left, 2 centred, 3 right, 4 justified
  qint32 CaptionPosition = 0;   // 1 below the bars, 2 above them
  qint32 FontSize = 0;          // caption size in points
  qint32 FontStyle = 0;         // sum of 1 bold, 2 italic, 4 underline, 8 strikeout
  qint32 BarHeight = 0;         // device units
  qint32 Left = 0;              // device units
  qint32 Top = 0;               // device units
  qint32 BarWidth = 0;          // one module, device units
  qint32 CaptionGap = 0;        // between bars and caption, device units
  qint32 Reserved3 = 0;         // carried, never read
  qint32 Reserved4 = 0;         // carried, never read
  qint32 OutWidth = 0;          // written back: width the drawing covered
  qint32 OutHeight = 0;         // written back: height the drawing covered
  qint32 Rotation = 0;          // quarter turns of the caption; only 0 draws the symbol
  ColorRef BarColor = 0;
  ColorRef BackColor = 0;
  ColorRef CaptionColor = 0;
  qint32 CheckSymbol = 0;  // 1 adds the check symbol

  bool operator==(const BarCodeParams&) const = default;
};

// The refusals, in the order the checks run them.
enum BarCodeError : qint32 {
  InvalidDC = 54540,
  InvalidWidth = 54541,
  InvalidHeight = 54542,
  UnknownSymbology = 54543,
  FontError = 54544,
  OutOfMemory = 54545,
  InvalidAlignment = 54546,
  InvalidPosition = 54547,
  IllegalCharacter = 54548,
};

// The record the label window fills before each drawing.
extern BarCodeParams ParamBarras128;

// The text of a refusal number; empty for any other number.
QString BarCodeErrorText(qint32 error);

// The checks alone: 0, or the refusal a drawing of the record gives.
qint32 CheckBarCode128(const BarCodeParams& params);

// The symbol values of a text, one per character (code set B; the five
// function characters ², ³, ¹, ¼ and U+0010 have their own values), or -1
// for a character the symbol does not carry.
int Code128Value(QChar c);
// Start B, the text's values, the check value when asked for, and Stop.
QList<int> Code128Symbol(const QString& text, bool withCheck);
// The check value of a text: 104 plus each value weighted by its place
// (1 for the first), modulo 103.
int Code128Check(const QString& text);
// The bar and space widths of a symbol value (0 to 106), in modules,
// starting with a bar: six of them (seven for Stop).
const char* Code128Pattern(int value);

struct BarCodeSize {
  qint32 Height = 0;
  qint32 Width = 0;
};
// The size of the symbol of the record's text in device units, without
// painting: bar height by M × (11 × (n + c) + 24); 0 × 0 when turned.
BarCodeSize MeasureBarCode128(const BarCodeParams& params, DeviceContext& dc);

// Checks the record and, when it passes and the text is not empty, draws
// the symbol and its caption on `dc` and writes the covered size back into
// the record. Gives 0 or a refusal number; a refusal draws nothing and
// leaves the record as it was.
qint32 DrawBarCode128(BarCodeParams& params, DeviceContext& dc);

}  // namespace barcode
