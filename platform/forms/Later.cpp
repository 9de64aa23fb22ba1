#include "Later.h"

#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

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

struct LongWork::State {
  const quint64 id;
  QMutex lock;
  bool ended = false;
  struct Waiting {
    QPointer<QObject> context;
    std::function<void()> f;
  };
  std::vector<Waiting> waiting;
};

namespace {
std::atomic<quint64> lastWork{0};
thread_local std::shared_ptr<LongWork::State> currentWork;
}  // namespace

LongWork::LongWork() : state_(std::make_shared<State>(++lastWork)) {}

LongWork::~LongWork() { End(); }

void LongWork::End() {
  std::vector<State::Waiting> waiting;
  {
    QMutexLocker l(&state_->lock);
    state_->ended = true;
    waiting.swap(state_->waiting);
  }
  for (State::Waiting& w : waiting)
    if (w.context) Later(w.context, 0, std::move(w.f));
}

LongWork::Here::Here(const LongWork& work) : previous_(std::exchange(currentWork, work.state_)) {}

LongWork::Here::~Here() { currentWork = std::move(previous_); }

void AfterWork(QObject* context, std::function<void()> f) {
  if (const std::shared_ptr<LongWork::State> work = currentWork) {
    QMutexLocker l(&work->lock);
    if (!work->ended) {
      work->waiting.push_back({context, std::move(f)});
      return;
    }
  }
  Later(context, 0, std::move(f));
}

quint64 CurrentWork() { return currentWork ? currentWork->id : 0; }

void WhenOnScreen(QWidget* window, std::function<void()> f) {
  window->winId();  // its native window, to watch
  if (window->windowHandle()->isExposed()) f();
  else new EmVista(window, std::move(f));
}

}  // namespace forms
