/*
 * Draws a Code 128 symbol started in code set B, with an optional caption, onto a DeviceContext.
 * Characters become symbol values through Code128Value, Code128Symbol wraps them in the start,
 * optional check and stop values, and percorre walks the pattern widths, either just to measure or
 * to paint each bar. DrawBarCode128 runs in this order: validate with CheckBarCode128, measure,
 * select the caption font, fill the background, paint the bars and then the caption. It then
 * restores the earlier font and writes OutWidth and OutHeight back into the caller's parameters.
 */
#include "Code128.h"

#include <cmath>

namespace barcode {

// A shared parameter block; the functions below take their parameters as arguments instead of
// reading it.
BarCodeParams ParamBarras128;

// ColorRef holds red in the low byte, green in the next and blue in the third, so 0x00FF8000 gives
// red 0, green 0x80 and blue 0xFF.
QColor ToQColor(ColorRef c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

// Zero or any unlisted code gives an empty string.
QString BarCodeErrorText(qint32 error) {
  switch (error) {
    case InvalidDC: return QStringLiteral("Error(54540):Invalid Device Context specified.");
    case InvalidWidth: return QStringLiteral("Error(54541):Invalid Width specified.");
    case InvalidHeight: return QStringLiteral("Error(54542):Invalid Height specified.");
    case UnknownSymbology: return QStringLiteral("Error(54543):Unknown Symbology encountered.");
    case FontError: return QStringLiteral("Error(54544):An Error occured while creating Font.");
    case OutOfMemory: return QStringLiteral("Error(54545):Out Of Memory.");
    case InvalidAlignment: return QStringLiteral("Error(54546):Invalid Caption alignment specified");
    case InvalidPosition: return QStringLiteral("Error(54547):Invalid Caption display position specified.");
    case IllegalCharacter: return QStringLiteral("Error(54548):Illegal character for this symbology specified.");
    default: return {};
  }
}

namespace {

// Bar, space, bar, space, bar, space widths in modules of the symbol values
// 0 to 106 (103 to 105 the three starts, 106 the stop with its final bar).
const char* const Patterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// The start of code set B; its value also seeds the check sum.
constexpr int StartB = 104;
constexpr int Stop = 106;

// Round to the nearest whole number, a half to the even neighbour.
int paraPar(double v) { return int(std::nearbyint(v)); }

// Walks the bars of the symbol from x, calling bar(x, width) for each bar;
// gives the x where the walk ends.
template <class Bar>
qint32 percorre(const QList<int>& symbol, qint32 x, qint32 module, Bar bar) {
  // Even positions of a pattern are bars and odd ones are spaces, and x advances past both. With
  // value 0 ("212222") and module 2, bars go at x (width 4), x+6 and x+14, and the walk ends at
  // x+22.
  for (int value : symbol) {
    const char* p = Patterns[value];
    for (int e = 0; p[e]; ++e) {
      const qint32 w = (p[e] - '0') * module;
      if (e % 2 == 0) bar(x, w);
      x += w;
    }
  }
  return x;
}

// A width under 1 is taken as 1, because MeasureBarCode128 does not validate its parameters.
qint32 modulo(const BarCodeParams& p) { return p.BarWidth < 1 ? 1 : p.BarWidth; }

LogFont fonteDaLegenda(const BarCodeParams& p, const DeviceContext& dc) {
  LogFont f;
  // Rotations 1 and 3 are quarter turns, so the horizontal resolution sets the glyph height. For
  // example, 10 points at 96 ppi gives (960+36)/72 = 13, stored as -13.
  const int ppi = (p.Rotation == 1 || p.Rotation == 3) ? dc.LogPixelsX() : dc.LogPixelsY();
  // MulDiv: the product over 72, rounded.
  f.height = -int((qint64(p.FontSize) * ppi + 36) / 72);
  // Angles are in tenths of a degree, and rotation 0 maps to a full turn.
  static const int escapement[4] = {3600, 900, 1800, 2700};
  f.escapement = escapement[qBound(0, p.Rotation, 3)];
  // FontStyle bits: 1 bold, 2 italic, 4 underline, 8 strike-out.
  f.weight = (p.FontStyle & 1) ? 700 : 400;
  f.italic = p.FontStyle & 2;
  f.underline = p.FontStyle & 4;
  f.strikeOut = p.FontStyle & 8;
  f.faceName = p.FontName;
  return f;
}

}  // namespace

const char* Code128Pattern(int value) { return value >= 0 && value <= Stop ? Patterns[value] : ""; }

// Printable characters 32 to 127 take values 0 to 95, so 'A' (65) gives 33. Five other characters
// stand for function codes, and everything else gives -1.
int Code128Value(QChar c) {
  const ushort u = c.unicode();
  if (u >= 32 && u <= 127) return u - 32;
  switch (u) {
    case 0xB3: return 96;   // ³  FNC 3
    case 0xB2: return 97;   // ²  FNC 2
    case 0x10: return 98;   // SHIFT
    case 0xBC: return 100;  // ¼  FNC 4
    case 0xB9: return 102;  // ¹  FNC 1
    default: return -1;
  }
}

// The start value plus each character's value times its 1-based position, taken modulo 103. For
// "A" this is 104 + 1*33 = 137, which leaves 34. A character with no value counts as 0.
int Code128Check(const QString& text) {
  // Kept modulo 103 as it goes: a long text never overflows the sum.
  qint64 sum = StartB;
  for (qsizetype i = 0; i < text.size(); ++i) sum = (sum + qint64(i + 1) % 103 * qMax(0, Code128Value(text[i]))) % 103;
  return int(sum);
}

// The list holds the text's length plus 2 values, or plus 3 with the check value. A character with
// no value enters as 0.
QList<int> Code128Symbol(const QString& text, bool withCheck) {
  QList<int> symbol;
  symbol.reserve(text.size() + 3);
  symbol << StartB;
  for (QChar c : text) symbol << qMax(0, Code128Value(c));
  if (withCheck) symbol << Code128Check(text);
  symbol << Stop;
  return symbol;
}

qint32 CheckBarCode128(const BarCodeParams& p) {
  qint32 code = 0;
  // The first failing test decides, in this order: width, height, alignment, font, symbology (only
  // 16 passes) and caption position. Empty text passes.
  if (p.BarWidth <= 0) code = InvalidWidth;
  else if (p.BarHeight <= 0) code = InvalidHeight;
  else if (p.CaptionAlignment < 1 || p.CaptionAlignment > 4) code = InvalidAlignment;
  else if (p.FontSize <= 0 || p.FontName.isEmpty() || p.FontStyle < 0 || p.FontStyle > 15 || p.Rotation < 0 ||
           p.Rotation > 3)
    code = FontError;
  else if (p.Symbology != 16) code = UnknownSymbology;
  else if (p.CaptionPosition != 1 && p.CaptionPosition != 2) code = InvalidPosition;
  // A character the symbol cannot carry overrides every other refusal.
  for (QChar c : p.Text)
    if (Code128Value(c) < 0) return IllegalCharacter;
  return code;
}

BarCodeSize MeasureBarCode128(const BarCodeParams& p, DeviceContext&) {
  // Only unrotated symbols are measured; other rotations return a default size. Each value spans
  // 11 modules and the stop spans 13, so "A" with a check value at module 1 measures 3*11+13 = 46.
  if (p.Rotation != 0) return {};
  const QList<int> symbol = Code128Symbol(p.Text, p.CheckSymbol == 1);
  const qint32 end = percorre(symbol, p.Left, modulo(p), [](qint32, qint32) {});
  return {p.BarHeight, end - p.Left};
}

qint32 DrawBarCode128(BarCodeParams& caller, DeviceContext& dc) {
  const qint32 code = CheckBarCode128(caller);
  // Empty text returns 0 without drawing and without touching the output sizes. All work below
  // uses a copy, p.
  if (code != 0 || caller.Text.isEmpty()) return code;
  BarCodeParams p = caller;

  const qint32 L = p.Left, T = p.Top, H = p.BarHeight, G = p.CaptionGap, M = modulo(p);
  const BarCodeSize medida = MeasureBarCode128(p, dc);
  const qint32 mh = medida.Height, mw = medida.Width;
  const qint32 bgL = L, bgT = T;
  qint32 bgR = L + mw;
  // CaptionPosition 1 puts the caption below the bars, 2 puts it above.
  const bool abaixo = p.CaptionPosition == 1;

  // The earlier font is kept so it can be reselected before returning.
  const LogFont anterior = dc.SelectFont(fonteDaLegenda(p, dc));
  const TextMetric tm = dc.Metrics();
  const qint32 IL = tm.internalLeading;

  qint32 cx = 0, cy = 0;
  // Below the bars the caption takes the font's height; with no caption
  // the bars' own.
  qint32 bgB = T + mh + 1;
  if (!p.Caption.isEmpty()) {
    const QSize ext = dc.TextExtent(p.Caption);
    cx = ext.width();
    cy = ext.height();
    // A caption wider than the bars widens the background to the caption width plus two internal
    // leadings.
    if (cx > mw) bgR = L + cx + 2 * IL;
    bgB = T + H + G + 2 + (abaixo ? tm.height : cy);
  }

  // The background covers bgL to bgR across and bgT to bgB - 2 down.
  dc.FillRect(QRect(QPoint(bgL, bgT), QPoint(bgR, bgB - 2)), ToQColor(p.BackColor));
  dc.SetTextColor(ToQColor(p.CaptionColor));

  if (p.Rotation == 0) {
    qint32 Y = T;
    QRect caixa;
    // A caption above the bars fills the top box, and the bars move down by the caption height
    // plus the gap plus 1.
    if (!p.Caption.isEmpty() && !abaixo) {
      caixa = QRect(QPoint(L, T), QPoint(cx > mw ? L + cx + IL : bgR, T + cy + G) - QPoint(1, 1));
      Y = T + cy + G + 1;
    }
    // A wider caption centres the bars: a background 120 wide with bars 46 wide starts them at L +
    // 37.
    const qint32 x0 = cx > mw ? paraPar((bgR - bgL - mw) / 2.0 + bgL) : L;
    const QColor barra = ToQColor(p.BarColor);
    const QList<int> symbol = Code128Symbol(p.Text, p.CheckSymbol == 1);
    const qint32 xFim = percorre(symbol, x0, M, [&](qint32 x, qint32 w) {
      dc.FillRect(QRect(x, Y, w, H), barra);
    });

    if (!p.Caption.isEmpty()) {
      if (abaixo)
        caixa = QRect(QPoint(L, Y + H + G), QPoint(cx > mw ? L + cx + 2 * IL : xFim, Y + H + G + cy) - QPoint(1, 1));
      dc.SetTextColor(ToQColor(p.CaptionColor));
      if (p.CaptionAlignment == 4) {
        // Justified: the characters spread over the box by an extra space
        // of the box's width shared out over the text's characters.
        qint32 extra = paraPar(double(caixa.width()) / double(p.Text.size()));
        extra -= dc.Metrics().aveCharWidth;
        dc.SetTextCharacterExtra(extra);
        const QSize ext = dc.TextExtent(p.Caption);
        caixa.setWidth(ext.width());
        caixa.setHeight(ext.height());
        dc.DrawText(p.Caption, caixa, TextAlign::Center);
      } else {
        // Alignment 1 is left, 3 is right, and 2 is centred.
        const TextAlign a = p.CaptionAlignment == 1   ? TextAlign::Left
                            : p.CaptionAlignment == 3 ? TextAlign::Right
                                                      : TextAlign::Center;
        dc.DrawText(p.Caption, caixa, a);
      }
    }

    // The reported size spans the background from its left and top edges to bgR and bgB.
    p.OutWidth = bgR - bgL;
    p.OutHeight = bgB - bgT;
    // The copy is written back only for rotation 0. Other rotations get only the background fill,
    // leave the caller unchanged, and still return 0.
    caller = p;
  }
  dc.SelectFont(anterior);
  return 0;
}

}  // namespace barcode
