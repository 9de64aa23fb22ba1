/*
 * Binds each finance and cash-register window name to a callback that shows a window of that type
 * through forms::Show.
 */
#include "Registro.h"

#include "finance/FAbrirCaixa.h"
#include "finance/FCaixaRetiradas.h"
#include "finance/FFecharCaixa.h"
#include "finance/FFinHist.h"
#include "finance/FMovimentacao.h"
#include "finance/FPagar.h"
#include "finance/FReceb.h"
#include "finance/FRelCaixa.h"
#include "platform/forms/Registry.h"

namespace finance {

// Each name given here matches the object name the window sets in its CreateControls, as FReceb
// and FRelCaixa do; the windows are created only when their callback runs.
void RegistraJanelas() {
  forms::RegisterWindow(QStringLiteral("FAbrirCaixa"), [] { forms::Show<FAbrirCaixa>(); });
  forms::RegisterWindow(QStringLiteral("FFecharCaixa"), [] { forms::Show<FFecharCaixa>(); });
  forms::RegisterWindow(QStringLiteral("FCaixaRetiradas"), [] { forms::Show<FCaixaRetiradas>(); });
  forms::RegisterWindow(QStringLiteral("FRelCaixa"), [] { forms::Show<FRelCaixa>(); });
  forms::RegisterWindow(QStringLiteral("FPagar"), [] { forms::Show<FPagar>(); });
  forms::RegisterWindow(QStringLiteral("FReceb"), [] { forms::Show<FReceb>(); });
  forms::RegisterWindow(QStringLiteral("FFinHist"), [] { forms::Show<FFinHist>(); });
  forms::RegisterWindow(QStringLiteral("FMovimentacao"), [] { forms::Show<FMovimentacao>(); });
}

}  // namespace finance
