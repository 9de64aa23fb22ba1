/*
 * Makes FBarCode and FBarCode2 openable by name: each name is registered with a callback that
 * shows its window.
 */
#include "Registro.h"

#include "barcode/FBarCode.h"
#include "barcode/FBarCode2.h"
#include "platform/forms/Registry.h"

namespace barcode {

void RegistraJanelas() {
  forms::RegisterWindow(QStringLiteral("FBarCode"), [] { forms::Show<FBarCode>(); });
  forms::RegisterWindow(QStringLiteral("FBarCode2"), [] { forms::Show<FBarCode2>(); });
}

}  // namespace barcode
