#pragma once
#include <QPointer>
#include <QWidget>
#include <typeindex>

namespace forms {

// The border a window has (BorderStyle).
enum BorderStyle : int {
  vbBSNone = 0,             // no border and no title bar
  vbFixedSingle = 1,        // a title bar, not resizable
  vbSizable = 2,            // a title bar, resizable
  vbFixedDialog = 3,        // like vbFixedSingle
  vbFixedToolWindow = 4,    // a thin title bar, not resizable
  vbSizableToolWindow = 5,  // a thin title bar, resizable
};
// How a window stands on the screen (WindowState).
enum WindowState : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// What the window system gives a window: its border, the buttons of its
// title bar, whether it fills the screen. Set once in the window's
// constructor; every Show() applies it.
struct WindowStyle {
  BorderStyle border = vbSizable;
  WindowState state = vbNormal;
  bool controlBox = true;     // the close box of the title bar
  bool minButton = true;      // a minimise button
  bool maxButton = true;      // a maximise button
  bool showInTaskbar = true;  // a button on the task bar
  bool centred = false;       // placed in the middle of the screen when loaded
};

// A window of the program. A subclass builds its controls in
// CreateControls() into member pointers (objectName = the member's name)
// and puts its behaviour in the Form_ hooks.
//
// A window is loaded (controls built, Form_Load run) and unloaded (Form_Unload
// run, controls destroyed) any number of times during a run; the Form object
// itself lives on, so its member variables keep their values from one
// opening to the next while its controls come back as designed.
class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(QWidget* parent = nullptr);
  ~Form() override;

  bool Loaded() const { return loaded_; }
  // Builds the controls and runs Form_Load, unless already loaded.
  void Load();
  // Runs Form_Unload; unless it cancels, hides the window and destroys its
  // controls. false when cancelled.
  bool Unload();
  // Loads if needed, shows without blocking and brings the window forward.
  void Show();
  void Hide();

  // Centred on the screen, frame and all, from now on: at once when shown,
  // else when next shown (a window manager adds its frame only then). With
  // `como`, centred as a window of that size would be.
  void CentreOnScreen(QSize como = {});

  void SetWindowStyle(const WindowStyle& style);
  const WindowStyle& Style() const { return style_; }
  // Fills the screen's available area, whether or not a window manager
  // honours the maximised state (without one it would keep its size).
  void Maximize();

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }

 protected:
  virtual void CreateControls() {}
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_Unload(int& Cancel) { Q_UNUSED(Cancel); }

  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Enter on a focused command button presses it, in every window.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  friend void NoteActivated(Form*);
  friend Form* OpeningForm();
  void destroyControls();
  void applyFlags();
  WindowStyle style_;
  bool placed_ = false;  // centred since the last load
  QSize centradaComo_;   // the size it is centred as, when not its own
  bool loaded_ = false;
  bool loading_ = false;
  bool unloading_ = false;
};

// The window the user last moved to among ours (message boxes and other
// programs do not count), nullptr when none.
Form* ActiveForm();

// The window being opened (the innermost Show() under way) while it is on
// the screen, nullptr otherwise: a box that it asks or tells while it opens
// belongs to it, not to the window it was opened from.
Form* OpeningForm();

// The window the user is at work in: the one being opened (the innermost
// Show() under way, shown yet or not), else the active one; nullptr when
// none.
Form* FormAtWork();

// Runs Form_Deactivate on the window left and Form_Activate on `f` when `f`
// is not already the active one. Qt's window activation ends here too.
void NoteActivated(Form* f);

namespace detail {
Form* findInstance(std::type_index type);
void addInstance(std::type_index type, Form* f);
}  // namespace detail

// The single instance of a window class, created (not loaded) on first use.
template <class F>
F& Instance() {
  if (Form* f = detail::findInstance(typeid(F))) return static_cast<F&>(*f);
  F* f = new F;
  detail::addInstance(typeid(F), f);
  return *f;
}

// The single instance, loaded without showing when it is not loaded: code
// that fills a control of a closed window opens it silently.
template <class F>
F& Get() {
  F& f = Instance<F>();
  if (!f.Loaded()) f.Load();
  return f;
}

template <class F>
F& Show() {
  F& f = Instance<F>();
  f.Show();
  return f;
}

inline void Show(Form& f) { f.Show(); }

template <class F>
bool IsLoaded() {
  Form* f = detail::findInstance(typeid(F));
  return f && f->Loaded();
}

template <class F>
bool Unload() {
  Form* f = detail::findInstance(typeid(F));
  return !f || f->Unload();
}

// Every window instance that exists, loaded or not.
QList<Form*> AllForms();

// Unloads every loaded window; Form_Unload runs but cannot cancel.
void UnloadAll();

// Unloads and deletes every instance, so window variables start over: the
// end of the program and the start of each test.
void DestroyAll();

}  // namespace forms
