#include "Registro.h"

#include "platform/forms/Registry.h"
#include "sales/FHistCompra.h"
#include "sales/FReciboSimples.h"
#include "sales/FRelVendas.h"
#include "sales/FVendas.h"
#include "sales/FVendasPrazo.h"

namespace sales {
void RegistraJanelas() {
  forms::RegisterWindow(QStringLiteral("FVendas"), [] { forms::Show<sales::FVendas>(); });
  forms::RegisterWindow(QStringLiteral("FReciboSimples"), [] { forms::Show<sales::FReciboSimples>(); });
  forms::RegisterWindow(QStringLiteral("FRelVendas"), [] { forms::Show<sales::FRelVendas>(); });
  forms::RegisterWindow(QStringLiteral("FHistCompra"), [] { forms::Show<sales::FHistCompra>(); });
  forms::RegisterWindow(QStringLiteral("FVendasPrazo"), [] { forms::Show<sales::FVendasPrazo>(); });
}
}  // namespace sales
