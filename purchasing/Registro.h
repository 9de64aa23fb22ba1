#pragma once

namespace purchasing {
// Makes the purchase window, the supplier register, the employee register and the voucher window
// reachable by name.
void RegistraJanelas();
}  // namespace purchasing
