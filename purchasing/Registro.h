#pragma once

namespace purchasing {
// Makes the employee register and the voucher window reachable by name.
void RegistraJanelas();
}  // namespace purchasing
