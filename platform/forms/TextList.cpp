#include "TextList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QListView>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>

namespace forms {

QSize TextLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant text = index.data(Qt::DisplayRole);
  // Anything beyond a line of text keeps the usual measure.
  if (text.typeId() != QMetaType::QString || index.data(Qt::DecorationRole).isValid() ||
      index.data(Qt::CheckStateRole).isValid() || index.data(Qt::SizeHintRole).isValid() ||
      index.data(Qt::FontRole).isValid() || option.features.testFlag(QStyleOptionViewItem::WrapText))
    return QStyledItemDelegate::sizeHint(option, index);
  const QStyle* style = option.widget ? option.widget->style() : nullptr;
  if (style != style_ || !(option.font == font_) || option.decorationSize != decoration_) {
    sizes_.clear();
    style_ = style;
    font_ = option.font;
    decoration_ = option.decorationSize;
  }
  const QString line = text.toString();
  auto it = sizes_.constFind(line);
  if (it != sizes_.constEnd()) return *it;
  const QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (sizes_.size() > 4096) sizes_.clear();  // a list of a few hundred lines; keep it small
  sizes_.insert(line, size);
  return size;
}

namespace {

// The plain colour a view paints under its items, invalid where the view
// does not paint one (rows in alternate colours are told by the item's
// option).
QColor plainBackground(const QWidget* widget) {
  auto* view = qobject_cast<const QAbstractItemView*>(widget);
  if (!view || !view->viewport()->autoFillBackground()) return {};
  const QBrush brush = view->viewport()->palette().brush(view->viewport()->backgroundRole());
  if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255) return {};
  return brush.color();
}

// A painter on a picture of what `screen` paints at `at`: the same pen,
// brush, font and hints, the picture's corner at `at`.
void paintsAs(QPainter& p, const QPainter& screen, QPoint at) {
  p.setFont(screen.font());
  p.setPen(screen.pen());
  p.setBrush(screen.brush());
  p.setRenderHints(screen.renderHints());
  p.setLayoutDirection(screen.layoutDirection());
  p.translate(-at);  // drawn where it stands
}

}  // namespace

// Each view's pictures are named with a number of their own: a delegate
// made later at the same address must not find the pictures of another.
KeptPictures::KeptPictures() {
  static QAtomicInteger<quint64> next;
  serial_ = ++next;
}

void KeptPictures::paint(QPainter* painter, const QStyleOptionViewItem& option, const QString& key,
                         const std::function<void(QPainter*)>& draw) const {
  const QTransform& t = painter->deviceTransform();
  const QColor background = plainBackground(option.widget);
  QPaintDevice* device = painter->device();
  if (!background.isValid() || option.features.testFlag(QStyleOptionViewItem::Alternate) || !painter->paintEngine() ||
      painter->paintEngine()->type() != QPaintEngine::Raster ||
      t.type() > QTransform::TxTranslate || t.dx() != qRound(t.dx()) || t.dy() != qRound(t.dy()) ||
      painter->opacity() != 1.0 || option.rect.isEmpty() || QPixmapCache::cacheLimit() <= 0 || !device) {
    draw(painter);
    return;
  }
  const qreal ratio = device->devicePixelRatio();
  // What the picture depends on besides the item's size and state; it
  // changes seldom, and so is named once per change.
  const qint64 dpi = device->logicalDpiX();
  if (!(option.font == looks_.font) || option.palette.cacheKey() != looks_.palette || background != looks_.background ||
      ratio != looks_.ratio || option.widget->style() != looks_.style || dpi != looks_.dpi) {
    looks_ = {option.font, option.palette.cacheKey(), background, ratio, option.widget->style(), dpi, {}};
    looks_.name = QStringLiteral("forms::KeptPictures/%1/%2/%3/%4/%5/%6/%7/")
                      .arg(serial_)
                      .arg(looks_.palette)
                      .arg(option.font.key())
                      .arg(background.rgba())
                      .arg(ratio)
                      .arg(quintptr(looks_.style))
                      .arg(dpi);
  }
  const QString name = looks_.name + QString::number(option.rect.width()) + QLatin1Char('x') +
                       QString::number(option.rect.height()) + QLatin1Char('/') + QString::number(int(option.state)) +
                       QLatin1Char('.') + QString::number(int(option.features)) + QLatin1Char('/') + key;
  QPixmap kept;
  if (!QPixmapCache::find(name, &kept)) {
    const size_t seen = qHash(name);
    if (!seen_.contains(seen)) {
      if (seen_.size() > 8192) seen_.clear();  // a few screens of items; keep it small
      seen_.insert(seen);
      draw(painter);
      return;
    }
    kept = QPixmap(option.rect.size() * ratio);
    kept.setDevicePixelRatio(ratio);
    if (kept.isNull() || kept.logicalDpiX() != device->logicalDpiX() || kept.logicalDpiY() != device->logicalDpiY()) {
      draw(painter);
      return;
    }
    kept.fill(background);
    QPainter p(&kept);
    paintsAs(p, *painter, option.rect.topLeft());
    draw(&p);
    p.end();
    QPixmapCache::insert(name, kept);
  }
  painter->drawPixmap(option.rect.topLeft(), kept);
}

void SetTextLines(QListView* list) { list->setItemDelegate(new TextLineDelegate(list)); }

namespace {

// The engine fills a stretch of 96 lines or more in threads.
constexpr int Band = 64;

// Whether a drawing can go band by band: on the screen, unscaled.
bool bandable(const QRect& r, QPainter* painter) {
  const QTransform& t = painter->deviceTransform();
  return r.height() > Band && painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster &&
         t.type() <= QTransform::TxTranslate && painter->opacity() == 1.0 && painter->device();
}

// Whether any of `band` is to be painted: a repaint of a few boxes in a
// group box needs only the bands across them.
bool bandShows(QPainter* painter, const QRect& band) {
  const QRegion painted = painter->paintEngine()->systemClip();
  return painted.isEmpty() || painted.intersects(painter->deviceTransform().mapRect(band));
}

// The application's style, scroll bars and group boxes' frames drawn band
// by band.
class BandedStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  // A bar is drawn into a picture as tall as a band, then copied: the style
  // clips some of the bar's lines itself, so clipping the painter would draw
  // them once per band. Its groove covers it whole.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const QRect r = option->rect;
    // A bar that fades in and out leaves its background showing: in place.
    if (control != CC_ScrollBar || !bandable(r, painter) || proxy()->styleHint(SH_ScrollBar_Transient, option, widget))
      return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const qreal ratio = painter->device()->devicePixelRatio();
    QImage picture(QSize(r.width(), Band) * ratio, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    picture.setDevicePixelRatio(ratio);
    for (int y = r.top(); y <= r.bottom(); y += Band) {
      if (!bandShows(painter, QRect(r.left(), y, r.width(), Band))) continue;
      picture.fill(Qt::transparent);
      QPainter p(&picture);
      paintsAs(p, *painter, QPoint(r.left(), y));
      QProxyStyle::drawComplexControl(control, option, &p, widget);
      p.end();
      const int h = std::min(Band, r.bottom() + 1 - y);
      painter->drawImage(QRectF(r.left(), y, r.width(), h), picture, QRectF(0, 0, r.width() * ratio, h * ratio));
    }
  }

  // A frame is drawn from a picture stretched along its sides and across
  // its middle, with no clip of its own: band by band, clipped, the bands
  // that are not repainted left out (the style loads the picture anew at
  // each drawing).
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const QRect r = option->rect;
    if (element != PE_FrameGroupBox || !bandable(r, painter))
      return QProxyStyle::drawPrimitive(element, option, painter, widget);
    for (int y = r.top(); y <= r.bottom(); y += Band) {
      const QRect band(r.left(), y, r.width(), Band);
      if (!bandShows(painter, band)) continue;
      painter->save();
      painter->setClipRect(band, Qt::IntersectClip);
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      painter->restore();
    }
  }
};

}  // namespace

void PaintInBands(QWidget* widget) {
  // A style of the application's own kind: a proxy given the application's
  // style itself would take it over.
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  if (!base) return;
  auto* style = new BandedStyle(base);
  style->setParent(widget);
  widget->setStyle(style);
}

}  // namespace forms
