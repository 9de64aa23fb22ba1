#include "app/PainelSenha.h"

#include "app/Interacao.h"
#include "platform/dao/Database.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Form.h"
#include "platform/forms/Width.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Instalacao.h"
#include "store/Pastas.h"
#include "store/Senha.h"

namespace app {

using forms::MsgBox;

namespace {

constexpr int kTamanhoMaximo = 30;

// The panel's places, in twips, a fourth larger than designed so that
// today's fonts fit.
constexpr int Pp(int twips) { return twips / 12; }

dao::Recordset UltimaLinha(dao::Database& aux, const QString& tabela) {
  dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM ") + tabela);
  if (rs.RecordCount() == 0) {
    rs.AddNew();
    rs[tabela] = store::HashSenha(store::SenhaPadrao());
    rs.Update();
  }
  rs.MoveLast();
  return rs;
}

QString TextoDoCampo(const dao::Value& v) { return v.isNull() ? QString() : v.toString(); }

QLineEdit* caixaDeSenha(QWidget* parent, const char* nome) {
  auto* t = new QLineEdit(parent);
  t->setObjectName(QLatin1String(nome));
  t->setEchoMode(QLineEdit::Password);
  forms::LimitWidth(t, kTamanhoMaximo);
  return t;
}

QLabel* rotuloBranco(QWidget* parent, const QString& texto) {
  auto* l = new QLabel(texto, parent);
  l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  return l;
}

QPushButton* botao(QWidget* parent, const QString& texto) {
  auto* b = new QPushButton(texto, parent);
  b->setStyleSheet(QStringLiteral("QPushButton { background: #e8e8e8; color: black; }"));
  return b;
}

}  // namespace

QString SenhaGravada(const QString& tabela) {
  dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
  dao::Recordset rs = UltimaLinha(aux, tabela);
  return TextoDoCampo(rs[tabela].value());
}

PainelSenha::PainelSenha(QWidget* parent, const QString& titulo, const QColor& fundo, const QString& tabela,
                         int alturaFechada, int alturaAberta)
    : QGroupBox(titulo, parent), tabela_(tabela), alturaFechada_(alturaFechada), alturaAberta_(alturaAberta) {
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("app--PainelSenha { background: %1; border: 1px solid black; margin-top: 0px; "
                               "padding-top: 18px; font-size: 12pt; font-weight: bold; }"
                               "app--PainelSenha::title { color: white; subcontrol-origin: padding; left: 8px; top: 2px; }"
                               "QLabel, QPushButton, QLineEdit { font-size: 9pt; font-weight: normal; }"
                               "QLineEdit { lineedit-password-character: 43; }")
                    .arg(fundo.name()));

  LabelDigite = rotuloBranco(this, QStringLiteral("Digite a Senha"));
  LabelDigite->setGeometry(Pp(240), Pp(480), Pp(1095), Pp(255) + 2);
  Senha = caixaDeSenha(this, "Senha");
  Senha->setGeometry(Pp(1560), Pp(480), Pp(2895), Pp(285) + 4);
  CCancelar = botao(this, QStringLiteral("&Cancelar"));
  CCancelar->setGeometry(Pp(1560), Pp(840), Pp(1455), Pp(255) + 6);
  COk = botao(this, QStringLiteral("&Ok"));
  COk->setGeometry(Pp(3000), Pp(840), Pp(1455), Pp(255) + 6);
  CVazio = botao(this, QString());
  CVazio->setGeometry(Pp(1560), Pp(1140), Pp(1455), Pp(255) + 6);
  CModificar = botao(this, QStringLiteral("&Modificar a Senha"));
  CModificar->setGeometry(Pp(3000), Pp(1140), Pp(1455), Pp(255) + 6);

  Area = new QWidget(this);
  Area->setGeometry(Pp(360), Pp(1560), Pp(4215), Pp(390) + Pp(285) + 4);  // down to the new password box
  LabelAtual = rotuloBranco(Area, QStringLiteral("Senha Atual"));
  LabelAtual->setGeometry(0, 0, Pp(975) + 10, Pp(255) + 2);
  Atual = caixaDeSenha(Area, "Atual");
  Atual->setGeometry(Pp(1200), 0, Pp(2895), Pp(285) + 4);
  LabelNova = rotuloBranco(Area, QStringLiteral("Nova Senha"));
  LabelNova->setGeometry(0, Pp(390), Pp(975) + 10, Pp(255) + 2);
  Nova = caixaDeSenha(Area, "Nova");
  Nova->setGeometry(Pp(1200), Pp(390), Pp(2895), Pp(285) + 4);
  CVoltar = botao(this, QStringLiteral("&Cancelar"));
  CVoltar->setGeometry(Pp(1560), Pp(2280), Pp(1455), Pp(255) + 6);
  CAplicar = botao(this, QStringLiteral("&Aplicar"));
  CAplicar->setGeometry(Pp(3000), Pp(2280), Pp(1455), Pp(255) + 6);

  resize(Pp(4815), Pp(alturaAberta_) + 6);
  connect(COk, &QPushButton::clicked, this, Protegido([this] { Confere(); }));
  connect(CCancelar, &QPushButton::clicked, this, &QWidget::hide);
  connect(CModificar, &QPushButton::clicked, this, &PainelSenha::AbreArea);
  connect(CVoltar, &QPushButton::clicked, this, &PainelSenha::FechaArea);
  connect(CAplicar, &QPushButton::clicked, this, Protegido([this] { Aplica(); }));
  hide();
}

// The area is shown or hidden together with the panel's height, so that
// its boxes cannot take the focus while they are cut off.
void PainelSenha::defineAltura(int twips) {
  areaAberta_ = twips >= alturaAberta_;
  for (QWidget* w : {Area, static_cast<QWidget*>(CVoltar), static_cast<QWidget*>(CAplicar)})
    w->setVisible(areaAberta_);
  resize(Pp(4815), Pp(twips) + 6);
}

void PainelSenha::Pede() {
  // The panel lies on its window, which another window may cover; without
  // a window manager the user could not bring it forward himself.
  if (auto* janela = qobject_cast<forms::Form*>(window())) forms::Show(*janela);
  show();
  raise();
  forms::SetFocus(Senha);
}

void PainelSenha::Confere() {
  {
    dao::Database aux;
    dao::Recordset rs;
    QString gravada;
    try {
      aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
      rs = UltimaLinha(aux, tabela_);
      gravada = TextoDoCampo(rs[tabela_].value());
    } catch (const dao::Error& e) {
      // Nothing guarded opens without the password checked; the box says
      // it is the password that could not be read, and the panel stays as
      // typed for another try once the file is repaired.
      if (e.number() != dao::err::UnrecognizedFormat) throw;
      store::AvisaLeituraDanificada(e, QStringLiteral("a senha de acesso"));
      return;
    }
    // A blank field is left as it is: "Modificar a Senha" accepts an empty
    // current password then and stores a new one.
    if (store::AparaEspacos(gravada).isEmpty()) return;
    if (!store::ConfereSenha(Senha->text(), gravada)) {
      MsgBox(QStringLiteral("Senha inválida!!!"), forms::vbCritical);
      Senha->clear();
      forms::SetFocus(Senha);
      return;
    }
    store::RefazSenhaGuardada(rs, tabela_, Senha->text(), gravada);
  }
  hide();
  Senha->clear();
  if (AoAceitar) AoAceitar();
}

void PainelSenha::AbreArea() {
  defineAltura(alturaAberta_);
  forms::SetFocus(Atual);
}

void PainelSenha::FechaArea() { defineAltura(alturaFechada_); }

void PainelSenha::Aplica() {
  const QString atual = Atual->text();
  const QString nova = Nova->text();
  try {
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    dao::Recordset rs = UltimaLinha(aux, tabela_);
    const dao::Value anterior = rs[tabela_].value();
    if (!store::ConfereSenha(atual, TextoDoCampo(anterior))) {
      MsgBox(QStringLiteral("Senha Atual Inválida!!!"), forms::vbCritical);
      forms::SetFocus(Atual);
      Atual->clear();
      Nova->clear();
      return;
    }
    // Only a form that gives the typed password back is stored: a password
    // the panel would then refuse would lock the shop out of its windows.
    const QString forma = store::HashSenha(nova);
    bool confere = store::ConfereSenha(nova, forma);
    if (confere) {
      rs.Edit();
      rs[tabela_] = forma;
      rs.Update();
      dao::Recordset lida = UltimaLinha(aux, tabela_);
      confere = store::ConfereSenha(nova, TextoDoCampo(lida[tabela_].value()));
      if (!confere) {  // the file did not keep it as written: the old one stays
        lida.Edit();
        lida[tabela_] = anterior;
        lida.Update();
      }
    }
    if (!confere) {
      MsgBox(QStringLiteral("Esta senha não pode ser usada, pois não seria aceita depois de gravada. "
                            "A senha anterior continua valendo. Digite outra senha!!!"),
             forms::vbCritical);
      Nova->clear();
      forms::SetFocus(Nova);
      return;
    }
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível gravar a nova senha: %1 A senha anterior continua valendo!!!")
               .arg(e.description()),
           forms::vbCritical);
    return;
  }
  MsgBox(QStringLiteral("Senha Atualizada com Sucesso!!!"), forms::vbInformation);
  Atual->clear();
  Nova->clear();
  FechaArea();
  Senha->clear();
  forms::SetFocus(Senha);
}

}  // namespace app
