#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <map>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace purchasing {

// The register of employees and resellers: names, jobs, salaries and
// voucher balances are typed in the grid; the panel below keeps the other
// data of the current person and the commission percentage that the
// sales-by-reseller report applies.
class FCadFuncionarios : public forms::Form {
  Q_OBJECT
 public:
  // Grid columns, in order.
  enum Coluna { ColCodigo, ColNome, ColCargo, ColSalario, ColVale };

  forms::DataControl* FuncData1 = nullptr;  // the people of CadFuncionarios
  forms::DBGrid* DBGrid1 = nullptr;         // code, name, job, salary, voucher balance
  QLabel* Label13 = nullptr;                // "Retirada em Vales"
  QLabel* Label14 = nullptr;                // voucher balance of the current person
  QPushButton* CValeLimpa = nullptr;        // sets the current person's balance to 0

  QGroupBox* Frame1 = nullptr;     // " Dados do Funcionário "
  QLabel* Label1 = nullptr;        // "Endereço"
  QLineEdit* Text1 = nullptr;      // address
  QLabel* Label10 = nullptr;       // "Obs. (255)"
  QPlainTextEdit* Text10 = nullptr;  // remarks, up to 255 characters
  QLabel* Label2 = nullptr;        // "Data de Nascimento"
  QLineEdit* Text2 = nullptr;      // birth date, day/month/year
  QLabel* Label9 = nullptr;        // "Código"
  QLineEdit* Text9 = nullptr;      // number of absences
  QLabel* Label11 = nullptr;       // "Comissão por Serv."
  QLineEdit* Text11 = nullptr;     // commission percentage, a whole number
  QLabel* Label12 = nullptr;       // "%"
  QLabel* Label5 = nullptr;        // "Telefones"
  QLineEdit* Text5 = nullptr;      // telephones
  QLabel* Label6 = nullptr;        // "Saldo de Comissões (<symbol>)"
  QLineEdit* Text6 = nullptr;      // commission balance, money
  QLabel* Label3 = nullptr;        // "CPF"
  QLineEdit* Text3 = nullptr;      // identity document (RG)
  QLabel* Label4 = nullptr;        // "ID"
  QLineEdit* Text4 = nullptr;      // taxpayer number (CPF)
  QLabel* Label7 = nullptr;        // "Data de Admissão"
  QLineEdit* Text7 = nullptr;      // admission date
  QLabel* Label8 = nullptr;        // "Data de Demissão"
  QLineEdit* Text8 = nullptr;      // dismissal date
  QPushButton* CEditar = nullptr;      // unlocks the panel
  QPushButton* CSalvar = nullptr;      // writes the panel into the current person
  QPushButton* CAdicionar = nullptr;   // adds a nameless person, name typed in the grid
  QPushButton* CExcluir = nullptr;     // deletes the current person
  QPushButton* CRelCompras = nullptr;  // the sales-by-reseller report
  QPushButton* CSair = nullptr;        // closes the window

  void PreencheForm();
  void Zera();

  void CEditar_Click();
  void CSalvar_Click();
  void CAdicionar_Click();
  void CExcluir_Click();
  void CValeLimpa_Click();
  void CRelCompras_Click();
  void CSair_Click();
  void DBGrid1_RowColChange();
  void DBGrid1_KeyPress(int& KeyAscii);

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  enum class Teste { Data, Numero, Porcentagem };
  void Testa(QLineEdit* box, Teste teste);
  void Trava(bool travada);
  QList<QWidget*> Caixas() const;
  // The current row's code, or -1 when the cursor holds no row; `*falha`
  // gets the error number of a row that could not be read, 0 otherwise.
  qint64 CodAtual(int* falha = nullptr);
  // The same for a handler that acts on the person chosen: a person another
  // station deleted, found gone as the row is read, is told (PessoaExcluida)
  // and `*excluida` set.
  qint64 CodEscolhido(const QString& perdido, bool* excluida = nullptr);
  // The person of the current row was deleted at another station: told
  // once as such, with `perdido` (what was not done); he leaves the list,
  // and nobody is chosen in his place.
  void PessoaExcluida(const QString& perdido);
  // People listed and none chosen (the one chosen was found gone): the
  // user is told to choose one, and true is returned.
  bool NenhumEscolhido();
  // With nobody current the panel shows nobody: its boxes locked, greyed,
  // their tip saying what to do; with a person they look as ever.
  void MostraPainel();
  std::map<QWidget*, forms::LockedLook> travadas_;
  void Falha(const QString& descricao);
  // How a write of the current row ended.
  enum class Gravacao { Gravada, Recusada, Excluida };
  // Stores the grid's pending edits, then the values `preenche` sets into
  // the current row; a refusal is shown and nothing of it is kept. A person
  // deleted at another station meanwhile is told once as such, with
  // `perdido` (what was not stored), and leaves the list (Excluida).
  Gravacao GravaLinhaAtual(const std::function<void(forms::DataRecordset&)>& preenche, const QString& perdido);
};

}  // namespace purchasing
