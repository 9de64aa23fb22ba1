#pragma once

namespace finance {
// Registers the finance and cash-register windows with the window registry.
void RegistraJanelas();
}
