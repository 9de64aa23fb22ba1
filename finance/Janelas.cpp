#include "Janelas.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace finance {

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

void Negrito(QWidget* w, qreal pontos) {
  QFont f = w->font();
  f.setBold(true);
  if (pontos > 0) f.setPointSizeF(pontos);
  w->setFont(f);
}

void Moldura(QLabel* l, const QColor& fundo) {
  l->setFrameShape(QFrame::Box);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(110);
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

void Centraliza(QWidget* janela) {
  janela->adjustSize();
  Centraliza(janela, janela->size());
}

void Centraliza(QWidget* janela, QSize tamanho) {
  janela->resize(tamanho.expandedTo(janela->minimumSizeHint()));
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    QRect r = janela->frameGeometry();
    r.moveCenter(tela->availableGeometry().center());
    janela->move(r.topLeft());
  }
}

}  // namespace finance
