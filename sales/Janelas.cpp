#include "Janelas.h"

#include <QGuiApplication>
#include <QCoreApplication>
#include <QScreen>

#include "platform/forms/Dialogs.h"
#include "platform/print/Printer.h"
#include "store/Funcoes.h"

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

void ImprimeJanela(QWidget* janela, const QList<QWidget*>& botoes, const QList<QPair<QWidget*, QImage>>& finer) {
  for (QWidget* b : botoes) b->hide();
  QCoreApplication::processEvents();
  try {
    print::DefaultPrinter().PrintForm(janela, finer);
  } catch (const print::PrintError& e) {
    forms::MsgBox(QStringLiteral("Erro: ") + e.description(), forms::vbCritical);
  }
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

}  // namespace sales
