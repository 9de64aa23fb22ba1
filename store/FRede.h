#pragma once
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <optional>

#include "platform/dao/Backup.h"
#include "platform/dao/Database.h"
#include "platform/dao/Repair.h"
#include "platform/forms/Form.h"

namespace store {

// What the network-station set-up needs of the main window, which lives in
// another part of the program: run its start-up again, set its station
// label, show it again, end the program at once as its "Sair" does.
struct JanelaPrincipal {
  std::function<void()> carregaLoad;
  std::function<void(const QString&)> rotuloEstacao;
  std::function<void()> mostra;
  std::function<void()> encerra;
};
void DefineJanelaPrincipal(JanelaPrincipal janela);

// True when another copy of the program was already running on this
// computer when this one started (see MarcaInstancia).
bool OutraInstanciaEmExecucao();
// Called once at program start. A lock that is not a regular file (a FIFO,
// a folder, a link) is never opened nor waited on: the program then counts
// as the only one, and AvisoTravaInstancia says why it cannot tell.
void MarcaInstancia();
QString AvisoTravaInstancia();
// The one-instance lock's file: one per user account of the computer.
QString ArquivoTravaInstancia();

// What the user is told about a damaged database file: the repair of this
// window rebuilds it.
QString AvisoConserto();

// Every message that sends the user to the repair offers to open this
// window at its "Banco de Dados" menu (see forms::SetMessageLink), and the
// engine's messages about a damaged file carry that advice. Set once at
// program start.
// Damage met while working (a grid's read, a lookup) that the window
// catches is told too, once per file until it is repaired: once the work
// that met it is over (the window's handler, or the long work of
// forms::LongWork), unless that work told it itself.
void LigaAvisoConserto();

// A lookup that could not read what it looked for (`oQue`: "o produto de
// código 123") because its file is damaged says so every time, in a box
// that names it and the file and sends to the repair. The first time for
// this damage (not yet told since the file's last repair, by this station
// or another, neither by the notice above nor by a window) the box also
// asks whether to open this window; after that it only says so. The
// damage the other stations meet after a repair of the file, anywhere, is
// new damage.
// True when the box asked (the user may have gone to the repair's window).
bool AvisaLeituraDanificada(const dao::Error& e, const QString& oQue, const QString& titulo = {});
// What the damage notice says of damaged files: each one named, then the
// repair's advice (which the box turns into its question).
QString TextoDanificados(const QStringList& arquivos);
// The damage a file bears now was told by a box of the caller's (the
// start's list of damaged files): the notice and AvisaDanoUmaVez do not
// tell it again, and a lookup's box no longer asks.
void DanoAvisado(const QString& arquivo);
// Damage met where the user asked for nothing in particular (the main
// window's look at the files as it comes back): told in the notice's
// words at once, unless this damage was told already. True when told.
bool AvisaDanoUmaVez(const dao::Error& e);
// A read that failed: on a damaged file, AvisaLeituraDanificada's box;
// otherwise the failure as the store words it.
void AvisaFalhaDeLeitura(const dao::Error& e, const QString& oQue, const QString& titulo = {});
// Runs one step of a read (a row, a move to the next); a damaged file's
// failure is kept in `falha` (the first one) so the read goes on with what
// still reads, and any other failure is thrown.
void LeApesarDoDano(const std::function<void()>& le, std::optional<dao::Error>& falha);
// The names a list offers: `coluna` of every row of `tabela` in the order
// `ordem`, blanks left out. A damaged page of the table costs only its own
// rows: the rows that still read are given, and the damage is kept in
// `falha` (the caller tells it); any other failure is thrown.
QStringList NomesLegiveis(dao::Database& db, const QString& tabela, const QString& coluna, const QString& ordem,
                          std::optional<dao::Error>& falha);
// The same, each name with the key `chave` of its row, for a list whose
// choice is acted on by the record's key.
struct NomeComChave {
  QString nome;
  dao::Value chave;
};
QList<NomeComChave> NomesLegiveisComChave(dao::Database& db, const QString& tabela, const QString& coluna,
                                          const QString& chave, const QString& ordem, std::optional<dao::Error>& falha);
// While one lives, the boxes shown decide themselves whether they ask the
// repair's question (the start's list of damaged files asks at every
// start); otherwise a box that sends to the repair asks it the first time
// for the damage of the files it names, and afterwards only says so.
struct PerguntaDecidida {
  PerguntaDecidida();
  ~PerguntaDecidida();
  PerguntaDecidida(const PerguntaDecidida&) = delete;
  PerguntaDecidida& operator=(const PerguntaDecidida&) = delete;
};

// A print asked for over figures or a list that could not be read whole
// (`oQue`: "o extrato"): nothing is printed, and the box says why.
void AvisaImpressaoIncompleta(const QString& oQue, const QString& titulo = {});
// The box's text: the first time with the repair's advice (which the box
// turns into the question), afterwards with a short way to it.
QString TextoLeituraDanificada(const QString& oQue, const QString& arquivo, bool primeiraVez);

// While one lives, the damage the repair meets in the files it rebuilds is
// not told; when it ends, damage met again is told again.
struct ConsertoEmAndamento {
  ConsertoEmAndamento();
  ~ConsertoEmAndamento();
  ConsertoEmAndamento(const ConsertoEmAndamento&) = delete;
  ConsertoEmAndamento& operator=(const ConsertoEmAndamento&) = delete;
};

// Shows this window with its "Banco de Dados" menu open on the repair.
// Closing it brings back `deOnde`, the window the user was working in.
void AbreConserto(forms::Form* deOnde = nullptr);

// How long the repair waits for the other stations' writes to end before
// it gives up (they hold a file for the few moments of a sale).
inline constexpr int TempoEsperaConserto = 5000;

// A file the repair rebuilt, as the user names it, and what it did.
struct ArquivoConsertado {
  QString arquivo;
  dao::RepairReport relatorio;
};
struct MensagemConserto {
  QString texto;
  int icone = 0;  // forms::vbInformation, vbExclamation when rows were lost, vbCritical when a file failed
};
// What the repair says: each file rebuilt, where its original is kept and,
// when anything could not be read, what, per table (those with the most
// first, the rest summed up): the rows counted, or the pages whose rows
// cannot be counted with the codes that stood on them where they are known;
// whether the file's list of tables was lost; then the files it could not
// rebuild. It never says that everything was recovered when a page could
// not be read.
MensagemConserto TextoConserto(const QList<ArquivoConsertado>& feitos, const QStringList& falhas);

// "Configuração de Rede": points this computer at the folder that holds the
// shop's databases, and repairs damaged database files.
class FRede : public forms::Form {
  Q_OBJECT
 public:
  FRede();
  // Opens the path's MDBBusiness.mdb; on failure shows the engine's error
  // in Label4 and gives false.
  bool TestaConexao(const QString& caminho);

  void CAplicarRede_Click();
  void CTestar_Click();
  // Rebuilds the damaged files of the program folder (the stock file too)
  // and those of the data folder found damaged; says what it rebuilt and
  // where each damaged original is kept.
  void MCons_Click();
  void Label1_Click();

  QMenuBar* MenuBar = nullptr;  // the window's menu bar
  QMenu* MBDs = nullptr;  // "Banco de Dados"
  QAction* MCons = nullptr;  // "Consertar Banco de Dados": repairs the damaged database files
  QLabel* Label11 = nullptr;  // "Senha para Modificação"
  QLineEdit* Text6 = nullptr;   // the modification code
  QLabel* Label13 = nullptr;  // "Caminho do Servidor"
  QLineEdit* Text5 = nullptr;   // the server path
  QPushButton* CAplicarRede = nullptr;  // "&Aplicar": stores the path and reloads the main window
  QPushButton* CCancelarRede = nullptr;  // "&Fechar": closes the window
  QPushButton* CTestar = nullptr;  // "&Testar Conexão": tests the typed path
  QPushButton* Command4 = nullptr;  // " Sair do Sistema": ends the program at once
  QLabel* Label4 = nullptr;     // the last test error
  QLabel* Label2 = nullptr;     // the hint
  QPushButton* Label1 = nullptr;  // the invisible spot that creates table Caminho

 protected:
  void CreateControls() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;

 private:
  friend void AbreConserto(forms::Form* deOnde);
  // The window the user was working in when a message took them here: it
  // comes back in front when this window closes.
  QPointer<forms::Form> vindaDe_;
};

}  // namespace store
