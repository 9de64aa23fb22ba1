#pragma once
#include <QColor>
#include <QLabel>
#include <QString>

class QPushButton;

// Small helpers for building the finance windows' controls.
namespace finance {

QLabel* Rotulo(QWidget* parent, const char* nome, const QString& texto);
QPushButton* Botao(QWidget* parent, const char* nome, const QString& texto);
void Negrito(QWidget* w, qreal pontos = 0);
// A bordered value label, optionally on a coloured background.
void Moldura(QLabel* l, const QColor& fundo = QColor());
// The dark grey background of the bill and history windows.
void FundoEscuro(QWidget* janela);
// Places a window in the middle of the screen.
void Centraliza(QWidget* janela);
// Gives a window its designed size and places it in the middle of the screen.
void Centraliza(QWidget* janela, QSize tamanho);

}  // namespace finance
