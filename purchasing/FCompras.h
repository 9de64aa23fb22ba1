#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace purchasing {

// Goods bought from a supplier enter the stock here, in three steps shown
// by the window's size: the supplier, the product (one of the supplier's,
// any product, or one typed in on the spot) and the purchase information,
// which "Finalizar a Compra" books.
class FCompras : public forms::Form {
  Q_OBJECT
 public:
  // The steps, each a size of the window that shows more of its frames.
  enum class Passo { Fornecedor, Produto, Informacao };

  forms::DataControl* Data1 = nullptr;  // the chosen product's row of Estoque

  QGroupBox* Frame2 = nullptr;       // " Selecione o Fornecedor "
  QListWidget* List1 = nullptr;      // supplier names, then "TODOS"
  QPushButton* CCadForn = nullptr;   // shows the supplier register beside this window
  QPushButton* CPros1 = nullptr;     // on to the product step
  QPushButton* CSair = nullptr;      // closes the window

  QGroupBox* Frame1 = nullptr;          // " Selecione os Produtos "
  QListWidget* List2 = nullptr;         // names of the supplier's products
  QPushButton* CAddProd = nullptr;      // opens the new-product panel
  QPushButton* CPros2 = nullptr;        // on to the purchase information
  QPushButton* CListarTodos = nullptr;  // lists every product of the stock

  QGroupBox* Frame3 = nullptr;       // " DIGITE O PRODUTO ": the new-product panel
  QLineEdit* Text1 = nullptr;        // the new product's name
  QPushButton* CProdOk = nullptr;    // registers the new product and opens its information
  QPushButton* COkCanc = nullptr;    // hides the panel

  QGroupBox* Frame4 = nullptr;        // " Informações do Produto "
  QLineEdit* Text2 = nullptr;         // quantity bought
  QLabel* Label7 = nullptr;           // the product's stock, a whole number
  QLineEdit* Text5 = nullptr;         // minimum quantity before a purchase is advised
  QLineEdit* Text3 = nullptr;         // unit purchase price, money
  QLineEdit* Text4 = nullptr;         // unit sale price, money
  QPlainTextEdit* Text6 = nullptr;    // the product's remarks, up to 255 characters
  QPushButton* CFinalizar = nullptr;  // books the purchase

  Passo PassoAtual() const { return passo_; }
  // The window's size at a step.
  QSize TamanhoDoPasso(Passo passo) const;

  void F_Activate();
  void F_CPros1();
  void PreencheList2(const QString& forn, const QString& prod);

  void List1_Click();
  void List2_Click();
  void CCadForn_Click();
  void CSair_Click();
  void CListarTodos_Click();
  void CAddProd_Click();
  void CProdOk_Click();
  void COkCanc_Click();
  void CPros2_Click();
  void CFinalizar_Click();

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override { F_Activate(); }

 private:
  void MostraPasso(Passo passo);
  // Back to the product step with the information frame hidden.
  void VoltaAosProdutos();
  void FormataPreco(QLineEdit* caixa);
  // The text of a list's selected line, empty when none is selected.
  static QString Selecionado(const QListWidget* lista);

  QWidget* conteudo_ = nullptr;  // every frame at its place; the window shows a part of it
  Passo passo_ = Passo::Fornecedor;
  bool enchendo_ = false;  // a list is being filled by code: no Click
};

}  // namespace purchasing
