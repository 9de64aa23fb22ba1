#pragma once

namespace barcode {
// Registers the label windows with the window registry.
void RegistraJanelas();
}
