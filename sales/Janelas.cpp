#include "Janelas.h"

#include <QGuiApplication>
#include <QScreen>

namespace sales {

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

void Fundo(QWidget* w, const QColor& cor) {
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, cor);
  w->setPalette(p);
}

void Centraliza(QWidget* janela) {
  janela->adjustSize();
  QScreen* tela = QGuiApplication::primaryScreen();
  if (!tela) return;
  QRect r = janela->frameGeometry();
  r.moveCenter(tela->availableGeometry().center());
  janela->move(r.topLeft());
}

}  // namespace sales
