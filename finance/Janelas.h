#pragma once
#include "platform/forms/Controls.h"
#include <QColor>
#include <QLabel>
#include <QString>

class QPushButton;

// Small helpers for building the finance windows' controls.
namespace finance {

using forms::Botao;
using forms::Centraliza;
using forms::Negrito;
using forms::Rotulo;

// A bordered value label, optionally on a coloured background.
void Moldura(QLabel* l, const QColor& fundo = QColor());
// The dark grey background of the bill and history windows.
void FundoEscuro(QWidget* janela);

}  // namespace finance
