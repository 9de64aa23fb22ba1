#pragma once

namespace sales {
// Registers the sales windows with the window registry.
void RegistraJanelas();
}
