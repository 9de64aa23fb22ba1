#include "Registro.h"

#include "platform/forms/Registry.h"
#include "sales/FVendas.h"

namespace sales {
void RegistraJanelas() {
  forms::RegisterWindow(QStringLiteral("FVendas"), [] { forms::Show<sales::FVendas>(); });
}
}  // namespace sales
