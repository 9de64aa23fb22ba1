/*
 * Makes the bundled DejaVu and Liberation faces available to Qt, maps the windows' font names onto
 * them and makes DejaVu Sans the application default. It runs only once per process.
 */
#include "Fontes.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStandardPaths>

namespace forms {

namespace {

const QString kSans = QStringLiteral("DejaVu Sans");

// The faces' files, where Debian installs them under the shared data folders.
const char* const kArquivos[] = {
    "fonts/truetype/dejavu/DejaVuSans.ttf",
    "fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
    "fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
    "fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "fonts/truetype/liberation2/LiberationSans-Italic.ttf",
    "fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf",
    "fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
    "fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
    "fonts/truetype/liberation2/LiberationSerif-Italic.ttf",
    "fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
    "fonts/truetype/liberation2/LiberationMono-Regular.ttf",
    "fonts/truetype/liberation2/LiberationMono-Bold.ttf",
    "fonts/truetype/liberation2/LiberationMono-Italic.ttf",
    "fonts/truetype/liberation2/LiberationMono-BoldItalic.ttf",
};

struct Mapa {
  const char* nome;     // as the windows name it
  const char* familia;  // the face that stands in for it
};
const Mapa kMapa[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Verdana", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"MS Shell Dlg 2", "DejaVu Sans"},
    {"Sans Serif", "DejaVu Sans"},
};

}  // namespace

void UsaFontesDoPrograma() {
  static bool feito = false;
  if (feito) return;
  feito = true;
  for (const char* arquivo : kArquivos) {
    const QString caminho = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QLatin1String(arquivo));
    // A file not found under any shared data folder is skipped, and its name then falls back to
    // whatever the system resolves.
    if (!caminho.isEmpty()) QFontDatabase::addApplicationFont(caminho);
  }
  // Substitutions apply when a font is matched, so a window that asks for Arial is drawn with
  // Liberation Sans.
  for (const Mapa& m : kMapa) QFont::insertSubstitution(QLatin1String(m.nome), QLatin1String(m.familia));
  QFont padrao = QApplication::font();
  // Only the family changes; the size and other settings of the platform's font stay.
  padrao.setFamilies({kSans});
  QApplication::setFont(padrao);
}

}  // namespace forms
