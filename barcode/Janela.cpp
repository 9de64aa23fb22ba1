/*
 * Builds named controls, places widgets by twips, and shows the main window again.
 */
#include "Janela.h"

#include <QLabel>
#include <QPushButton>

#include "platform/forms/Form.h"

namespace barcode {

void Posiciona(QWidget* w, int esquerda, int topo, int largura, int altura) {
  w->setGeometry(PxDe(esquerda), PxDe(topo), PxDe(largura), PxDe(altura));
}

QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto) {
  auto* l = Cria<QLabel>(pai, nome);
  l->setText(texto);
  return l;
}

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto) {
  auto* b = Cria<QPushButton>(pai, nome);
  b->setText(texto);
  return b;
}

void MostraJanelaPrincipal() {
  // Only a loaded form named FPrincipal is shown; if none is open, nothing happens.
  for (forms::Form* f : forms::AllForms())
    if (f->objectName() == QLatin1String("FPrincipal") && f->Loaded()) f->Show();
}

}  // namespace barcode
