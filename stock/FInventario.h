#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/dao/Database.h"
#include "platform/dao/Money.h"
#include "platform/forms/Form.h"

namespace stock {

// The four figures of the whole product table, worked out once when the
// window opens: products registered, units in stock, what the stock cost
// and what it would sell for. Only reads.
class FInventario : public forms::Form {
  Q_OBJECT
 public:
  FInventario();
  void CSair_Click();

  QLabel* Label1 = nullptr;  // "Quantidade de Produtos Cadastrados:"
  QLineEdit* Text1 = nullptr;  // products registered
  QLabel* Label2 = nullptr;  // "Quantidade de ítens em Estoque"
  QLineEdit* Text2 = nullptr;  // units in stock
  QLabel* Label3 = nullptr;  // "Valor Total Investido (Valor Compra X Qtde Comprada)"
  QLineEdit* Text3 = nullptr;  // cost of the stock, with the currency symbol
  QLabel* Label4 = nullptr;  // "Previsão de Lucro (Valor Venda X Qtde em Estoque)"
  QLineEdit* Text4 = nullptr;  // sale value of the stock, with the currency symbol
  QPushButton* CSair = nullptr;  // "&Sair": closes the window

 protected:
  void CreateControls() override;
  void Form_Load() override;
};

// The figures of the summary.
struct ResumoEstoque {
  qint64 produtos = 0;
  // Whole units; each product's quantity is added and the sum rounded to a
  // whole number (a half to the even neighbour) product by product, in name
  // order. 64 bits: a big shop's units do not fit in 32.
  qint64 unidades = 0;
  dao::Money custo;  // Qtde x ValorCompra, summed
  dao::Money venda;  // Qtde x Valor, summed
};

// Reads table Estoque of `estoque`. Throws dao::Error (err::Overflow when a
// money total leaves what a currency column holds).
ResumoEstoque CalculaResumo(dao::Database& estoque);

}  // namespace stock
