#pragma once
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

// What the quotation's two pickers share: their heading, the search line
// without action, the register's list, the way back to the quotation.
namespace purchasing::cotadd {

struct Topo {
  QLabel*& Label4;
  QLabel*& Label1;
  QLineEdit*& Text1;
  QPushButton*& CLocalizar;
  forms::DataControl*& Data1;
  forms::DBGrid*& DBGrid1;
};
// Builds heading, search line and list into `raiz`.
void Monta(QWidget* janela, QBoxLayout* raiz, const Topo& t, const QList<forms::GridColumn>& colunas);
// Reads the register's list again.
void Lista(forms::DataControl* data, const QString& arquivo, const QString& sql);
// Whether the list has a current row.
bool TemLinha(forms::DataControl* data);
// The current row's name field, "--- Erro ---" when Null, read as the
// chosen record's (`oQue`): none, the user told why, when the row cannot be
// read (deleted at another station, damaged).
std::optional<QString> Escolhido(forms::DataControl* data, const QString& campo, const QString& oQue);
// The quotation the picker names was deleted meanwhile: nothing was added.
void AvisaCotacaoExcluida(qint64 cod);
// The heading that names the quotation a picker adds to.
QString Cabecalho(qint64 cod);
// Shows the quotation window again and closes the picker.
void Volta(forms::Form* picker);
QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto);

}  // namespace purchasing::cotadd
