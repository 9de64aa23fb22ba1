#pragma once
#include <QApplication>

namespace app {

// The program's application object. A failure that a window leaves
// unhandled is shown to the user in Portuguese and the program goes on,
// instead of ending with the failure.
class Aplicacao : public QApplication {
 public:
  Aplicacao(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// What the program sets up once before its first window: Portuguese
// standard buttons, its own fonts, the report layouts, where printing notices go, and the
// mark that tells a second copy of the program that this one runs.
void Prepara(QApplication& app);

}  // namespace app
