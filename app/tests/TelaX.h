#pragma once
// The app's windows on a real display with a window manager
// (tools/sob_x.sh): someone at the screen who reads and answers the real
// message boxes, what the window manager itself holds about the windows,
// read from the root window and the windows as it keeps them, and asked of
// it as a user's click on a frame asks. Offscreen there is no window
// manager: what needs one answers as if it had nothing to do.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <signal.h>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/forms/Later.h"

namespace telax {

// How long a step of the window manager is waited for: long, as a loaded
// machine may keep it that long; a step that comes sooner ends the wait.
constexpr int kEsperaGerenciador = 30000;

inline xcb_connection_t* Conexao() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t Raiz() { return xcb_setup_roots_iterator(xcb_get_setup(Conexao())).data->root; }

inline xcb_atom_t Atomo(const char* nome) {
  static QHash<QByteArray, xcb_atom_t> atomos;
  const QByteArray chave(nome);
  if (auto it = atomos.constFind(chave); it != atomos.constEnd()) return *it;
  xcb_connection_t* c = Conexao();
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(nome)), nome), nullptr);
  const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
  std::free(r);
  atomos.insert(chave, a);
  return a;
}

// The 32-bit values of a property of a window (windows, atoms, numbers), as
// the X server holds it now.
inline QList<quint32> Propriedade(xcb_window_t janela, const char* nome) {
  xcb_connection_t* c = Conexao();
  if (!c) return {};
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, janela, Atomo(nome), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
  QList<quint32> valores;
  if (r && r->format == 32) {
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(r));
    for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) valores << v[i];
  }
  std::free(r);
  return valores;
}

// The windows that a property of the root window names.
inline QList<WId> JanelasDaRaiz(const char* propriedade) {
  if (!Conexao()) return {};
  QList<WId> ids;
  for (quint32 v : Propriedade(Raiz(), propriedade)) ids << WId(v);
  return ids;
}

// Whether the window manager holds the window maximised, as it notes on the
// window itself (_NET_WM_STATE), not as Qt last asked.
inline bool MaximizadaParaOGerenciador(WId janela) {
  const QList<quint32> estado = Propriedade(xcb_window_t(janela), "_NET_WM_STATE");
  return estado.contains(Atomo("_NET_WM_STATE_MAXIMIZED_VERT")) && estado.contains(Atomo("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// The window the window manager holds active.
inline WId AtivaParaOGerenciador() { return JanelasDaRaiz("_NET_ACTIVE_WINDOW").value(0); }

// Whether the window manager stacks `cima` above `baixo`.
inline bool PorCima(WId cima, WId baixo) {
  const QList<WId> pilha = JanelasDaRaiz("_NET_CLIENT_LIST_STACKING");  // bottom first
  const qsizetype a = pilha.indexOf(cima), b = pilha.indexOf(baixo);
  return a >= 0 && b >= 0 && a > b;
}
inline bool PorCima(QWidget* cima, QWidget* baixo) { return PorCima(cima->winId(), baixo->winId()); }

// Asks the window manager what a pager or the user's click on a frame asks
// (source indication 2): `mensagem` about `janela`, with up to four values.
inline void PedeAoGerenciador(WId janela, const char* mensagem, std::initializer_list<uint32_t> dados) {
  xcb_connection_t* c = Conexao();
  xcb_client_message_event_t ev = {};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = xcb_window_t(janela);
  ev.type = Atomo(mensagem);
  int i = 0;
  for (uint32_t d : dados) ev.data.data32[i++] = d;
  xcb_send_event(c, 0, Raiz(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&ev));
  xcb_flush(c);
}

// The close box of a window's frame.
inline void FechaPelaMoldura(WId janela) { PedeAoGerenciador(janela, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2}); }

// The window manager's own way back from maximised (its menu, a double
// click on the title bar).
inline void DesmaximizaPeloGerenciador(WId janela) {
  PedeAoGerenciador(janela, "_NET_WM_STATE",
                    {0 /* remove */, Atomo("_NET_WM_STATE_MAXIMIZED_VERT"), Atomo("_NET_WM_STATE_MAXIMIZED_HORZ"), 2});
}

// Where the window stands on the screen (root coordinates) and its size, as
// the X server holds them now.
inline QRect ClienteNaTela(WId janela) {
  xcb_connection_t* c = Conexao();
  const xcb_window_t w = xcb_window_t(janela);
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  xcb_translate_coordinates_reply_t* t =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, Raiz(), 0, 0), nullptr);
  const QRect r = g && t ? QRect(t->dst_x, t->dst_y, g->width, g->height) : QRect();
  std::free(g);
  std::free(t);
  return r;
}

// The frame the window manager gives a window, in root coordinates (its
// _NET_FRAME_EXTENTS around the client's place on the screen).
inline QRect MolduraNaTela(WId janela) {
  QRect r = ClienteNaTela(janela);
  const QList<quint32> e = Propriedade(xcb_window_t(janela), "_NET_FRAME_EXTENTS");  // left, right, top, bottom
  if (r.isValid() && e.size() == 4) r.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
  return r;
}

namespace detalhe {

// What reaches the program from the window system, as its event loop takes
// it: the answers to the marks sent through the window manager (see
// Assenta), and everything else that tells of a change to a window (a
// move, the focus, a property, a window coming or going).
class Ouvinte : public QAbstractNativeEventFilter {
 public:
  xcb_window_t marca = XCB_NONE;  // unmapped, never managed: the window manager only answers for it
  int respostas = 0;               // of the window manager
  int ecos = 0;                    // of the X server
  int mudancas = 0;

  bool nativeEventFilter(const QByteArray&, void* mensagem, qintptr*) override {
    const auto* ev = static_cast<const xcb_generic_event_t*>(mensagem);
    const uint8_t tipo = ev->response_type & 0x7f;
    if (tipo == XCB_PROPERTY_NOTIFY) {
      const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
      if (p->window == marca) {
        if (p->atom == Atomo("_NET_FRAME_EXTENTS")) ++respostas;
        if (p->atom == Atomo("BALCORA_ECO")) ++ecos;
        return false;
      }
    }
    switch (tipo) {
      case XCB_ENTER_NOTIFY:
      case XCB_LEAVE_NOTIFY:
      case XCB_FOCUS_IN:
      case XCB_FOCUS_OUT:
      case XCB_EXPOSE:
      case XCB_VISIBILITY_NOTIFY:
      case XCB_CREATE_NOTIFY:
      case XCB_DESTROY_NOTIFY:
      case XCB_UNMAP_NOTIFY:
      case XCB_MAP_NOTIFY:
      case XCB_REPARENT_NOTIFY:
      case XCB_CONFIGURE_NOTIFY:
      case XCB_PROPERTY_NOTIFY:
      case XCB_CLIENT_MESSAGE: ++mudancas; break;
      default: break;
    }
    return false;
  }
};

inline Ouvinte* OuvinteDoPrograma() {
  static Ouvinte* ouvinte = [] {
    auto* o = new Ouvinte;
    xcb_connection_t* c = Conexao();
    o->marca = xcb_generate_id(c);
    const uint32_t mascara = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const xcb_screen_t* tela = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, o->marca, tela->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mascara);
    xcb_flush(c);
    Atomo("_NET_FRAME_EXTENTS");  // known before the events come that name them
    Atomo("BALCORA_ECO");
    qApp->installNativeEventFilter(o);
    return o;
  }();
  return ouvinte;
}

}  // namespace detalhe

// Waits until the window manager has dealt with everything that reached it
// before now, and the program with everything that it sent back: a mark
// goes to the window manager after all that (a request for the frame of a
// window it does not manage, which it answers in order), and its answer
// reaches the program after the rest. False when it does not answer;
// `mudou` tells whether anything else reached the program meanwhile.
inline bool GerenciadorResponde(bool* mudou = nullptr) {
  if (mudou) *mudou = false;
  if (!Conexao()) {  // no window manager: only what the window system already sent
    QCoreApplication::processEvents();
    return true;
  }
  detalhe::Ouvinte* o = detalhe::OuvinteDoPrograma();
  const int respostas = o->respostas, mudancas = o->mudancas;
  PedeAoGerenciador(o->marca, "_NET_REQUEST_FRAME_EXTENTS", {});
  if (!QTest::qWaitFor([&] { return o->respostas > respostas; }, kEsperaGerenciador)) return false;
  QCoreApplication::processEvents();  // what the last of those started
  if (mudou) *mudou = o->mudancas != mudancas;
  return true;
}

// Waits until the program has dealt with everything the X server sent it
// before now: a mark it sets itself on the X server comes back after all
// that. Nothing here waits for the window manager.
inline bool ServidorResponde() {
  if (!Conexao()) {
    QCoreApplication::processEvents();
    return true;
  }
  detalhe::Ouvinte* o = detalhe::OuvinteDoPrograma();
  const int ecos = o->ecos;
  xcb_connection_t* c = Conexao();
  const uint32_t valor = uint32_t(ecos);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, o->marca, Atomo("BALCORA_ECO"), XCB_ATOM_CARDINAL, 32, 1, &valor);
  xcb_flush(c);
  if (!QTest::qWaitFor([&] { return o->ecos > ecos; }, kEsperaGerenciador)) return false;
  QCoreApplication::processEvents();  // what the last of those started
  return true;
}

// Holds the window manager still while it lives, or until Retoma(), as a
// busy computer may keep it: what the program asks of it meanwhile (a
// window put on the screen, the focus) is done only then, after whatever
// the program does without it. Needs tools/sob_x.sh, which names the
// manager's process.
class GerenciadorParado {
 public:
  static bool Possivel() { return qEnvironmentVariableIntValue("GERENCIADOR_PID") > 0; }
  GerenciadorParado() : pid_(qEnvironmentVariableIntValue("GERENCIADOR_PID")) {
    if (pid_ > 0 && ::kill(pid_, SIGSTOP) != 0) pid_ = 0;
  }
  ~GerenciadorParado() { Retoma(); }
  GerenciadorParado(const GerenciadorParado&) = delete;
  GerenciadorParado& operator=(const GerenciadorParado&) = delete;
  bool Parado() const { return pid_ > 0; }
  void Retoma() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
    pid_ = 0;
  }

 private:
  pid_t pid_;
};

// Waits until the windows stand still: the program has no window work put
// off (forms::Later), and a whole answer of the window manager goes by with
// nothing else reaching the program, so that neither has anything left to
// do about what came before. Which window is active, which is in front and
// where each stands are then the last word of both.
inline bool Assenta() {
  for (int volta = 0; volta < 100; ++volta) {
    bool mudou = false;
    if (!QTest::qWaitFor([] { return forms::PendingWindowWork() == 0; }, kEsperaGerenciador) ||
        !GerenciadorResponde(&mudou))
      return false;
    if (!mudou && forms::PendingWindowWork() == 0) return true;
  }
  return false;
}

// Keeps from the program what the window system tells it about its windows
// (the events `reter` picks) while it lives, as a busy computer may hand
// that over a long while later; Entrega() hands it over then, in the order
// it came, as the window manager would tell it (a ConfigureNotify with the
// window's place on the screen as it stands by then).
class Retem : public QAbstractNativeEventFilter {
 public:
  explicit Retem(std::function<bool(const xcb_generic_event_t*)> reter) : reter_(std::move(reter)) {
    qApp->installNativeEventFilter(this);
  }
  ~Retem() override { qApp->removeNativeEventFilter(this); }
  Retem(const Retem&) = delete;
  Retem& operator=(const Retem&) = delete;
  qsizetype Retidos() const { return retidos_.size(); }

  bool nativeEventFilter(const QByteArray&, void* mensagem, qintptr*) override {
    const auto* ev = static_cast<const xcb_generic_event_t*>(mensagem);
    if (entregue_ || !reter_(ev)) return false;
    retidos_ << QByteArray(reinterpret_cast<const char*>(ev), 32);
    return true;
  }

  void Entrega() {
    entregue_ = true;
    xcb_connection_t* c = Conexao();
    for (QByteArray& bytes : retidos_) {
      auto* ev = reinterpret_cast<xcb_generic_event_t*>(bytes.data());
      xcb_window_t janela = XCB_NONE;
      uint32_t mascara = 0;
      switch (ev->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
          auto* lugar = reinterpret_cast<xcb_configure_notify_event_t*>(ev);
          janela = lugar->event;
          mascara = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
          const QRect r = ClienteNaTela(lugar->window);
          lugar->x = int16_t(r.x());
          lugar->y = int16_t(r.y());
          lugar->width = uint16_t(r.width());
          lugar->height = uint16_t(r.height());
          break;
        }
        case XCB_PROPERTY_NOTIFY:
          janela = reinterpret_cast<xcb_property_notify_event_t*>(ev)->window;
          mascara = XCB_EVENT_MASK_PROPERTY_CHANGE;
          break;
        default: continue;
      }
      xcb_send_event(c, 0, janela, mascara, bytes.constData());
    }
    xcb_flush(c);
  }

 private:
  std::function<bool(const xcb_generic_event_t*)> reter_;
  QList<QByteArray> retidos_;
  bool entregue_ = false;
};

// What the window manager does to the size and the frame of a window
// (ConfigureNotify, _NET_FRAME_EXTENTS).
inline bool MudancaDeTamanho(const xcb_generic_event_t* ev, WId janela) {
  const uint8_t tipo = ev->response_type & 0x7f;
  if (tipo == XCB_CONFIGURE_NOTIFY) return reinterpret_cast<const xcb_configure_notify_event_t*>(ev)->window == janela;
  if (tipo != XCB_PROPERTY_NOTIFY) return false;
  const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
  return p->window == janela && p->atom == Atomo("_NET_FRAME_EXTENTS");
}

// Reads each message box that comes up, once it is in sight and holds the
// focus for Qt and for the window manager alike (as a person does, who
// reads the box before answering it), then clicks the button the script
// gives for its text (the first entry whose text starts the box's), or its
// default button, and remembers what it said. A box that comes back again
// and again, each time it is answered, leaves no way out but to end the
// program: the test fails there and then.
class Pessoa : public QObject {
 public:
  QStringList lidas;
  std::function<void()> respondida;  // what else happens as a box is answered
  // `respostas`: the start of a box's text and the caption of the button to click.
  explicit Pessoa(QList<QPair<QString, QString>> respostas = {}) : respostas_(std::move(respostas)) {
    connect(&olho_, &QTimer::timeout, this, [this] {
      auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caixa || !caixa->windowHandle() || !caixa->windowHandle()->isExposed() ||
          QApplication::activeWindow() != caixa)
        return;
      if (Conexao() && AtivaParaOGerenciador() != caixa->winId()) return;
      lidas << caixa->text();
      if (lidas.count(caixa->text()) > 3) {
        QTest::qFail(qPrintable(QStringLiteral("the box \"%1\" keeps coming back").arg(caixa->text())), __FILE__,
                     __LINE__);
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
      }
      QAbstractButton* botao = caixa->defaultButton();
      for (const auto& [inicio, legenda] : respostas_) {
        if (!caixa->text().startsWith(inicio)) continue;
        for (QAbstractButton* b : caixa->buttons())
          if (b->text() == legenda) botao = b;
        break;
      }
      QTest::mouseClick(botao, Qt::LeftButton);
      if (respondida) respondida();
    });
    olho_.start(50);
  }

 private:
  QList<QPair<QString, QString>> respostas_;
  QTimer olho_;
};

// Waits until the window manager has handled all that this program asked of
// it so far: it answers a window's request for the size of its frame only
// after what came before it.
inline bool EsperaOGerenciador() {
  xcb_connection_t* c = Conexao();
  const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_window_t sonda = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, sonda, raiz, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  PedeAoGerenciador(sonda, "_NET_REQUEST_FRAME_EXTENTS", {});
  const xcb_atom_t extensoes = Atomo("_NET_FRAME_EXTENTS");
  bool respondeu = false;
  for (QDeadlineTimer prazo(kEsperaGerenciador); !respondeu && !prazo.hasExpired(); QThread::msleep(5)) {
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, sonda, extensoes, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    respondeu = p && xcb_get_property_value_length(p) == 16;
    std::free(p);
  }
  xcb_destroy_window(c, sonda);
  xcb_flush(c);
  return respondeu;
}

// Keeps the window manager waiting while it lives: the program takes the
// display for itself, so that the manager takes what the program asks
// meanwhile only once it is let go, all of it, in the order asked. A manager
// busy with something of its own when this is asked finishes it first.
class GerenciadorEmEspera {
 public:
  GerenciadorEmEspera() : conexao_(Conexao()) {
    xcb_grab_server(conexao_);
    xcb_flush(conexao_);
  }
  ~GerenciadorEmEspera() { Solta(); }
  GerenciadorEmEspera(const GerenciadorEmEspera&) = delete;
  GerenciadorEmEspera& operator=(const GerenciadorEmEspera&) = delete;
  void Solta() {
    if (!conexao_) return;
    xcb_ungrab_server(conexao_);
    xcb_flush(conexao_);
    conexao_ = nullptr;
  }

 private:
  xcb_connection_t* conexao_;
};

}  // namespace telax
