/*
 * Small helpers shared by the register windows: a key filter to capitals, a grid delegate that
 * gives cell editors the window's key handler and column lengths, a character cap for multi-line
 * boxes, a caption-over-box layout and window centring.
 */
#include "Controles.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

#include "platform/forms/Controls.h"
#include "platform/forms/Events.h"
#include "store/Funcoes.h"

namespace purchasing {

void MaiusculaNaTecla(int& KeyAscii) { KeyAscii = store::MaiusculaDaTecla(KeyAscii); }

DelegadoDeTeclas::DelegadoDeTeclas(QObject* pai, std::function<void(int& KeyAscii)> teclas, QHash<int, int> limites)
    : QStyledItemDelegate(pai), teclas_(std::move(teclas)), limites_(std::move(limites)) {}

QWidget* DelegadoDeTeclas::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (!editor) return editor;
  // The handler keeps its own copy of teclas_ rather than reaching back into the delegate.
  if (teclas_) forms::OnKeyPress(editor, [teclas = teclas_](int& KeyAscii) { teclas(KeyAscii); });
  if (auto* linha = qobject_cast<QLineEdit*>(editor); linha && limites_.contains(index.column()))
    linha->setMaxLength(limites_.value(index.column()));
  return editor;
}

void LimitaTexto(QPlainTextEdit* caixa, int limite) {
  QObject::connect(caixa, &QPlainTextEdit::textChanged, caixa, [caixa, limite] {
    const QString texto = caixa->toPlainText();
    // Truncating raises textChanged again, which then stops here; for example, pasting 300
    // characters with a limit of 255 keeps the first 255.
    if (texto.size() <= limite) return;
    caixa->setPlainText(texto.left(limite));
    // setPlainText leaves the cursor at the start, so it is moved back to the end.
    caixa->moveCursor(QTextCursor::End);
  });
}

QVBoxLayout* Sobre(QLabel* legenda, QWidget* campo) {
  auto* v = new QVBoxLayout;
  v->setSpacing(2);
  v->addWidget(legenda);
  v->addWidget(campo);
  return v;
}

void Centraliza(QWidget* janela, const QSize& tamanho) { forms::CentralizaComo(janela, tamanho); }

}  // namespace purchasing
