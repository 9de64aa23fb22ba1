#include "Registro.h"

#include "platform/forms/Form.h"
#include "platform/forms/Registry.h"
#include "stock/FCadGrupos.h"
#include "stock/FEstoque.h"
#include "stock/FEstoque2.h"
#include "stock/FInventario.h"

namespace stock {

void RegistraJanelas() {
  forms::RegisterWindow(QStringLiteral("FEstoque"), [] { forms::Show<FEstoque>(); });
  forms::RegisterWindow(QStringLiteral("FEstoque2"), [] { forms::Show<FEstoque2>(); });
  forms::RegisterWindow(QStringLiteral("FInventario"), [] { forms::Show<FInventario>(); });
  forms::RegisterWindow(QStringLiteral("FCadGrupos"), [] { forms::Show<FCadGrupos>(); });
  // The quotation's product picker opens the register with the way back to
  // itself: "Retornar para Cotação" stays shown until the window closes.
  forms::RegisterWindow(QStringLiteral("FEstoque2Cotacao"), [] {
    FEstoque2& f = forms::Get<FEstoque2>();
    f.CCotProdRet->show();
    f.CCotProdRet->raise();
    forms::Show(f);
  });
}

}  // namespace stock
