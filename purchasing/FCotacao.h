#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace purchasing {

// Price quotations: numbered, dated requests for a list of products, the
// offers of several suppliers for them, and the supplier approved.
class FCotacao : public forms::Form {
  Q_OBJECT
 public:
  FCotacao();

  QGroupBox* Frame1 = nullptr;          // " COTAÇÕES "
  forms::DataControl* Data1 = nullptr;  // the quotations (Cotacao), in the order of the last sort
  forms::DBGrid* DBGrid1 = nullptr;     // number, date and time of each quotation
  QLabel* Label8 = nullptr;             // approval line: "FORNECEDOR APROVADO - ..."
  QGroupBox* Frame6 = nullptr;          // " SITUAÇÃO "
  QLabel* Label5 = nullptr;             // status: "EM ABERTO" / "FINALIZADO"
  QPushButton* CCotDel = nullptr;       // deletes the current quotation with its rows
  QPushButton* CCotadd = nullptr;       // opens a new quotation

  QGroupBox* Frame2 = nullptr;          // " LISTA DE PRODUTOS COTADOS "
  forms::DataControl* Data2 = nullptr;  // products of the current quotation (CotacaoProd)
  forms::DBGrid* DBGrid2 = nullptr;     // product names and quantities asked
  QPushButton* CProdDel = nullptr;      // "Deletar Produto": no action
  QPushButton* CProdAdd = nullptr;      // opens the product picker

  QGroupBox* Frame3 = nullptr;          // " FORNECEDOR "
  forms::DataControl* Data3 = nullptr;  // suppliers of the current quotation (CotacaoForn)
  forms::DBGrid* DBGrid3 = nullptr;     // supplier names
  QPushButton* CFornDel = nullptr;      // removes the current supplier, asking nothing
  QPushButton* CFornAdd = nullptr;      // opens the supplier picker
  QPushButton* CFornFinalizar = nullptr;  // approves the current supplier, finalises the quotation

  QGroupBox* Frame4 = nullptr;  // " COTAÇÃO ": the current supplier's offer
  QLabel* Label1 = nullptr;     // "Valor Total (R$)"
  QLineEdit* Text1 = nullptr;   // offered total, money text
  QLabel* Label2 = nullptr;     // "Condições"
  QLineEdit* Text2 = nullptr;   // conditions, up to 255 characters
  QLabel* Label3 = nullptr;     // "Obs.:"
  QLineEdit* Text3 = nullptr;   // remarks, up to 255 characters
  QPushButton* COrgNome = nullptr;  // suppliers by name
  QPushButton* COrgVal = nullptr;   // suppliers by offered total, as text

  QGroupBox* Frame5 = nullptr;   // " Organizar Cotações "
  QPushButton* COrgCod = nullptr;   // quotations newest first
  QPushButton* COrgData = nullptr;  // quotations by date, latest time first within a day
  QPushButton* COrgSit = nullptr;   // quotations finalised first
  QPushButton* CSalvar = nullptr;   // stores the offer typed, and says so
  QPushButton* CSair = nullptr;     // closes the window

  void Data1_Reposition();
  void Data3_Reposition();
  void Text1_LostFocus();
  void CCotadd_Click();
  void CCotDel_Click();
  void CProdAdd_Click();
  void CFornAdd_Click();
  void CFornDel_Click();
  void CFornFinalizar_Click();
  void COrgCod_Click();
  void COrgData_Click();
  void COrgSit_Click();
  void COrgNome_Click();
  void COrgVal_Click();
  void CSalvar_Click();
  void CSair_Click();

  // A product of the product picker joins the list of the quotation
  // `cotacao` (the one the picker names), written only while that
  // quotation is there: false, having written nothing, when it is gone
  // (throws dao::Error). The list shown is read again.
  bool AdicionaProduto(qint64 cotacao, const QString& nome, const dao::Money& qtde);

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void Lista(forms::DataControl* data, const QString& sql, const dao::Params& params = {});
  void ListaFornecedores(const QString& ordem);
  // Quotations (Data1) by a whole query, suppliers (Data3) by an ORDER BY.
  void Ordena(forms::DataControl* data, const QString& sql);
  bool TemLinha(forms::DataControl* data);
  // The quotation chosen in the list becomes the current one, by the key
  // read from its row; false, told, when that row cannot be read. With no
  // quotation listed, the current one stays as it is.
  bool TomaCotacaoEscolhida();
  void Situacao(bool finalizada);
  void Destaca(QPushButton* b, bool sim);
  // The supplier now current was not chosen by the user: the list went on
  // to it after a refused store of another supplier's offer. Its offer box
  // writes nothing on leaving ("0,00" for an empty box) until the user
  // types in it or chooses a supplier.
  bool ofertaNaoEscolhida_ = false;
};

}  // namespace purchasing
