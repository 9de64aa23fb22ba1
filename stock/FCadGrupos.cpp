#include "FCadGrupos.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "store/Escolhido.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace stock {

using forms::MsgBox;

namespace {

QPushButton* botao(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

// Keys typed into an open cell go through the list's typing rules; a
// name typed while the rules refuse it is not stored.
class DelegadoDaLista : public QStyledItemDelegate {
 public:
  DelegadoDaLista(forms::DBGrid* grade, std::function<void(int&)> regra, std::function<bool()> aceita)
      : QStyledItemDelegate(grade), regra_(std::move(regra)), aceita_(std::move(aceita)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* caixa = qobject_cast<QLineEdit*>(editor)) {
      caixa->setMaxLength(150);
      forms::OnKeyPress(caixa, regra_);
    }
    return editor;
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (!aceita_()) return;
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  std::function<void(int&)> regra_;
  std::function<bool()> aceita_;
};

void maiuscula(int& KeyAscii) {
  if (KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii -= 32;
}

// A group's subgroups by its code; one stored without a code (as older
// files hold them) by the group's name.
const QString SubGruposDoGrupo =
    QStringLiteral("SELECT * FROM SubGrupo WHERE CodGrupo = ? OR (CodGrupo IS NULL AND Grupo = ?) ORDER BY Nome");
// A list of no subgroup: a name none bears.
const QString NenhumSubGrupo = QStringLiteral("SELECT * FROM SubGrupo WHERE Nome = ?");
const QString SemGrupo(33, QLatin1Char('-'));
const QString GrupoEscolhido = QStringLiteral("o grupo escolhido");

// A write the file refused (another station's lock held too long, a
// damaged file) is told: the list read again afterwards shows the user
// what the file holds, never a change that was not stored.
bool escreve(const QString& oQue, const std::function<void()>& escrita) {
  try {
    escrita();
    return true;
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível %1!!!").arg(oQue) + store::QuebraLinha + e.description(), forms::vbCritical);
    return false;
  }
}

// The name the file holds for the group of that code; none when it is gone.
std::optional<QString> NomeDoGrupo(dao::Database& db, const dao::Value& cod) {
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Nome FROM Grupo WHERE Cod = ?"), {cod});
  if (rs.Eof()) return std::nullopt;
  const dao::Value nome = rs.value(0);
  return nome.isNull() ? QString() : nome.toString();
}

// The list read again from the file; a read that fails is told.
void relista(forms::DataControl* data, const QString& oQue) {
  try {
    data->Refresh();
  } catch (const dao::Error& e) {
    store::AvisaFalhaDeLeitura(e, oQue);
  }
}

}  // namespace

FCadGrupos::FCadGrupos() {
  SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false, .centred = true});
}

void FCadGrupos::CreateControls() {
  setObjectName(QStringLiteral("FCadGrupos"));
  SetCaption(QStringLiteral("Cadastro de Grupos e SubGrupos"));
  auto* raiz = new QVBoxLayout(this);

  // A frame with its list on the left and its three buttons on the right.
  auto quadro = [this, raiz](const QString& titulo, const char* nomeFrame, forms::DataControl*& data,
                             forms::DBGrid*& grade, const char* nomeData, const char* nomeGrade,
                             const QString& coluna, std::initializer_list<std::pair<QPushButton**, QStringList>> botoes) {
    auto* frame = new QGroupBox(titulo, this);
    frame->setObjectName(QLatin1String(nomeFrame));
    data = new forms::DataControl(frame);
    data->setObjectName(QLatin1String(nomeData));
    data->hide();
    grade = new forms::DBGrid(frame);
    grade->setObjectName(QLatin1String(nomeGrade));
    grade->SetDataSource(data);
    grade->SetColumns({{coluna, QStringLiteral("Nome"), QString(), 360}});
    grade->SetAllowUpdate(true);
    grade->SetAllowAddNew(false);
    grade->SetAllowDelete(false);
    auto* h = new QHBoxLayout(frame);
    h->addWidget(grade, 1);
    auto* v = new QVBoxLayout;
    for (const auto& [b, texto] : botoes) {
      *b = botao(frame, texto[0].toLatin1().constData(), texto[1]);
      v->addWidget(*b);
    }
    v->addStretch(1);
    h->addLayout(v);
    raiz->addWidget(frame, 1);
    return frame;
  };
  Frame1 = quadro(QStringLiteral(" CADASTRO DE GRUPOS "), "Frame1", Data1, DBGrid1, "Data1", "DBGrid1",
                  QStringLiteral("Grupo"),
                  {{&CAddGrupo, {QStringLiteral("CAddGrupo"), QStringLiteral("&Adicionar Grupo")}},
                   {&CDelGrupo, {QStringLiteral("CDelGrupo"), QStringLiteral("&Remover Grupo")}},
                   {&CSalvarGrupo, {QStringLiteral("CSalvarGrupo"), QStringLiteral("&Salvar Grupo")}}});
  Frame2 = quadro(QStringLiteral(" SUBGRUPOS  "), "Frame2", Data2, DBGrid2, "Data2", "DBGrid2",
                  QStringLiteral("SubGrupo"),
                  {{&CAddSub, {QStringLiteral("CAddSub"), QStringLiteral("&Adicionar SubGrupo")}},
                   {&CDelSub, {QStringLiteral("CDelSub"), QStringLiteral("&Remover SubGrupo")}},
                   {&CSalvaSub, {QStringLiteral("CSalvaSub"), QStringLiteral("&Salvar SubGrupo")}}});

  CSair = botao(this, "CSair", QStringLiteral("&Sair"));
  raiz->addWidget(CSair, 0, Qt::AlignRight);

  DBGrid1->setItemDelegate(new DelegadoDaLista(
      DBGrid1, [this](int& k) { DBGrid1_KeyPress(k); }, [this] { return ModoEdicao != 0; }));
  DBGrid2->setItemDelegate(new DelegadoDaLista(
      DBGrid2, [this](int& k) { DBGrid2_KeyPress(k); }, [] { return true; }));
  forms::OnKeyPress(DBGrid1, [this](int& k) { DBGrid1_KeyPress(k); });
  forms::OnKeyPress(DBGrid2, [this](int& k) { DBGrid2_KeyPress(k); });
  forms::OnLostFocus(DBGrid1, [this] { GrupoAtual = DBGrid1->Text(); });
  connect(DBGrid1, &forms::DBGrid::RowColChange, this, [this](int, int) { DBGrid1_RowColChange(); });
  connect(Data1, &forms::DataControl::Reopened, this, [this] { DBGrid1_RowColChange(); });

  connect(CAddGrupo, &QPushButton::clicked, this, &FCadGrupos::CAddGrupo_Click);
  connect(CDelGrupo, &QPushButton::clicked, this, &FCadGrupos::CDelGrupo_Click);
  connect(CSalvarGrupo, &QPushButton::clicked, this, &FCadGrupos::CSalvarGrupo_Click);
  connect(CAddSub, &QPushButton::clicked, this, &FCadGrupos::CAddSub_Click);
  connect(CDelSub, &QPushButton::clicked, this, &FCadGrupos::CDelSub_Click);
  connect(CSalvaSub, &QPushButton::clicked, this, &FCadGrupos::CSalvaSub_Click);
  connect(CSair, &QPushButton::clicked, this, &FCadGrupos::CSair_Click);
  setFixedSize(560, 560);
}

void FCadGrupos::Form_Load() {
  store::FormPronto = true;
  // The cursors start as designed: every group, every subgroup.
  Data1->RecordSource = QStringLiteral("Grupo");
  Data1->Parameters.clear();
  Data2->RecordSource = QStringLiteral("SubGrupo");
  Data2->Parameters.clear();
}

void FCadGrupos::Form_Activate() {
  try {
    // The subgroup cursor points at the file before the group cursor's
    // re-read can give it a query.
    Data2->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBAux);
    Data1->DatabaseName = Data2->DatabaseName;
    Data1->Refresh();
    Data2->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível abrir o cadastro de grupos!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical);
  }
}

void FCadGrupos::DBGrid1_RowColChange() {
  GrupoAtual.clear();
  CodGrupoAtual = 0;
  if (!store::FormPronto || !Data1->IsOpen() || Data1->Recordset().RecordCount() == 0) return;
  const int row = Data1->CurrentRow();
  if (row < 0 && Data1->GoneRowDropped()) {
    // The group chosen was found gone and none is chosen in its place: no
    // group's subgroups are listed, to be acted on as its.
    MostraSubGrupos(false);
    return;
  }
  if (row < 0 || row >= Data1->Recordset().RecordCount()) return;
  try {
    const dao::Value nome = Data1->Recordset()["Nome"].value();
    const dao::Value cod = Data1->Recordset()["Cod"].value();
    GrupoAtual = nome.isNull() ? QString() : nome.toString();
    CodGrupoAtual = cod.isNull() ? 0 : cod.toInt();
  } catch (const dao::Error&) {
    // A group deleted elsewhere, or a row marked damaged: no group's
    // subgroups are listed, never those of the group chosen before.
    MostraSubGrupos(false);
    return;
  }
  MostraSubGrupos();
}

void FCadGrupos::MostraSubGrupos(bool doGrupo) {
  if (Data2->DatabaseName.isEmpty()) return;
  if (doGrupo) {
    Data2->RecordSource = SubGruposDoGrupo;
    Data2->Parameters = {CodGrupoAtual, GrupoAtual};
  } else {
    Data2->RecordSource = NenhumSubGrupo;
    Data2->Parameters = {SemGrupo};
  }
  try {
    Data2->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FCadGrupos::DBGrid1_KeyPress(int& KeyAscii) {
  if (ModoEdicao == 0) {
    KeyAscii = 0;
    MsgBox(QStringLiteral("Para alterar dados você deve clicar no botão <Editar>"));
    return;
  }
  maiuscula(KeyAscii);
}

void FCadGrupos::DBGrid2_KeyPress(int& KeyAscii) { maiuscula(KeyAscii); }

void FCadGrupos::CAddGrupo_Click() {
  store::FormPronto = false;
  const bool incluido = escreve(QStringLiteral("incluir o grupo"), [this] {
    Data1->UpdateRecord();
    Data1->Database().Execute(QStringLiteral("INSERT INTO Grupo (Nome) VALUES (?)"), {QString(QLatin1String(""))});
  });
  Data1->RecordSource = QStringLiteral("SELECT * FROM Grupo ORDER BY Nome");
  relista(Data1, QStringLiteral("a lista de grupos"));
  if (!incluido) {
    // No new row to type into: the list stays as the file holds it, with
    // the subgroups of its current group.
    store::FormPronto = true;
    DBGrid1_RowColChange();
    return;
  }
  forms::SetFocus(DBGrid1);
  DBGrid1->SetCol(0);
  ModoEdicao = 1;
  // An empty list until a group is chosen.
  Data2->RecordSource = NenhumSubGrupo;
  Data2->Parameters = {SemGrupo};
  relista(Data2, QStringLiteral("a lista de subgrupos"));
  store::FormPronto = true;
}

void FCadGrupos::CSalvarGrupo_Click() {
  const QString texto = DBGrid1->Text();
  // What was typed is stored before the list is read again; a name that
  // could not be stored (its group deleted at another station, a store the
  // file refused) is told once, never called saved, and what is still
  // typed stays to be saved again.
  if (!escreve(QStringLiteral("salvar o grupo"), [this] { Data1->SaveEdits(); })) return;
  // Nothing dropped to tell, and no group chosen: no save of nobody.
  if (store::NenhumEscolhido(*Data1)) return;
  try {
    Data1->Refresh();
    if (Data1->Recordset().RecordCount() > 0) Data1->Recordset().FindFirst(QStringLiteral("Nome = ?"), {texto});
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível salvar o grupo!!!") + store::QuebraLinha + e.description(), forms::vbCritical);
    return;
  }
  MsgBox(QStringLiteral("Salvo com Sucesso!!!"));
  forms::SetFocus(DBGrid1);
  ModoEdicao = 0;
}

void FCadGrupos::CDelGrupo_Click() {
  // No question about nobody.
  if (store::NenhumEscolhido(*Data1)) return;
  if (MsgBox(QStringLiteral("Tem certeza que deseja remover este Grupo? "), forms::vbYesNo) != forms::vbYes) return;
  if (!Data1->IsOpen() || Data1->Recordset().RecordCount() == 0) return;
  // The group of the chosen row, by its code, never by a name shown in a
  // cell.
  const std::optional<dao::Value> cod = store::ChaveEscolhida(*Data1, QStringLiteral("Cod"), GrupoEscolhido);
  if (!cod) return;
  bool achou = true;
  // The group goes with its subgroups, or nothing goes: none is left
  // without it.
  const bool feito = escreve(QStringLiteral("remover o grupo"), [&] {
    Data1->UpdateControls();  // a name typed for the group that goes
    dao::Database& db = Data2->Database();
    achou = store::EmTransacao(db, [&] {
      const std::optional<QString> nome = NomeDoGrupo(db, *cod);
      if (!nome) return false;
      // Its subgroups by its code: a namesake group keeps its own. One
      // stored without a code (the stock grid's group bar adds them by
      // name) goes with the last group of that name.
      db.Execute(QStringLiteral("DELETE * FROM SubGrupo WHERE CodGrupo = ? OR (CodGrupo IS NULL AND Grupo = ? AND "
                                "NOT EXISTS (SELECT Cod FROM Grupo WHERE Nome = ? AND Cod <> ?))"),
                 {*cod, *nome, *nome, *cod});
      db.Execute(QStringLiteral("DELETE * FROM Grupo WHERE Cod = ?"), {*cod});
      return true;
    });
  });
  if (feito && !achou) {
    // It leaves the list, and no other group is chosen in its place (nor
    // are its subgroups listed).
    Data1->DropGoneRow();
    store::AvisaEscolhidoExcluido(GrupoEscolhido);
    return;
  }
  relista(Data2, QStringLiteral("a lista de subgrupos"));
  relista(Data1, QStringLiteral("a lista de grupos"));
}

void FCadGrupos::CAddSub_Click() {
  forms::SetFocus(CAddSub);  // the group list, left, gives its current name
  if (!Data1->IsOpen() || Data1->Recordset().RecordCount() == 0) {
    MsgBox(QStringLiteral("Para adicionar um subgrupo você deve antes cadastrar um grupo!"), forms::vbCritical);
    return;
  }
  // Under the group of the chosen row, by its code, while it is there: the
  // name a subgroup is listed under is the one the file holds for it, the
  // one just typed over it stored first.
  const std::optional<dao::Value> cod = store::ChaveEscolhida(*Data1, QStringLiteral("Cod"), GrupoEscolhido);
  if (!cod) return;
  std::optional<QString> grupo;
  try {
    Data1->UpdateRecord();
    Data2->UpdateRecord();
    dao::Database& db = Data2->Database();
    store::EmTransacao(db, [&] {
      grupo = NomeDoGrupo(db, *cod);
      if (!grupo) return false;
      db.Execute(QStringLiteral("INSERT INTO SubGrupo (Nome, Grupo, CodGrupo) VALUES (?, ?, ?)"),
                 {QString(QLatin1String("")), *grupo, *cod});
      return true;
    });
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível incluir o subgrupo!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical);
    return;
  }
  if (!grupo) {
    // It leaves the list, and no other group is chosen in its place.
    Data1->DropGoneRow();
    store::AvisaEscolhidoExcluido(GrupoEscolhido);
    return;
  }
  GrupoAtual = *grupo;
  CodGrupoAtual = cod->toInt();
  MostraSubGrupos();
  forms::SetFocus(DBGrid2);
  DBGrid2->SetCol(0);
}

void FCadGrupos::CSalvaSub_Click() {
  const QString texto = DBGrid2->Text();
  if (!escreve(QStringLiteral("salvar o subgrupo"), [this] { Data2->SaveEdits(); })) return;
  if (store::NenhumEscolhido(*Data2)) return;  // as for a group
  try {
    Data2->Refresh();
    if (Data2->Recordset().RecordCount() > 0)
      Data2->Recordset().FindFirst(QStringLiteral("Grupo = ? AND Nome = ?"), {GrupoAtual, texto});
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível salvar o subgrupo!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical);
    return;
  }
  MsgBox(QStringLiteral("Salvo com Sucesso!!!"));
  forms::SetFocus(DBGrid2);
}

void FCadGrupos::CDelSub_Click() {
  if (store::NenhumEscolhido(*Data2)) return;
  if (MsgBox(QStringLiteral("Tem certeza que deseja remover esta disciplina? "), forms::vbYesNo) != forms::vbYes) return;
  if (!Data2->IsOpen() || Data2->Recordset().RecordCount() == 0) return;
  bool apagado = false;
  const bool escrito = escreve(QStringLiteral("remover o subgrupo"), [&] {
    apagado =
        store::ApagaEscolhido(*Data2, QStringLiteral("SubGrupo"), QStringLiteral("Cod"), QStringLiteral("o subgrupo escolhido"));
  });
  // One found gone left the list, none chosen in its place.
  if (apagado || !escrito) relista(Data2, QStringLiteral("a lista de subgrupos"));
}

void FCadGrupos::CSair_Click() { Unload(); }

}  // namespace stock
