#pragma once
#include <QGroupBox>
#include <QPushButton>
#include <QtGlobal>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace stock {

// The register of product groups and their subgroups (tables Grupo and
// SubGrupo of the data folder's MDBAux.mdb), tied together by name. Never
// touches the products.
class FCadGrupos : public forms::Form {
  Q_OBJECT
 public:
  FCadGrupos();

  void CAddGrupo_Click();
  void CDelGrupo_Click();
  void CSalvarGrupo_Click();
  void CAddSub_Click();
  void CDelSub_Click();
  void CSalvaSub_Click();
  void CSair_Click();
  void DBGrid1_KeyPress(int& KeyAscii);
  void DBGrid2_KeyPress(int& KeyAscii);

  QGroupBox* Frame1 = nullptr;  // " CADASTRO DE GRUPOS "
  forms::DataControl* Data1 = nullptr;  // the group rows
  forms::DBGrid* DBGrid1 = nullptr;  // the group list, names typed in place after "Adicionar Grupo"
  QPushButton* CAddGrupo = nullptr;  // "&Adicionar Grupo": a new unnamed group, typing allowed
  QPushButton* CDelGrupo = nullptr;  // "&Remover Grupo": the group and its subgroups
  QPushButton* CSalvarGrupo = nullptr;  // "&Salvar Grupo": stores the names typed, typing refused again
  QGroupBox* Frame2 = nullptr;  // " SUBGRUPOS  "
  forms::DataControl* Data2 = nullptr;  // the subgroup rows
  forms::DBGrid* DBGrid2 = nullptr;  // the subgroups of the current group
  QPushButton* CAddSub = nullptr;  // "&Adicionar SubGrupo": a new unnamed subgroup of the current group
  QPushButton* CDelSub = nullptr;  // "&Remover SubGrupo": removes the current subgroup
  QPushButton* CSalvaSub = nullptr;  // "&Salvar SubGrupo": stores the names typed
  QPushButton* CSair = nullptr;  // "&Sair": closes the window

  // 1 while typing in the group list is allowed. Kept across openings.
  quint8 ModoEdicao = 0;
  // The current group, under which subgroups are listed and added.
  QString GrupoAtual;
  qint64 CodGrupoAtual = 0;  // its code: namesake groups each list their own subgroups

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void DBGrid1_RowColChange();
  // The subgroups of GrupoAtual; with `doGrupo` false, none (no group is
  // current).
  void MostraSubGrupos(bool doGrupo = true);
};

}  // namespace stock
