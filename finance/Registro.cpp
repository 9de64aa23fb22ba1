#include "Registro.h"

#include "finance/FAbrirCaixa.h"
#include "finance/FCaixaRetiradas.h"
#include "finance/FFecharCaixa.h"
#include "platform/forms/Registry.h"

namespace finance {

void RegistraJanelas() {
  forms::RegisterWindow(QStringLiteral("FAbrirCaixa"), [] { forms::Show<FAbrirCaixa>(); });
  forms::RegisterWindow(QStringLiteral("FFecharCaixa"), [] { forms::Show<FFecharCaixa>(); });
  forms::RegisterWindow(QStringLiteral("FCaixaRetiradas"), [] { forms::Show<FCaixaRetiradas>(); });
}

}  // namespace finance
