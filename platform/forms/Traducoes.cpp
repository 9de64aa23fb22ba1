/*
 * Loads Qt's own qtbase translation for Portuguese (Brazil) from Qt's translations folder and
 * installs it into the running application, at most once while that translator lives.
 */
#include "Traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace forms {

void UsaTraducoesDoQt() {
  // Null until a load succeeds, and null again once the translator dies with the application, so a
  // failed load lets a later call try again.
  static QPointer<QTranslator> instalada;
  if (instalada || !QCoreApplication::instance()) return;
  auto* qtbase = new QTranslator(QCoreApplication::instance());
  if (qtbase->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qtbase);
    instalada = qtbase;
  } else {
    delete qtbase;
  }
}

}  // namespace forms
