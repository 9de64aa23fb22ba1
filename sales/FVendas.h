#pragma once
#include <QString>
#include <array>

#include "platform/dao/Database.h"
#include "platform/dao/Money.h"
#include "platform/forms/Form.h"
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

namespace forms {
class DataControl;
class DBGrid;
}  // namespace forms

namespace sales {

// The sales counter: items found by barcode, by name or in the product
// grid go into a list of at most 100 items, are settled in the payment
// panel and concluded as a cash sale, after which a receipt is offered.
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
  QGroupBox* Frame9 = nullptr;
  QLabel *Label38 = nullptr, *Label39 = nullptr, *Label40 = nullptr, *Label41 = nullptr;
  QLabel *Label28 = nullptr, *Label29 = nullptr;
  QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLabel *Label1 = nullptr, *Label17 = nullptr;
  QLineEdit *Text1 = nullptr, *Text7 = nullptr;
  QPushButton *COk1 = nullptr, *COk2 = nullptr;
  forms::DBGrid* DBGrid1 = nullptr;
  std::array<QRadioButton*, 2> Op1{};
  QPushButton* CAd = nullptr;
  QGroupBox* Frame2 = nullptr;
  QLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
  QLineEdit *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text9 = nullptr,
            *Text16 = nullptr;
  QPushButton *CLimpar = nullptr, *CAdicionar = nullptr;
  QLabel* Label6 = nullptr;
  QListWidget* List1 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel *Label13 = nullptr, *Label7 = nullptr;
  QLabel* Label42 = nullptr;
  QPushButton *CPagar = nullptr, *CSair = nullptr, *CCancelarItem = nullptr, *CCancCompra = nullptr;
  // payment panel
  QGroupBox* Frame4 = nullptr;
  QLabel *Label22 = nullptr, *Label21 = nullptr, *Label23 = nullptr;
  QLabel *Label11 = nullptr, *Label16 = nullptr;
  QLineEdit* Text6 = nullptr;
  QLabel *Label20 = nullptr, *Label19 = nullptr, *Label24 = nullptr;
  QLineEdit *Text11 = nullptr, *Text12 = nullptr;
  QLabel* Label46 = nullptr;
  QLineEdit* Text23 = nullptr;
  QLabel *Label9 = nullptr, *Label14 = nullptr, *Label8 = nullptr;
  QLabel *Label12 = nullptr, *Label15 = nullptr, *Label10 = nullptr;
  QPushButton *CValeCli = nullptr, *CCancelar = nullptr, *CConcluir = nullptr;
  QCheckBox* Check3 = nullptr;
  QGroupBox* Frame13 = nullptr;
  QComboBox* Combo6 = nullptr;
  QPushButton* CPagAdd = nullptr;
  QGroupBox* Frame10 = nullptr;
  QLineEdit *Text21 = nullptr, *Text22 = nullptr;
  QPushButton *CValeCanc = nullptr, *CValeOk = nullptr;
  QCheckBox* Check2 = nullptr;
  QGroupBox* Frame12 = nullptr;
  forms::DBGrid* DBGrid3 = nullptr;
  QPushButton *CPagFechar2 = nullptr, *CPagDel = nullptr, *CPagSalvar = nullptr, *CPagAdd2 = nullptr;
  // company header
  QGroupBox* Frame5 = nullptr;
  QLineEdit *Text13 = nullptr, *Text14 = nullptr, *Text15 = nullptr;
  QCheckBox* Check1 = nullptr;
  QLabel* Label45 = nullptr;
  forms::DataControl *Data1 = nullptr, *Data2 = nullptr, *Data4 = nullptr;
  // menu "Arquivo"
  QAction *CAdd = nullptr, *MAddLista = nullptr, *MPagar = nullptr, *MConcluir = nullptr, *MLimpar = nullptr,
          *MCancItem = nullptr, *MCancCompra = nullptr;

  // ---- methods the window's handlers share ----
  void ExcluirItem(QString& Produto);
  void MontaLista();
  void CalculaTotalItens();
  void LimpaListas();
  void CarregaCombo6();
  void AplicarDesc();

  // Writes the lines, the stock and the voucher of a cash sale through
  // `db` (MDBEstoque.mdb with MDBF.mdb attached), inside the caller's
  // transaction; throws dao::Error at the first write that fails.
  void VendaVista(dao::Database& db, qint32 CodigoVenda);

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

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;

 private:
  void criaPainelPagamento(QWidget* parent);
  void criaCabecalho();
  void criaMenu();
  void ligaEventos();
  void text11Change();
  void text12LostFocus();
  void text23Change();
  void text6Change();
  void text3Change();
  void text4Change();
  void check3Click();
  void check1Click();
  void preencheCombo(QComboBox* combo, store::Banco banco, const QString& sql);
  void recalculaTotais();
  bool gravaVenda(qint32& numero);
  void preencheRecibo(qint32 numero);
  int slotDoProduto(const QString& codigo) const;
  QStringList linhasDoItem(int i, int tracos, bool comMoeda) const;

  // The payment panel's totals describe the list as it stands: false from
  // the moment the list changes until the panel is opened again.
  bool totaisAtuais_ = false;
  // The counter's own connection for writing sales (MDBEstoque.mdb with
  // MDBF.mdb attached), kept while the window is loaded so that a sale
  // does not pay for opening both files; it holds no lock between sales.
  dao::Database bancoVenda_;
};

}  // namespace sales
