#pragma once
// The app's windows on a real display with a window manager
// (tools/sob_x.sh): someone at the screen who reads and answers the real
// message boxes, and what the window manager itself holds about the windows,
// read from the root window as it keeps it (xprop, which tools/sob_x.sh
// requires) and asked of it as a user's click on a frame asks.
#include <xcb/xcb.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace telax {

// Reads each message box that comes up, for half a second, then clicks the
// button the script gives for its text (the first entry whose text starts
// the box's), or its default button, and remembers what it said. A box that
// comes back again and again, each time it is answered, leaves no way out
// but to end the program: the test fails there and then.
class Pessoa : public QObject {
 public:
  QStringList lidas;
  // `respostas`: the start of a box's text and the caption of the button to click.
  explicit Pessoa(QList<QPair<QString, QString>> respostas = {}) : respostas_(std::move(respostas)) {
    connect(&olho_, &QTimer::timeout, this, [this] {
      auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      const bool emVista = caixa && caixa->windowHandle() && caixa->windowHandle()->isExposed();
      if (!emVista || caixa != lendo_) {
        lendo_ = emVista ? caixa : nullptr;
        desde_.start();
        return;
      }
      if (desde_.elapsed() < 500) return;
      lidas << caixa->text();
      if (lidas.count(caixa->text()) > 3) {
        QTest::qFail(qPrintable(QStringLiteral("the box \"%1\" keeps coming back").arg(caixa->text())), __FILE__,
                     __LINE__);
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
      }
      lendo_ = nullptr;
      QAbstractButton* botao = caixa->defaultButton();
      for (const auto& [inicio, legenda] : respostas_) {
        if (!caixa->text().startsWith(inicio)) continue;
        for (QAbstractButton* b : caixa->buttons())
          if (b->text() == legenda) botao = b;
        break;
      }
      QTest::mouseClick(botao, Qt::LeftButton);
    });
    olho_.start(50);
  }

 private:
  QList<QPair<QString, QString>> respostas_;
  QTimer olho_;
  QPointer<QMessageBox> lendo_;
  QElapsedTimer desde_;
};

// The windows that a property of the root window names.
inline QList<WId> JanelasDaRaiz(const QString& propriedade) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), propriedade});
  if (!xprop.waitForFinished()) return {};
  QList<WId> ids;
  static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
  for (const auto& m : id.globalMatch(QString::fromLatin1(xprop.readAllStandardOutput())))
    ids << WId(m.captured().toULongLong(nullptr, 16));
  return ids;
}

// How long a step of the window manager is waited for: long, as a loaded
// machine may keep it that long; a step that comes sooner ends the wait.
constexpr int kEsperaGerenciador = 30000;

// Whether the window manager holds the window maximised, as it notes on the
// window itself (_NET_WM_STATE), not as Qt last asked.
inline bool MaximizadaParaOGerenciador(WId janela) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(janela), QStringLiteral("_NET_WM_STATE")});
  if (!xprop.waitForFinished()) return false;
  const QString estado = QString::fromLatin1(xprop.readAllStandardOutput());
  return estado.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")) &&
         estado.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// The window the window manager holds active.
inline WId AtivaParaOGerenciador() { return JanelasDaRaiz(QStringLiteral("_NET_ACTIVE_WINDOW")).value(0); }

// Whether the window manager stacks `cima` above `baixo`.
inline bool PorCima(WId cima, WId baixo) {
  const QList<WId> pilha = JanelasDaRaiz(QStringLiteral("_NET_CLIENT_LIST_STACKING"));  // bottom first
  const qsizetype a = pilha.indexOf(cima), b = pilha.indexOf(baixo);
  return a >= 0 && b >= 0 && a > b;
}
inline bool PorCima(QWidget* cima, QWidget* baixo) { return PorCima(cima->winId(), baixo->winId()); }

inline xcb_connection_t* Conexao() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

inline xcb_atom_t Atomo(const char* nome) {
  xcb_connection_t* c = Conexao();
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(nome)), nome), nullptr);
  const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
  std::free(r);
  return a;
}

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
  const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_send_event(c, 0, raiz, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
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

// The frame the window manager gives a window, in root coordinates (its
// _NET_FRAME_EXTENTS around the client's place on the screen).
inline QRect MolduraNaTela(WId janela) {
  xcb_connection_t* c = Conexao();
  const xcb_window_t w = xcb_window_t(janela);
  const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  xcb_translate_coordinates_reply_t* t =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, raiz, 0, 0), nullptr);
  xcb_get_property_reply_t* p = xcb_get_property_reply(
      c, xcb_get_property(c, 0, w, Atomo("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
  QRect r;
  if (g && t) {
    r = QRect(t->dst_x, t->dst_y, g->width, g->height);
    if (p && xcb_get_property_value_length(p) == 16) {
      const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(p));  // left, right, top, bottom
      r.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
    }
  }
  std::free(g);
  std::free(t);
  std::free(p);
  return r;
}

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
