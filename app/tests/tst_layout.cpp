// Every window at the screen size the test runs at (1366×768 and 1024×768):
// no caption of a label, button, frame or column header is cut, each grid
// cell shows its text whole or on one line cut with its whole text in a tool
// tip, and the window lies on the screen.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEngine>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "Bancada.h"
#include "app/Aplicacao.h"
#include "app/FCabecalho.h"
#include "app/FMoeda.h"
#include "app/FPrincipal.h"
#include "app/PainelSenha.h"
#include "platform/dao/Database.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "purchasing/FCompras.h"
#include "sales/FRecibo.h"
#include "sales/FVendas.h"
#include "sales/tests/LojaVendas.h"
#include "setup/RelogioDeTeste.h"
#include "store/FRede.h"
#include "store/Modulo.h"
#include "store/Versao.h"

namespace {

// The text as a button shows it: "&Sair" reads "Sair", "&&" reads "&".
QString semAtalho(QString t) {
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return t;
}

// The part of `w`'s rectangle, in its own coordinates, that its parents
// leave in sight.
QRect partVisivel(const QWidget* w) {
  QRect r = w->rect();
  QPoint deslocamento;
  const QWidget* c = w;
  while (!c->isWindow()) {
    deslocamento += c->pos();
    c = c->parentWidget();
    r = r.intersected(c->rect().translated(-deslocamento));
  }
  return r;
}

// Widths and heights each caption of the window needs and has, where it has
// less.
// With `soNaJanela`, a control wholly outside the window is passed over: a
// panel that the window shows only at another size (a step of a window that
// grows as the user goes on).
QStringList legendasCortadas(QWidget* janela, bool soNaJanela = false) {
  QStringList cortes;
  const QString nomeJanela = janela->objectName();
  for (QWidget* w : janela->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->window() != janela) continue;
    const QRect visivel = partVisivel(w);
    if (soNaJanela && visivel.isEmpty()) continue;
    auto corte = [&](const QString& texto, QSize precisa, QSize tem) {
      if (precisa.width() <= tem.width() && precisa.height() <= tem.height()) return;
      cortes << QStringLiteral("%1.%2 \"%3\": needs %4×%5 px, has %6×%7")
                    .arg(nomeJanela, w->objectName(), texto)
                    .arg(precisa.width())
                    .arg(precisa.height())
                    .arg(tem.width())
                    .arg(tem.height());
    };
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
      const QString texto = l->buddy() ? semAtalho(l->text()) : l->text();
      if (texto.trimmed().isEmpty() || Qt::mightBeRichText(texto)) continue;
      const int m = l->margin() + qMax(0, l->indent());
      const QRect area = l->contentsRect().adjusted(m, m, -m, -m).intersected(visivel);
      QSize precisa;
      if (l->wordWrap()) {
        precisa = fm.boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap | int(l->alignment()), texto).size();
        precisa.setWidth(0);
      } else {
        precisa = fm.size(0, texto);
      }
      corte(texto, precisa, area.size());
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      const QString texto = semAtalho(b->text());
      if (texto.trimmed().isEmpty()) continue;
      if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.text = texto;
      QStyle::SubElement conteudo = QStyle::SE_PushButtonContents;
      if (qobject_cast<QCheckBox*>(b)) conteudo = QStyle::SE_CheckBoxContents;
      if (qobject_cast<QRadioButton*>(b)) conteudo = QStyle::SE_RadioButtonContents;
      const QRect area = b->style()->subElementRect(conteudo, &opt, b).intersected(visivel);
      QSize precisa = fm.size(Qt::TextShowMnemonic, texto);
      if (!b->icon().isNull()) precisa.rwidth() += b->iconSize().width() + 4;
      corte(texto, precisa, area.size());
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      const QString texto = semAtalho(g->title());
      if (texto.trimmed().isEmpty()) continue;
      corte(texto, QSize(fm.horizontalAdvance(texto) + 8, 0), visivel.size());
    } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
      if (h->orientation() != Qt::Horizontal || !h->model()) continue;
      const QFontMetrics fh(h->font());
      const int margem = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
      for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i)) continue;
        const QString texto = h->model()->headerData(i, Qt::Horizontal).toString();
        if (texto.trimmed().isEmpty()) continue;
        corte(texto, QSize(fh.horizontalAdvance(texto) + margem, 0), QSize(h->sectionSize(i), 0));
      }
    } else if (auto* t = qobject_cast<QTableView*>(w)) {
      QAbstractItemModel* m = t->model();
      const int primeira = m ? t->rowAt(0) : -1;
      if (primeira < 0) continue;
      int ultima = t->rowAt(t->viewport()->height() - 1);
      if (ultima < 0) ultima = m->rowCount() - 1;
      for (int r = primeira; r <= ultima; ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
          const QModelIndex i = m->index(r, c);
          if (t->isColumnHidden(c) || forms::CellShowsWhole(t, i)) continue;
          const QString texto = i.data().toString();
          if (!t->wordWrap() && t->textElideMode() != Qt::ElideNone && forms::test::CellTip(t, i) == texto) continue;
          cortes << QStringLiteral("%1.%2 cell %3,%4 \"%5\": cut, and no tool tip shows it whole")
                        .arg(nomeJanela, t->objectName())
                        .arg(r)
                        .arg(c)
                        .arg(texto);
        }
    }
  }
  return cortes;
}

using bancada::EsperaColocada;

// The window as the screen shows it: under a window system, the screen
// round it, frame included.
void guarda(QWidget* janela, const QString& nome) {
  const QRect tela = janela->screen()->availableGeometry();
  const bool semTela = QGuiApplication::platformName() == QLatin1String("offscreen");
  const QString arquivo = QDir::temp().filePath(QStringLiteral("balcora-%1%2x%3-%4.png")
                                                    .arg(semTela ? QString() : QGuiApplication::platformName() + '-')
                                                    .arg(tela.width())
                                                    .arg(tela.height())
                                                    .arg(QString(nome).replace(' ', '-')));
  if (semTela)
    janela->grab().save(arquivo);
  else
    janela->screen()->grabWindow(0).save(arquivo);
}

// The controls of the window (the named widgets, not the parts Qt builds
// them of) that are shown.
QList<QWidget*> controlesVisiveis(QWidget* janela) {
  QList<QWidget*> lista;
  for (QWidget* w : janela->findChildren<QWidget*>())
    if (w->isVisible() && w->window() == janela && !w->objectName().isEmpty() &&
        !w->objectName().startsWith(QLatin1String("qt_")))
      lista << w;
  return lista;
}

// Controls that their frame or the window cuts.
QStringList controlesCortados(QWidget* janela) {
  QStringList cortes;
  for (QWidget* w : controlesVisiveis(janela))
    if (partVisivel(w) != w->rect())
      cortes << QStringLiteral("%1 is cut: %2×%3 px of %4×%5 in sight")
                    .arg(w->objectName())
                    .arg(partVisivel(w).width())
                    .arg(partVisivel(w).height())
                    .arg(w->width())
                    .arg(w->height());
  return cortes;
}

// Whether `a` is drawn over `b`: the later of their branches under the
// nearest widget that holds both.
bool estaPorCima(const QWidget* a, const QWidget* b) {
  for (const QWidget* pa = a; pa->parentWidget(); pa = pa->parentWidget())
    for (const QWidget* pb = b; pb->parentWidget(); pb = pb->parentWidget())
      if (pa->parentWidget() == pb->parentWidget()) {
        const QObjectList& irmaos = pa->parentWidget()->children();
        return irmaos.indexOf(pa) > irmaos.indexOf(pb);
      }
  return false;
}

// Controls that another control or a filled panel covers in part: a panel
// lies over a control wholly or leaves it alone, and no two controls share
// pixels. A frame that only surrounds others covers nothing; a panel may lie
// over part of another panel, as long as each control of the lower one is
// covered wholly or not at all.
QStringList controlesEncobertos(QWidget* janela) {
  QStringList cortes;
  const QList<QWidget*> controles = controlesVisiveis(janela);
  // A label covers, and needs in sight, only where its text is drawn.
  auto area = [janela](const QWidget* w) {
    QRect r = partVisivel(w);
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty() && !Qt::mightBeRichText(l->text()))
      r &= l->fontMetrics().boundingRect(l->contentsRect(), int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), l->text());
    return r.translated(w->mapTo(janela, QPoint()));
  };
  for (QWidget* baixo : controles) {
    const QRect rb = area(baixo);
    if (rb.isEmpty() || (baixo->autoFillBackground() && !baixo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())) continue;
    QRegion coberta;
    QStringList quem;
    for (QWidget* cima : controles) {
      if (cima == baixo || cima->isAncestorOf(baixo) || baixo->isAncestorOf(cima)) continue;
      const bool contorno = !cima->autoFillBackground() && (qobject_cast<QGroupBox*>(cima) || cima->metaObject() == &QWidget::staticMetaObject);
      if (contorno || !estaPorCima(cima, baixo)) continue;
      const QRect r = area(cima).intersected(rb);
      if (r.isEmpty()) continue;
      coberta += r;
      quem << cima->objectName();
    }
    if (!coberta.isEmpty() && coberta != QRegion(rb))
      cortes << QStringLiteral("%1 is partly under %2").arg(baixo->objectName(), quem.join(QStringLiteral(", ")));
  }
  return cortes;
}

// Cells of the grids in sight that do not show their text whole, and grids
// that scroll sideways.
QStringList celulasCortadas(QWidget* janela) {
  QStringList cortes;
  for (QTableView* t : janela->findChildren<QTableView*>()) {
    if (!t->isVisible()) continue;
    if (t->horizontalScrollBar()->isVisible()) cortes << t->objectName() + QStringLiteral(" scrolls sideways");
    QAbstractItemModel* m = t->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      if (!t->viewport()->rect().contains(t->visualRect(m->index(r, 0)))) continue;
      for (int c = 0; c < m->columnCount(); ++c)
        if (!t->isColumnHidden(c) && !forms::CellShowsWhole(t, m->index(r, c)))
          cortes << QStringLiteral("%1 cell %2,%3 \"%4\" is cut").arg(t->objectName()).arg(r).arg(c).arg(m->index(r, c).data().toString());
    }
  }
  return cortes;
}

// Records where text is drawn: each piece of text with the left edge it is
// drawn at, in the painter's device.
class GravaTexto : public QPaintDevice {
 public:
  struct Trecho {
    QString texto;
    qreal x;
  };
  QList<Trecho> trechos;
  QPaintEngine* paintEngine() const override { return &motor_; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return 2000;
      case PdmHeight: return 200;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return 1;
    }
  }

 private:
  class Motor : public QPaintEngine {
   public:
    explicit Motor(GravaTexto* d) : QPaintEngine(AllFeatures), d_(d) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& s) override {
      if (s.state() & DirtyTransform) t_ = s.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& ti) override { d_->trechos << Trecho{ti.text(), t_.map(p).x()}; }
    Type type() const override { return User; }

   private:
    GravaTexto* d_;
    QTransform t_;
  };
  mutable Motor motor_{this};
};

// The longest name a product may have.
const QString NomeLongo = QStringLiteral("SABONETE LÍQUIDO ERVA-DOCE REFIL 1 LITRO CAIXA 12U");

// A small shop: a score of products with their barcodes, customers,
// sellers, a receipt header and a register open.
void lojaPequena(sales::test::LojaVendas& loja) {
  using sales::test::M;
  QList<sales::test::Produto> produtos{
      {NomeLongo, QStringLiteral("7891234567895"), M("1289,90"), M("800"), M("12")},
      {QStringLiteral("MOCHILA ESCOLAR MASCULINA AZUL MARINHO C/ RODINHAS"), QStringLiteral("7896543210982"), M("189,90"), M("95"), M("3,5")},
      {QStringLiteral("CAMISETA AZUL"), QStringLiteral("7891000000011"), M("12,50"), M("6"), M("140")},
      {QStringLiteral("BONÉ VERMELHO"), QStringLiteral("7891000000028"), M("5"), M("2,25"), M("10")},
      {QStringLiteral("CAFÉ TORRADO 500G"), QStringLiteral("7891000000035"), M("7,90"), M("4,10"), M("1000")},
      {QStringLiteral("CADERNO"), QStringLiteral("7891000000042"), M("9,99"), M("5"), M("10")}};
  for (int i = 1; i <= 14; ++i)
    produtos << sales::test::Produto{QStringLiteral("PRODUTO DE LIMPEZA %1").arg(i), QStringLiteral("78910000010%1").arg(i, 2, 10, QLatin1Char('0')),
                                     M("3,49"), M("1"), M("25")};
  loja.produtos(produtos);
  loja.nomes(store::Banco::MDBBusiness, QStringLiteral("CadPacientes"), {QStringLiteral("JOSÉ CARLOS DE OLIVEIRA")});
  loja.nomes(store::Banco::MDBVendas, QStringLiteral("CadFuncionarios"), {QStringLiteral("MARIA APARECIDA")});
  loja.cabecalho(QStringLiteral("PAPELARIA E BAZAR SÃO JORGE"), QStringLiteral("RUA DAS FLORES, 123 - CENTRO"),
                 QStringLiteral("(11) 4567-8901"), 1);
  loja.caixaAberto(3, QStringLiteral("MARIA APARECIDA DOS SANTOS"));
}

// The counter with four items listed, the first of them with the longest
// name.
sales::FVendas& vendaEmCurso() {
  auto& f = forms::Show<sales::FVendas>();
  EsperaColocada(&f);
  sales::test::bipa(f, QStringLiteral("7891234567895"));
  sales::test::bipa(f, QStringLiteral("7891000000011"));
  sales::test::bipa(f, QStringLiteral("7891000000028"));
  sales::test::adicionaPorNome(f, QStringLiteral("caf"), QStringLiteral("3"));
  f.Combo1->setCurrentIndex(f.Combo1->findText(QStringLiteral("JOSÉ CARLOS DE OLIVEIRA")));
  return f;
}

// The counter with a sale in a small shop, its boxes answered; the windows
// close while they are.
struct BalcaoComVenda {
  sales::test::LojaVendas loja;
  forms::ScriptedDialogs caixas{forms::ScriptedDialogs::RecordOnly};
  sales::FVendas* f = nullptr;
  BalcaoComVenda() {
    caixas.AllowOkBoxes();
    lojaPequena(loja);
    f = &vendaEmCurso();
  }
  ~BalcaoComVenda() { forms::DestroyAll(); }
};

dao::Money M(const char* texto) { return *dao::Money::parse(QString::fromUtf8(texto)); }

using Abre = std::function<forms::Form*()>;

// How each window is opened, with the panels it shows on the way. Windows
// registered by other parts open by their name.
QMap<QString, Abre> janelas() {
  QMap<QString, Abre> abre;
  for (const QString& nome : forms::RegisteredWindows())
    abre.insert(nome, [nome] {
      forms::OpenRegistered(nome);
      return forms::ActiveForm();
    });
  abre.insert(QStringLiteral("fprincipal"), [] {
    app::FPrincipal& p = forms::Show<app::FPrincipal>();
    p.PedeSenhaAcesso(16);
    p.Frame4->AbreArea();
    return &p;
  });
  abre.insert(QStringLiteral("fprincipal estoque"), [] {
    app::FPrincipal& p = forms::Show<app::FPrincipal>();
    p.PedeSenhaEstoque(4);
    p.Frame3->AbreArea();
    return &p;
  });
  // The quotation's way to the stock window: the stock panel, its change
  // area open as well.
  abre.insert(QStringLiteral("festoque2cotacaosenha"), [] {
    forms::OpenRegistered(QStringLiteral("FEstoque2CotacaoSenha"));
    app::FPrincipal& p = forms::Show<app::FPrincipal>();
    p.Frame3->AbreArea();
    return &p;
  });
  abre.insert(QStringLiteral("fmoeda"), [] { return &forms::Show<app::FMoeda>(); });
  abre.insert(QStringLiteral("fcabecalho"), [] { return &forms::Show<app::FCabecalho>(); });
  abre.insert(QStringLiteral("frede"), [] { return &forms::Show<store::FRede>(); });
  abre.insert(QStringLiteral("fvendas pagamento"), [] {
    auto& v = forms::Show<sales::FVendas>();
    v.Frame4->show();
    v.Frame4->raise();
    return &v;
  });
  abre.insert(QStringLiteral("fvendas prazo"), [] {
    auto& v = forms::Show<sales::FVendas>();
    v.Frame4->show();
    v.Frame4->raise();
    v.Check2->setChecked(true);
    return &v;
  });
  // The purchase window grows step by step; at its last step every frame shows.
  abre.insert(QStringLiteral("fcompras"), [] {
    forms::OpenRegistered(QStringLiteral("FCompras"));
    forms::Form* f = forms::ActiveForm();
    if (QWidget* conteudo = f ? f->findChild<QWidget*>(QStringLiteral("Conteudo")) : nullptr) {
      f->setFixedSize(conteudo->size());
      for (const char* nome : {"Frame1", "Frame4"})
        if (QWidget* w = f->findChild<QWidget*>(QLatin1String(nome))) w->show();
    }
    return f;
  });
  abre.insert(QStringLiteral("frecibo"), [] { return &forms::Show<sales::FRecibo>(); });
  return abre;
}

}  // namespace

class TstLayout : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app::Prepara(*qApp);
    setup::ParaORelogio();  // the day of the records below is the windows' today
  }
  void cleanup() { forms::DestroyAll(); }

  void everyCaptionFits_data() {
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("estilo");  // what the window system gives the window
    const QMap<QString, QString> estilos{
        {"fprincipal", "maximised, minimise button"},
        {"fprincipal estoque", "maximised, minimise button"},
        {"fvendas", "maximised"},
        {"fvendas pagamento", "maximised"},
        {"fvendas prazo", "maximised"},
        {"fvendasprazo", ""},
        {"frecibo", "maximised, borderless, off the task bar"},
        {"festoque2", ""},
        {"festoque2cotacao", ""},
        {"finventario", ""},
        {"fcadgrupos", ""},
        {"fcaixaretiradas", ""},
        {"fmoeda", ""},
        {"festoque", ""},
        {"fcompras", ""},
        {"fhistcompra", ""},
        {"fhistcompras", ""},
        {"fhistcomprasforn", ""},
        {"fcotacao", ""},
        {"fcotaddforn", ""},
        {"festoque2cotacaosenha", "maximised, minimise button"},
        {"frelvendas", ""},
        {"fmovimentacao", "off the task bar"},
        {"fpagar", "off the task bar"},
        {"freceb", "off the task bar"},
        {"fbarcode", "borderless"},
        {"fcadcli", "off the task bar"},
        {"flistaclientes", "off the task bar"},
        {"fidioma", ""},
        {"frecibosimples", "borderless, off the task bar"},
        {"fvalecli", "borderless, off the task bar"},
        {"ftroca2", ""},
        {"ftrocavale", "minimise button, maximise button"},
        {"ftrocadif", "minimise button, maximise button"},
        {"fwinweb_usu", "maximised"},
        {"fwinweb_principal", "maximised"},
        {"fwinweb_novousu", "maximised"},
    };
    for (const QString& nome : janelas().keys())
      QTest::newRow(qPrintable(nome)) << nome << estilos.value(nome, QStringLiteral("minimise button, maximise button"));
  }
  void everyCaptionFits() {
    QFETCH(QString, janela);
    QFETCH(QString, estilo);
    bancada::Loja loja;
    store::VerificaVersao();
    store::CaixaHabilitado = 1;
    if (janela != QLatin1String("fabrircaixa")) {  // the other windows want an open register
      dao::Database f = loja.loja.abre(store::Banco::MDBF);
      f.Execute(QStringLiteral("INSERT INTO Cx (Cod, Nome, Fechou) VALUES (1, 'ANA', 0)"));
      store::CodCaixa = 1;
      store::NomeCaixa = QStringLiteral("ANA");
    }
    forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
    caixas.AllowOkBoxes();
    struct Fecha {
      ~Fecha() { forms::DestroyAll(); }  // while the boxes are still answered
    } fecha;

    forms::Form* form = janelas().value(janela)();
    QVERIFY2(form, qPrintable(caixas.Prompts().join(QLatin1Char('\n'))));
    QVERIFY(form->isVisible());
    // Measure what the window manager settled on.
    QVERIFY(EsperaColocada(form));
    const QRect tela = form->screen()->availableGeometry();
    guarda(form, janela);

    QStringList dado;
    const Qt::WindowFlags flags = form->windowFlags();
    if (form->isMaximized()) dado << QStringLiteral("maximised");
    if (flags & Qt::FramelessWindowHint) dado << QStringLiteral("borderless");
    if ((flags & Qt::WindowType_Mask) == Qt::Tool) dado << QStringLiteral("off the task bar");
    if (!(flags & Qt::FramelessWindowHint)) {
      QVERIFY(flags & Qt::WindowCloseButtonHint);
      if (flags & Qt::WindowMinimizeButtonHint) dado << QStringLiteral("minimise button");
      if (flags & Qt::WindowMaximizeButtonHint) dado << QStringLiteral("maximise button");
    }
    QCOMPARE(dado.join(QStringLiteral(", ")), estilo);
    QVERIFY2(tela.contains(form->frameGeometry()) || form->isMaximized(),
             qPrintable(QStringLiteral("the window (%1×%2) does not fit the screen").arg(form->width()).arg(form->height())));
    QStringList cortes = legendasCortadas(form);
    QVERIFY2(cortes.isEmpty(), qPrintable(QStringLiteral("\n") + cortes.join(QLatin1Char('\n'))));

    // The panels and controls a window shows later (the payment-form
    // editor, the barcode panel, an error line) fit too.
    // A control hidden inside a hidden panel stays hidden: the panel shows
    // it in a state of its own (a password panel's change area). A control
    // that nothing ever shows is marked "nuncaMostrado".
    // The pages of a tab control are seen by choosing each tab in turn.
    for (QTabWidget* abas : form->findChildren<QTabWidget*>()) {
      if (!abas->isVisibleTo(form)) continue;
      for (int i = 0; i < abas->count(); ++i) {
        abas->setCurrentIndex(i);
        QCoreApplication::processEvents();
        cortes = legendasCortadas(form);
        QVERIFY2(cortes.isEmpty(), qPrintable(QStringLiteral("\n") + cortes.join(QLatin1Char('\n'))));
      }
    }
    QList<QWidget*> escondidos;
    for (QWidget* w : form->findChildren<QWidget*>())
      if (!w->isWindow() && !w->isVisibleTo(form) && w->parentWidget()->isVisibleTo(form) &&
          !qobject_cast<QStackedWidget*>(w->parentWidget()) && !w->property("nuncaMostrado").toBool())
        escondidos << w;
    for (QWidget* w : escondidos) w->show();
    QCoreApplication::processEvents();
    cortes = legendasCortadas(form, true);
    QVERIFY2(cortes.isEmpty(), qPrintable(QStringLiteral("\n") + cortes.join(QLatin1Char('\n'))));
  }

  // A centred window stands in the middle of the screen, frame and all,
  // at the size it shows with.
  void centredWindowsOpenInTheMiddle_data() {
    QTest::addColumn<QString>("janela");
    for (const char* nome : {"frede", "fcabecalho", "fmoeda", "fcadgrupos", "festoque", "flistaclientes", "fcadcli",
                             "frelvendas", "fhistcompra", "ffinhist", "frelcaixa", "fcadforn", "fcadfuncionarios",
                             "fvales", "fcompras"})
      QTest::newRow(nome) << QString(nome);
  }
  void centredWindowsOpenInTheMiddle() {
    QFETCH(QString, janela);
    bancada::Loja loja;
    store::VerificaVersao();
    forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
    caixas.AllowOkBoxes();
    struct Fecha {
      ~Fecha() { forms::DestroyAll(); }
    } fecha;
    // The purchase window opens at its first step, placed where its last
    // and largest step stands in the middle.
    const bool compras = janela == QLatin1String("fcompras");
    forms::Form* form = compras ? &forms::Show<purchasing::FCompras>() : janelas().value(janela)();
    QVERIFY(form && form->isVisible());
    QVERIFY(form->Style().centred);
    QVERIFY(EsperaColocada(form));
    QRect quadro = form->frameGeometry();
    if (compras)
      quadro.setSize(static_cast<purchasing::FCompras*>(form)->TamanhoDoPasso(purchasing::FCompras::Passo::Informacao) +
                     (form->frameGeometry().size() - form->size()));
    const QPoint d = quadro.center() - form->screen()->availableGeometry().center();
    QVERIFY2(qAbs(d.x()) <= 2 && qAbs(d.y()) <= 2, qPrintable(QStringLiteral("%1,%2").arg(d.x()).arg(d.y())));
  }

  // With rows in it (long account and product names, times with seconds,
  // quantities, "CARTÃO DE CRÉDITO", a voucher balance), each grid cell
  // shows its text whole or on one line cut with its whole text in a tool
  // tip, the columns named show theirs whole, and the window lies on the
  // screen.
  void everyCellShowsWholeOrInATip_data() {
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QList<int>>("inteiras");
    QTest::addColumn<QList<int>>("aVista");  // those of them in sight before any scrolling
    QTest::newRow("fcaixaretiradas") << QStringLiteral("fcaixaretiradas") << QStringLiteral("DBGrid1") << QList<int>{2}
                                     << QList<int>{2};
    QTest::newRow("ffecharcaixa") << QStringLiteral("ffecharcaixa") << QStringLiteral("DBGrid1") << QList<int>{2}
                                  << QList<int>{2};
    // date, value, time, status
    QTest::newRow("fmovimentacao") << QStringLiteral("fmovimentacao") << QStringLiteral("MS1") << QList<int>{1, 3, 4, 5}
                                   << QList<int>{1, 3, 4, 5};
    // quantity, payment form
    QTest::newRow("frelvendas") << QStringLiteral("frelvendas") << QStringLiteral("DBGrid1") << QList<int>{3, 9}
                                << QList<int>{3, 9};
    // sale number, quantity; the payment form lies further right
    QTest::newRow("ftroca2") << QStringLiteral("ftroca2") << QStringLiteral("DBGrid1") << QList<int>{0, 4, 10}
                             << QList<int>{0, 4};
    // salary, voucher balance
    QTest::newRow("fcadfuncionarios") << QStringLiteral("fcadfuncionarios") << QStringLiteral("DBGrid1")
                                      << QList<int>{3, 4} << QList<int>{3, 4};
  }
  void everyCellShowsWholeOrInATip() {
    QFETCH(QString, janela);
    QFETCH(QString, grade);
    QFETCH(QList<int>, inteiras);
    QFETCH(QList<int>, aVista);
    bancada::Loja loja;
    store::VerificaVersao();
    store::CaixaHabilitado = 1;
    dao::Database f = loja.loja.abre(store::Banco::MDBF);
    f.Execute(QStringLiteral("INSERT INTO Cx (Cod, Nome, Fechou) VALUES (1, 'ANA', 0)"));
    store::CodCaixa = 1;
    store::NomeCaixa = QStringLiteral("ANA");
    const QDate hoje = setup::MomentoDoTeste().date();
    const QString longo = QStringLiteral("PAGAMENTO DO FORNECEDOR DE EMBALAGENS E MATERIAL DE LIMPEZA DA LOJA");
    const QString cxr = QStringLiteral("INSERT INTO Cxr (Data, Hora, Valor, Retirada, Obs) VALUES (?, ?, ?, ?, ?)");
    f.Execute(cxr, {hoje, QStringLiteral("11:40:25"), QStringLiteral("1250,00"), 1, longo});
    f.Execute(cxr, {hoje, QStringLiteral("08:05:59"), QStringLiteral("50,00"), 0, QStringLiteral("TROCO")});
    f.Execute(QStringLiteral("INSERT INTO FinHist (DtReceb, Valor, Comentario, Hora, PagRec) VALUES (?, ?, ?, ?, ?)"),
              {hoje, M("1250,00"), longo, QStringLiteral("11:40:25"), 1});
    f.Execute(QStringLiteral("INSERT INTO FinHist (DtReceb, Valor, Comentario, Hora, PagRec) VALUES (?, ?, ?, ?, ?)"),
              {hoje, M("37,50"), QStringLiteral("LUZ"), QStringLiteral("08:05:59"), 0});
    dao::Database e = loja.loja.abre(store::Banco::MDBEstoque);
    const QString venda = QStringLiteral(
        "INSERT INTO Vendas (CodVenda, Produto, Data, StData, Hora, Qtde, ValUnit, Total, ComDesc, PercDesc, ValDesc, "
        "Valor, Pag, Liquido) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, '10', ?, ?, ?, ?)");
    const QString dia = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    e.Execute(venda, {1234567, QStringLiteral("TOALHA DE BANHO GIGANTE BORDADA 100% ALGODÃO EGÍPCIO AZUL-MARINHO"), hoje, dia,
                      QStringLiteral("11:40:25"), 1250, M("1234,56"), QStringLiteral("1543200,00"),
                      M("154320,00"), M("1388880,00"), QStringLiteral("CARTÃO DE CRÉDITO"),
                      M("900000,00")});
    e.Execute(venda, {1234567, QStringLiteral("MEIA"), hoje, dia, QStringLiteral("08:05:59"), 3, M("5,00"),
                      QStringLiteral("15,00"), M("1,50"), M("13,50"),
                      QStringLiteral("CARTÃO DE DÉBITO"), M("9,00")});
    dao::Database v = loja.loja.abre(store::Banco::MDBVendas);
    const QString func = QStringLiteral("INSERT INTO CadFuncionarios (Nome, Cargo, Salário, Vale) VALUES (?, ?, ?, ?)");
    v.Execute(func, {QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQUE CAVALCANTI"),
                     QStringLiteral("GERENTE ADMINISTRATIVA E FINANCEIRA"), M("12345,67"), 0});
    v.Execute(func, {QStringLiteral("JOSÉ"), QStringLiteral("VENDEDOR"), M("1500,00"), M("1234,56")});
    forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
    caixas.AllowOkBoxes();
    struct Fecha {
      ~Fecha() { forms::DestroyAll(); }
    } fecha;

    forms::Form* form = janelas().value(janela)();
    QVERIFY2(form, qPrintable(caixas.Prompts().join(QLatin1Char('\n'))));
    // What the user does to fill the grid.
    if (auto* b = form->findChild<QPushButton*>(janela == QLatin1String("fmovimentacao") ? QStringLiteral("CVerMov")
                                                                                         : QStringLiteral("CVisualizar")))
      b->click();
    if (janela == QLatin1String("ftroca2"))
      forms::test::TypeText(form->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("1234567\r"));
    QVERIFY(EsperaColocada(form));
    const QRect tela = form->screen()->availableGeometry();
    guarda(form, janela + QStringLiteral("-dados"));
    QVERIFY2(tela.contains(form->frameGeometry()) || form->isMaximized(),
             qPrintable(QStringLiteral("the window (%1×%2) does not fit the screen").arg(form->width()).arg(form->height())));
    auto* t = form->findChild<QTableView*>(grade);
    QVERIFY(t);
    const int primeira = janela == QLatin1String("fmovimentacao") ? 1 : 0;  // the statement's captions are its first row
    QVERIFY2(t->model()->rowCount() >= primeira + 2, qPrintable(caixas.Prompts().join(QLatin1Char('\n'))));
    const QStringList cortes = legendasCortadas(form);
    QVERIFY2(cortes.isEmpty(), qPrintable(QStringLiteral("\n") + cortes.join(QLatin1Char('\n'))));
    const QRect vista = t->viewport()->rect();
    for (int r = primeira; r < primeira + 2; ++r)
      for (int c : inteiras) {
        const QModelIndex i = t->model()->index(r, c);
        QVERIFY2(!i.data().toString().isEmpty(), qPrintable(QStringLiteral("%1,%2 empty").arg(r).arg(c)));
        QVERIFY2(forms::CellShowsWhole(t, i) && (!aVista.contains(c) || vista.contains(t->visualRect(i))),
                 qPrintable(QStringLiteral("%1,%2 \"%3\" in %4 px").arg(r).arg(c).arg(i.data().toString()).arg(t->columnWidth(c))));
      }
  }

  // A small shop's counter in the middle of a sale, at each step the
  // cashier reaches (the payment panel, a plan of ten instalments and the
  // edit of one, the voucher entry, the payment-form editor): every caption
  // and grid cell shows whole, no control is cut or lies partly under
  // another, and the product grid and the list spread over the maximised
  // window.
  void theCounterWithASaleFitsAtEveryStep_data() {
    QTest::addColumn<QString>("passo");
    for (const char* p : {"lista", "pagamento", "prazo", "prazo-editar", "vale", "formas"}) QTest::newRow(p) << QString::fromLatin1(p);
  }
  void theCounterWithASaleFitsAtEveryStep() {
    QFETCH(QString, passo);
    BalcaoComVenda balcao;
    sales::FVendas& f = *balcao.f;
    if (passo != QLatin1String("lista")) {
      f.MPagar->trigger();
      sales::test::digita(f.Text6, QStringLiteral("1500"));
    }
    if (passo.startsWith(QLatin1String("prazo"))) {
      f.Check2->click();
      const int i = f.Combo3->findText(QStringLiteral("10"));
      f.Combo3->setCurrentIndex(i);
      emit f.Combo3->activated(i);
      QCOMPARE(f.DBGrid2->model()->rowCount(), 10);
    }
    if (passo == QLatin1String("prazo-editar")) {
      QTest::mouseClick(f.CEditarFinalizar, Qt::LeftButton);
      QVERIFY(f.Frame8->isVisible());
    }
    if (passo == QLatin1String("formas")) {
      QTest::mouseClick(f.CPagAdd, Qt::LeftButton);
      QVERIFY(f.Frame12->isVisible());
    }
    if (passo == QLatin1String("vale")) {
      QTest::mouseClick(f.CValeCli, Qt::LeftButton);
      QVERIFY(f.Frame10->isVisible());
    }
    QCoreApplication::processEvents();
    guarda(&f, QStringLiteral("fvendas-") + passo + QStringLiteral("-dados"));
    QVERIFY(f.isMaximized());

    QStringList cortes = legendasCortadas(&f) + controlesCortados(&f) + controlesEncobertos(&f) + celulasCortadas(&f);
    QVERIFY2(cortes.isEmpty(), qPrintable(QStringLiteral("\n") + cortes.join(QLatin1Char('\n'))));

    // The controls reach the window's right and bottom edges.
    QRect ocupada;
    for (QWidget* w : controlesVisiveis(&f)) ocupada |= QRect(w->mapTo(&f, QPoint()), w->size());
    QVERIFY2(ocupada.right() >= f.width() - 16 && ocupada.bottom() >= f.height() - 16,
             qPrintable(QStringLiteral("controls end at %1,%2 in a window of %3×%4")
                            .arg(ocupada.right())
                            .arg(ocupada.bottom())
                            .arg(f.width())
                            .arg(f.height())));
  }

  // The shopping list stands in columns: each caption's colon, and the
  // value after it, start at one place on every line, whatever the
  // caption's width in the window's font.
  void theShoppingListStandsInColumns() {
    BalcaoComVenda balcao;
    sales::FVendas& f = *balcao.f;
    QCoreApplication::processEvents();
    QCOMPARE(f.List1->item(0)->text(), QStringLiteral("Produto        : ") + NomeLongo);
    QList<qreal> doisPontos, valores;
    for (int r = 0; r < 4; ++r) {
      const QString linha = f.List1->item(r)->text();
      GravaTexto g;
      {
        QPainter p(&g);
        f.List1->viewport()->render(&p, QPoint(), QRegion(f.List1->visualItemRect(f.List1->item(r))));
      }
      // the value, or its start cut with "…" where the list is narrow
      const QString valor = linha.mid(linha.indexOf(QLatin1Char(':')) + 1).trimmed();
      for (int i = 0; i < g.trechos.size(); ++i) {
        if (g.trechos[i].texto != QLatin1String(":")) continue;
        doisPontos << g.trechos[i].x;
        const QString seguinte = i + 1 < g.trechos.size() ? g.trechos[i + 1].texto : QString();
        if (seguinte == valor || (seguinte.endsWith(QChar(0x2026)) && valor.startsWith(seguinte.chopped(1))))
          valores << g.trechos[i + 1].x;
      }
      QCOMPARE(doisPontos.size(), r + 1);
      QCOMPARE(valores.size(), r + 1);
    }
    for (int r = 1; r < 4; ++r) {
      QCOMPARE(doisPontos[r], doisPontos[0]);
      QCOMPARE(valores[r], valores[0]);
    }
  }

  // The payment panel's captions and figures read in bold, and the amount
  // paid stands in a grey box.
  void thePaymentPanelReadsInBold() {
    BalcaoComVenda balcao;
    sales::FVendas& f = *balcao.f;
    for (QLabel* l : f.Frame4->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      QVERIFY2(l->font().bold() && qAbs(l->font().pointSizeF() - 9.75) < 0.01, qPrintable(l->objectName()));
    QVERIFY(f.Text6->font().bold());
    const QColor fundo = f.Text6->palette().color(QPalette::Base);
    QVERIFY2(fundo.red() == fundo.green() && fundo.green() == fundo.blue() && fundo.red() < 224, qPrintable(fundo.name()));
  }

  // Whatever size the main window was given, its activation maximises it,
  // and the password panels, tool bar and exit button show whole.
  void theMainWindowShowsWholeAtAnySize() {
    bancada::Loja loja;
    forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
    caixas.AllowOkBoxes();
    struct Fecha {
      ~Fecha() { forms::DestroyAll(); }
    } fecha;
    app::FPrincipal& p = bancada::Inicia();
    p.showNormal();
    p.resize(697, 130);
    for (app::PainelSenha* painel : {p.Frame4, p.Frame3}) {
      painel == p.Frame4 ? p.PedeSenhaAcesso(16) : p.PedeSenhaEstoque(4);
      painel->AbreArea();
      for (QWidget* w : painel->findChildren<QWidget*>())
        if (w->isVisible()) QVERIFY2(partVisivel(w) == w->rect(), qPrintable(painel->objectName() + "." + w->objectName()));
      painel->hide();
    }
    QVERIFY(partVisivel(p.CSair2) == p.CSair2->rect());

    forms::Show<app::FMoeda>();
    forms::NoteActivated(&p);
    QVERIFY(p.isMaximized());
    QCOMPARE(p.size(), p.screen()->availableGeometry().size());
  }
};

QTEST_MAIN(TstLayout)
#include "tst_layout.moc"
