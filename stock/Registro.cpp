#include "Registro.h"

namespace stock {
void RegistraJanelas() {}
}  // namespace stock
