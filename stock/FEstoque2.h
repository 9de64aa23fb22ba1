#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QtGlobal>
#include <optional>

#include "platform/dao/Money.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace stock {

// The product register: a grid over table Estoque, typed in place. Products
// are added, edited, saved and deleted here, found by name or barcode, and
// given unique barcodes through a small panel.
class FEstoque2 : public forms::Form {
  Q_OBJECT
 public:
  FEstoque2();
  // Grid columns, in order.
  enum Coluna { ColCodigo, ColProduto, ColQtde, ColQtMinima, ColQtIdeal, ColValorCompra, ColValor, ColValidade, ColCodBarras, ColObs };

  // Button handlers.
  void CAdd_Click();
  void CEdit_Click();
  void CSalvar_Click();
  void CDel_Click();
  void CRep_Click();
  void CDevolucao_Click();
  void CImprimir_Click();
  void CSair_Click();
  void CCotProdRet_Click();
  void CLocalizar_Click();
  void CBarrasOK_Click();
  void CBarrasCanc_Click();
  void COk_Click();
  void CCancelar_Click();
  void DBGrid1_KeyPress(int& KeyAscii);
  // Group bar, filter panel and price panel.
  void PreencheCombo1();
  void PreencheCombo2();
  void PreencheCombo4();
  void PreencheCombo7();
  void Combo1_Click();
  void Combo1_LostFocus();
  void Combo2_Click();
  void Combo2_LostFocus();
  void CSalvaGrupo_Click();
  void CCadGrupos_Click();
  void CLocGrupo_Click();
  void Combo3_Click();
  void Combo4_Click();
  void CVisualizar_Click();
  void CLocCanc_Click();
  void CReajustar_Click();
  void Combo6_Click();
  void CReajuste_Fechar_Click();
  void CReajuste_Sair_Click();
  // Return panel.
  void CDevOk_Click();
  void CDevFechar_Click();

  forms::DataControl* Data2 = nullptr;  // the products of table Estoque, in the order searched
  forms::DBGrid* DBGrid1 = nullptr;  // the product grid, edited in place after the password
  QLabel* Label2 = nullptr;           // "Produto:"
  QLabel* Label3 = nullptr;           // the current product's name
  QLabel* Label4 = nullptr;           // "Localização do Produto"
  QPlainTextEdit* Text6 = nullptr;    // location of the current product
  QLabel* Label1 = nullptr;           // "Localizar:"
  QLineEdit* Text1 = nullptr;         // search text
  QPushButton* CLocalizar = nullptr;  // "Localizar": searches by name or barcode
  QRadioButton* Op1[2] = {nullptr, nullptr};  // by name, by barcode
  QPushButton* CAdd = nullptr;  // "Adicionar Produto": a new row, named in the grid
  QPushButton* CEdit = nullptr;  // "Editar": asks the stock password to edit the grid
  QPushButton* CSalvar = nullptr;  // "Salvar": stores the edited rows
  QPushButton* CDel = nullptr;  // "Deletar": removes the current product
  QPushButton* CRep = nullptr;  // "Reposição de Estoque...": the purchases window
  QPushButton* CDevolucao = nullptr;  // "&Devolução": the return of goods
  QPushButton* CImprimir = nullptr;  // "Imprimir...": the stock report
  QPushButton* CSair = nullptr;  // "Sair": closes the window
  QPushButton* CCotProdRet = nullptr;  // shown by the quotation's product picker
  QGroupBox* Frame1 = nullptr;         // barcode panel
  QLabel* Label5 = nullptr;  // "Digite aqui o Código de Barras:"
  QLineEdit* Text5 = nullptr;  // the barcode for the current product
  QPushButton* CBarrasOK = nullptr;  // "Aplicar": stores the barcode if no other product has it
  QPushButton* CBarrasCanc = nullptr;  // "Fechar": closes the barcode panel
  QGroupBox* Frame2 = nullptr;         // password panel
  QLabel* Label6 = nullptr;  // "Digite a Senha"
  QLineEdit* Text2 = nullptr;  // the stock password, shown as +
  QPushButton* COk = nullptr;  // "&Ok": checks the password and opens the grid for editing
  QPushButton* CCancelar = nullptr;  // "&Cancelar": closes the password panel
  QLabel* Label7 = nullptr;  // "Grupo:"
  QComboBox* Combo1 = nullptr;  // group of the current product; list of all groups
  QLabel* Label8 = nullptr;  // "SubGrupo:"
  QComboBox* Combo2 = nullptr;  // subgroup of the current product; subgroups of the group shown
  QPushButton* CLocGrupo = nullptr;  // "Localizar Grupos / SubGrupos...": the filter panel
  QPushButton* CSalvaGrupo = nullptr;  // "Salvar Dados do Grupo p/ o Produto": stores the two boxes in the row
  QPushButton* CCadGrupos = nullptr;  // "Cadastro de Grupos e SubGrupos...": the group register
  QPushButton* CReajustar = nullptr;  // opens the price panel
  QGroupBox* Frame5 = nullptr;  // filter panel " LOCALIZAR "
  QLabel* Label9 = nullptr;  // "Selecione o Grupo:"
  QComboBox* Combo3 = nullptr;  // group to list, or "VER TODOS"
  QLabel* Label11 = nullptr;  // "Selecione o SubGrupo:"
  QComboBox* Combo4 = nullptr;  // subgroup to list
  QPushButton* CVisualizar = nullptr;  // "Visualizar": applies the filter
  QPushButton* CLocCanc = nullptr;  // "Fechar": hides the filter panel
  QGroupBox* Frame6 = nullptr;  // price panel
  QLabel* Label13 = nullptr;  // "Grupo a Ser Reajustado:"
  QComboBox* Combo6 = nullptr;  // group whose prices change
  QLabel* Label14 = nullptr;  // "SubGrupo a Ser Reajustado:"
  QComboBox* Combo7 = nullptr;  // subgroup whose prices change
  QLabel* Label15 = nullptr;  // "Percentual a ser Reajustado no Valor da Venda:"
  QLineEdit* Text3 = nullptr;  // percentage, may be negative or have decimals
  QLabel* Label16 = nullptr;  // "%"
  QPushButton* CReajuste_Fechar = nullptr;  // "Aplicar": changes the prices
  QPushButton* CReajuste_Sair = nullptr;  // "Sair": hides the price panel
  QGroupBox* Frame7 = nullptr;  // return panel
  QLabel* Label17 = nullptr;  // "PRODUTO SELECIONADO"
  QLabel* Label10 = nullptr;  // name of the product being returned
  QLabel* Label12 = nullptr;  // its unit price
  QLabel* Label18 = nullptr;  // "Quantidade que será Devolvida:"
  QComboBox* Combo5 = nullptr;  // quantity returned: 1 to 100, or typed
  QPushButton* CDevOk = nullptr;  // "&OK": puts the units back and records the money paid back
  QPushButton* CDevFechar = nullptr;  // "&Fechar": hides the return panel

  // The product of the return panel, taken when the panel opened.
  qint64 CodDevolucao = -1;
  QString ProdutoDevolucao;
  dao::Money ValorUnitDevolucao;
  dao::Money QtdeDevolucao;

  // 1 while keys typed in the grid are accepted ("Editar", "Adicionar").
  quint8 PermiteEditarGrade = 0;
  // 1 from "Adicionar Produto" until "Salvar".
  quint8 IncluindoProduto = 0;

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  // What the password panel opens once the shop's access password is typed.
  enum class PedidoSenha { Editar, Devolucao };

  void DBGrid1_RowColChange();
  // The product name box: one blank and the current row's name.
  void MostraNome();
  void AbreBarras();
  void PedeSenha(PedidoSenha pedido);
  void ComecaEdicao();
  void AbreReposicao();
  void HabilitaBotoes(bool habilita);
  void MostraLocalizacao();
  void Text6_Change();
  void NaoEncontrado(const QString& texto);
  void AbreDevolucao();
  // Shows the current row's group and subgroup in the group bar.
  void AtualizaBarraDeGrupo();
  void RecarregaBarraDeGrupo();
  void AplicaFiltro();
  // Stores the group bar's boxes in the current row.
  void GravaGrupoNaLinha();

  // Position in the list of the first product the search text finds, -1
  // when none.
  int PrimeiroPorProduto(const QString& texto);
  int PrimeiroPorCodBarras(const QString& texto);
  // The list is read in name order and only rows changed since it was read
  // may be out of it.
  bool ListaEmOrdemDeNome() const;
  int PosicaoNaLista(const QList<QPair<qint64, dao::Value>>& produtos);
  int PosicaoPorCodigo(const QList<qint64>& codigos);
  dao::Value Campo(int posicao, int campo);
  // The first row a search could not read, and why.
  struct Ilegivel {
    int posicao = -1;
    std::optional<dao::Error> erro;
  };
  bool Campo(int posicao, int campo, dao::Value& valor, Ilegivel& ilegivel);
  static int Primeiro(int achado, const Ilegivel& ilegivel);
  int LimiteInferior(const QString& chave);

  PedidoSenha pedidoSenha_ = PedidoSenha::Editar;
  bool preenchendoLocal_ = false;
  // The group bar shows the first row's group from the first activation on.
  bool barraMostrada_ = false;
  // Rows changed since the list was read: their names may no longer sit in
  // name order. A removed row shifts positions, so the order is then not
  // trusted until the list is read again.
  QSet<int> alterados_;
  bool ordemPerdida_ = false;
};

// Products whose barcode, trimmed of blanks, is `codigo` trimmed as the
// store compares texts (case and accents ignored). Reads the indexes only.
QList<qint64> ProdutosComCodBarras(dao::Database& db, const QString& codigo);

// Raises or lowers by `percentual` the sale price of every product of a
// group, a subgroup or a subgroup of a group (a blank text is no condition),
// all in one transaction: every price changes or none. Products without a
// price are left so. Returns the number of products selected (0: nothing
// changed). Throws dao::Error, err::Overflow when a price would leave what
// the column holds.
int ReajustaPrecos(dao::Database& estoque, const QString& grupo, const QString& subGrupo, dao::Money percentual);

// Fills work table RelEstoque of `relatorios` (emptied first) with one row of
// texts per product that `sql` lists in `estoque`, in its order. Returns the
// number of rows.
int PreencheRelEstoque(dao::Database& estoque, const QString& sql, const dao::Params& params,
                       dao::Database& relatorios);

// The station's own copy of Relatorios.mdb, where its stock report is filled.
QString CaminhoRelatoriosDaEstacao();

// Puts `qtde` units of product `cod` back in stock and records `valorUnit` x
// `qtde` paid back in FinHist, in one transaction. Throws dao::Error; false
// when the product no longer exists (nothing written).
bool GravaDevolucao(qint64 cod, const QString& produto, dao::Money valorUnit, dao::Money qtde);

}  // namespace stock
