#pragma once
#include <QLabel>
#include <QSize>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

// Small builders of a window's controls, named as their members so tests and
// handlers find them by name.

namespace forms {

// A label that keeps the width its window gives it, whatever its text (a
// long name must not widen a window of fixed size off the screen): a text
// longer than its room ends in "…" and shows whole in its tool tip.
class RotuloCortavel : public QLabel {
 public:
  explicit RotuloCortavel(const QString& texto, QWidget* parent = nullptr);
  // Whether the text shows whole in the room the label has.
  bool Inteiro() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void dica();
};

// An editable box's name shows from its start whenever the box is not being
// typed in: a long name chosen or set keeps its beginning in sight, and its
// tool tip holds it whole.
void MostraDoInicio(QComboBox* caixa);

// A box of an amount shows its text whole: when the text is longer than the
// box's room, its lettering comes down as far as the text needs, down to 4
// points (the font the box has when this is called is the largest), and
// goes back up as the text or the box allows. Only past that is the text
// shown from its start, whole in the tool tip.
void LetraQueCabe(QLineEdit* caixa);

QLabel* Rotulo(QWidget* parent, const char* nome, const QString& texto);
QPushButton* Botao(QWidget* parent, const char* nome, const QString& texto);
// Bold, and at `pontos` points when given.
void Negrito(QWidget* w, qreal pontos = 0);
// Places a window, at the size its layout asks, in the middle of the screen.
void Centraliza(QWidget* janela);
// Gives a window its designed size (never below what its layout needs) and
// places it in the middle of the screen.
void Centraliza(QWidget* janela, QSize tamanho);
// Places a window, without resizing it, where a window of `tamanho` (its
// own size when not given) stands in the middle of the screen, frame and all.
void CentralizaComo(QWidget* janela, QSize tamanho = {});

}  // namespace forms
