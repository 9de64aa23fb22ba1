#pragma once
#include <QObject>
#include <QWidget>
#include <functional>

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

// Runs `f` once `window` is on the screen, at once when it is already there
// (and not at all when it is unloaded first): what needs the window there,
// such as a menu opened on it, waits for the window system to put it there.
void WhenOnScreen(QWidget* window, std::function<void()> f);

}  // namespace forms
