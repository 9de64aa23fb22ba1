/*
 * Builds the installation launcher's frameless window and links its choices to starting setup
 * programs. CreateControls lays out a gradient background, a title and a panel with three choice
 * rows made by one lambda. Clique filters tie labels to the same handlers as the buttons.
 * Posiciona places the pieces again on activation and on every resize. The handlers start programs
 * through Inicia, which calls the replaceable IniciaPrograma hook and reports failures, then end
 * through the replaceable Encerra hook.
 */
#include "launcher/FIniciaCD.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/forms/Dialogs.h"

namespace launcher {

namespace {

// Twips to pixels at 15 per pixel, by integer division: 11640 gives 776, 8025 gives 535.
constexpr int Px(int twips) { return twips / 15; }

const QString kTitulo = QStringLiteral("Instalação do Sistema Balcora");

// Runs `acao` when the label is clicked, as the buttons beside it do.
class Clique : public QObject {
 public:
  // Parented to the target, so the filter is deleted with it.
  Clique(QWidget* alvo, std::function<void()> acao) : QObject(alvo), acao_(std::move(acao)) {
    alvo->installEventFilter(this);
    alvo->setCursor(Qt::PointingHandCursor);
  }

 protected:
  // Only a left-button release runs the action, and it is consumed. Every other event passes on
  // untouched.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      acao_();
      return true;
    }
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> acao_;
};

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
  auto* l = new QLabel(texto, pai);
  l->setObjectName(QLatin1String(nome));
  return l;
}

QFont corsiva(double pontos) {
  QFont f(QStringLiteral("Monotype Corsiva"));
  f.setStyleHint(QFont::Serif);
  f.setPointSizeF(pontos);
  f.setBold(true);
  f.setItalic(true);
  return f;
}

// The background: a soft blue fading into white.
QPixmap fundo() {
  // A fixed 400x300 picture; I1 stretches it with setScaledContents.
  QPixmap p(400, 300);
  QPainter g(&p);
  QLinearGradient grad(0, 0, 0, 300);
  grad.setColorAt(0, QColor(0xd6, 0xe6, 0xf8));
  grad.setColorAt(1, Qt::white);
  g.fillRect(p.rect(), grad);
  return p;
}

QLabel* icone(QWidget* pai, const char* nome, QStyle::StandardPixmap qual) {
  auto* l = new QLabel(pai);
  l->setObjectName(QLatin1String(nome));
  // A 40-pixel icon in a 44-pixel label leaves a 2-pixel margin.
  l->setPixmap(pai->style()->standardIcon(qual).pixmap(40, 40));
  l->setFixedSize(44, 44);
  return l;
}

}  // namespace

// A function-local static, made on first use. Assigning through the returned reference replaces
// the hook for the rest of the process, as the tests do.
std::function<void()>& Encerra() {
  static std::function<void()> encerra = [] { QCoreApplication::exit(0); };
  return encerra;
}

std::function<shell::Result(const QString&)>& IniciaPrograma() {
  static std::function<shell::Result(const QString&)> inicia = [](const QString& programa) {
    return shell::StartProgram(programa);
  };
  return inicia;
}

// Both paths hang off the fixed Setup folder, not the launcher's own location.
QString ProgramaServidor() { return shell::FixedFolder(shell::Folder::Setup) + QStringLiteral("/Servidor.EXE"); }

QString ProgramaEstacao() { return shell::FixedFolder(shell::Folder::Setup) + QStringLiteral("/SETUP.EXE"); }

void FIniciaCD::CreateControls() {
  setObjectName(QStringLiteral("FIniciaCD"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  resize(Px(11640), Px(8025));

  I1 = rotulo(this, "I1", {});
  I1->setPixmap(fundo());
  I1->setScaledContents(true);

  Label2 = rotulo(this, "Label2", QStringLiteral("Módulo de Instalação do Sistema Balcora"));
  Label2->setFont(corsiva(24));
  Label2->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
  Label2->setAlignment(Qt::AlignCenter);

  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::StyledPanel);
  Frame1->setAutoFillBackground(true);
  // At least 489x481 pixels; Posiciona also keeps the panel at this size or larger.
  Frame1->setMinimumSize(Px(7335), Px(7215));
  auto* painel = new QVBoxLayout(Frame1);
  painel->setContentsMargins(14, 8, 14, 8);
  painel->setSpacing(6);

  Label3 = rotulo(Frame1, "Label3", QStringLiteral("Software Balcora"));
  Label3->setFont(corsiva(26.25));
  Label3->setStyleSheet(QStringLiteral("color: navy;"));
  Label3->setAlignment(Qt::AlignCenter);
  painel->addWidget(Label3);

  // Builds one choice row: a framed icon aligned to the top, then a column with the button and an
  // optional word-wrapped description. The member pointers are passed by reference so the lambda
  // fills them. A null descricao skips the description.
  auto escolha = [this, painel](QFrame*& frame, const char* nomeFrame, QLabel*& imagem, const char* nomeImagem,
                                QStyle::StandardPixmap pixmap, QPushButton*& botao, const char* nomeBotao,
                                const QString& texto, QLabel** descricao, const char* nomeDescricao,
                                const QString& textoDescricao) {
    frame = new QFrame(Frame1);
    frame->setObjectName(QLatin1String(nomeFrame));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* linha = new QHBoxLayout(frame);
    linha->setContentsMargins(8, 4, 8, 4);
    imagem = icone(frame, nomeImagem, pixmap);
    linha->addWidget(imagem, 0, Qt::AlignTop);
    auto* coluna = new QVBoxLayout;
    botao = new QPushButton(texto, frame);
    botao->setObjectName(QLatin1String(nomeBotao));
    botao->setFont(corsiva(18));
    coluna->addWidget(botao);
    if (descricao) {
      *descricao = rotulo(frame, nomeDescricao, textoDescricao);
      (*descricao)->setWordWrap(true);
      coluna->addWidget(*descricao);
    }
    linha->addLayout(coluna, 1);
    painel->addWidget(frame);
  };
  escolha(Frame2, "Frame2", Image1, "Image1", QStyle::SP_DriveCDIcon, CInstalar, "CInstalar",
          QStringLiteral("Instalar o Software"), &Label8, "Label8",
          QStringLiteral("Esta opção é para a utilização em apenas uma máquina ou para a instalação da primeira "
                         "máquina da rede local."));
  escolha(Frame3, "Frame3", Image3, "Image3", QStyle::SP_DriveNetIcon, CRede, "CRede",
          QStringLiteral("Instalar Ponto de Rede"), &Label9, "Label9",
          QStringLiteral("Após instalado o Servidor, esta opção poderá ser executada individualmente em cada ponto "
                         "de rede para a instalação."));
  escolha(Frame4, "Frame4", Image2, "Image2", QStyle::SP_DialogCloseButton, CSair, "CSair", QStringLiteral("Sair"),
          nullptr, nullptr, {});

  Label5 = rotulo(Frame1, "Label5", QStringLiteral("AGUARDE, CARREGANDO..."));
  QFont f5 = Label5->font();
  f5.setPointSize(12);
  f5.setBold(true);
  Label5->setFont(f5);
  Label5->setStyleSheet(QStringLiteral("color: #006400; background: #e0e0e0;"));
  Label5->setAlignment(Qt::AlignCenter);
  // Hidden until CInstalar_Click shows it.
  Label5->hide();
  painel->addWidget(Label5);

  Label7 = rotulo(Frame1, "Label7",
                  QStringLiteral("Aviso: Caso ocorra alguma falha durante o processo de instalação, você deve entrar "
                                 "em contato conosco para podermos efetuar o devido suporte gratuitamente."));
  QFont f7 = Label7->font();
  f7.setPointSizeF(9.75);
  f7.setBold(true);
  Label7->setFont(f7);
  Label7->setStyleSheet(QStringLiteral("color: #404040;"));
  Label7->setWordWrap(true);
  painel->addWidget(Label7);

  Line1 = new QFrame(Frame1);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->setFrameShape(QFrame::HLine);
  painel->addWidget(Line1);

  Text1 = new QPlainTextEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);
  Text1->setFrameShape(QFrame::NoFrame);
  Text1->setPlainText(QStringLiteral("Suporte à instalação: pelo telefone e pelo e-mail do folheto que acompanha "
                                     "este disco, em dias úteis, das 8h às 18h."));
  // Three text lines plus 8 pixels for the frame, so the contact text never scrolls.
  Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() * 3 + 8);
  painel->addWidget(Text1);

  Label6 = rotulo(Frame1, "Label6", QStringLiteral("Balcora Sistemas para o Comércio"));
  Label6->setAlignment(Qt::AlignCenter);
  painel->addWidget(Label6);

  // Twins of the two buttons, right of the panel; never shown.
  Label1 = rotulo(this, "Label1", QStringLiteral("Instalar o Software"));
  Label1->hide();
  Label4 = rotulo(this, "Label4", QStringLiteral("Instalar Ponto de Rede"));
  Label4->hide();

  connect(CInstalar, &QPushButton::clicked, this, &FIniciaCD::CInstalar_Click);
  connect(CRede, &QPushButton::clicked, this, &FIniciaCD::CRede_Click);
  connect(CSair, &QPushButton::clicked, this, &FIniciaCD::CSair_Click);
  // Descriptions and hidden twins run the same handlers as their buttons; the title leaves.
  new Clique(Label8, [this] { CInstalar_Click(); });
  new Clique(Label1, [this] { CInstalar_Click(); });
  new Clique(Label9, [this] { CRede_Click(); });
  new Clique(Label4, [this] { CRede_Click(); });
  new Clique(Label2, [this] { CSair_Click(); });
}

void FIniciaCD::Form_Load() { setWindowState(windowState() | Qt::WindowMaximized); }

void FIniciaCD::Form_Activate() { Posiciona(); }

void FIniciaCD::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  Posiciona();
}

// Closing the window by the desktop leaves the launcher as "Sair" does.
void FIniciaCD::closeEvent(QCloseEvent* e) {
  // The base may refuse the close; only an accepted close ends the launcher.
  Form::closeEvent(e);
  if (e->isAccepted()) Encerra()();
}

// The picture covers the window and the panel stands in its middle.
void FIniciaCD::Posiciona() {
  I1->setGeometry(0, 0, width(), height());
  // Keeps the stretched picture beneath every sibling.
  I1->lower();
  const int titulo = Label2->sizeHint().height();
  Label2->setGeometry(0, 8, width(), titulo);
  // The panel never shrinks below its minimum, even when sizeHint is smaller.
  const QSize tamanho = Frame1->sizeHint().expandedTo(Frame1->minimumSize());
  Frame1->resize(tamanho);
  // The panel's design height is 7215 twips, so 3500 above the middle
  // centres it; a taller panel still stays below the title and on screen.
  const int topo = qBound(titulo + 12, height() / 2 - Px(3500), qMax(titulo + 12, height() - tamanho.height()));
  // The left edge uses the same 233-pixel half width, clamped at the window's left.
  Frame1->move(qMax(0, width() / 2 - Px(3500)), topo);
  // The hidden twins sit 12 pixels right of the panel, 120 and 220 pixels below its top.
  Label1->move(Frame1->geometry().right() + 12, Frame1->y() + 120);
  Label4->move(Frame1->geometry().right() + 12, Frame1->y() + 220);
}

bool FIniciaCD::Inicia(const QString& programa) {
  // The Result tests true on success; on failure its error text opens the message.
  const shell::Result r = IniciaPrograma()(programa);
  if (r) return true;
  forms::MsgBox(r.error + QStringLiteral("\r\n\r\nVerifique se o disco de instalação está completo e tente "
                                         "novamente; se o problema continuar, entre em contato conosco."),
                forms::vbCritical, kTitulo);
  return false;
}

// The server's setup first, then the station's; when the first one can't
// start, the second is not started either, and the launcher stays open.
void FIniciaCD::CInstalar_Click() {
  Label5->show();
  // Lets the waiting label paint before the start call.
  QApplication::processEvents();
  // Short-circuit: a failed server start skips the station. Either failure hides the label and
  // leaves the window open, though a started server program is not undone.
  if (!Inicia(ProgramaServidor()) || !Inicia(ProgramaEstacao())) {
    Label5->hide();
    return;
  }
  Encerra()();
}

void FIniciaCD::CRede_Click() {
  // On failure the message has been shown and the launcher stays open.
  if (!Inicia(ProgramaEstacao())) return;
  Encerra()();
}

void FIniciaCD::CSair_Click() { Encerra()(); }

}  // namespace launcher
