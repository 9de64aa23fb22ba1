#pragma once
#include <QList>

#include "platform/forms/Form.h"
#include "platform/print/Printer.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace sales {

// The receipt of the sale just concluded, as the counter wrote it into the
// boxes: printed as the window's image in copies, or as a text ticket.
// It reads no database; what the user types into its boxes is printed too.
// It keeps the sale it shows until the counter writes the next one.
class FRecibo : public forms::Form {
  Q_OBJECT
 public:
  FRecibo();
  QWidget* Folha = nullptr;          // the receipt's paper: every control printed stands on it
  QLabel* Label1 = nullptr;          // title "RECIBO DE VENDA"
  QPlainTextEdit* Text1 = nullptr;   // header: shop's name, address, telephone, date and customer
  QLabel* Label3 = nullptr;          // column heading "PRODUTO"
  QLabel* Label4 = nullptr;          // column heading "QTDE"
  QLabel* Label5 = nullptr;          // column heading "UNID." with the currency symbol
  QLabel* Label6 = nullptr;          // column heading "TOTAL" with the currency symbol
  QPlainTextEdit* TProduto = nullptr;  // the items' names, one per item, wrapped when long
  QPlainTextEdit* TQtde = nullptr;     // the items' quantities, each on its item's first line
  QPlainTextEdit* TValor = nullptr;    // the items' unit prices, likewise
  QPlainTextEdit* TTotal = nullptr;    // the items' line totals, likewise; its scroll bar scrolls the four
  QLabel* Label8 = nullptr;          // discount banner (percentage or amount), shown when the sale had one
  QLabel* Label7 = nullptr;          // "TOTAL FINAL: R$ " and the sale's net total
  QGroupBox* Frame2 = nullptr;       // IPI line, its caption the IPI amount; shown when the sale had IPI
  QLabel* Label9 = nullptr;          // caption "Código da Venda:"
  QLabel* Label10 = nullptr;         // the sale number, six digits
  QPlainTextEdit* Text3 = nullptr;   // details: payment form, discount, seller
  QPlainTextEdit* Text2 = nullptr;   // remarks "Obs.:", typed by the user
  QPushButton* CImprimir = nullptr;       // "Imprimir Tela": opens the copies panel for the window image
  QPushButton* CImprimeVendas = nullptr;  // "Imprimir Ticket": prints the text ticket, once per opening
  QPushButton* CSair = nullptr;           // closes the receipt
  QGroupBox* Frame1 = nullptr;       // copies panel, never part of the printed image
  QComboBox* Combo1 = nullptr;       // number of copies of the image, 0 to 255
  QPushButton* CImprimir2 = nullptr;      // prints the window image in the copies chosen
  QPushButton* CCancImprimir2 = nullptr;  // closes the copies panel
  QListWidget* LProduto = nullptr;   // hidden: the ticket's item lines and total, as the counter wrote them

  void CImprimir_Click();
  void CImprimir2_Click();
  void CCancImprimir2_Click();
  void CImprimeVendas_Click();
  void CSair_Click();

  // Fits the total's label to the total it shows (see the .cpp).
  void AjustaTotal();

  // The sale's items, as the counter writes them: each amount stands on
  // its item's line, a long name wraps and the amounts below follow it.
  void LimpaItens();
  void AcrescentaItem(const QString& produto, const QString& qtde, const QString& valor, const QString& total);

 protected:
  void CreateControls() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;

 private:
  struct Item {
    QString produto, qtde, valor, total;
  };
  QList<Item> itens_;
  void mostraItens();
  print::Printer::PageTable tabelaDeItens() const;
};

// Appends a line to a multi-line box of the receipt.
void AcrescentaLinha(QPlainTextEdit* box, const QString& linha);

}  // namespace sales
