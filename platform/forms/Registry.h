#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace forms {

// Windows reach windows of other parts of the program by name: each part
// registers how to open its windows, and a menu item whose window is not
// registered stays disabled until it is.
using Opener = std::function<void()>;

void RegisterWindow(const QString& name, Opener open);
bool IsRegistered(const QString& name);
// The names registered so far (in lower case).
QStringList RegisteredWindows();
// Opens the registered window; false (and nothing happens) when no part
// registered it.
bool OpenRegistered(const QString& name);
// Tells the user that a window this build does not hold is not available.
void SayNotAvailable();
// Opens the registered window, or says it is not available.
bool OpenRegisteredOrSay(const QString& name);

// Tells menus that a window was registered after they were built.
class WindowRegistry : public QObject {
  Q_OBJECT
 public:
  static WindowRegistry& Instance();
 signals:
  void Registered(const QString& name);
};

}  // namespace forms
