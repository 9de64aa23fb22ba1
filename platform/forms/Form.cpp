#include "Form.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <map>

#include "DataControl.h"
#include "Events.h"
#include "Later.h"

namespace forms {

namespace {

std::map<std::type_index, QPointer<Form>>& registry() {
  static std::map<std::type_index, QPointer<Form>> forms;
  return forms;
}

QPointer<Form>& lastActive() {
  static QPointer<Form> form;
  return form;
}

bool forcingUnload = false;

// The window most lately asked to the front by Show().
QPointer<Form>& lastShown() {
  static QPointer<Form> form;
  return form;
}

// The windows whose Show() is under way, innermost last.
QList<QPointer<Form>>& opening() {
  static QList<QPointer<Form>> forms;
  return forms;
}

// Puts a window's frame in the middle of its screen's free area; with
// `como`, where the frame of a window of that size would stand (a window
// that grows step by step keeps its corner where its last step is centred).
// Whether it stood there already.
bool centra(QWidget* w, QSize como = {}) {
  QScreen* screen = w->screen();
  if (!screen || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) return true;
  const QSize moldura = w->frameGeometry().size() - w->size();
  QRect r(QPoint(), (como.isValid() ? como : w->size()) + moldura);
  r.moveCenter(screen->availableGeometry().center());
  if (r.topLeft() == w->frameGeometry().topLeft()) return true;
  w->move(r.topLeft());
  return false;
}

// Puts a window that is not maximised inside its screen's free area, frame
// and all, made smaller where it is larger than the area. Whether it stood
// inside already.
bool encaixa(QWidget* w) {
  QScreen* screen = w->screen();
  if (!screen || !w->isVisible() ||
      (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
    return true;
  const QRect livre = screen->availableGeometry();
  const QRect moldura = w->frameGeometry();
  if (livre.contains(moldura)) return true;
  const QSize margens = moldura.size() - w->size();
  const QSize tamanho = w->size().boundedTo(livre.size() - margens).expandedTo(w->minimumSize());
  if (tamanho != w->size()) w->resize(tamanho);
  QRect r(moldura.topLeft(), tamanho + margens);
  r.moveLeft(qMax(livre.left(), qMin(r.left(), livre.left() + livre.width() - r.width())));
  r.moveTop(qMax(livre.top(), qMin(r.top(), livre.top() + livre.height() - r.height())));
  if (r.topLeft() != moldura.topLeft()) w->move(r.topLeft());
  return false;
}

// A window manager frames a window, and may place and size it as it likes,
// only once the window is on the screen or has changed its state, and on a
// busy computer what it did may reach the program a long while later. Each
// change that reaches the window (a move, a new size, the window coming into
// sight) is followed by `ajusta` at the next turn of the event loop (putting
// the window back in the middle, or back inside the screen; it says whether
// the window stood there already), until the window stands where it should
// after the window manager's part has reached it: the window in sight, and,
// with `mudanca`, moved or sized by it since. From then on the user places
// the window as they like.
class Acompanha : public QObject {
 public:
  Acompanha(QWidget* janela, std::function<bool(QWidget*)> ajusta, bool mudanca = false)
      : QObject(janela), janela_(janela), ajusta_(std::move(ajusta)), mudou_(!mudanca) {
    janela->installEventFilter(this);
    if (QWindow* w = janela->windowHandle()) w->installEventFilter(this);
    agenda();
  }
  void termina() {
    fim_ = true;
    deleteLater();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // What the window's own adjustment sends it at once is not the window
    // manager's doing.
    if (fim_ || ajustando_ || !janela_) return false;
    const auto t = e->type();
    if (o == janela_) {
      if (t == QEvent::Hide) return termina(), false;  // a window that left the screen is placed when shown again
      if (t == QEvent::Move || t == QEvent::Resize) mudou_ = true;
      if (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show) agenda();
    } else if (t == QEvent::Expose) {
      agenda();
    }
    return false;
  }

 private:
  void agenda() {
    if (agendada_) return;
    agendada_ = true;
    Later(this, 0, [this] {
      agendada_ = false;
      if (fim_ || !janela_) return;
      ajustando_ = true;
      const bool noLugar = ajusta_(janela_);
      ajustando_ = false;
      const QWindow* w = janela_->windowHandle();
      if (noLugar && mudou_ && w && w->isExposed()) termina();
      else if (!noLugar && ++vezes_ >= 8) termina();  // a window manager that keeps its own place is not fought for ever
    });
  }
  // Unloading the window detaches this from it, and the window may go first.
  QPointer<QWidget> janela_;
  std::function<bool(QWidget*)> ajusta_;
  bool mudou_;
  bool agendada_ = false;
  bool ajustando_ = false;
  bool fim_ = false;
  int vezes_ = 0;
};

// The size a window is centred as may change while it is followed: the
// last one asked for is the one it is centred as.
void centraDepois(QWidget* janela, QSize como) {
  static const QString centrando = QStringLiteral("centrando");
  for (QObject* o : janela->children())
    if (o->objectName() == centrando) static_cast<Acompanha*>(o)->termina();
  (new Acompanha(janela, [como](QWidget* w) { return centra(w, como); }))->setObjectName(centrando);
}

// A window asked to the front before it is on the screen: the window system
// would pass the request on to the window manager only once the window is
// mapped, which on a slow computer can be after another window was shown
// above it (the set-up window that the main window's start-up opens), and
// the late request would then bring this window over that one. The request
// waits here for the window to be on the screen instead, and is dropped if a
// window shown after this one is on the screen by then: that one is in front.
class AtivaAoExpor : public QObject {
 public:
  explicit AtivaAoExpor(Form* form) : QObject(form->windowHandle()), form_(form) {
    setObjectName(nome());
    form->windowHandle()->installEventFilter(this);
  }
  static QString nome() { return QStringLiteral("forms_ativaAoExpor"); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Expose || !static_cast<QWindow*>(o)->isExposed()) return false;
    const Form* depois = lastShown();
    if (form_ && form_->isVisible() && (depois == form_ || !depois || !depois->isVisible())) form_->activateWindow();
    o->removeEventFilter(this);
    deleteLater();
    return false;
  }

 private:
  QPointer<Form> form_;
};

void ativa(Form* form) {
  QWindow* janela = form->windowHandle();
  if (!janela || janela->isExposed()) {
    form->activateWindow();
    return;
  }
  if (!janela->findChild<QObject*>(AtivaAoExpor::nome(), Qt::FindDirectChildrenOnly)) new AtivaAoExpor(form);
}

}  // namespace

namespace detail {
Form* findInstance(std::type_index type) {
  auto it = registry().find(type);
  return it == registry().end() ? nullptr : it->second.data();
}
void addInstance(std::type_index type, Form* f) { registry()[type] = f; }
}  // namespace detail

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {}

Form::~Form() {
  if (lastActive() == this) lastActive() = nullptr;
}

void Form::Load() {
  if (loaded_ || loading_) return;
  loading_ = true;
  CreateControls();
  loaded_ = true;
  loading_ = false;
  try {
    Form_Load();
  } catch (...) {
    // A window whose loading failed (a file it cannot read) is not left
    // loaded half way: the next opening would show it without its rows and
    // without a word. It loads anew then, and meets the failure again.
    if (loaded_) destroyControls();
    throw;
  }
}

bool Form::Unload() {
  if (!loaded_ || unloading_) return true;
  unloading_ = true;
  int Cancel = 0;
  Form_Unload(Cancel);
  if (Cancel != 0 && !forcingUnload) {
    unloading_ = false;
    return false;
  }
  destroyControls();
  unloading_ = false;
  return true;
}

// The window back to not loaded.
void Form::destroyControls() {
  // Bound rows edited in the window are stored before its files close.
  for (DataControl* data : findChildren<DataControl*>()) data->Close();
  hide();
  if (lastActive() == this) lastActive() = nullptr;
  loaded_ = false;
  placed_ = false;
  detail::ForgetFocus(this);
  delete layout();
  // A handler of one of these controls may be running (a "Sair" button
  // unloading its window), so they are detached now, so that the next load
  // finds only new controls by name, and deleted once control returns to
  // the event loop.
  const QObjectList kids = children();
  for (QObject* o : kids) {
    if (o->isWidgetType()) {
      auto* w = static_cast<QWidget*>(o);
      if (w->isWindow() && w->isVisible()) continue;  // a box still open; it goes with its caller
      w->hide();
      w->setParent(nullptr);
    } else {
      if (auto* t = qobject_cast<QTimer*>(o)) t->stop();
      o->setParent(nullptr);
    }
    o->deleteLater();
  }
}

void Form::SetWindowStyle(const WindowStyle& style) {
  style_ = style;
  applyFlags();
}

void Form::applyFlags() {
  Qt::WindowFlags flags = Qt::Window;
  const bool tool = style_.border == vbFixedToolWindow || style_.border == vbSizableToolWindow;
  if (tool || !style_.showInTaskbar) flags = Qt::Tool;
  if (style_.border == vbBSNone) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style_.controlBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style_.controlBox && style_.minButton && !tool) flags |= Qt::WindowMinimizeButtonHint;
    if (style_.controlBox && style_.maxButton && !tool) flags |= Qt::WindowMaximizeButtonHint;
  }
  if (flags == windowFlags()) return;
  const bool visible = isVisible();
  setWindowFlags(flags);  // hides the window
  if (visible) show();
}

void Form::Maximize() {
  if (!isMaximized())
    if (QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
  showMaximized();
}

void Form::Show() {
  opening().append(this);
  const auto opened = qScopeGuard([] { opening().removeLast(); });
  Load();
  if (!loaded_) return;  // it closed itself while loading (handing over to another window)
  if (style_.state == vbMaximized) {
    Maximize();
  } else {
    if (isMinimized()) showNormal();
    const bool centrar = style_.centred && !placed_;
    if (centrar) {
      placed_ = true;
      // Centred at the size it is shown with: a window sized by its layout
      // only takes that size when first shown.
      ensurePolished();
      if (layout()) layout()->activate();
      if (!testAttribute(Qt::WA_Resized)) {
        adjustSize();
        setAttribute(Qt::WA_Resized, false);
      }
      centra(this, centradaComo_);
    }
    show();
    if (centrar) centraDepois(this, centradaComo_);
  }
  lastShown() = this;
  raise();
  ativa(this);
  NoteActivated(this);
}

void Form::CentreOnScreen(QSize como) {
  style_.centred = true;
  centradaComo_ = como;
  placed_ = isVisible();
  if (!placed_) return;  // the next Show centres it, once framed
  centra(this, como);
  centraDepois(this, como);
}

void Form::Hide() { hide(); }

bool Form::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::WindowActivate: NoteActivated(this); break;
    // Taken out of maximised (by the window manager's menu, a double click
    // on the title bar), a window gets back the size it had before, which
    // for a window maximised by Maximize() is the whole free area: with its
    // frame around it, the title bar would stand off the screen.
    case QEvent::WindowStateChange:
      if (loaded_ && isVisible() &&
          (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMaximized) &&
          !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        new Acompanha(this, encaixa, true);  // until the size it goes back to has reached it
      break;
    // A window manager still moves and sizes a window after it has left the
    // screen (restoring a maximised window's own size as it lets it go), and
    // the window system may send a window its geometry while its controls are
    // being built. Without its controls a window has nothing to lay out: its
    // own handlers see these only while it is loaded. Its geometry is already
    // the new one; Qt does nothing else for them that a hidden window needs.
    case QEvent::Move:
    case QEvent::Resize:
      if (!loaded_) return true;
      break;
    default: break;
  }
  return QWidget::event(e);
}

void Form::keyPressEvent(QKeyEvent* e) {
  // A key the focused control left unhandled reaches its window here.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    auto* button = qobject_cast<QAbstractButton*>(focusWidget());
    const bool command = button && !qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button);
    if (command && button->isEnabled() && button->isVisible()) {
      e->accept();
      button->click();
      return;
    }
  }
  QWidget::keyPressEvent(e);
}

void Form::closeEvent(QCloseEvent* e) {
  if (!loaded_ || unloading_ || Unload())
    e->accept();
  else
    e->ignore();
}

Form* ActiveForm() { return lastActive(); }

Form* OpeningForm() {
  for (qsizetype i = opening().size() - 1; i >= 0; --i) {
    Form* f = opening()[i];
    if (f && f->loaded_ && f->isVisible()) return f;
  }
  return nullptr;
}

Form* FormAtWork() {
  for (qsizetype i = opening().size() - 1; i >= 0; --i)
    if (Form* f = opening()[i]) return f;
  return lastActive();
}

void NoteActivated(Form* f) {
  if (!f || !f->loaded_ || lastActive() == f) return;
  QPointer<Form> previous = lastActive();
  lastActive() = f;
  if (previous && previous->loaded_) previous->Form_Deactivate();
  // A Deactivate handler may have moved on to yet another window.
  if (lastActive() == f && f->loaded_) f->Form_Activate();
}

QList<Form*> AllForms() {
  QList<Form*> list;
  for (auto& [type, f] : registry())
    if (f) list << f.data();
  return list;
}

void UnloadAll() {
  forcingUnload = true;
  for (Form* f : AllForms()) f->Unload();
  forcingUnload = false;
}

void DestroyAll() {
  UnloadAll();
  for (Form* f : AllForms()) delete f;
  registry().clear();
  lastActive() = nullptr;
}

}  // namespace forms
