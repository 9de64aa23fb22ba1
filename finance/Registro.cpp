#include "Registro.h"

namespace finance {
void RegistraJanelas() {}
}  // namespace finance
