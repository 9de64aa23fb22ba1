#pragma once
#include <QString>
#include <array>
#include <optional>

#include "platform/dao/Database.h"
#include "platform/dao/Money.h"
#include "platform/forms/Form.h"
#include "sales/EsvaziaPlano.h"
#include "sales/Venda.h"
#include "store/Pastas.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QResizeEvent;

namespace forms {
class DataControl;
class DBGrid;
}  // namespace forms

namespace sales {

// The sales counter: items found by barcode, by name or in the product
// grid go into a list of at most 100 items, are settled in the payment
// panel and concluded as a cash sale or as a credit sale in instalments,
// after which a receipt is offered.
class FVendas : public forms::Form {
  Q_OBJECT
 public:
  FVendas();
  static constexpr int MaxItens = 100;

  // ---- the sale in progress: slots 1 to ProximoItem - 1 ----
  std::array<QString, MaxItens + 1> ItemProduto;
  std::array<qint16, MaxItens + 1> ItemQtde{};
  std::array<dao::Money, MaxItens + 1> ItemValUnit{};
  std::array<dao::Money, MaxItens + 1> ItemCusto{};
  std::array<QString, MaxItens + 1> ItemCodProd;
  qint16 ProximoItem = 1;

  QString ProdutoGrade;
  quint8 ModoCodBarras = 0;
  quint8 ItemAceito = 1;

  // A store-credit voucher accepted for this sale; a cash sale marks it used.
  QString ValeCodigo;
  dao::Money ValeValor;
  quint8 ValeAceito = 0;

  // ---- controls ----
  // register strip, shown at every activation
  QGroupBox* Frame9 = nullptr;  // strip with the open register's number and responsible person
  QLabel* Label38 = nullptr;    // caption "Código do Caixa:"
  QLabel* Label41 = nullptr;    // the open register's number, five digits, or why there is none
  QLabel* Label39 = nullptr;    // caption "Nome do Caixa:"
  QLabel* Label40 = nullptr;    // the register's responsible person, or "Caixa Desabilitado"
  QLabel* Label28 = nullptr;    // caption "Cliente:"
  QLabel* Label29 = nullptr;    // caption "Vendedor:"
  QComboBox* Combo1 = nullptr;  // customer of the sale, typed or chosen from CadPacientes
  QComboBox* Combo2 = nullptr;  // seller of the sale, typed or chosen from CadFuncionarios
  // product lookup
  QGroupBox* Frame1 = nullptr;       // lookup frame: name, barcode and the product grid
  QLabel* Label1 = nullptr;          // caption "Localizar Produto"
  QLineEdit* Text1 = nullptr;        // start of a product name; Enter looks it up in the grid
  QPushButton* COk1 = nullptr;       // looks up the name typed in Text1
  QLabel* Label17 = nullptr;         // caption "Código de Barras"
  QLineEdit* Text7 = nullptr;        // barcode scanned or typed; Enter adds the product (or only finds it)
  QPushButton* COk2 = nullptr;       // looks up the barcode typed in Text7
  forms::DBGrid* DBGrid1 = nullptr;  // products (name, stock, price, barcode), read-only; Enter picks one
  std::array<QRadioButton*, 2> Op1{};  // barcode mode: [0] adds to the list, [1] only finds in the grid
  QPushButton* CAd = nullptr;        // "Adicionar [F2]": fills the item boxes from the grid's current product
  // the item being entered
  QGroupBox* Frame2 = nullptr;      // item frame
  QLabel* Label2 = nullptr;         // caption "Produto"
  QLineEdit* Text2 = nullptr;       // item's product name (read-only, from the grid)
  QLabel* Label3 = nullptr;         // caption "Valor Unitário"
  QLineEdit* Text3 = nullptr;       // item's unit price (editable only when the shop allows it)
  QLabel* Label4 = nullptr;         // caption "Quantidade"
  QLineEdit* Text4 = nullptr;       // item's quantity, whole units; Enter goes to CAdicionar
  QLabel* Label5 = nullptr;         // caption "Valor Total"
  QLineEdit* Text5 = nullptr;       // item's line total, unit price × quantity (read-only)
  QLineEdit* Text9 = nullptr;       // hidden: item's unit cost (Estoque.ValorCompra)
  QLineEdit* Text16 = nullptr;      // hidden: item's product code (Estoque.Cod)
  QPushButton* CLimpar = nullptr;   // "Limpar [F9]": empties the item boxes
  QPushButton* CAdicionar = nullptr;  // "Adicionar a Lista de Compras >> [F3]": puts the item into the list
  // the shopping list
  QLabel* Label42 = nullptr;        // number of the last sale concluded, shown after the first
  QLabel* Label6 = nullptr;         // caption "Lista de Compras"
  QListWidget* List1 = nullptr;     // shopping list, five lines per item
  QGroupBox* Frame3 = nullptr;      // running total frame
  QLabel* Label13 = nullptr;        // currency symbol of the running total
  QLabel* Label7 = nullptr;         // running total of the list (gross)
  QPushButton* CPagar = nullptr;    // "Pagar >> [F4]": opens the payment panel
  QPushButton* CSair = nullptr;     // closes the counter
  QPushButton* CCancelarItem = nullptr;  // "Cancelar Item [F11]": removes the selected item from the list
  QPushButton* CCancCompra = nullptr;    // "Cancelar Compra [F12]": drops the whole list and the payment
  // payment panel
  QGroupBox* Frame4 = nullptr;     // payment panel, over the list while shown
  QLabel* Label22 = nullptr;       // caption "Total S/ Desc.:"
  QLabel* Label21 = nullptr;       // currency symbol of the gross total
  QLabel* Label23 = nullptr;       // gross total, copied from the running total
  QLabel* Label11 = nullptr;       // caption "Valor Pago:"
  QLabel* Label16 = nullptr;       // currency symbol of the amount paid
  QLineEdit* Text6 = nullptr;      // amount paid by the customer; letters are refused at concluding
  QLabel* Label20 = nullptr;       // caption "Desconto:"
  QLineEdit* Text11 = nullptr;     // discount, percent (digits only); writes the amount
  QLabel* Label19 = nullptr;       // "%" after the percentage
  QLabel* Label24 = nullptr;       // caption "Desconto (R$):"
  QLineEdit* Text12 = nullptr;     // discount, amount; leaving it works out the percentage
  QLabel* Label46 = nullptr;       // caption "Valor do IPI", shown with Text23
  QLineEdit* Text23 = nullptr;     // IPI amount added to the net total; shown when Check3 is ticked
  QLabel* Label9 = nullptr;        // caption "Total C/ Desc.:"
  QLabel* Label14 = nullptr;       // currency symbol of the net total
  QLabel* Label8 = nullptr;        // net total: gross − discount + IPI, what the sale is stored and printed with
  QLabel* Label12 = nullptr;       // caption "Troco:"
  QLabel* Label15 = nullptr;       // currency symbol of the change
  QLabel* Label10 = nullptr;       // change: amount paid − net total
  QPushButton* CValeCli = nullptr;   // "Pagar com Vale": opens the voucher entry (register in use only)
  QPushButton* CCancelar = nullptr;  // hides the payment panel, keeping its values
  QPushButton* CConcluir = nullptr;  // "Concluir [F5]": stores the sale and offers the receipt
  QCheckBox* Check3 = nullptr;       // shows the IPI box; the setting is shared by every station
  QGroupBox* Frame13 = nullptr;      // payment-form frame
  QComboBox* Combo6 = nullptr;       // payment form of the sale ("DINHEIRO" when left blank)
  QPushButton* CPagAdd = nullptr;    // "Editar": opens the payment-form editor Frame12
  QGroupBox* Frame10 = nullptr;      // voucher entry: code and amount of a store-credit voucher
  QLineEdit* Text21 = nullptr;       // voucher code
  QLineEdit* Text22 = nullptr;       // voucher amount
  QPushButton* CValeCanc = nullptr;  // closes the voucher entry
  QPushButton* CValeOk = nullptr;    // accepts the voucher
  QCheckBox* Check2 = nullptr;       // "Venda a Prazo": makes the sale a credit sale
  // instalment plan of a credit sale
  QGroupBox* Frame7 = nullptr;       // instalment panel, shown while Check2 is ticked
  QLabel* Label31 = nullptr;         // caption "Tipo Pagamento:"
  QComboBox* Combo4 = nullptr;       // payment type of the plan; "Adicionar Novo..." lets a new name be typed
  QLabel* Label37 = nullptr;         // caption "Data 1ª Parcela:"
  QLineEdit* Text20 = nullptr;       // first due date, proposed at every tick
  QLabel* Label30 = nullptr;         // caption "Núm. Parcelas:"
  QComboBox* Combo3 = nullptr;       // number of instalments, 1 to 50; choosing one makes the plan
  forms::DBGrid* DBGrid2 = nullptr;  // the plan: number, due date, amount, payment type
  forms::DataControl* Data3 = nullptr;  // PrazoTemp of this station, behind DBGrid2
  QPushButton* CCancPrazo = nullptr;       // "&Cancelar": leaves the credit sale
  QPushButton* CEditarFinalizar = nullptr;  // "Editar Dados": edits the plan's current instalment
  QPushButton* CFinalizarPrazo = nullptr;   // "Conclui&r": concludes the credit sale
  QGroupBox* Frame8 = nullptr;       // edit panel of one instalment
  QLabel* Label33 = nullptr;         // the instalment's number
  QLabel* Label32 = nullptr;         // "ª Parcela" after the number
  QLabel* Label34 = nullptr;         // caption "Data:"
  QLineEdit* Text18 = nullptr;       // the instalment's due date
  QLabel* Label35 = nullptr;         // caption "Valor (R$):"
  QLineEdit* Text19 = nullptr;       // the instalment's amount, shown only
  QLabel* Label36 = nullptr;         // caption "Tipo Pagamento:"
  QComboBox* Combo5 = nullptr;       // the instalment's payment type
  QPushButton* COkPrazo = nullptr;   // "&OK": stores the edited instalment
  // payment-form editor
  QGroupBox* Frame12 = nullptr;      // editor of the payment forms (table Pag)
  forms::DBGrid* DBGrid3 = nullptr;  // the payment forms, one name per row, editable
  QPushButton* CPagFechar2 = nullptr;  // closes the editor
  QPushButton* CPagDel = nullptr;      // deletes the form on the grid's current row, after a question
  QPushButton* CPagSalvar = nullptr;   // saves the names trimmed and in capitals, drops the blank ones
  QPushButton* CPagAdd2 = nullptr;     // adds an empty row to name
  // company header printed on the receipt
  QGroupBox* Frame5 = nullptr;   // this station's receipt header (table Empresa)
  QLineEdit* Text13 = nullptr;   // shop's name
  QLineEdit* Text14 = nullptr;   // shop's address
  QLineEdit* Text15 = nullptr;   // shop's telephone
  QCheckBox* Check1 = nullptr;   // "Imprimir no Recibo": the receipt carries the header and the customer
  QLabel* Label45 = nullptr;     // program version
  forms::DataControl* Data1 = nullptr;  // Estoque in name order, behind DBGrid1 and the lookups
  forms::DataControl* Data2 = nullptr;  // Empresa of this station, bound to the header boxes
  forms::DataControl* Data4 = nullptr;  // Pag, behind DBGrid3 and the payment-form combo
  // menu "Arquivo" (its keys work while the menu is closed)
  QAction* CAdd = nullptr;         // F2: fills the item from the grid, as CAd
  QAction* MAddLista = nullptr;    // F3: adds the item to the list, as CAdicionar
  QAction* MPagar = nullptr;       // F4: opens the payment panel, as CPagar
  QAction* MConcluir = nullptr;    // F5: concludes the sale, as CConcluir
  QAction* MLimpar = nullptr;      // F9: empties the item boxes, as CLimpar
  QAction* MCancItem = nullptr;    // F11: removes the selected item, as CCancelarItem
  QAction* MCancCompra = nullptr;  // F12: drops the whole list, as CCancCompra

  // ---- methods the window's handlers share ----
  void ExcluirItem(QString& Produto);
  void MontaLista();
  void CalculaTotalItens();
  void LimpaListas();
  // The payment forms' box filled from the file; with `relista`, the list
  // of forms (Data4) read again too, its first form current.
  void CarregaCombo6(bool relista = true);
  void MostraCaixa();
  void AplicarDesc();
  void PreencheCombo3();
  void PreencheCombo4();

  // The sale in the boxes and slots as data, cash or credit.
  Venda MontaVenda(bool aPrazo);
  // Store the sale as a cash or a credit sale, with its number, in one
  // transaction; false (and nothing stored) when it was refused.
  bool VendaVista(qint32& CodigoVenda);
  bool VendaPrazo(qint32& CodigoVenda);

  // ---- handlers ----
  void CAdicionar_Click();
  void CCancelarItem_Click();
  void CCancCompra_Click();
  void COk1_Click();
  void COk2_Click();
  void CAd_Click();
  void DBGrid1_Escolhe();
  void CLimpar_Click();
  void CPagar_Click();
  void CCancelar_Click();
  void CConcluir_Click();
  void Combo6_Click();
  void CPagAdd_Click();
  void CPagAdd2_Click();
  void CPagSalvar_Click();
  void CPagDel_Click();
  void CSair_Click();
  void CValeCli_Click();
  void CValeOk_Click();
  void CValeCanc_Click();
  void Check2_Click();
  void Combo3_Click();
  void Combo4_Click();
  void Combo4_LostFocus();
  void CEditarFinalizar_Click();
  void COkPrazo_Click();
  void CFinalizarPrazo_Click();
  void CCancPrazo_Click();

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void dispoe();
  void criaPainelPagamento(QWidget* parent);
  void criaCabecalho();
  void criaMenu();
  void criaPrazo(QWidget* parent);
  void ligaEventos();
  void text11Change();
  void text12LostFocus();
  void text6Change();
  void text3Change();
  void text4Change();
  void check3Click();
  void check1Click();
  void preencheCombo(QComboBox* combo, store::Banco banco, const QString& sql);
  void recalculaTotais();
  void reaplicaVale();
  void limpaPagamento();
  // The accepted voucher leaves the sale, unused: its code and value, and
  // the voucher entry with what was typed in it.
  void largaVale();
  // The same, with the discount an accepted voucher made: the sale goes on
  // without it.
  void retiraVale();
  // `oQue` names the product looked for in the box that tells it cannot be
  // read ("o produto de código 123").
  bool procuraNaGrade(const QString& criterio, const QString& valor, const QString& oQue);
  bool buscaDanificada_ = false;  // the last lookup met a damaged file (and said so)
  // A failure that comes from a damaged product file: told (see
  // store::AvisaLeituraDanificada), and the lookup counts as damaged. False
  // for any other failure.
  bool produtoDanificado(const dao::Error& e, const QString& oQue);
  // A failure to read the row the cashier chose in the list: nothing of
  // the product chosen before stays in the item's boxes, and a damaged row
  // or a product deleted at another station is told. False, told nothing,
  // for any other failure.
  bool escolhaIlegivel(const dao::Error& e);
  static QString produtoDeCodigo(const QString& codigo) { return QStringLiteral("o produto de código %1").arg(codigo); }
  // The product the last lookup could not read, while the grid's cursor
  // stands where that lookup left it (not a row the cashier chose).
  struct ProdutoSemEscolha {
    dao::Error erro;
    QString oQue;
  };
  std::optional<ProdutoSemEscolha> semEscolha_;
  // The grid's row the cashier chose, which shows "(registro danificado)".
  inline static const QString ProdutoDaLista = QStringLiteral("o produto escolhido na lista");

  // A sale's totals as its boxes settle them when it is concluded.
  struct TotaisVenda {
    dao::Money bruto;     // the items' amounts
    dao::Money desconto;  // the discount amount
    dao::Money ipi;
    dao::Money liquido;   // bruto − desconto + ipi: the lines' sum and the receipt's total
  };
  TotaisVenda totaisDosCampos() const;
  // `plano`: the instalments of a credit sale, as read for it; none for cash.
  bool gravaVenda(qint32& numero, const std::vector<ParcelaVenda>* plano);
  void segueCaixa(const Venda& v);
  bool gravaPlanoDigitado();
  void descartaDigitadoNoPlano();
  std::vector<ParcelaVenda> parcelasDoPlano();
  bool refazValoresDoPlano(dao::Money total);
  dao::Money valorDoVale() const;
  void esvaziaPlano(bool emSegundoPlano);
  void preencheRecibo(qint32 numero);
  int slotDoProduto(const QString& codigo) const;
  QStringList linhasDoItem(int i, int tracos, bool comMoeda) const;

  // The total the plan's amounts were spread over; none while there is no
  // plan made at this counter.
  std::optional<dao::Money> totalDoPlano_;
  // The instalments of the last credit sale stored, for its receipt.
  std::vector<ParcelaVenda> planoGravado_;
  // The payment panel's totals describe the list as it stands: false from
  // the moment the list changes until the panel is opened again.
  bool totaisAtuais_ = false;
  bool limpandoPagamento_ = false;  // the percentage is being emptied with the rest
  // A sale refused because no register was open: its items stay through
  // activations until it is concluded or cancelled.
  bool vendaRetida_ = false;
  bool avisaCaixa_ = false;  // a register's file that cannot be read is told at this opening, not at every return
  // The counter's own connection for writing sales (MDBEstoque.mdb with
  // MDBF.mdb attached), kept while the window is loaded so that a sale
  // does not pay for opening both files; it holds no lock between sales.
  dao::Database bancoVenda_;
  // Empties the plan being entered; after a credit sale its commit ends
  // while the counter is already free.
  EsvaziaPlano plano_;
};

}  // namespace sales
