#pragma once
#include <QLineEdit>

namespace forms {

// Holds a text box to at most `width` UTF-16 units, as a text column's
// width counts them, the way a maximum length does (what is typed or pasted
// beyond it is dropped), but on whole characters: an emoji or an accented
// letter that does not fit is left out whole instead of leaving half of it.
void LimitWidth(QLineEdit* box, int width);

}  // namespace forms
