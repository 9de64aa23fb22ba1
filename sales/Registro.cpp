#include "Registro.h"

#include "platform/forms/Registry.h"
#include "sales/FReciboSimples.h"
#include "sales/FVendas.h"

namespace sales {
void RegistraJanelas() {
  forms::RegisterWindow(QStringLiteral("FVendas"), [] { forms::Show<sales::FVendas>(); });
  forms::RegisterWindow(QStringLiteral("FReciboSimples"), [] { forms::Show<sales::FReciboSimples>(); });
}
}  // namespace sales
