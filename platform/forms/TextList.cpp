#include "TextList.h"

#include <QListView>

namespace forms {

QSize TextLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant text = index.data(Qt::DisplayRole);
  // Anything beyond a line of text keeps the usual measure.
  if (text.typeId() != QMetaType::QString || index.data(Qt::DecorationRole).isValid() ||
      index.data(Qt::CheckStateRole).isValid() || index.data(Qt::SizeHintRole).isValid() ||
      index.data(Qt::FontRole).isValid() || option.features.testFlag(QStyleOptionViewItem::WrapText))
    return QStyledItemDelegate::sizeHint(option, index);
  const QStyle* style = option.widget ? option.widget->style() : nullptr;
  if (style != style_ || !(option.font == font_) || option.decorationSize != decoration_) {
    sizes_.clear();
    style_ = style;
    font_ = option.font;
    decoration_ = option.decorationSize;
  }
  const QString line = text.toString();
  auto it = sizes_.constFind(line);
  if (it != sizes_.constEnd()) return *it;
  const QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (sizes_.size() > 4096) sizes_.clear();  // a list of a few hundred lines; keep it small
  sizes_.insert(line, size);
  return size;
}

void SetTextLines(QListView* list) { list->setItemDelegate(new TextLineDelegate(list)); }

}  // namespace forms
