/*
 * Binds each customer window's registry name to a lambda that shows that window, so the registry
 * can open either by name.
 */
#include "Registro.h"

#include "customers/FCadCli.h"
#include "customers/FListaClientes.h"
#include "platform/forms/Registry.h"

namespace customers {

void RegistraJanelas() {
  forms::RegisterWindow(QStringLiteral("FListaClientes"), [] { forms::Show<FListaClientes>(); });
  forms::RegisterWindow(QStringLiteral("FCadCli"), [] { forms::Show<FCadCli>(); });
}

}  // namespace customers
