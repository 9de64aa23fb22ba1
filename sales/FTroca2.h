#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>

#include "platform/dao/Money.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace sales {

// Takes back one unit of a product sold at the counter against one unit of
// another; a dearer return leaves the customer a store-credit voucher, a
// cheaper one an amount he owes.
class FTroca2 : public forms::Form {
  Q_OBJECT
 public:
  // Step one: finding the sale line.
  QGroupBox* Frame1 = nullptr;           // step one, disabled during step two
  QLineEdit* Text1 = nullptr;            // sale number searched
  QPushButton* CLocalizar1 = nullptr;    // lists the lines of that sale
  QLineEdit* Text3 = nullptr;            // beginning of a product name searched
  QPushButton* CLocalizar2 = nullptr;    // lists the lines of such products
  QLineEdit* Text4 = nullptr;            // product code as the sale line keeps it
  QPushButton* CLocalizar3 = nullptr;    // lists the lines of that code
  QLabel* Label4 = nullptr;              // "Código da Venda:"
  forms::DataControl* Data1 = nullptr;   // cursor on the sale lines, hidden
  forms::DBGrid* DBGrid1 = nullptr;      // the sale lines found, read-only
  QPushButton* COrgCod = nullptr;        // "Organizar por Código", no action
  QPushButton* COrgProd = nullptr;       // "Organizar por Produto", no action
  QPushButton* CProx1 = nullptr;         // "Próximo Passo >>": takes the current line

  // Step two: the product returned and the one taken instead.
  QGroupBox* Frame3 = nullptr;           // step two
  QLineEdit* Text5 = nullptr;            // name of the product returned
  QLineEdit* Text6 = nullptr;            // sale number of the line
  QLineEdit* Text12 = nullptr;           // date of the sale
  QLineEdit* Text9 = nullptr;            // unit price of the product returned
  QLineEdit* Text7 = nullptr;            // name of the product taken
  QLineEdit* Text8 = nullptr;            // code of the product taken
  QLineEdit* Text10 = nullptr;           // price of the product taken
  QPushButton* CProdLocalizar = nullptr; // opens the product picker
  QLabel* Label12 = nullptr;             // what the difference is: voucher or amount to pay
  QLineEdit* Text11 = nullptr;           // the difference, money text
  QPushButton* CFinalizar = nullptr;     // writes the exchange
  QPushButton* CCancelar = nullptr;      // back to step one, nothing written

  // Product picker, over the window.
  QGroupBox* Frame2 = nullptr;           // the picker
  QLineEdit* Text2 = nullptr;            // beginning of a product name
  QPushButton* CLocalizar6 = nullptr;    // moves to the first product so named
  forms::DataControl* Data2 = nullptr;   // cursor on the products, hidden
  forms::DBGrid* DBGrid2 = nullptr;      // the products, read-only
  QPushButton* CProdCanc = nullptr;      // closes the picker
  QPushButton* CProdOk = nullptr;        // takes the current product

  // Payment of an amount owed, shown after such an exchange.
  QGroupBox* Frame4 = nullptr;           // " RECEBER DO CLIENTE "
  QLineEdit* Text14 = nullptr;           // code of the amount owed
  QLineEdit* Text13 = nullptr;           // the amount owed
  QPushButton* CDifCanc = nullptr;       // leaves it unpaid
  QPushButton* CDifPag = nullptr;        // marks it paid

  QPushButton* CSair = nullptr;          // closes the window

  // The difference of the exchange in progress.
  dao::Money ValorVale;       // the customer's voucher
  dao::Money ValorDiferenca;  // what the customer owes

  void ZeraTudo();

  void CLocalizar1_Click();
  void CLocalizar2_Click();
  void CLocalizar3_Click();
  void CProx1_Click();
  void CProdLocalizar_Click();
  void CLocalizar6_Click();
  void CProdOk_Click();
  void CProdCanc_Click();
  void CFinalizar_Click();
  void CCancelar_Click();
  void CDifPag_Click();
  void CDifCanc_Click();
  void CSair_Click();

 protected:
  void CreateControls() override;
  void Form_Activate() override;

 private:
  // `oQue` names what the search looks for in the box that says it could
  // not be read ("a venda 123"); empty for the empty list.
  void listaVendas(const QString& sql, const dao::Params& params, const QString& oQue = {}, bool lerInteira = false);
  // How an exchange's write ended: stored, or nothing stored because the
  // sale line changed at another station since step two showed it, or the
  // product to hand out was deleted there since it was chosen.
  enum class Gravacao { Gravada, LinhaAlterada, ProdutoExcluido };
  Gravacao gravaTroca(qint64 linha, QString& codigo);
  void largaTroca();
  // The product chosen to hand out is dropped, with the difference worked
  // out from it: step two waits for another one.
  void largaProdutoEscolhido();
  void mostraLinhaComoEsta();

  // The customer brings back one more unit of the product the line sold,
  // not the product its last exchange handed out.
  bool devolveVendido_ = false;
  // The sale line as step two showed it: its product, units and earlier
  // exchanges. The write goes ahead only on the line as it was shown.
  QList<dao::Value> linhaMostrada_;
  // The search the list shows, as listaVendas took it, for reading it again.
  QString oQueListado_;
  bool listaLidaInteira_ = false;
};

}  // namespace sales
