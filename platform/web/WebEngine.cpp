#include "WebEngine.h"

#include <QCoreApplication>
#include <QWebEngineView>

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

void UseWebEngine() {
  static EngineBackend engine;
  SetProgramBackend(&engine);
}

}  // namespace web
