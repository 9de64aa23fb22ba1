#pragma once
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "platform/forms/Form.h"
#include "platform/shell/Shell.h"

// The installation disc's launcher: its one window offers the installation
// of a stand-alone or first computer, of a further network station, or to
// leave. It starts the setup programs of the disc's setup folder without
// waiting for them and ends; it passes nothing to the store program.
namespace launcher {

// Ends the launcher. The program's version leaves the event loop; tests put
// a recorder in its place.
std::function<void()>& Encerra();

// Starts one setup program without waiting for it (shell::StartProgram).
// Tests wrap it to note which programs the launcher started, and in what
// order, at the moment it starts them.
std::function<shell::Result(const QString& programa)>& IniciaPrograma();

// The setup program of the first computer (lays out the shop's program and
// data folder) and the one of every station (lays out its program folder),
// in the fixed setup folder.
QString ProgramaServidor();
QString ProgramaEstacao();

class FIniciaCD : public forms::Form {
  Q_OBJECT
 public:
  void CInstalar_Click();  // "Instalar o Software": server then station setup
  void CRede_Click();      // "Instalar Ponto de Rede": station setup only
  void CSair_Click();      // leaves the launcher

  QLabel* I1 = nullptr;         // background picture, stretched over the window
  QLabel* Label2 = nullptr;     // title across the top; a click leaves
  QFrame* Frame1 = nullptr;     // centred panel holding the choices
  QLabel* Label3 = nullptr;     // heading of the panel
  QFrame* Frame2 = nullptr;     // the first installation
  QLabel* Image1 = nullptr;     // its icon
  QPushButton* CInstalar = nullptr;  // "Instalar o Software": stand-alone or first computer
  QLabel* Label8 = nullptr;     // what the first installation is for; a click installs
  QFrame* Frame3 = nullptr;     // the station installation
  QLabel* Image3 = nullptr;     // its icon
  QPushButton* CRede = nullptr;      // "Instalar Ponto de Rede": a further station
  QLabel* Label9 = nullptr;     // what the station installation is for; a click installs
  QFrame* Frame4 = nullptr;     // the exit
  QLabel* Image2 = nullptr;     // its icon
  QPushButton* CSair = nullptr;      // "Sair": leaves without installing
  QLabel* Label5 = nullptr;     // "AGUARDE, CARREGANDO...", shown while the first installation starts
  QLabel* Label7 = nullptr;     // notice on failures during installation
  QFrame* Line1 = nullptr;      // separates the notice from the contact lines
  QPlainTextEdit* Text1 = nullptr;  // the maker's contact details, read-only
  QLabel* Label6 = nullptr;     // the maker's firm line
  QLabel* Label1 = nullptr;     // hidden twin of "Instalar o Software"
  QLabel* Label4 = nullptr;     // hidden twin of "Instalar Ponto de Rede"

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void Posiciona();
  // Starts one setup program; false (after telling the user) when it can't.
  bool Inicia(const QString& programa);
};

}  // namespace launcher
