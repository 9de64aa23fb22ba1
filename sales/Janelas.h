#pragma once
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>

// Small helpers that build the report windows' controls.
namespace sales {

QLabel* Rotulo(QWidget* parent, const char* nome, const QString& texto);
QPushButton* Botao(QWidget* parent, const char* nome, const QString& texto);
void Negrito(QWidget* w, qreal pontos = 0);
// A panel drawn on a background colour of its own.
void Fundo(QWidget* w, const QColor& cor);
// Places a window in the middle of the screen at the size its layout asks.
void Centraliza(QWidget* janela);

}  // namespace sales
