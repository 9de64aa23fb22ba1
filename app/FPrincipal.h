#pragma once
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/forms/Form.h"

namespace app {

// The main window: the program's first window and its hub. Loading it runs
// the start-up sequence; every return to it refreshes the shared settings.
class FPrincipal : public forms::Form {
  Q_OBJECT
 public:
  // Runs the start-up sequence again on the loaded window (after the
  // network-station set-up stored a new data folder).
  void CarregaLoad();

  // Builds the list of products at or below their minimum quantity.
  void MQtdeMin_Click();
  void CAtualizaQtMin_Click();
  void CImpQtMin_Click();
  void MSugRep_Click();

  QMenuBar* MenuBar = nullptr;
  QMenu* MArq = nullptr;        // "Estoque"
  QMenu* MRelatorios = nullptr; // "Relatórios"
  QAction* MQtdeMin = nullptr;
  QAction* MSugRep = nullptr;
  QAction* MSugRep2 = nullptr;
  QWidget* Frame1 = nullptr;    // the tool bar
  QLabel* Label22 = nullptr;
  QPlainTextEdit* Text2 = nullptr;
  QPushButton* CAtualizaQtMin = nullptr;
  QPushButton* CImpQtMin = nullptr;
  QWidget* Frame2 = nullptr;    // the status strip
  QLabel* Label14 = nullptr;    // time
  QLabel* Label15 = nullptr;    // date
  QLabel* Label21 = nullptr;    // version
  QLabel* Label5 = nullptr;
  QLabel* Label23 = nullptr;    // kind of station
  QLabel* Label1 = nullptr;     // supplier's name
  QLabel* Label2 = nullptr;     // supplier's contact line
  QTimer* Timer1 = nullptr;

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void SequenciaPartida();
  void MostraPainelQtdeMinima();
};

// The currency symbol of this computer's settings: the currency text of the
// number 2 up to its first blank ("R$ 2,00" gives "R$"), or the locale's
// symbol when the format puts no blank after it.
QString SimboloMoedaDoComputador();

}  // namespace app
