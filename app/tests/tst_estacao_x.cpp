// The first start of a new network station, on a real display with a window
// manager (tools/sob_x.sh): the main window finds no data, the user is told
// to configure the network path, and the set-up window comes up in front of
// the maximised main window, active, so that the user can type the server's
// folder and go on. Real message boxes take the focus away and give it back
// as they close, which is where a window manager decides who comes to the
// front: the boxes are answered as a person does, once they are in sight.
#include <QAbstractNativeEventFilter>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "TelaX.h"
#include "app/Aplicacao.h"
#include "app/FPrincipal.h"
#include "platform/shell/Shell.h"
#include "setup/Instalador.h"
#include "setup/LojaDeTeste.h"
#include "store/FRede.h"
#include "store/Pastas.h"

namespace {

const QString kCaminhoDaRede = QStringLiteral("Você deve configurar o caminho da rede !!!");

using telax::AtivaParaOGerenciador;
using telax::PorCima;
using telax::Pessoa;


// Notes what `olha` sees the moment the window manager has put `janela` on
// the screen, before the program hears of it, once the manager has done all
// the program asked before.
class NaChegada : public QAbstractNativeEventFilter {
 public:
  std::optional<bool> visto;
  bool esperou = false;  // the window manager answered the program's last request
  NaChegada(WId janela, std::function<bool()> olha) : janela_(xcb_window_t(janela)), olha_(std::move(olha)) {
    qApp->installNativeEventFilter(this);
  }
  ~NaChegada() override { qApp->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override {
    if (tipo != "xcb_generic_event_t" || visto) return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(mensagem);
    if ((e->response_type & 0x7f) != XCB_MAP_NOTIFY || reinterpret_cast<const xcb_map_notify_event_t*>(e)->window != janela_)
      return false;
    esperou = telax::EsperaOGerenciador();
    visto = olha_();
    return false;
  }

 private:
  xcb_window_t janela_;
  std::function<bool()> olha_;
};

}  // namespace

class TstEstacaoX : public QObject {
  Q_OBJECT
  QTemporaryDir temporaria_;  // no copy of the program that runs elsewhere on this computer counts

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs a real display (tools/sob_x.sh)");
    qputenv("TMPDIR", QFile::encodeName(temporaria_.path()));
    app::Prepara(*qApp);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  }
  void cleanup() { forms::DestroyAll(); }

  void theSetUpComesUpInFrontAtTheFirstStartOfAStation() {
    setup::LojaDeTeste servidor;
    QTemporaryDir estacao;
    setup::InstalaPastaEstacao(estacao.path());
    store::DefinePastaPrograma(estacao.path());
    store::PastaDados = estacao.path();
    shell::ScopedFixedFolders fixas(QDir(estacao.path()).filePath(QStringLiteral("fixas")));
    Pessoa pessoa;

    auto& principal = forms::Show<app::FPrincipal>();
    // The message offers the repair's window; the user takes the offer.
    QTRY_VERIFY_WITH_TIMEOUT(forms::IsLoaded<store::FRede>(), 60000);
    auto& rede = forms::Get<store::FRede>();
    // Told once, and the set-up is the window to work in, above the
    // maximised main window, for Qt and for the window manager alike: once
    // the program and the window manager have done all they had to do,
    // nothing comes back by itself while the user reads the window.
    QVERIFY(QTest::qWaitForWindowExposed(&rede, telax::kEsperaGerenciador));
    QVERIFY(telax::Assenta());
    QCOMPARE(pessoa.lidas, QStringList{kCaminhoDaRede});
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&rede));
    QCOMPARE(AtivaParaOGerenciador(), rede.winId());
    QVERIFY(PorCima(&rede, &principal));

    // The user types the server's folder and the code, and applies.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rede.Text5));
    rede.Text5->selectAll();
    QTest::keyClicks(rede.Text5, servidor.pasta);
    QTest::mouseClick(rede.Text6, Qt::LeftButton);
    QTest::keyClicks(rede.Text6, QStringLiteral("KIBU"));
    QTest::mouseClick(rede.CAplicarRede, Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(!forms::IsLoaded<store::FRede>(), qPrintable(pessoa.lidas.join(QStringLiteral(" | "))),
                              telax::kEsperaGerenciador);
    QVERIFY2(pessoa.lidas.last().startsWith(QStringLiteral("Configurado com sucesso!!!")),
             qPrintable(pessoa.lidas.join(QStringLiteral(" | "))));

    // The main window works on the server's data.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(&principal), 60000);
    QCOMPARE(store::PastaDados, servidor.pasta);
    QCOMPARE(principal.Label23->text(), QStringLiteral("Estação: REDE LOCAL"));
    QVERIFY(principal.isMaximized());
    QCOMPARE(pessoa.lidas.count(kCaminhoDaRede), 1);
  }

  // Shown by the start-up before the main window is on the screen (here for
  // a damaged file, which its menu repairs): the main window, maximised
  // afterwards, does not cover it. On a slow computer the window manager
  // gets to both windows only after both were asked for, the main window
  // first; here it is kept waiting from the box until then, and the set-up
  // is looked at the moment the manager has put it on the screen (and done
  // all the program asked before), before the program hears of it.
  void theSetUpShownAtTheStartStaysAboveTheMainWindow() {
    setup::LojaDeTeste loja;
    shell::ScopedFixedFolders fixas(QDir(loja.pasta).filePath(QStringLiteral("fixas")));
    QFile lixo(QDir(loja.pasta).filePath(QStringLiteral("Extra.mdb")));  // not a database
    QVERIFY(lixo.open(QIODevice::WriteOnly));
    lixo.write(QByteArray(2048, 'x'));
    lixo.close();
    Pessoa pessoa({{QStringLiteral("Falha na cópia!!!"), QStringLiteral("Sim")}});
    // Keeps the window manager waiting from the user's answer to the box
    // until both windows were asked for.
    std::optional<telax::GerenciadorEmEspera> segura;
    pessoa.respondida = [&] {
      if (!segura && pessoa.lidas.last().startsWith(QStringLiteral("Falha na cópia!!!"))) segura.emplace();
    };

    auto& principal = forms::Show<app::FPrincipal>();
    // The message offers the repair's window; the user takes the offer.
    QTRY_VERIFY_WITH_TIMEOUT(forms::IsLoaded<store::FRede>(), 60000);
    auto& rede = forms::Get<store::FRede>();
    QVERIFY(segura.has_value());
    NaChegada chegada(rede.winId(), [&] { return PorCima(&rede, &principal); });
    segura.reset();
    QTRY_VERIFY_WITH_TIMEOUT(chegada.visto.has_value(), 60000);
    QVERIFY(chegada.esperou);
    QVERIFY2(*chegada.visto, "the main window came above the set-up window as the window manager put them on the screen");
    QTRY_VERIFY_WITH_TIMEOUT(principal.isMaximized() && principal.windowHandle()->isExposed(), 60000);
    QVERIFY(telax::Assenta());
    QVERIFY(PorCima(&rede, &principal));
    QVERIFY2(pessoa.lidas.first().startsWith(QStringLiteral("Falha na cópia!!!")), qPrintable(pessoa.lidas.join(" | ")));
  }
};

QTEST_MAIN(TstEstacaoX)
#include "tst_estacao_x.moc"
