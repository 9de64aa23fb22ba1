#include "Controls.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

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
  janela->resize(tamanho.expandedTo(janela->minimumSizeHint()));
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    QRect r = janela->frameGeometry();
    r.moveCenter(tela->availableGeometry().center());
    janela->move(r.topLeft());
  }
}

}  // namespace forms
