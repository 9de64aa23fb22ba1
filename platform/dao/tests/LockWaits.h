#pragma once
// For tests where threads of one program play two stations writing at once:
// the moments at which each one begins to wait for a lock, as it tells them
// (dao::LockWaitHook). Each thread says which station it is (0 or 1). The
// second station stays in its first wait until the test lets it go on, as
// a station slower to look again would: which station takes a freed file
// first is then the test's choice, not the machine's.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/dao/Hooks.h"

namespace lockwaits {

struct State {
  std::mutex m;
  std::condition_variable cv;
  int count[2] = {0, 0};     // the waits each station began
  bool done[2] = {false, false};
  bool goOn = false;
};

inline State& state() {
  static State s;
  return s;
}

// Which station the calling thread is; -1: none (its waits are not told).
inline thread_local int station = -1;

inline void hook() {
  State& s = state();
  std::unique_lock lock(s.m);
  if (station < 0) return;
  const int n = ++s.count[station];
  s.cv.notify_all();
  if (station == 1 && n == 1) s.cv.wait(lock, [&s] { return s.goOn; });
}

// Told from scratch while it lives.
struct Watch {
  Watch() {
    State& s = state();
    const std::lock_guard lock(s.m);
    s.count[0] = s.count[1] = 0;
    s.done[0] = s.done[1] = false;
    s.goOn = false;
    dao::LockWaitHook = hook;
  }
  ~Watch() {
    letGo();
    dao::LockWaitHook = nullptr;
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  // Until `ready(state)` holds; false only after a long time, for a test
  // gone wrong.
  template <class F>
  bool until(F ready) {
    State& s = state();
    std::unique_lock lock(s.m);
    return s.cv.wait_for(lock, std::chrono::minutes(2), [&] { return ready(s); });
  }
  int waits(int who) {
    const std::lock_guard lock(state().m);
    return state().count[who];
  }
  void finished(int who) {
    State& s = state();
    const std::lock_guard lock(s.m);
    s.done[who] = true;
    s.cv.notify_all();
  }
  // The second station looks again.
  void letGo() {
    State& s = state();
    const std::lock_guard lock(s.m);
    s.goOn = true;
    s.cv.notify_all();
  }
};

}  // namespace lockwaits
