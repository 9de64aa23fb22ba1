#include <QMessageBox>

#include "app/Aplicacao.h"
#include "app/FPrincipal.h"
#include "app/Interacao.h"
#include "platform/dao/Error.h"
#include "platform/forms/Form.h"
#include "store/FRede.h"

int main(int argc, char** argv) {
  app::Aplicacao aplicacao(argc, argv);
  app::Prepara(aplicacao);
  try {
    forms::Show<app::FPrincipal>();
  } catch (const dao::Error& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Balcora"),
                          QStringLiteral("Não foi possível iniciar o Balcora: %1").arg(e.description()));
    return 1;
  }
  const int fim = aplicacao.exec();
  // "Sair" ends at once: the windows vanish without their unload steps.
  if (!app::SaidaImediata()) forms::DestroyAll();
  return fim;
}
