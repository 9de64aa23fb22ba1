/*
 * Gives the finance windows two look helpers: a bordered, right-aligned value label and a dark
 * grey window background.
 */
#include "Janelas.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace finance {




void Moldura(QLabel* l, const QColor& fundo) {
  l->setFrameShape(QFrame::Box);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(110);
  // The default invalid colour keeps the label's palette; a valid one needs auto-fill for the
  // Window colour to be painted.
  if (fundo.isValid()) {
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, fundo);
    l->setPalette(p);
  }
}

void FundoEscuro(QWidget* janela) {
  janela->setAutoFillBackground(true);
  QPalette p = janela->palette();
  p.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
  janela->setPalette(p);
}



}  // namespace finance
