#pragma once
#include <QLabel>
#include <QSize>
#include <QString>

class QPushButton;

// Small builders of a window's controls, named as their members so tests and
// handlers find them by name.
namespace forms {

QLabel* Rotulo(QWidget* parent, const char* nome, const QString& texto);
QPushButton* Botao(QWidget* parent, const char* nome, const QString& texto);
// Bold, and at `pontos` points when given.
void Negrito(QWidget* w, qreal pontos = 0);
// Places a window, at the size its layout asks, in the middle of the screen.
void Centraliza(QWidget* janela);
// Gives a window its designed size (never below what its layout needs) and
// places it in the middle of the screen.
void Centraliza(QWidget* janela, QSize tamanho);

}  // namespace forms
