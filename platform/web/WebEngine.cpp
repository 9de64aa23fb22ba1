#include "WebEngine.h"

#include <QCoreApplication>
#include <QWebEngineView>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "WebBrowser.h"

namespace web {

namespace {

class EngineView : public View {
 public:
  explicit EngineView(QWidget* parent) : view_(new QWebEngineView(parent)) {}
  QWidget* widget() override { return view_; }
  void Navigate(const QUrl& url) override { view_->load(url); }

 private:
  QWebEngineView* view_;
};

// All browsers share the engine's default profile, which keeps cookies and
// history in memory only: the login sent in an address is not written to disk.
class EngineBackend : public Backend {
 public:
  std::unique_ptr<View> CreateView(QWidget* parent) override { return std::make_unique<EngineView>(parent); }
};

}  // namespace

void PrepareWebEngine() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

// The engine refuses to start its sandbox for the administrator and ends
// the whole program instead; there the pages are not shown, unless whoever
// runs it turned the sandbox off on purpose.
void UseWebEngine() {
#ifdef Q_OS_UNIX
  const bool semSandbox = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
                          qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"));
  if (geteuid() == 0 && !semSandbox) return;
#endif
  static EngineBackend engine;
  SetProgramBackend(&engine);
}

}  // namespace web
