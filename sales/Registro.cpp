/*
 * Registers the sales windows with the forms registry by name. Each name is the class name of its
 * window, and its lambda opens that window through forms::Show.
 */
#include "Registro.h"

#include "platform/forms/Registry.h"
#include "sales/FHistCompra.h"
#include "sales/FReciboSimples.h"
#include "sales/FRelVendas.h"
#include "sales/FTroca2.h"
#include "sales/FTrocaVale.h"
#include "sales/FValeCli.h"
#include "sales/FVendas.h"
#include "sales/FVendasPrazo.h"

namespace sales {
// Registering only stores each lambda, so no window is built until the registry runs its name.
void RegistraJanelas() {
  forms::RegisterWindow(QStringLiteral("FVendas"), [] { forms::Show<sales::FVendas>(); });
  forms::RegisterWindow(QStringLiteral("FReciboSimples"), [] { forms::Show<sales::FReciboSimples>(); });
  forms::RegisterWindow(QStringLiteral("FRelVendas"), [] { forms::Show<sales::FRelVendas>(); });
  forms::RegisterWindow(QStringLiteral("FHistCompra"), [] { forms::Show<sales::FHistCompra>(); });
  forms::RegisterWindow(QStringLiteral("FTroca2"), [] { forms::Show<sales::FTroca2>(); });
  forms::RegisterWindow(QStringLiteral("FValeCli"), [] { forms::Show<sales::FValeCli>(); });
  forms::RegisterWindow(QStringLiteral("FTrocaVale"), [] { forms::Show<sales::FTrocaVale>(); });
  forms::RegisterWindow(QStringLiteral("FTrocaDif"), [] { forms::Show<sales::FTrocaDif>(); });
  forms::RegisterWindow(QStringLiteral("FVendasPrazo"), [] { forms::Show<sales::FVendasPrazo>(); });
}
}  // namespace sales
