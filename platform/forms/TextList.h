#pragma once
#include <QFont>
#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

class QListView;

namespace forms {

// Items of a list of plain text lines (no icons, no check boxes) measured
// once per text: a list view lays out every row again whenever rows join it
// or it scrolls to a new row, and measuring a line shapes its whole text.
// Lines repeat (a ticket's separators, "Quantidade  : 1"), and a measure
// depends only on the text and the font, so each row keeps the size the
// style gives it. A new font or style measures anew.
class TextLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  mutable QHash<QString, QSize> sizes_;
  mutable QFont font_;
  mutable QSize decoration_;
  mutable const QStyle* style_ = nullptr;
};

// Gives `list` a TextLineDelegate.
void SetTextLines(QListView* list);

}  // namespace forms
