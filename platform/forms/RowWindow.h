#pragma once
#include <QAbstractTableModel>

namespace forms {

// A stretch of consecutive rows of another model, from a first row that
// can move: what a grid over a big recordset hands its view. The view then
// keeps an entry for each row it shows, not for each of a million rows,
// and the grid's vertical scroll bar stands for the first row shown.
class RowWindow : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RowWindow(QAbstractItemModel* source, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The source row shown first.
  int Top() const { return top_; }
  // Shows up to `rows` rows from `top`, within the source's rows.
  void Show(int top, int rows);

 private:
  QModelIndex toSource(const QModelIndex& index) const;
  void refit(bool moved);
  void sourceDataChanged(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles);
  void sourceHeaderChanged(Qt::Orientation orientation, int first, int last);

  QAbstractItemModel* source_;
  int top_ = 0;
  int wanted_ = 0;  // rows asked for
  int shown_ = 0;   // rows shown: fewer near the end
  bool resetting_ = false;
};

}  // namespace forms
