#include "Registro.h"

namespace sales {
void RegistraJanelas() {}
}  // namespace sales
