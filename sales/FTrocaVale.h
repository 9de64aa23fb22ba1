#pragma once
#include <QPushButton>
#include <QRadioButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace sales {

// What the exchanges left behind, read only: the vouchers (used or not) or
// the amounts customers owe (paid or not). One window per table.
class ListaTrocas : public forms::Form {
  Q_OBJECT
 public:
  forms::DataControl* Data1 = nullptr;  // cursor on the table, hidden
  forms::DBGrid* DBGrid1 = nullptr;     // the rows, read-only
  QRadioButton* Option1 = nullptr;      // only rows whose flag is set
  QRadioButton* Option2 = nullptr;      // only rows whose flag is not set
  QRadioButton* Option3 = nullptr;      // every row (chosen at load)
  QPushButton* CSair = nullptr;         // closes the window

  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void CSair_Click();

 protected:
  struct Modelo {
    const char* nome;       // the window's name
    QString tabela;         // VCli or DCli
    QString marca;          // Ut or Pg
    QString colunaMarca;    // heading of the flag column
    QString sim, nao;       // captions of Option1 and Option2
    QSize tamanho;          // pixels
  };
  explicit ListaTrocas(Modelo modelo) : modelo_(std::move(modelo)) {}
  void CreateControls() override;
  void Form_Activate() override;

 private:
  void mostra(const QString& filtro);
  Modelo modelo_;
};

// The store-credit vouchers, with whether each was spent at the counter.
class FTrocaVale : public ListaTrocas {
  Q_OBJECT
 public:
  FTrocaVale();
};

// The amounts owed after an exchange, with whether each was paid.
class FTrocaDif : public ListaTrocas {
  Q_OBJECT
 public:
  FTrocaDif();
};

}  // namespace sales
