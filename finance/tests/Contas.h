#pragma once
// Driving the finance grids as a user does, and the rows other windows write.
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

inline dao::Money reais(const char* texto) { return *dao::Money::parse(QString::fromLatin1(texto)); }

}  // namespace teste
