#pragma once
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <functional>

class QLabel;
class QPlainTextEdit;

// Pieces the register windows of this folder build their controls from.
namespace purchasing {

// Names are kept in capitals: each key typed goes through
// store::MaiusculaDaTecla (a..z and á..û become capitals; à, ü..ÿ and ß are
// left as typed).
void MaiusculaNaTecla(int& KeyAscii);

// The cell editors of a register's grid: every key typed in an open cell
// goes through `teclas`, as keys typed on the grid itself do, and a column
// with a limit takes no more characters than its table column holds.
class DelegadoDeTeclas : public QStyledItemDelegate {
 public:
  DelegadoDeTeclas(QObject* pai, std::function<void(int& KeyAscii)> teclas, QHash<int, int> limites = {});
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  std::function<void(int& KeyAscii)> teclas_;
  QHash<int, int> limites_;
};

// A multi-line box that takes at most `limite` characters, also pasted.
void LimitaTexto(QPlainTextEdit* caixa, int limite);

// A caption with its box under it.
QVBoxLayout* Sobre(QLabel* legenda, QWidget* campo);

// Puts a window of size `tamanho` in the middle of the screen.
void Centraliza(QWidget* janela, const QSize& tamanho);

}  // namespace purchasing
