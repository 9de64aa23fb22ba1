#pragma once

namespace customers {
// Registers the customer windows with the window registry.
void RegistraJanelas();
}
