#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtGlobal>
#include <optional>

#include "platform/dao/Database.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"

namespace stock {

// The older product window: every product in a grid by name, and a panel
// over the grid to enter a new product, move stock in or out (archiving the
// product's previous state first) or view and change a product's prices and
// data. Products are also deleted with their archive, and the list printed.
class FEstoque : public forms::Form {
  Q_OBJECT
 public:
  // Grid columns, in order.
  enum Coluna { ColNumero, ColProduto, ColQtde, ColValorCompra, ColValor, ColCodBarras, ColForn, ColNumSerie, ColLocalizacao };

  // Button bar.
  void CNovo_Click();
  void CImprimir_Click();
  void CVisualizar_Click();
  void CAlterar_Click();
  void CDeletar_Click();
  void CSair_Click();
  void CHistorico_Click();
  // Product panel.
  void COk2_Click();
  void CNovo2_Click();
  void CCancelar2_Click();
  void Option1_Click();
  void Option2_Click();
  void Timer1_Timer();

  // Builds the grid again from table Estoque and puts RsEstoque on all
  // products in name order.
  void EsMontaGrid();
  // Archives the state of product `cod` in EstoqueHist, inside the caller's
  // transaction on `db`.
  static void EsHistorico(dao::Database& db, qint64 cod);

  forms::FlexGrid* MS1 = nullptr;        // the products, by name; filled as rows are shown
  QGroupBox* Frame2 = nullptr;           // button bar, disabled while the panel is open
  QPushButton* CNovo = nullptr;          // "&Novo Produto": opens the panel for a new product
  QPushButton* CImprimir = nullptr;      // "&Imprimir Estoque": prints the product list
  QPushButton* CVisualizar = nullptr;    // "&Visualizar": opens the panel on the chosen product
  QPushButton* CAlterar = nullptr;       // "&Entrada / Saída": opens the panel for a stock movement
  QPushButton* CDeletar = nullptr;       // "&Deletar": deletes the chosen product and its archive
  QPushButton* CSair = nullptr;          // "&Sair": closes the window
  QPushButton* CHistorico = nullptr;     // "&Movimentação Ant.": hidden, never shown
  QTimer* Timer1 = nullptr;              // the panel's clock, every second while the panel is open
  QGroupBox* Frame3 = nullptr;           // product panel, over the grid
  QLabel* Label1 = nullptr;              // "Data"
  QLabel* Label2 = nullptr;              // today's date
  QLabel* Label3 = nullptr;              // "Hora"
  QLabel* Label4 = nullptr;              // the time of day, moved on by the clock
  QRadioButton* Option1 = nullptr;       // "Somar ao Estoque": the movement is an entry
  QRadioButton* Option2 = nullptr;       // "Diminuir do Estoque": the movement is an exit
  QLabel* Label5 = nullptr;              // "Produto"
  QLineEdit* Text1 = nullptr;            // product name, capitals
  QLabel* Label6 = nullptr;              // "Quantidade"
  QLineEdit* Text2 = nullptr;            // quantity in stock, digits only
  QLabel* Label7 = nullptr;              // "Qtde a ser retirada" / "Qtde a ser adicionada"
  QLineEdit* Text3 = nullptr;            // quantity to move, a positive whole number
  QLabel* Label8 = nullptr;              // "Valor de Venda(R$)"
  QLineEdit* Text4 = nullptr;            // sale price
  QLabel* Label9 = nullptr;              // "Qtde Mínima"
  QLineEdit* Text5 = nullptr;            // minimum quantity
  QLabel* Label10 = nullptr;             // "Valor de Compra(" currency ")"
  QLineEdit* Text6 = nullptr;            // purchase price
  QLabel* Label11 = nullptr;             // "Código de Barras"
  QLineEdit* Text7 = nullptr;            // barcode, refused when another product has it
  QLabel* Label12 = nullptr;             // "Lucro Unitário"
  QLineEdit* Text8 = nullptr;            // unit profit, sale minus purchase price; never stored
  QLabel* Label13 = nullptr;             // "Fornecedor"
  QLineEdit* Text9 = nullptr;            // supplier, capitals
  QLabel* Label14 = nullptr;             // "Número de Série"
  QLineEdit* Text10 = nullptr;           // serial number
  QLabel* Label15 = nullptr;             // "Localização"
  QLineEdit* Text11 = nullptr;           // location
  QPushButton* CNovo2 = nullptr;         // "Novo &Produto": stores, then a fresh new-product panel
  QPushButton* CCancelar2 = nullptr;     // "Cancelar": closes the panel, storing nothing
  QPushButton* COk2 = nullptr;           // "Ok": stores and closes the panel

  // The window's product cursor: all products by name after each grid build.
  dao::Recordset RsEstoque;
  // Rows of the grid with its heading row (products + 1); raised by one for
  // a new product's row.
  qint32 LinhasGrade = 0;
  bool ModoNovo = false;        // the panel holds a new product
  bool ModoMovimento = false;   // the panel holds a stock movement
  bool ModoVisualizar = false;  // the panel holds a product viewed

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  enum class Botao { Ok, NovoProduto };
  void Salva(Botao botao);
  bool SalvaVisualizacao(Botao botao);
  bool SalvaNovo();
  bool SalvaMovimento(Botao botao);
  void Fecha(Botao botao);
  void AbrePainel();
  // Fits the panel to the boxes its mode shows and centres it on the grid.
  void CentraPainel();
  void FechaPainel();
  void EntraNovo();
  void Lucro();
  void ConfereCodBarras();
  // Products in the list read last, 0 when none could be read.
  int Produtos() const;
  // The code of the product on a row of the grid, read from that row: 0
  // when the row holds none (past the list), -1 when the row cannot be
  // read (deleted at another station, on a damaged page: said).
  qint64 CodDaLinha(int linha);
  // A failure that comes from a damaged product file: said, naming `oQue`
  // ("o produto de código 123"). False for any other failure.
  static bool Danificado(const dao::Error& e, const QString& oQue);
  // The damage that kept the list of products from being read, while the
  // grid stands empty for it.
  std::optional<dao::Error> listaIlegivel_;
  inline static const QString ListaDeProdutos = QStringLiteral("a lista de produtos");
  bool ListaIlegivel();

  dao::Database BdEstoque;
  // The product the panel shows (movement and view), 0 for a new one.
  qint64 codPainel_ = 0;
};

}  // namespace stock
