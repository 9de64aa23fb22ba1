/*
 * Builds a window's controls and adjusts how they show their text. It makes named labels and
 * buttons, a label that cuts overlong text with "…" and shows it whole in its tool tip, combo
 * boxes that show their text from its start, and line boxes whose font shrinks to fit. It also
 * bolds text and centres windows. AjustaLetra is a child QObject of its box and refits on text
 * changes, resizes and polish. Centring resizes the window first and then places it.
 */
#include "Controls.h"

#include "Events.h"
#include "Form.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

namespace forms {

QLabel* Rotulo(QWidget* parent, const char* nome, const QString& texto) {
  auto* l = new QLabel(texto, parent);
  l->setObjectName(QLatin1String(nome));
  return l;
}

QPushButton* Botao(QWidget* parent, const char* nome, const QString& texto) {
  auto* b = new QPushButton(texto, parent);
  b->setObjectName(QLatin1String(nome));
  return b;
}

RotuloCortavel::RotuloCortavel(const QString& texto, QWidget* parent) : QLabel(texto, parent) {
  // An Ignored horizontal policy lets the layout make the label narrower than its text, while the
  // vertical policy stays as it was.
  setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

// Text 120 px wide in a 100 px content rect is not whole, so it gets cut.
bool RotuloCortavel::Inteiro() const { return fontMetrics().horizontalAdvance(text()) <= contentsRect().width(); }

// Kept as the text stands: a new text repaints the label, a new width resizes it.
void RotuloCortavel::dica() {
  // The tool tip is empty when the text fits, which clears a tool tip left from a narrower width.
  const QString dica = Inteiro() ? QString() : text();
  if (toolTip() != dica) setToolTip(dica);
}

void RotuloCortavel::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  dica();
}

void RotuloCortavel::paintEvent(QPaintEvent* e) {
  dica();
  if (Inteiro()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  const QRect r = contentsRect();
  p.setPen(palette().color(foregroundRole()));
  // The cut text keeps the label's own alignment.
  p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}

void MostraDoInicio(QComboBox* caixa) {
  QLineEdit* linha = caixa->lineEdit();
  if (!linha) return;
  auto doInicio = [caixa, linha] {
    caixa->setToolTip(caixa->currentText());
    // The cursor jumps to the start only when nobody is typing in the box.
    if (!caixa->hasFocus() && !linha->hasFocus()) linha->setCursorPosition(0);
  };
  QObject::connect(caixa, &QComboBox::currentTextChanged, linha, doInicio);
  OnLostFocus(caixa, [linha] { linha->setCursorPosition(0); });
}

namespace {

// Keeps a box's lettering to what its text needs (see LetraQueCabe).
class AjustaLetra : public QObject {
 public:
  // desenho_ keeps the font the box had here as the upper bound. Every fit starts again from it,
  // so the size can grow back.
  explicit AjustaLetra(QLineEdit* caixa) : QObject(caixa), caixa_(caixa), desenho_(caixa->font()) {
    caixa->installEventFilter(this);
    connect(caixa, &QLineEdit::textChanged, this, [this] { ajusta(); });
    ajusta();
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize || e->type() == QEvent::Polish) ajusta();
    // Returns false, so the box still handles its own resize and polish.
    return false;
  }

 private:
  // The width the box gives its text: inside its frame and text margins,
  // less the little margin a line box keeps each side and the text cursor.
  int espaco() const {
    QStyleOptionFrame opcao;
    opcao.initFrom(caixa_);
    opcao.rect = caixa_->rect();
    opcao.lineWidth = caixa_->hasFrame() ? caixa_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, caixa_) : 0;
    const QRect r = caixa_->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, caixa_);
    const QMargins m = caixa_->textMargins();
    // For example, contents 200 px wide with no text margins gives 200 - 4 - 1 = 195 px.
    return r.width() - m.left() - m.right() - 2 * 2 - 1;
  }
  void ajusta() {
    const QString texto = caixa_->text();
    const int w = espaco();
    QFont f = desenho_;
    while (QFontMetricsF(f).horizontalAdvance(texto) > w && f.pointSizeF() > 4) f.setPointSizeF(qMax(4.0, f.pointSizeF() - 0.25));
    // The font is set only when it differs from the box's current font.
    if (f != caixa_->font()) caixa_->setFont(f);
    const QString dica = QFontMetricsF(f).horizontalAdvance(texto) > w ? texto : QString();
    if (caixa_->toolTip() != dica) caixa_->setToolTip(dica);
    if (!dica.isEmpty() && !caixa_->hasFocus()) caixa_->setCursorPosition(0);
  }

  QLineEdit* caixa_;
  QFont desenho_;
};

}  // namespace

// The box owns the adjuster as its parent, so it goes away with the box.
void LetraQueCabe(QLineEdit* caixa) { new AjustaLetra(caixa); }

void Negrito(QWidget* w, qreal pontos) {
  QFont f = w->font();
  f.setBold(true);
  if (pontos > 0) f.setPointSizeF(pontos);
  w->setFont(f);
}

void Centraliza(QWidget* janela) {
  janela->adjustSize();
  Centraliza(janela, janela->size());
}

void Centraliza(QWidget* janela, QSize tamanho) {
  // Never smaller than the layout's minimum size hint.
  janela->resize(tamanho.expandedTo(janela->minimumSizeHint()));
  CentralizaComo(janela, {});
}

void CentralizaComo(QWidget* janela, QSize tamanho) {
  // A window of ours is centred once the window manager has framed it.
  if (auto* form = qobject_cast<Form*>(janela)) {
    form->CentreOnScreen(tamanho);
    return;
  }
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    // Frame geometry is used, so the window's frame is part of the centred rectangle.
    QRect r(janela->frameGeometry().topLeft(), tamanho.isValid() ? tamanho : janela->frameGeometry().size());
    r.moveCenter(tela->availableGeometry().center());
    janela->move(r.topLeft());
  }
}

}  // namespace forms
