/*
 * Holds the program's replaceable desktop actions, ending the program and choosing a folder, each
 * as a function-local static that tests may overwrite. Protege runs window handlers and turns
 * their failures into Portuguese message boxes.
 */
#include "app/Interacao.h"

#include <QCoreApplication>
#include <QFileDialog>

#include "platform/dao/Error.h"
#include "platform/forms/Dialogs.h"
#include "platform/print/Backend.h"
#include "store/FRede.h"

namespace app {

namespace {
// Set only by the default ending function; a replacement installed by a test leaves it false.
bool saidaImediata = false;
}

std::function<void()>& EncerraPrograma() {
  // Initialised once, on first call; the reference lets an assignment replace it for every later
  // caller.
  static std::function<void()> f = [] {
    saidaImediata = true;
    QCoreApplication::exit(0);
  };
  return f;
}

bool SaidaImediata() { return saidaImediata; }

EscolhaDePasta& EscolhePasta() {
  static EscolhaDePasta f = [](const QString& titulo, const QString& proposta) {
    return QFileDialog::getExistingDirectory(nullptr, titulo, proposta);
  };
  return f;
}

// An exception not derived from the three caught types passes on to the caller.
void Protege(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const dao::Error& e) {
    // A damaged file is told as every other window tells it, and asks its
    // question once for the damage.
    if (e.number() == dao::err::UnrecognizedFormat && e.description().contains(store::AvisoConserto()))
      store::AvisaLeituraDanificada(e, QStringLiteral("os dados pedidos"));
    else
      forms::MsgBox(QStringLiteral("Ocorreu um erro no banco de dados (%1): %2").arg(e.number()).arg(e.description()),
                    forms::vbCritical);
  } catch (const print::PrintError& e) {
    forms::MsgBox(QStringLiteral("Erro de impressão: ") + e.description(), forms::vbCritical);
  } catch (const std::exception& e) {
    forms::MsgBox(QStringLiteral("Ocorreu um erro inesperado: ") + QString::fromLocal8Bit(e.what()), forms::vbCritical);
  }
}

}  // namespace app
