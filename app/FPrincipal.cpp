#include "FPrincipal.h"
#include <algorithm>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include "app/EstoqueMinimo.h"
#include "app/Interacao.h"
#include "app/PainelSenha.h"
#include "platform/dao/Backup.h"
#include "platform/dao/Journal.h"
#include "platform/dao/Repair.h"
#include "platform/dao/Database.h"
#include "platform/forms/Dialogs.h"
#include "platform/print/Printer.h"
#include "platform/print/ReportRunner.h"
#include "platform/dao/Paths.h"
#include "store/ArquivosVazios.h"
#include "store/Catalogo.h"
#include "store/Configuracao.h"
#include "store/CopiaDiaria.h"
#include "store/FRede.h"
#include "store/Instalacao.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"
#include "store/Versao.h"

namespace app {

using forms::MsgBox;

namespace {

QLabel* rotulo(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

QWidget* caixaDoStatus(QWidget* parent, const char* nome, const QString& titulo, QLabel* valor) {
  auto* box = new QWidget(parent);
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(6, 2, 6, 2);
  v->setSpacing(0);
  auto* t = rotulo(box, nome, titulo);
  t->setStyleSheet(QStringLiteral("font-size: 7pt; color: #555;"));
  v->addWidget(t);
  v->addWidget(valor);
  return box;
}

QString maiusculoAparado(const QString& s) { return store::AparaEspacos(s).toUpper(); }

}  // namespace

QString SimboloMoedaDoComputador() {
  // The locale's own symbol, wherever it stands beside the amount ("R$ 2,00",
  // "2,00 €", "2,00 Kz"); cutting a formatted amount at its first blank
  // would take the amount for the symbol. A computer set to no language (C
  // or POSIX, LANG unset) has no symbol at all.
  const QLocale local;
  if (local.language() == QLocale::C) return {};
  const QString simbolo = store::AparaEspacos(local.currencySymbol());
  // Never a number: an amount stored as the shop's symbol would show beside
  // every price.
  for (const QChar c : simbolo)
    if (c.isDigit()) return {};
  return simbolo;
}

FPrincipal::FPrincipal() { SetWindowStyle({.border = forms::vbFixedSingle, .state = forms::vbMaximized, .maxButton = false, .centred = true}); }

// The network set-up must not call back into a main window that is gone.
FPrincipal::~FPrincipal() { store::DefineJanelaPrincipal({}); }

void FPrincipal::CreateControls() {
  setObjectName(QStringLiteral("FPrincipal"));
  SetCaption(store::TituloDoPrograma());
  setStyleSheet(QStringLiteral("app--FPrincipal { background: white; }"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  MenuBar = new QMenuBar(this);
  MenuBar->setObjectName(QStringLiteral("MenuBar"));
  CriaMenus();
  raiz->setMenuBar(MenuBar);

  Frame1 = new QWidget(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  CriaBarraDeFerramentas();
  raiz->addWidget(Frame1);

  // The below-minimum list on the right, hidden until a product qualifies.
  auto* meio = new QHBoxLayout;
  meio->addStretch(1);
  auto* painel = new QVBoxLayout;
  Label22 = rotulo(this, "Label22", QStringLiteral("Lista de Produtos que estão abaixo da quantidade mínima"));
  Label22->setAlignment(Qt::AlignCenter);
  Label22->setFrameShape(QFrame::Box);
  Text2 = new QPlainTextEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
  CAtualizaQtMin = new QPushButton(QStringLiteral("Atualizar os Dados"), this);
  CAtualizaQtMin->setObjectName(QStringLiteral("CAtualizaQtMin"));
  CImpQtMin = new QPushButton(QStringLiteral("Imprimir"), this);
  CImpQtMin->setObjectName(QStringLiteral("CImpQtMin"));
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(CAtualizaQtMin);
  botoes->addWidget(CImpQtMin);
  painel->addWidget(Label22);
  painel->addWidget(Text2, 1);
  painel->addLayout(botoes);
  meio->addLayout(painel);
  meio->setContentsMargins(8, 8, 8, 8);
  raiz->addLayout(meio, 1);
  for (QWidget* w : {static_cast<QWidget*>(Label22), static_cast<QWidget*>(Text2),
                     static_cast<QWidget*>(CAtualizaQtMin), static_cast<QWidget*>(CImpQtMin)})
    w->hide();
  // As wide as its heading.
  const int larguraLista = Label22->fontMetrics().horizontalAdvance(Label22->text()) + 2 * Label22->frameWidth() + 8;
  Label22->setFixedWidth(larguraLista);
  Text2->setFixedWidth(larguraLista);

  // The status strip.
  Frame2 = new QWidget(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  auto* faixa = new QHBoxLayout(Frame2);
  faixa->setContentsMargins(4, 2, 4, 2);
  Label1 = rotulo(Frame2, "Label1", QStringLiteral("Balcora"));
  Label2 = rotulo(Frame2, "Label2", QStringLiteral("Gestão de Lojas e Controle de Estoque"));
  Label5 = rotulo(Frame2, "Label5", QStringLiteral("Software Balcora"));
  Label23 = rotulo(Frame2, "Label23", QStringLiteral("Estação: Servidor"));
  Label23->setFrameShape(QFrame::Box);
  Label21 = rotulo(Frame2, "Label21", QStringLiteral("2.0"));
  Label15 = rotulo(Frame2, "Label15", QStringLiteral("01/01/2001"));
  Label14 = rotulo(Frame2, "Label14", QStringLiteral("00:00"));
  LabelBackup = rotulo(Frame2, "LabelBackup", QStringLiteral("Realizando Back Up..."));
  LabelBackup->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
  LabelBackup->hide();
  auto* fornecedor = new QVBoxLayout;
  fornecedor->addWidget(Label1);
  fornecedor->addWidget(Label2);
  faixa->addLayout(fornecedor);
  faixa->addStretch(1);
  faixa->addWidget(LabelBackup);
  faixa->addWidget(Label5);
  faixa->addWidget(Label23);
  faixa->addWidget(caixaDoStatus(Frame2, "Label20", QStringLiteral("VERSÃO"), Label21));
  faixa->addWidget(caixaDoStatus(Frame2, "Label13", QStringLiteral("Data"), Label15));
  faixa->addWidget(caixaDoStatus(Frame2, "Label12", QStringLiteral("Hora"), Label14));
  raiz->addWidget(Frame2);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(300);
  connect(Timer1, &QTimer::timeout, this,
          [this] { Label14->setText(store::HoraAgora().toString(QStringLiteral("HH:mm:ss"))); });

  connect(CAtualizaQtMin, &QPushButton::clicked, this, Protegido([this] { CAtualizaQtMin_Click(); }));
  connect(CImpQtMin, &QPushButton::clicked, this, Protegido([this] { CImpQtMin_Click(); }));

  CriaPaineis();

  // However small the window is made, the tool bar and the password panels
  // (with their change area open) show whole.
  int largura = 0;
  for (QWidget* w : Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    largura = qMax(largura, w->geometry().right() + 1);
  Frame1->setMinimumWidth(largura);
  setMinimumSize(std::max({largura, Frame4->width(), Frame3->width()}),
                 MenuBar->sizeHint().height() + Px(1080) + qMax(Frame4->height(), Frame3->height()) +
                     Frame2->sizeHint().height());
}

void FPrincipal::Form_Load() {
  store::LigaAvisoConserto();
  store::DefineJanelaPrincipal({[this] { CarregaLoad(); },
                                [this](const QString& texto) { Label23->setText(texto); },
                                [this] {
                                  if (!Loaded()) return;  // the program is ending
                                  setEnabled(true);
                                  Show();
                                },
                                [this] { MSair_Click(); }});
  Timer1->start();
  // A misspelt group or key, or a line not understood, would leave its
  // delivered value in force unseen.
  if (const QString aviso = store::AvisoInstalacao(); !aviso.isEmpty()) MsgBox(aviso, forms::vbExclamation);
  SequenciaPartida();
}

void FPrincipal::CarregaLoad() { SequenciaPartida(); }

void FPrincipal::AvisaDiariosPostosDeLado() {
  QStringList linhas;
  for (const dao::SetAsideJournal& j : dao::TakeSetAsideJournals())
    linhas << QStringLiteral("O banco de dados '%1' foi posto no lugar (de uma cópia de segurança?) depois que uma "
                             "gravação interrompida deixou ao lado dele o arquivo '%2'. Esse arquivo é de antes da "
                             "troca e não foi aplicado ao banco de dados, que ficou como foi posto; ele foi guardado "
                             "como '%3'.")
                  .arg(QDir::toNativeSeparators(j.database),
                       QDir::toNativeSeparators(j.database + QStringLiteral("-journal")),
                       QDir::toNativeSeparators(j.kept));
  if (!linhas.isEmpty()) MsgBox(linhas.join(store::QuebraLinha), forms::vbExclamation);
}

void FPrincipal::ConfereArquivoDaEstacao() {
  const QString nome = store::CaminhoBanco(store::Pasta::Programa, store::Banco::MDBAux);
  const QString aux = dao::ResolvePath(dao::NativePath(nome));
  const bool falta = aux.isEmpty() || !QFileInfo::exists(aux);  // a link to nothing too
  if (const QString porque = falta ? QString() : store::ArquivoIlegivel(aux); !porque.isEmpty()) {
    // A folder, a FIFO under its name, a file that cannot be read: named,
    // with the shop's other files lost, and nothing starts.
    QStringList texto{store::TextoArquivoIlegivel(aux, porque)};
    if (const QStringList faltam = store::ArquivosQueFaltam(); !faltam.isEmpty())
      texto << store::TextoArquivosQueFaltam(faltam);
    if (const QStringList vazios = store::ArquivosEsvaziados(); !vazios.isEmpty())
      texto << store::TextoArquivosEsvaziados(vazios);
    throw dao::Error(dao::err::CannotOpen, texto.join(store::QuebraLinha), aux);
  }
  if (!falta && !store::ArquivoSemTabelas(aux)) return;
  // It holds the version and the path to the server: without its tables
  // nothing can start. Missing or with no byte, it is a setup cut short's
  // only in a folder that never held a shop's data.
  if (falta) store::FazArquivosQueFaltam();
  else store::RefazArquivosVazios();
  const QString agora = dao::ResolvePath(dao::NativePath(nome));
  const bool aindaFalta = agora.isEmpty() || !QFileInfo::exists(agora);
  if (!aindaFalta && !store::ArquivoSemTabelas(agora)) return;
  // Refused, naming every file the shop lost here, with what to do.
  QStringList faltam = store::ArquivosQueFaltam(), vazios = store::ArquivosEsvaziados();
  if (aindaFalta && !faltam.contains(nome)) faltam.prepend(nome);
  if (!aindaFalta && !vazios.contains(agora)) vazios.prepend(agora);
  QStringList texto;
  if (!faltam.isEmpty()) texto << store::TextoArquivosQueFaltam(faltam);
  if (!vazios.isEmpty()) texto << store::TextoArquivosEsvaziados(vazios);
  throw dao::Error(aindaFalta ? dao::err::FileNotFound : dao::err::UnrecognizedFormat, texto.join(store::QuebraLinha),
                   aindaFalta ? nome : agora);
}

bool FPrincipal::EstoqueDaLojaIlegivel() {
  if (!store::GuardaUmaLoja(store::Pasta::Dados)) return false;
  const QString estoque = dao::ResolvePath(dao::NativePath(store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBEstoque)));
  return estoque.isEmpty() || !QFileInfo::exists(estoque) || store::ArquivoSemTabelas(estoque) ||
         !store::ArquivoIlegivel(estoque).isEmpty();
}

void FPrincipal::NomeiaArquivosDaLoja() {
  const auto novos = [this](const QStringList& arquivos) {
    QStringList n;
    for (const QString& a : arquivos)
      if (!arquivosNomeados_.contains(a)) n << a;
    arquivosNomeados_ += n;
    return n;
  };
  if (const QStringList faltam = novos(store::ArquivosQueFaltam()); !faltam.isEmpty())
    MsgBox(store::TextoArquivosQueFaltam(faltam), forms::vbCritical);
  if (const QStringList vazios = novos(store::ArquivosEsvaziados()); !vazios.isEmpty())
    MsgBox(store::TextoArquivosEsvaziados(vazios), forms::vbCritical);
  QStringList ilegiveis;
  for (const auto& [arquivo, porque] : store::ArquivosIlegiveis())
    if (!novos({arquivo}).isEmpty()) ilegiveis << store::TextoArquivoIlegivel(arquivo, porque);
  if (!ilegiveis.isEmpty()) MsgBox(ilegiveis.join(store::QuebraLinha), forms::vbCritical);
}

// The program's version in the strip: version 10.8.5 shows 10.85.
void FPrincipal::MostraVersao() {
  Label21->setText(QStringLiteral("%1.%2%3").arg(store::VersaoMaior()).arg(store::VersaoMenor()).arg(store::VersaoRevisao()));
}

// The start-up sequence. Its three stretches handle failures each in its
// own way; a failure while the data folder is read rebuilds the schema and
// runs the sequence once more, handling nothing the second time.
void FPrincipal::SequenciaPartida() {
  const QString programa = store::PastaPrograma();
  store::PastaDados = programa;
  arquivosNomeados_.clear();  // told at every start
  ConfereArquivoDaEstacao();
  bool repetindo = false;
  for (;;) {
    dao::Database aux = store::AbreBanco(store::Pasta::Programa, store::Banco::MDBAux);

    try {  // stretch A: the data folder, the schema, the version
      dao::Recordset caminho = aux.OpenRecordset(QStringLiteral("SELECT * FROM Caminho"));
      if (caminho.RecordCount() > 0) {
        const dao::Value v = caminho["Caminho"].value();
        store::PastaDados = v.isNull() ? programa : v.toString();
      } else if (!store::GuardaUmaLoja(store::Pasta::Programa)) {
        // No shop's file here and no path stored: a network station not yet
        // set up, which the activation sends to the set-up. The strip says
        // so, and which program this is, from the start. (A shop's folder
        // that lost its stock file is a server's: the file is named.)
        Label23->setText(QStringLiteral("Estação: REDE LOCAL"));
        MostraVersao();
        return;
      } else {
        store::PastaDados = programa;
      }
      store::PastaDados = store::SemSeparadorFinal(store::PastaDados);
      Label23->setText(maiusculoAparado(store::PastaDados) == maiusculoAparado(programa)
                           ? QStringLiteral("Estação: SERVIDOR")
                           : QStringLiteral("Estação: REDE LOCAL"));
      store::VerificaVersao();
      MostraVersao();
    } catch (const dao::Error&) {
      if (repetindo) throw;
      store::AtualizaBanco();
      repetindo = true;
      continue;
    }
    break;
  }

  // A journal left beside a file put back from a copy was not copied into
  // it (dao::SetAsideStaleJournal): the shop is told, and where it is kept.
  AvisaDiariosPostosDeLado();

  // A shop's file missing (one the first start could not make, a shop at
  // work that lost one) or emptied: told at every start, with what to do.
  NomeiaArquivosDaLoja();

  try {  // stretch B: the shop's stock can be reached
    dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    estoque.OpenRecordset(QStringLiteral("SELECT * FROM Estoque ORDER BY Produto"));
    MQtdeMin_Click();
  } catch (const dao::Error& e) {
    if (repetindo) throw;
    // A shop's folder reached whose stock file cannot be read (named just
    // above) is no path to set up.
    if (e.number() == dao::err::InvalidPath && !EstoqueDaLojaIlegivel()) MostraRede();
    // A damaged stock file (marked damaged by the engine's error) is no
    // reason to skip the daily copy of the sound files, nor to keep quiet:
    // the damage notice below names it, at every start of every station.
    if (e.number() != dao::err::UnrecognizedFormat) return;
  }

  // stretch C: each step on its own
  auto passo = [&](auto&& f) {
    try {
      f();
    } catch (const dao::Error&) {
      if (repetindo) throw;
    }
  };
  // What a commit over several files leaves behind when a station is
  // killed half-way piles up otherwise.
  passo([&] { dao::RemoveStaleSuperJournals(store::ArquivosDosBancos()); });
  passo([&] {
    // The start tells the damage it finds at every start, with its question.
    const store::PerguntaDecidida decidida;
    const store::ResultadoCopia copia = store::BackupDiario();
    if (!copia.pulada.isEmpty()) MsgBox(copia.pulada, forms::vbInformation);
    if (!copia.falhas.isEmpty())
      MsgBox(QStringLiteral("Falha na cópia!!!") + store::QuebraLinha + copia.falhas.join(store::QuebraLinha),
             forms::vbCritical);
    // A file found damaged, here or at work by any station, is told at
    // every start until it is repaired.
    QStringList avisos;
    for (const QString& arquivo : dao::DamagedFiles(store::ArquivosDosBancos()))
      if (std::none_of(copia.danificados.cbegin(), copia.danificados.cend(),
                       [&](const QString& ja) { return QFileInfo(ja) == QFileInfo(arquivo); }))
        avisos << arquivo;
    // The notice, as the copy's failures, offers the window whose menu
    // repairs the file.
    if (!avisos.isEmpty()) MsgBox(store::TextoDanificados(avisos), forms::vbCritical);
    // Told for this start: coming back to this window does not tell it again.
    for (const QString& arquivo : copia.danificados + avisos) store::DanoAvisado(arquivo);
  });
  passo([&] {
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    // A Null symbol cannot be taken: the one in force is compared instead.
    const dao::Value nome =
        store::LeConfiguracao(aux, QStringLiteral("Moeda"), QStringLiteral("Nome"), QStringLiteral("R$"));
    if (!nome.isNull()) store::SimboloMoeda = nome.toString();
    const QString doComputador = SimboloMoedaDoComputador();
    // Without a symbol of its own, the computer has nothing to align the
    // shop's with: the stored one stays and nothing is asked.
    if (doComputador.isEmpty()) return;
    if (maiusculoAparado(doComputador) == maiusculoAparado(store::SimboloMoeda)) return;
    MsgBox(QStringLiteral("A configuração de moeda do seu computador (windows) não é a mesma do sistema! Seu "
                          "computador está em [ ") +
               doComputador + QStringLiteral(" ] e o sistema está em [ ") + store::SimboloMoeda +
               QStringLiteral(" ]. Este sistema irá ajustar automaticamente a moeda dele também para [ ") +
               doComputador +
               QStringLiteral(" ]. Caso não seja esta a moeda que você irá utilizar favor ajustá-la nas "
                              "configurações regionais do seu computador!!!"),
           forms::vbCritical);
    store::GravaConfiguracao(aux, QStringLiteral("Moeda"), QStringLiteral("Nome"), doComputador);
    store::SimboloMoeda = doComputador;
  });
}

// The set-up window that the start-up asks for. At the program's start it
// is loaded at once but shown by the activation that follows the showing of
// this window: shown before, a window manager would lay the maximised main
// window over it.
void FPrincipal::MostraRede() {
  if (isVisible()) {
    forms::Show<store::FRede>();
    return;
  }
  forms::Get<store::FRede>();
  redePendente_ = true;
}

// Every return to the main window refreshes what the other windows read.
void FPrincipal::Form_Activate() {
  auto pula = [](auto&& f) {
    try {
      f();
    } catch (const dao::Error&) {
    }
  };
  pula([this] {
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    const dao::Value edit1 = store::LeConfiguracao(aux, QStringLiteral("VUEdit"), QStringLiteral("Edit1"), 0);
    if (edit1.isNull()) return;
    MarcaVUEdit(edit1.toInt() != 0);
    store::PermiteEditarVU = quint8(edit1.toInt());
  });
  store::CodCaixa = 0;
  pula([] {
    dao::Database f = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
    dao::Recordset cx = f.OpenRecordset(QStringLiteral("SELECT * FROM Cx WHERE Fechou = 0"));
    if (cx.RecordCount() == 0) return;
    cx.MoveLast();
    store::CodCaixa = qint32(cx["Cod"].toInt());
    if (!cx["Nome"].isNull()) store::NomeCaixa = cx["Nome"].toString();
  });
  Frame4->Recolhe();
  Label15->setText(store::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
  Label14->setText(store::HoraAgora().toString(QStringLiteral("HH:mm:ss")));
  setEnabled(true);

  try {  // the shop's databases must be reachable
    dao::Database estoque = store::AbreBancoEntregue(store::Pasta::Dados, store::Banco::MDBEstoque);
    estoque.OpenRecordset(QStringLiteral("Estoque"));
    estoque.OpenRecordset(QStringLiteral("Vendas"));
    avisouRede_ = false;
  } catch (const dao::Error& e) {
    // A damaged file is named, with its repair, rather than blamed on the
    // path; its message offers the window of the repair.
    // Told once for each opening of the set-up window: a message box takes
    // the focus from the main window and gives it back as it closes, so
    // each return of the focus to the main window, while the set-up window
    // is open, only brings the set-up window forward again.
    // A damage is told once (its notice, or this), not at every return to
    // this window.
    const bool redeAberta = forms::IsLoaded<store::FRede>() && forms::Instance<store::FRede>().isVisible();
    if (!redeAberta) avisouRede_ = false;
    const bool danificado = e.description().contains(store::AvisoConserto());
    // A shop's folder that lost its stock file, or holds it emptied, was
    // reached: the path is right, and the file is named with what to do
    // (at the start, or now), not the set-up.
    if (!danificado && EstoqueDaLojaIlegivel()) {
      NomeiaArquivosDaLoja();
      redePendente_ = false;
      return;
    }
    if (danificado) {
      store::AvisaDanoUmaVez(e);
    } else if (!avisouRede_) {
      avisouRede_ = true;
      if (e.number() == dao::err::UnrecognizedFormat) MsgBox(e.description(), forms::vbCritical);
      else MsgBox(QStringLiteral("Você deve configurar o caminho da rede !!!"));
    }
    redePendente_ = false;
    if (!danificado) forms::Show<store::FRede>();
    return;
  }

  Maximize();
  MarcaIdioma();
  pula([] {
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    const dao::Value nome =
        store::LeConfiguracao(aux, QStringLiteral("Moeda"), QStringLiteral("Nome"), QStringLiteral("R$"));
    if (!nome.isNull()) store::SimboloMoeda = nome.toString();  // a Null symbol leaves the one in force
  });
  pula([] {
    dao::Database f = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
    const dao::Value hab = store::LeConfiguracao(f, QStringLiteral("CxAux"), QStringLiteral("Hab"), 0);
    if (!hab.isNull()) store::CaixaHabilitado = quint8(hab.toInt());
  });
  MarcaCaixa(store::CaixaHabilitado);
  if (redePendente_) {
    redePendente_ = false;
    if (forms::IsLoaded<store::FRede>()) forms::Show<store::FRede>();
  }
}

void FPrincipal::MostraPainelQtdeMinima() {
  for (QWidget* w : {static_cast<QWidget*>(Label22), static_cast<QWidget*>(Text2),
                     static_cast<QWidget*>(CAtualizaQtMin), static_cast<QWidget*>(CImpQtMin)})
    w->show();
}

void FPrincipal::MQtdeMin_Click() {
  const ListaQtdeMinima lista = MontaListaQtdeMinima();
  if (lista.algumListado) MostraPainelQtdeMinima();
  Text2->setPlainText(lista.texto);
}

void FPrincipal::CAtualizaQtMin_Click() {
  Text2->clear();
  try {
    MQtdeMin_Click();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível ler o estoque: ") + e.description(), forms::vbCritical);
    return;
  }
  MsgBox(QStringLiteral(" Atualizado com Sucesso!!!"), forms::vbOKOnly, QStringLiteral("Balcora"));
}

void FPrincipal::CImpQtMin_Click() {
  try {
    auto& impressora = print::DefaultPrinter();
    impressora.Print(Text2->toPlainText());
    impressora.EndDoc();
  } catch (const print::PrintError& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FPrincipal::MSugRep_Click() {
  try {
    PreencheSugestaoReposicao();
    print::Reports().Run(store::CaminhoArquivo(store::PastaDados, QStringLiteral("RptSugRep.rpt")),
                         store::CaminhoBanco(store::Pasta::Programa, store::Banco::Relatorios));
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível preparar o relatório: ") + e.description(), forms::vbCritical);
  } catch (const print::PrintError& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

}  // namespace app
