/*
 * Builds the program's application object and the setup it needs once. `notify` passes every event
 * through `Protege`, so a failure raised while a window handles an event goes to `Protege` instead
 * of out of the event loop. When delivery fails, `tratado` keeps its starting false. `Prepara`
 * registers the report layouts and each module's windows with the forms registry, sends printing
 * notices to a message box, and finally calls `store::MarcaInstancia`.
 */
#include "Aplicacao.h"

#include "app/FIdioma.h"
#include "app/FPrincipal.h"
#include "app/FWinWeb.h"
#include "app/Interacao.h"
#include "platform/forms/Registry.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Fontes.h"
#include "platform/forms/Traducoes.h"
#include "platform/print/Backend.h"
#include "customers/Registro.h"
#include "barcode/Registro.h"
#include "finance/Registro.h"
#include "purchasing/Registro.h"
#include "reports/Relatorios.h"
#include "sales/Registro.h"
#include "stock/Registro.h"
#include "store/FRede.h"

namespace app {

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {
  // Qt takes these two names as the default for QSettings and the standard paths, so both must
  // stay as they are for stored settings to be found again.
  setApplicationName(QStringLiteral("Balcora"));
  setOrganizationName(QStringLiteral("Balcora"));
}

bool Aplicacao::notify(QObject* receiver, QEvent* event) {
  bool tratado = false;
  // The lambda writes `tratado` only when `QApplication::notify` returns, so a failed delivery
  // reports the event as not handled.
  Protege([&] { tratado = QApplication::notify(receiver, event); });
  return tratado;
}

void Prepara(QApplication&) {
  forms::UsaTraducoesDoQt();
  forms::UsaFontesDoPrograma();
  reports::RegistraRelatorios();
  stock::RegistraJanelas();
  sales::RegistraJanelas();
  finance::RegistraJanelas();
  purchasing::RegistraJanelas();
  // Reached by no menu; registered so that they can be opened by name.
  forms::RegisterWindow(QStringLiteral("FIdioma"), [] { forms::Show<FIdioma>(); });
  forms::RegisterWindow(QStringLiteral("FWinWeb_Usu"), [] { forms::Show<FWinWeb_Usu>(); });
  forms::RegisterWindow(QStringLiteral("FWinWeb_Principal"), [] { forms::Show<FWinWeb_Principal>(); });
  forms::RegisterWindow(QStringLiteral("FWinWeb_NovoUsu"), [] { forms::Show<FWinWeb_NovoUsu>(); });
  FPrincipal::RegistraSenhaDaCotacao();
  customers::RegistraJanelas();
  barcode::RegistraJanelas();
  // Printing notices are information for the user, so they are shown in an information box and
  // nothing is returned to the print backend.
  print::SetNoticeHandler([](const QString& aviso) { forms::MsgBox(aviso, forms::vbInformation); });
  store::MarcaInstancia();
}

}  // namespace app
