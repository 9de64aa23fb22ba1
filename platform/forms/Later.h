#pragma once
#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>

namespace forms {

// Window work put off to a later turn of the event loop (a box shown a
// moment after what it tells about, a window opened once the box that led
// to it is gone, a window put back in its place after the window manager
// moved it): `f` runs in `context`'s thread `ms` milliseconds from now,
// unless `context` is gone by then. Callable from any thread.
void Later(QObject* context, int ms, std::function<void()> f);

// How many pieces of that work have yet to start. While it is 0 and the
// window system sends nothing, nothing comes up, moves or takes the focus
// by the program's own doing.
int PendingWindowWork();

// Work that goes on after the event handler that began it has returned (a
// backup on a thread of its own, until its end has been told): what waits
// for "the end of the work" that met it (see AfterWork) waits for this.
// Begun by its making, ended by End() or its destruction.
class LongWork {
 public:
  LongWork();
  ~LongWork();
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;
  // What waited for it is put off to a later turn of its context's event
  // loop; what asks to wait afterwards does not wait.
  void End();

  struct State;
  // While one lives, the calling thread does this work.
  class Here {
   public:
    explicit Here(const LongWork& work);
    ~Here();
    Here(const Here&) = delete;
    Here& operator=(const Here&) = delete;

   private:
    std::shared_ptr<State> previous_;
  };

 private:
  std::shared_ptr<State> state_;
};

// Runs `f` in `context`'s thread once the work under way on the calling
// thread is over: the long work that thread does (see LongWork::Here);
// else the event handler running now, so `f` runs on a later turn of the
// event loop (a handler that lets events through, processEvents, before it
// is done lets `f` run there). Work waiting on a long work is not counted by
// PendingWindowWork until that work ends: the long work's own end is what
// the user sees first. Callable from any thread.
void AfterWork(QObject* context, std::function<void()> f);

// The long work the calling thread does (a number no other long work of the
// program's run has), 0 when none: what waits for one work's end tells it
// apart from another's.
quint64 CurrentWork();

// Runs `f` once `window` is on the screen, at once when it is already there
// (and not at all when it is unloaded first): what needs the window there,
// such as a menu opened on it, waits for the window system to put it there.
void WhenOnScreen(QWidget* window, std::function<void()> f);

}  // namespace forms
