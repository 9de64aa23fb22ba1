#pragma once
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// Small helpers for building the label windows' controls, laid out in twips.
namespace barcode {

// 15 twips make a screen pixel.
inline int PxDe(int twips) { return twips / 15; }
void Posiciona(QWidget* w, int esquerda, int topo, int largura, int altura);

template <class W>
W* Cria(QWidget* pai, const char* nome) {
  auto* w = new W(pai);
  w->setObjectName(QString::fromLatin1(nome));
  return w;
}
QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto);
QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto);

// Brings the main window forward again, when it is open.
void MostraJanelaPrincipal();

}  // namespace barcode
