#pragma once
// What the tests of this folder do to windows as a user would.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "platform/forms/DBGrid.h"
#include "platform/forms/TestSupport.h"

namespace purchasing::test {

inline QLineEdit* editorAberto(forms::DBGrid* grade) {
  for (QLineEdit* e : grade->viewport()->findChildren<QLineEdit*>())
    if (!e->isHidden()) return e;
  return nullptr;
}

// Goes to a cell and types there as the user does: the first key on the
// grid (which opens the cell), the rest in the cell, then Enter.
inline void digitaNaCelula(forms::DBGrid* grade, int linha, int coluna, const QString& texto) {
  grade->setCurrentIndex(grade->model()->index(linha, coluna));
  forms::test::TypeText(grade, texto.left(1));
  QLineEdit* editor = editorAberto(grade);
  QVERIFY(editor);
  forms::test::TypeText(editor, texto.mid(1) + QLatin1Char('\r'));
  QCoreApplication::processEvents();
}

// The user moves to a window: it comes forward and becomes the active one,
// once the window system has delivered what it still owed the others.
template <class F>
F& ativa(F& janela) {
  janela.Show();
  QCoreApplication::processEvents();
  janela.Show();
  return janela;
}

// The windows at the shop's screen sizes: each fits the screen and every
// caption fits its control; an image of each is written when
// BALCORA_IMAGENS names a folder.
inline void confereNaTela(const QList<QWidget*>& janelas) {
  const QString pasta = qEnvironmentVariable("BALCORA_IMAGENS");
  for (const QSize tela : {QSize(1366, 768), QSize(1024, 768)}) {
    for (QWidget* w : janelas) {
      // at most the screen, as the window system would allow it
      QVERIFY2(w->minimumSizeHint().width() <= tela.width() && w->minimumSizeHint().height() <= tela.height(),
               qPrintable(w->objectName()));
      w->resize(qMin(w->width(), tela.width()), qMin(w->height(), tela.height() - 40));
      QCoreApplication::processEvents();
      for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && !l->text().isEmpty())
          QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                   qPrintable(w->objectName() + QLatin1Char('.') + l->objectName()));
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisibleTo(w))
          QVERIFY2(b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) < b->width(),
                   qPrintable(w->objectName() + QLatin1Char('.') + b->objectName()));
      if (!pasta.isEmpty())
        w->grab().save(QStringLiteral("%1/%2-%3x%4.png").arg(pasta, w->objectName()).arg(tela.width()).arg(tela.height()));
    }
  }
}

}  // namespace purchasing::test
