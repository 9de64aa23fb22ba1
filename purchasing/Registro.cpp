#include "Registro.h"

#include "platform/forms/Registry.h"
#include "purchasing/FCadFuncionarios.h"
#include "purchasing/FVales.h"

namespace purchasing {

void RegistraJanelas() {
  forms::RegisterWindow(QStringLiteral("FCadFuncionarios"), [] { forms::Show<FCadFuncionarios>(); });
  forms::RegisterWindow(QStringLiteral("FVales"), [] { forms::Show<FVales>(); });
}

}  // namespace purchasing
