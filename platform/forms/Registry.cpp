/*
 * Keeps one table from lower-cased window name to the function that opens it, so lookups ignore
 * case. Registering also signals WindowRegistry's single instance, so menus built earlier can
 * learn of the name.
 */
#include "Registry.h"

#include "platform/forms/Dialogs.h"

#include <QHash>

namespace forms {

namespace {
// A function-local static is built on first call, so registering works whenever it happens.
QHash<QString, Opener>& openers() {
  static QHash<QString, Opener> map;
  return map;
}
}  // namespace

WindowRegistry& WindowRegistry::Instance() {
  static WindowRegistry registry;
  return registry;
}

void RegisterWindow(const QString& name, Opener open) {
  // A second registration of the same name replaces the earlier opener.
  openers().insert(name.toLower(), std::move(open));
  emit WindowRegistry::Instance().Registered(name);
}

bool IsRegistered(const QString& name) { return openers().contains(name.toLower()); }

QStringList RegisteredWindows() {
  QStringList names = openers().keys();
  names.sort();
  return names;
}

bool OpenRegistered(const QString& name) {
  const auto it = openers().constFind(name.toLower());
  if (it == openers().cend()) return false;
  (*it)();
  return true;
}

void SayNotAvailable() {
  MsgBox(QStringLiteral("Esta função ainda não está disponível nesta versão do sistema!!!"), vbCritical);
}

bool OpenRegisteredOrSay(const QString& name) {
  if (OpenRegistered(name)) return true;
  SayNotAvailable();
  return false;
}

}  // namespace forms
