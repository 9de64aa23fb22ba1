#include "ColunasDaLista.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>
#include <QtMath>

namespace sales {

ColunasDaLista::ColunasDaLista(const QStringList& legendas, QObject* parent)
    : TextLineDelegate(parent), legendas_(legendas) {}

ColunasDaLista::Partes ColunasDaLista::partes(const QStyleOptionViewItem& option, const QString& linha) const {
  const QWidget* w = option.widget;
  const QStyle* estilo = w ? w->style() : QApplication::style();
  const int margem = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
  QRect r = option.rect.adjusted(margem, 0, -margem, 0);
  // The text ends at the list's visible edge, not at the item's.
  if (auto* lista = qobject_cast<const QAbstractScrollArea*>(w))
    r.setRight(qMin(r.right(), lista->viewport()->width() - 1 - margem));
  if (r.size() != tamanho_ || !(option.font == fonte_) || margem != margem_) {
    partes_.clear();
    tamanho_ = r.size();
    fonte_ = option.font;
    margem_ = margem;
  }
  auto it = partes_.constFind(linha);
  if (it == partes_.constEnd()) {
    if (partes_.size() > 4096) partes_.clear();  // a list of a few hundred lines; keep it small
    it = partes_.insert(linha, mede(option.font, r.size(), margem, linha));
  }
  Partes p = *it;
  for (QRect* q : {&p.legenda, &p.doisPontos, &p.valor}) q->translate(r.topLeft());
  return p;
}

namespace {

// Where the ink of `texto` drawn in `r` (left, centred from top to bottom)
// leaves the item's rectangle (`r` and `margem` pixels either side): above,
// below.
std::pair<bool, bool> tintaFora(const QFontMetrics& fm, const QRect& r, int margem, const QString& texto) {
  if (texto.isEmpty()) return {false, false};
  const QRect tinta = fm.tightBoundingRect(texto);
  const qreal base = r.top() + (r.height() - fm.height()) / 2.0 + fm.ascent();
  // a pixel of slack at the sides for the shading of the glyphs' edges
  const bool lados = r.left() + tinta.left() - 1 < r.left() - margem || r.left() + tinta.right() + 1 > r.right() + margem;
  return {lados || qFloor(base + tinta.top()) < r.top(), lados || qCeil(base + tinta.bottom()) > r.bottom()};
}

}  // namespace

ColunasDaLista::Partes ColunasDaLista::mede(const QFont& fonte, QSize tamanho, int margem, const QString& linha) const {
  Partes p = medeSoTexto(fonte, tamanho, linha);
  const QFontMetrics fm(fonte);
  for (const auto& [r, texto] : {std::pair{p.legenda, p.textoLegenda}, std::pair{p.doisPontos, p.textoLegenda.isEmpty() ? QString() : QStringLiteral(":")},
                                 std::pair{p.valor, p.textoValor}}) {
    const auto [acima, abaixo] = tintaFora(fm, r, margem, texto);
    p.tintaAcima = p.tintaAcima || acima;
    p.tintaAbaixo = p.tintaAbaixo || abaixo;
  }
  return p;
}

ColunasDaLista::Partes ColunasDaLista::medeSoTexto(const QFont& fonte, QSize tamanho, const QString& linha) const {
  Partes p;
  const QRect r(QPoint(0, 0), tamanho);
  static const QRegularExpression tracos(QStringLiteral("^-+$"));
  if (tracos.match(linha).hasMatch()) {
    p.regua = true;
    p.valor = r;
    return p;
  }
  const QFontMetrics fm(fonte);
  const int i = linha.indexOf(QLatin1Char(':'));
  if (i <= 0 || linha.left(i).trimmed().isEmpty()) {
    p.valor = r;
    p.textoValor = fm.elidedText(linha, Qt::ElideRight, r.width());
    p.cortado = p.textoValor != linha;
    return p;
  }
  p.textoLegenda = linha.left(i).trimmed();
  int coluna = fm.horizontalAdvance(p.textoLegenda);
  for (const QString& l : legendas_) coluna = qMax(coluna, fm.horizontalAdvance(l));
  const int espaco = fm.horizontalAdvance(QLatin1Char(' '));
  p.legenda = QRect(r.left(), r.top(), coluna, r.height());
  p.doisPontos = QRect(r.left() + coluna + espaco, r.top(), fm.horizontalAdvance(QLatin1Char(':')), r.height());
  p.valor = QRect(p.doisPontos.right() + 1 + espaco, r.top(), 0, r.height());
  p.valor.setRight(r.right());
  const QString valor = linha.mid(i + 1).trimmed();
  p.textoValor = fm.elidedText(valor, Qt::ElideRight, qMax(0, p.valor.width()));
  p.cortado = p.textoValor != valor;
  return p;
}

void ColunasDaLista::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const QString linha = opt.text;
  opt.text.clear();
  const Partes p = partes(opt, linha);
  // What is drawn besides the item's size, state and looks: the line and
  // where the list's visible edge cuts it.
  // A line whose ink reaches into its neighbours (an accent above a
  // capital) is drawn in place, as is the line below one whose ink reaches
  // down into it: a copy would cut the ink, or cover the neighbour's.
  bool noLugar = p.tintaAcima || p.tintaAbaixo;
  if (!noLugar && index.row() > 0) {
    const QModelIndex acima = index.sibling(index.row() - 1, index.column());
    noLugar = partes(opt, acima.data(Qt::DisplayRole).toString()).tintaAbaixo;
  }
  if (noLugar) {
    desenha(painter, opt, p);
    return;
  }
  const QString chave = QString::number(p.valor.right() - opt.rect.left()) + QLatin1Char('/') + linha;
  paintKept(painter, opt, chave, [&](QPainter* pintor) { desenha(pintor, opt, p); });
}

void ColunasDaLista::desenha(QPainter* painter, const QStyleOptionViewItem& opt, const Partes& p) const {
  const QWidget* w = opt.widget;
  (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
  painter->save();
  const bool marcado = opt.state & QStyle::State_Selected;
  painter->setPen(opt.palette.color(marcado ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(opt.font);
  if (p.regua) {
    const int y = p.valor.center().y();
    painter->drawLine(p.valor.left(), y, p.valor.right(), y);
  } else {
    const int alinha = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (!p.textoLegenda.isEmpty()) {
      painter->drawText(p.legenda, alinha, p.textoLegenda);
      painter->drawText(p.doisPontos, alinha, QStringLiteral(":"));
    }
    if (!p.textoValor.isEmpty()) painter->drawText(p.valor, alinha, p.textoValor);
  }
  painter->restore();
}

QSize ColunasDaLista::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // One line, never wider than the list: a long value is cut instead of
  // making the list scroll sideways.
  return {1, TextLineDelegate::sizeHint(option, index).height()};
}

bool ColunasDaLista::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || !index.isValid()) return QStyledItemDelegate::helpEvent(event, view, option, index);
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  if (partes(opt, opt.text).cortado) {
    QToolTip::showText(event->globalPos(), opt.text, view->viewport(), option.rect);
  } else {
    QToolTip::hideText();
    event->ignore();
  }
  return true;
}

}  // namespace sales
