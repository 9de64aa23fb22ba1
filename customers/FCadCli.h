#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace customers {

// "CADASTRO DE CLIENTES": one customer's record, opened from the customer
// list on the chosen customer or on a new one, whose placeholder row is
// stored at once. Saves the record, names new customers uniquely, renames
// customers, and learns the states and cities typed into its lists.
class FCadCli : public forms::Form {
  Q_OBJECT
 public:
  // Public operations of the window.
  void Habilita() {}
  void DesHabilita() {}
  void CNovoCli();
  void AtualizaCombo(QComboBox* combo, int tipo);  // 3: states, 4: cities
  void PreencheCombos();
  void PreencheCombo4() {}
  // Stores the record shown into its row; false (and the changes stay
  // marked as unsaved) when nothing could be stored.
  bool Salvar();
  void PreencheForm();
  void IniciaForm() {}
  void ZeraTudo();

  // Event handlers.
  void CNovo_Click();
  void CSalvar_Click();
  void CSair_Click();
  void CHistCompra_Click();
  void CReeditar_Click();
  void Text1_KeyPress(int& KeyAscii);
  void Text1_LostFocus();
  void Text17_LostFocus();
  void Combo3_LostFocus();
  void Combo4_LostFocus();

  QGroupBox* Frame1 = nullptr;      // the personal and contact data
  QLabel* Label15 = nullptr;        // "Data do Cadastro"
  QLineEdit* Text15 = nullptr;      // registration date (Data), not editable
  QLineEdit* Text1 = nullptr;       // name (Nome), upper case; read-only until renaming or a new customer
  QLineEdit* Text17 = nullptr;      // birth date (Nascimento), day/month/year
  QLineEdit* Text2 = nullptr;       // age in years, computed from the birth date
  QPushButton* CReeditar = nullptr;  // start renaming the customer
  QLineEdit* Text3 = nullptr;       // birthplace (Natural)
  QGroupBox* Frame5 = nullptr;      // "Sexo "
  QRadioButton* Option1 = nullptr;  // male (Sexo 1)
  QRadioButton* Option2 = nullptr;  // female (Sexo 2)
  QGroupBox* Frame6 = nullptr;      // "Estado Civil "
  QRadioButton* Option3 = nullptr;  // single (EstCivil 3)
  QRadioButton* Option4 = nullptr;  // married (EstCivil 4)
  QRadioButton* Option5 = nullptr;  // separated (EstCivil 5)
  QRadioButton* Option6 = nullptr;  // other (EstCivil 6)
  QGroupBox* Frame7 = nullptr;      // "Filiação"
  QLineEdit* Text26 = nullptr;      // father's name (Pai)
  QLineEdit* Text27 = nullptr;      // mother's name (Mae)
  QGroupBox* Frame8 = nullptr;      // "Filhos"
  QRadioButton* Option7 = nullptr;  // has children (TemFilhos 1)
  QRadioButton* Option8 = nullptr;  // has none (TemFilhos 0)
  QLineEdit* Text6 = nullptr;       // number of sons (QuantosH), 0 to 255
  QLineEdit* Text23 = nullptr;      // number of daughters (QuantosM), 0 to 255
  QLineEdit* Text9 = nullptr;       // address (Endereco)
  QComboBox* Combo3 = nullptr;      // state code (Estado), two letters; learns typed codes
  QComboBox* Combo4 = nullptr;      // city (Cidade); learns typed cities
  QLineEdit* Text10 = nullptr;      // district (Bairro)
  QLineEdit* Text11 = nullptr;      // postcode (CEP)
  QLineEdit* Text12 = nullptr;      // home telephone (TelResidencial)
  QLineEdit* Text13 = nullptr;      // mobile telephone (TelCelular)
  QLineEdit* Text14 = nullptr;      // work telephone (TelComercial)
  QLineEdit* Text16 = nullptr;      // fax (FAX)
  QLineEdit* Text18 = nullptr;      // other telephone (Outro)
  QLineEdit* Text19 = nullptr;      // e-mail address (Email)
  QLineEdit* Text20 = nullptr;      // web page (Pagina)
  QLineEdit* Text4 = nullptr;       // identity card (RG)
  QLineEdit* Text5 = nullptr;       // taxpayer number (CPF)
  QPlainTextEdit* Text24 = nullptr;  // remarks (Obs), up to 255 characters
  QGroupBox* Frame4 = nullptr;      // " Dados Profissionais  "
  QLineEdit* Text28 = nullptr;      // employer (Empresa)
  QLineEdit* Text29 = nullptr;      // length of service (Tempo)
  QLineEdit* Text31 = nullptr;      // company name (RS)
  QLabel* Label12 = nullptr;        // "Renda Mensal (" currency "):"
  QLineEdit* Text30 = nullptr;      // monthly income as typed (Renda)
  QLineEdit* Text33 = nullptr;      // trade name (NF)
  QLineEdit* Text32 = nullptr;      // company taxpayer number (CNPJ)
  QLineEdit* Text34 = nullptr;      // state registration (IE)
  QGroupBox* Frame2 = nullptr;      // hidden: columns that only pass through the window
  QLineEdit* Text7 = nullptr;       // course or school (Curso)
  QLineEdit* Text8 = nullptr;       // employer, stored before Text28 (Empresa)
  QComboBox* Combo1 = nullptr;      // instruction level (Instrucao)
  QComboBox* Combo2 = nullptr;      // profession (Profissao)
  QComboBox* Combo5 = nullptr;      // agreement (Convenio)
  QComboBox* Combo6 = nullptr;      // referred by (Indicado)
  QComboBox* Combo7 = nullptr;      // attended by (Atendido)
  QComboBox* Combo8 = nullptr;      // revisit interval (ProxConsulta)
  QLineEdit* Text22 = nullptr;      // person responsible for payment (RespPag)
  QLineEdit* Text21 = nullptr;      // hidden: the customer's code (CodCli)
  QGroupBox* Frame3 = nullptr;      // the buttons
  QPushButton* CNovo = nullptr;     // start another new customer
  QPushButton* CSalvar = nullptr;   // save the record
  QPushButton* CSair = nullptr;     // close; "&Salvar / Sair" once a change is marked
  QPushButton* CHistCompra = nullptr;  // open the purchases-by-customer report
  forms::DataControl* CadCliData1 = nullptr;  // the customer's row

  // A renaming is under way; the name when it started; the new customer's
  // name has been tested in this opening.
  bool Renomeando = false;
  QString NomeAnterior;
  bool NomeVerificado = false;

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;

 private:
  void MarcaAlteracao();
  // KeyPress of a box of the entry chain: marks the change, Enter moves on.
  void TeclaNaCadeia(QWidget* caixa, int& KeyAscii);
  void Text17_KeyPress(int& KeyAscii);
  void Combo3_KeyPress(int& KeyAscii);
  void AbreLinha(qint64 cod);
  // Tells why a save stored nothing.
  void NaoSalvo(const dao::Error& e);
  // A free name for a new customer: the typed one, or it followed by the
  // first free number. Throws when the table cannot be read.
  QString NomeLivre(const QString& nome, bool& jaExiste);
  void ApagaLinha(qint32 cod, bool soSemNome);
  // The code of the row this window shows. The shared current customer may
  // have moved meanwhile (the list opened again beside this window).
  qint32 Codigo() const;
  // The new customer's placeholder row is no longer held by this window.
  void LiberaReserva();
  void AtualizaLista();

  qint32 reservada_ = 0;  // code of the placeholder row this window holds
  // A save found the customer deleted (at another station): nothing shown
  // can be stored any more, and leaving asks nothing.
  bool excluido_ = false;
};

}  // namespace customers
