#pragma once

namespace forms {

// Qt's own texts in Portuguese (Brazil): the captions and buttons of the
// dialogs Qt builds itself, such as its folder and file dialogs ("Procurar
// em:", "Escolher", "Pasta não encontrada"), from Qt's installed
// translations. Installed once into the running application; a computer
// without the translations keeps Qt's English texts.
void UsaTraducoesDoQt();

}  // namespace forms
