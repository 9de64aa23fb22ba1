#pragma once
#include <QFont>
#include <QHash>
#include <QStringList>

#include "platform/forms/TextList.h"

namespace sales {

// Draws a list's lines "Caption   : value" in columns: the captions at the
// left, every colon at one place after the widest of `legendas`, the values
// after it, cut with "…" at the list's edge (the whole line then shows in a
// tool tip); a line of dashes is drawn as a rule across the list. The lines'
// text stays as it is, for whoever reads it. Lines are measured once per text,
// as each scan lays the whole list out again to show its end, and cut to the
// list's width once per text and width, and drawn on the screen once per
// text and looks (then copied), as each scan repaints every line.
class ColunasDaLista : public forms::TextLineDelegate {
 public:
  ColunasDaLista(const QStringList& legendas, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  struct Partes {
    QRect legenda, doisPontos, valor;  // where each is drawn
    QString textoLegenda, textoValor;  // the value as it fits
    bool regua = false;                // a line of dashes
    bool cortado = false;              // the value does not fit whole
    bool tintaAcima = false;           // the ink leaves the line's rectangle: above or at a side,
    bool tintaAbaixo = false;          // below or at a side
  };
  // Where the parts of `linha` go in the option's rectangle.
  Partes partes(const QStyleOptionViewItem& option, const QString& linha) const;
  void desenha(QPainter* painter, const QStyleOptionViewItem& opt, const Partes& p) const;
  // The parts of `linha` in a rectangle of `tamanho` at (0, 0), an item
  // `margem` pixels wider either side; where its ink goes.
  Partes mede(const QFont& fonte, QSize tamanho, int margem, const QString& linha) const;
  Partes medeSoTexto(const QFont& fonte, QSize tamanho, const QString& linha) const;

  QStringList legendas_;
  // The parts of each line, for one font and one rectangle size (a new
  // font, or a list resized, measures anew).
  mutable QHash<QString, Partes> partes_;
  mutable QFont fonte_;
  mutable QSize tamanho_;
  mutable int margem_ = 0;
};

}  // namespace sales
