#pragma once
#include <QString>

// The list of products at or below their minimum quantity, shown on the
// main window, and the work table of the replenishment suggestion.
namespace app {

struct ListaQtdeMinima {
  QString texto;              // what the list box shows
  bool algumListado = false;  // a product qualified (the panel then shows)
};

// Reads the data folder's stock in name order. Throws dao::Error when the
// stock file or table cannot be opened; after that, a row that cannot be
// read is passed over.
ListaQtdeMinima MontaListaQtdeMinima();

// Refills the program folder's work table `Aux` with the products whose
// stock is below their ideal quantity, and the quantity to buy. Returns the
// number of rows written. Throws dao::Error when a file cannot be used.
int PreencheSugestaoReposicao();

}  // namespace app
