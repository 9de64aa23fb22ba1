#include "Registro.h"

#include "barcode/FBarCode.h"
#include "platform/forms/Registry.h"

namespace barcode {

void RegistraJanelas() {
  forms::RegisterWindow(QStringLiteral("FBarCode"), [] { forms::Show<FBarCode>(); });
}

}  // namespace barcode
