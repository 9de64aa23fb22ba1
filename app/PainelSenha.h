#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace app {

// Twips of the window layouts to pixels (15 twips a pixel at 96 dpi).
constexpr int Px(int twips) { return twips / 15; }

// A password panel lying on the main window. It compares what is typed with
// the password of its table (data folder's MDBAux.mdb, last row) and, when
// it matches, hides itself and runs `AoAceitar`. Its change-password area
// replaces that password after the current one is typed.
//
// Passwords are stored in the hashed form, so that what the user typed at
// the change (trimmed, case ignored, accents and inner blanks included)
// is exactly what opens the panel afterwards; the older scrambled form is
// still accepted when a table holds one.
class PainelSenha : public QGroupBox {
  Q_OBJECT
 public:
  // `tabela` names both the table and its password field (SF, SF2).
  // Heights are in twips: with the change-password area closed and open.
  PainelSenha(QWidget* parent, const QString& titulo, const QColor& fundo, const QString& tabela,
              int alturaFechada, int alturaAberta);

  QLabel* LabelDigite = nullptr;   // "Digite a Senha"
  QLineEdit* Senha = nullptr;      // the password to check
  QPushButton* CCancelar = nullptr;  // "&Cancelar": hides the panel
  QPushButton* COk = nullptr;  // "&Ok": checks the password
  QPushButton* CVazio = nullptr;   // a blank button without action
  QPushButton* CModificar = nullptr;  // "&Modificar a Senha": opens the change area
  QWidget* Area = nullptr;         // the change-password area
  QLabel* LabelAtual = nullptr;  // "Senha Atual"
  QLineEdit* Atual = nullptr;      // current password
  QLabel* LabelNova = nullptr;  // "Nova Senha"
  QLineEdit* Nova = nullptr;       // new password
  QPushButton* CVoltar = nullptr;  // "&Cancelar": closes the change area
  QPushButton* CAplicar = nullptr;  // "&Aplicar": stores the new password

  // Runs after a right password, with the panel already hidden and its box
  // emptied.
  std::function<void()> AoAceitar;

  // Shows the panel as it is (typed text and area stay) and puts the focus
  // in its password box.
  void Pede();
  // "&Ok": checks the typed password.
  void Confere();
  // "&Modificar a Senha", "&Cancelar" of the area, "&Aplicar".
  void AbreArea();
  void FechaArea();
  void Aplica();

  bool AreaAberta() const { return areaAberta_; }
  // Closes the area without touching the boxes (every activation of the
  // main window does this for the access panel).
  void Recolhe() { FechaArea(); }

 private:
  void defineAltura(int twips);
  QString tabela_;
  int alturaFechada_;
  int alturaAberta_;
  bool areaAberta_ = true;
};

// The password field of the last row of `tabela` ("" for a blank or Null
// field). A table without rows first gets the default password of the
// installation, hashed.
QString SenhaGravada(const QString& tabela);

}  // namespace app
