/*
 * Small pieces shared by the report windows: painting a widget's background, printing a window
 * with its command buttons hidden, filling a date's day, month and year boxes, and sizing a
 * payment-form column. Each works on the widgets or metrics it is given and keeps no state of its
 * own.
 */
#include "Janelas.h"

#include <QGuiApplication>
#include <QCoreApplication>
#include <QScreen>

#include "platform/forms/Dialogs.h"
#include "platform/print/Printer.h"
#include "store/Funcoes.h"

namespace sales {




void Fundo(QWidget* w, const QColor& cor) {
  // Without auto-fill the palette's Window colour is not painted, so the colour set below would
  // not show.
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, cor);
  w->setPalette(p);
}


void ImprimeJanela(QWidget* janela, const QList<QWidget*>& botoes, const QList<QPair<QWidget*, QImage>>& finer) {
  for (QWidget* b : botoes) b->hide();
  // Lets the hide take effect on screen before the window is captured for printing.
  QCoreApplication::processEvents();
  try {
    print::DefaultPrinter().PrintForm(janela, finer);
  } catch (const print::PrintError& e) {
    forms::MsgBox(QStringLiteral("Erro: ") + e.description(), forms::vbCritical);
  }
  // Runs after a caught print failure too, so the buttons come back either way.
  for (QWidget* b : botoes) b->show();
}

void EscreveData(QLineEdit* dia, QLineEdit* mes, QLineEdit* ano, const QDate& data, bool soAutomaticas) {
  const auto escreve = [soAutomaticas](QLineEdit* caixa, const QString& texto) {
    if (!soAutomaticas || !caixa->isModified()) caixa->setText(texto);
  };
  escreve(dia, QString::number(data.day()));
  escreve(mes, store::NomeMes(data.month()));
  escreve(ano, QString::number(data.year()));
}

int LarguraFormaPag(const QFontMetrics& fm) {
  // the cell's text margins and a little air
  return fm.horizontalAdvance(QStringLiteral("CARTÃO DE CRÉDITO")) + 14;
}

}  // namespace sales
