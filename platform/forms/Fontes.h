#pragma once

namespace forms {

// Makes the windows measure the same on every computer: the faces the
// program brings (Liberation, metric-compatible with Arial, Times New Roman
// and Courier New; DejaVu Sans for Verdana and the dialogs' sans serif) are
// registered from their installed files, the names the windows give are
// resolved to them, and DejaVu Sans becomes the windows' default face at the
// size the platform chose. Without this the desktop's own preferred sans
// serif (which varies with what else is installed) would size every caption.
void UsaFontesDoPrograma();

}  // namespace forms
