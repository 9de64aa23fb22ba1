#pragma once

namespace stock {
// Registers the stock windows with the window registry.
void RegistraJanelas();
}
