#pragma once
// Driving the finance grids as a user does, and the rows other windows write.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/TestSupport.h"

namespace teste {

inline void clica(QPushButton* b) {
  QTest::mouseClick(b, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the editor of a cell as a double click would, types and presses Enter.
inline bool digitaCelula(forms::DBGrid* grid, int row, int col, const QString& text) {
  const QModelIndex index = grid->model()->index(row, col);
  grid->setCurrentIndex(index);
  grid->edit(index);
  QLineEdit* editor = nullptr;
  for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
    if (!e->isHidden()) editor = e;
  if (!editor) return false;
  editor->selectAll();
  forms::test::TypeText(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  return true;
}

// Presses the record selector (the row header) of a row, which selects
// the row whole.
inline void selecionaLinhaInteira(forms::DBGrid* grid, int row) {
  QHeaderView* h = grid->verticalHeader();
  const int y = h->sectionViewportPosition(row) + h->sectionSize(row) / 2;
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->width() / 2, y));
}

inline dao::Money reais(const char* texto) { return *dao::Money::parse(QString::fromLatin1(texto)); }

}  // namespace teste
