/*
 * Builds the application object, with web engine setup before and after it when built with one,
 * prepares it, and shows the main window. A database error there shows a box and exits with 1;
 * otherwise the event loop runs.
 */
#include <QMessageBox>

#include "app/Aplicacao.h"
#include "app/FPrincipal.h"
#include "app/Interacao.h"
#include "platform/dao/Error.h"
#include "platform/forms/Form.h"
#include "store/FRede.h"
#ifdef BALCORA_WEBENGINE
#include "platform/web/WebEngine.h"
#endif

int main(int argc, char** argv) {
#ifdef BALCORA_WEBENGINE
  web::PrepareWebEngine();
#endif
  app::Aplicacao aplicacao(argc, argv);
#ifdef BALCORA_WEBENGINE
  web::UseWebEngine();
#endif
  app::Prepara(aplicacao);
  try {
    forms::Show<app::FPrincipal>();
  } catch (const dao::Error& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Balcora"),
                          QStringLiteral("Não foi possível iniciar o Balcora: %1").arg(e.description()));
    return 1;
  }
  // The event loop's exit code is kept, so the windows can be destroyed before it is returned.
  const int fim = aplicacao.exec();
  // "Sair" ends at once: the windows vanish without their unload steps.
  if (!app::SaidaImediata()) forms::DestroyAll();
  return fim;
}
