#include "Later.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <memory>
#include <utility>

namespace forms {

namespace {

std::atomic<int> pendentes{0};

// Counts one piece of work from its making until it starts, or until what
// would have run it is dropped (its context gone first).
class Marca {
 public:
  Marca() { ++pendentes; }
  ~Marca() { Fim(); }
  Marca(const Marca&) = delete;
  Marca& operator=(const Marca&) = delete;
  void Fim() {
    if (!feita_.exchange(true)) --pendentes;
  }

 private:
  std::atomic<bool> feita_{false};
};

// Waits on a window's native window for it to come on the screen.
class EmVista : public QObject {
 public:
  EmVista(QWidget* janela, std::function<void()> f) : QObject(janela), f_(std::move(f)) {
    janela->windowHandle()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (f_ && e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) {
      o->removeEventFilter(this);
      deleteLater();
      std::exchange(f_, nullptr)();
    }
    return false;
  }

 private:
  std::function<void()> f_;
};

}  // namespace

void Later(QObject* context, int ms, std::function<void()> f) {
  auto marca = std::make_shared<Marca>();
  auto arma = [context, ms, marca, f = std::move(f)] {
    auto* relogio = new QTimer(context);  // goes with its context, and the work with it
    relogio->setSingleShot(true);
    QObject::connect(relogio, &QTimer::timeout, relogio, [relogio, marca, f] {
      relogio->setParent(nullptr);  // the work may end its context
      relogio->deleteLater();
      marca->Fim();  // under way: a box it shows may wait for what is still to start
      f();
    });
    relogio->start(ms);
  };
  if (QThread::currentThread() == context->thread()) arma();
  else QMetaObject::invokeMethod(context, std::move(arma), Qt::QueuedConnection);
}

int PendingWindowWork() { return pendentes.load(); }

void WhenOnScreen(QWidget* window, std::function<void()> f) {
  window->winId();  // its native window, to watch
  if (window->windowHandle()->isExposed()) f();
  else new EmVista(window, std::move(f));
}

}  // namespace forms
