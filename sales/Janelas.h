#pragma once
#include "platform/forms/Controls.h"
#include <QColor>
#include <QDate>
#include <QFontMetrics>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QString>

// Small helpers that build the report windows' controls.
namespace sales {

using forms::Botao;
using forms::Centraliza;
using forms::Negrito;
using forms::Rotulo;

// A control of the window named as its member.
template <class W>
W* cria(QWidget* pai, const char* nome) {
  auto* w = new W(pai);
  w->setObjectName(QString::fromLatin1(nome));
  return w;
}

// A panel drawn on a background colour of its own.
void Fundo(QWidget* w, const QColor& cor);
// Writes a date into a printed form's date line: day of the month without
// a leading zero, month name, four-digit year. With `soAutomaticas`, a box
// the user typed into keeps what he typed.
// Prints a window as its own image on the default printer, one page, with
// its command buttons left out; `finer` pictures go over their widgets at
// their own resolution. A printer failure is told, not thrown.
void ImprimeJanela(QWidget* janela, const QList<QWidget*>& botoes, const QList<QPair<QWidget*, QImage>>& finer = {});
void EscreveData(QLineEdit* dia, QLineEdit* mes, QLineEdit* ano, const QDate& data, bool soAutomaticas = false);
// The width of a grid column of payment forms in the grid's font: the
// longest form a shop commonly names, "CARTÃO DE CRÉDITO", shows whole.
int LarguraFormaPag(const QFontMetrics& fm);

}  // namespace sales
