/*
 * Gives each purchasing, supplier, quotation and employee window a name through
 * forms::RegisterWindow, so other windows open it by name instead of by type. Each entry shows its
 * window through forms::Show. One extra name prepares the supplier register for the quotation
 * before showing it.
 */
#include "Registro.h"

#include "platform/forms/Registry.h"
#include "purchasing/FCadForn.h"
#include "purchasing/FCompras.h"
#include "purchasing/FCotAddForn.h"
#include "purchasing/FCotAddProd.h"
#include "purchasing/FCotacao.h"
#include "purchasing/FHistCompras.h"
#include "purchasing/FHistComprasForn.h"
#include "purchasing/FCadFuncionarios.h"
#include "purchasing/FVales.h"

namespace purchasing {

// Nothing opens here: each lambda runs only when its name is later asked for.
void RegistraJanelas() {
  forms::RegisterWindow(QStringLiteral("FCadFuncionarios"), [] { forms::Show<FCadFuncionarios>(); });
  forms::RegisterWindow(QStringLiteral("FVales"), [] { forms::Show<FVales>(); });
  forms::RegisterWindow(QStringLiteral("FCadForn"), [] { forms::Show<FCadForn>(); });
  forms::RegisterWindow(QStringLiteral("FCompras"), [] { forms::Show<FCompras>(); });
  forms::RegisterWindow(QStringLiteral("FHistCompras"), [] { forms::Show<FHistCompras>(); });
  forms::RegisterWindow(QStringLiteral("FHistComprasForn"), [] { forms::Show<FHistComprasForn>(); });
  forms::RegisterWindow(QStringLiteral("FCotacao"), [] { forms::Show<FCotacao>(); });
  forms::RegisterWindow(QStringLiteral("FCotAddProd"), [] { forms::Show<FCotAddProd>(); });
  forms::RegisterWindow(QStringLiteral("FCotAddForn"), [] { forms::Show<FCotAddForn>(); });
  // The quotation's supplier picker opens the register with the way back to
  // itself: "Retornar" stays shown until the window closes.
  forms::RegisterWindow(QStringLiteral("FCadFornCotacao"), [] {
    // Get, unlike Show<T>, hands back the window itself, so the button can be revealed before the
    // window is shown.
    FCadForn& f = forms::Get<FCadForn>();
    f.CVoltarCot->show();
    forms::Show(f);
  });
}

}  // namespace purchasing
