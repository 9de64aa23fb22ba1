#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QtGlobal>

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
  enum class PedidoSenha { Editar, Reposicao };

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
  int LimiteInferior(const QString& chave);

  PedidoSenha pedidoSenha_ = PedidoSenha::Editar;
  bool preenchendoLocal_ = false;
  // Rows changed since the list was read: their names may no longer sit in
  // name order. A removed row shifts positions, so the order is then not
  // trusted until the list is read again.
  QSet<int> alterados_;
  bool ordemPerdida_ = false;
};

// Products whose barcode, trimmed of blanks, is `codigo` trimmed as the
// store compares texts (case and accents ignored). Reads the indexes only.
QList<qint64> ProdutosComCodBarras(dao::Database& db, const QString& codigo);

}  // namespace stock
