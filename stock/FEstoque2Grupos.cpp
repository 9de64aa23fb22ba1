// The stock grid window's companions: the group bar, the group filter, the
// price adjustment by group, the return of goods and the stock report.
#include <QTime>

#include "FEstoque2.h"
#include "platform/dao/Text.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "platform/print/ReportRunner.h"
#include "stock/Grupos.h"
#include "store/CopiaTrabalho.h"
#include "store/Escolhido.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace stock {

using forms::MsgBox;

namespace {

// The last entry of the filter's group list, meaning no filter; typed into a group or subgroup box
// it is never created as a name.
const QString VerTodos = QStringLiteral("VER TODOS");
// Group and subgroup texts are cut to this many characters before they are compared or stored.
constexpr int LarguraGrupo = 150;

// Emptying a box's list empties its text too.
void preenche(QComboBox* c, const QStringList& itens) {
  c->clear();
  c->addItems(itens);
  // No entry is selected and the edit text is blanked, so a refilled box starts empty even when
  // the list has items.
  c->setCurrentIndex(-1);
  c->setEditText(QString());
}

// The box's text trimmed and in capitals, written back into the box.
QString normaliza(QComboBox* c) {
  // The text is written back only when it differs, so an already normal text leaves the box
  // untouched; e.g. " bebidas " becomes "BEBIDAS".
  const QString t = dao::CutToWidth(store::Maiusculas(store::AparaEspacos(c->currentText())), LarguraGrupo);
  if (c->currentText() != t) c->setEditText(t);
  return t;
}

// Each call opens its own handle on the auxiliary base where tables Grupo and SubGrupo are read
// and written.
dao::Database abreAux() { return store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux); }

// A null field reads as an empty text, so a product without a group compares equal to a blank box.
QString textoDe(const dao::Value& v) { return v.isNull() ? QString() : v.toString(); }

// A money field as the shop's money text ("2,18": cut, not rounded).
QString dinheiro(const dao::Value& v) {
  QString t = v.toMoney().toPlainText();
  return store::FormataValor(t);
}

}  // namespace

// ---- group lists -----------------------------------------------------------

void FEstoque2::PreencheCombo1() {
  // The bar's group box and the price panel's group box get the same list from one read.
  dao::Database aux = abreAux();
  const QStringList g = NomesDosGrupos(aux);
  preenche(Combo1, g);
  preenche(Combo6, g);
}

void FEstoque2::PreencheCombo2() {
  dao::Database aux = abreAux();
  // The subgroups follow whatever text the group box holds now, typed or chosen.
  preenche(Combo2, NomesDosSubGrupos(aux, Combo1->currentText()));
}

void FEstoque2::PreencheCombo7() {
  dao::Database aux = abreAux();
  preenche(Combo7, NomesDosSubGrupos(aux, Combo6->currentText()));
}

void FEstoque2::PreencheCombo4() {
  dao::Database aux = abreAux();
  preenche(Combo4, NomesDosSubGrupos(aux, Combo3->currentText()));
}

// Groups added in the group register appear when the user comes back.
void FEstoque2::RecarregaBarraDeGrupo() {
  // Both texts are kept because refilling a box empties its text.
  const QString grupo = Combo1->currentText();
  const QString sub = Combo2->currentText();
  try {
    // Order matters: the group text is restored before PreencheCombo2, which reads it to list that
    // group's subgroups.
    PreencheCombo1();
    Combo1->setEditText(grupo);
    PreencheCombo2();
    Combo2->setEditText(sub);
  } catch (const dao::Error&) {
    // No lists to offer (the loading step told of an unreachable folder).
    Combo1->setEditText(grupo);
    Combo2->setEditText(sub);
  }
}

void FEstoque2::AtualizaBarraDeGrupo() {
  // The group box is blanked first, so a closed list or a row out of range shows no group.
  Combo1->setEditText(QString());
  if (!Data2->IsOpen()) return;
  const int row = Data2->CurrentRow();
  if (row < 0 || row >= Data2->Recordset().RecordCount()) return;
  dao::Value grupo, sub;
  try {
    // Both fields are read before either box changes, so a failure cannot leave one box with this
    // row's value and the other with the previous one.
    grupo = Data2->Recordset()["Grupo"].value();
    sub = Data2->Recordset()["SubGrupo"].value();
  } catch (const dao::Error&) {
    // A row removed by another station, or marked damaged: the bar shows
    // no group, never the one of the product before it.
    Combo2->setEditText(QString());
    return;
  }
  // A null group leaves the box blank.
  if (!grupo.isNull()) Combo1->setEditText(grupo.toString());
  try {
    // A failed subgroup list is ignored; the subgroup text is still shown below.
    PreencheCombo2();
  } catch (const dao::Error&) {
  }
  if (!sub.isNull()) Combo2->setEditText(sub.toString());
}

void FEstoque2::GravaGrupoNaLinha() {
  forms::DataRecordset& rs = Data2->Recordset();
  // Cut as normaliza cuts, so a text unchanged since it was read compares equal to the stored one.
  const QString grupo = dao::CutToWidth(Combo1->currentText(), LarguraGrupo);
  const QString sub = dao::CutToWidth(Combo2->currentText(), LarguraGrupo);
  try {
    // Nothing is written when both fields already hold the boxes' texts.
    if (textoDe(rs["Grupo"].value()) == grupo && textoDe(rs["SubGrupo"].value()) == sub) return;
    // Both fields are set as pending and stored by one UpdateRecord.
    Data2->SetPending(rs.FieldIndex(QStringLiteral("Grupo")), grupo);
    Data2->SetPending(rs.FieldIndex(QStringLiteral("SubGrupo")), sub);
    Data2->UpdateRecord();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível salvar o grupo do produto!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical);
  }
}

// ---- the group bar -------------------------------------------------------------

namespace {
void marcaParaSalvar(QPushButton* b, bool marca) {
  b->setStyleSheet(marca ? QStringLiteral("background-color: #C0FFFF;") : QString());
}
}  // namespace

void FEstoque2::Combo1_Click() {
  // The lost-focus handlers return while FormPronto is false, so no group or subgroup is created
  // while the boxes are refilled here.
  store::FormPronto = false;
  normaliza(Combo1);
  try {
    PreencheCombo2();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
  store::FormPronto = true;
  // The save button is coloured to show the bar holds a choice not yet stored in the row.
  marcaParaSalvar(CSalvaGrupo, true);
}

// A new group name typed and the box left: the group is created.
void FEstoque2::Combo1_LostFocus() {
  const QString nome = normaliza(Combo1);
  if (nome.isEmpty() || nome == VerTodos || !store::FormPronto) return;
  try {
    dao::Database aux = abreAux();
    // The group is inserted only when no group already has exactly this name.
    if (aux.OpenRecordset(QStringLiteral("SELECT Cod FROM Grupo WHERE Nome = ?"), {nome}).Eof())
      aux.Execute(QStringLiteral("INSERT INTO Grupo (Nome) VALUES (?)"), {nome});
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível incluir o grupo!!!") + store::QuebraLinha + e.description(), forms::vbCritical);
  }
}

void FEstoque2::Combo2_Click() {
  normaliza(Combo2);
  marcaParaSalvar(CSalvaGrupo, true);
}

void FEstoque2::Combo2_LostFocus() {
  const QString nome = normaliza(Combo2);
  if (nome.isEmpty() || nome == VerTodos || !store::FormPronto) return;
  const QString grupo = Combo1->currentText();
  try {
    dao::Database aux = abreAux();
    // Under the group of that name (the first, of namesakes), by its code,
    // as the group register lists and removes subgroups; the group is
    // looked for in the same write, so that the code stored is of a group
    // still in the file.
    store::EmTransacao(aux, [&] {
      dao::Recordset g = aux.OpenRecordset(QStringLiteral("SELECT Cod FROM Grupo WHERE Nome = ? ORDER BY Cod"), {grupo});
      // A group not found leaves the code null, and the subgroup is then stored under the group's
      // name alone.
      const dao::Value cod = g.Eof() ? dao::Value() : g.value(0);
      g.Close();
      // A subgroup counts as existing under the group's code, or under its name when the stored
      // row has no code; e.g. ("LATAS", 4, "BEBIDAS") finds a row with CodGrupo 4 or one with
      // CodGrupo null and Grupo "BEBIDAS".
      const bool existe = !aux.OpenRecordset(QStringLiteral("SELECT Cod FROM SubGrupo WHERE Nome = ? AND (CodGrupo = ? OR "
                                                            "(CodGrupo IS NULL AND Grupo = ?))"),
                                             {nome, cod, grupo})
                               .Eof();
      // An existing subgroup returns false and nothing is inserted.
      if (existe) return false;
      aux.Execute(QStringLiteral("INSERT INTO SubGrupo (Grupo, Nome, CodGrupo) VALUES (?, ?, ?)"), {grupo, nome, cod});
      return true;
    });
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível incluir o subgrupo!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical);
  }
}

void FEstoque2::CSalvaGrupo_Click() {
  // No question about the group of nobody.
  if (store::NenhumEscolhido(*Data2)) return;
  marcaParaSalvar(CSalvaGrupo, false);
  // The save ends the inclusion of a new product, whatever the answer.
  IncluindoProduto = 0;
  // The question is asked even without a current row, but nothing is stored then.
  const bool temLinha = Data2->IsOpen() && Data2->CurrentRow() >= 0 &&
                        Data2->CurrentRow() < Data2->Recordset().RecordCount();
  QString nome;
  if (temLinha) {
    try {
      nome = textoDe(Data2->Recordset()["Produto"].value());
    } catch (const dao::Error& e) {
      // No question about a product whose row cannot be read: its group is
      // stored nowhere.
      store::AvisaEscolhidoIlegivel(e, QStringLiteral("o produto escolhido"));
      return;
    }
  }
  const QString grupo = Combo1->currentText();
  const QString sub = Combo2->currentText();
  // The subgroup is named in the question only when it is not blank.
  const QString pergunta =
      store::AparaEspacos(sub).isEmpty()
          ? QStringLiteral("Deseja salvar o Grupo = [%1] para o produto [%2]?").arg(grupo, nome)
          : QStringLiteral("Deseja salvar o Grupo = [%1] e o SubGrupo = [%2] para o produto [%3]?").arg(grupo, sub, nome);
  const int resposta = MsgBox(pergunta, forms::vbYesNoCancel);
  // The lists are read anew whatever the answer, keeping the texts, so names created in the boxes
  // appear in them.
  RecarregaBarraDeGrupo();
  // Only "Yes" with a real current row stores the group.
  if (resposta != forms::vbYes || !temLinha) return;
  GravaGrupoNaLinha();
}

void FEstoque2::CCadGrupos_Click() {
  // The group register is opened by its registered form name.
  forms::OpenRegisteredOrSay(QStringLiteral("FCadGrupos"));
}

// ---- the group filter --------------------------------------------------------------

void FEstoque2::CLocGrupo_Click() {
  try {
    dao::Database aux = abreAux();
    preenche(Combo3, NomesDosGrupos(aux) << VerTodos);
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
  // The subgroup list stays empty until a group is chosen.
  preenche(Combo4, {});
  Frame5->move(8, 8);
  Frame5->show();
  Frame5->raise();
}

void FEstoque2::Combo3_Click() {
  try {
    PreencheCombo4();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
  // Choosing a group applies the filter at once by the group alone, since PreencheCombo4 has just
  // emptied the subgroup box.
  AplicaFiltro();
}

void FEstoque2::Combo4_Click() { AplicaFiltro(); }

void FEstoque2::CVisualizar_Click() { AplicaFiltro(); }

void FEstoque2::AplicaFiltro() {
  const QString grupo = Combo3->currentText();
  const QString sub = store::AparaEspacos(Combo4->currentText());
  if (grupo == VerTodos) {
    Data2->RecordSource = QStringLiteral("SELECT * FROM Estoque ORDER BY Produto");
    Data2->Parameters.clear();
  } else if (store::AparaEspacos(grupo).isEmpty()) {
    // A blank group changes nothing: the list keeps its current source.
    return;
  } else if (sub.isEmpty()) {
    Data2->RecordSource = QStringLiteral("SELECT * FROM Estoque WHERE Grupo = ? ORDER BY Produto");
    Data2->Parameters = {store::AparaEspacos(grupo)};
  } else {
    Data2->RecordSource = QStringLiteral("SELECT * FROM Estoque WHERE Grupo = ? AND SubGrupo = ? ORDER BY Produto");
    Data2->Parameters = {store::AparaEspacos(grupo), sub};
  }
  try {
    // The list is read again with the new source and parameters.
    Data2->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FEstoque2::CLocCanc_Click() {
  // Closing empties the boxes but keeps the filter applied to the list.
  preenche(Combo3, {});
  preenche(Combo4, {});
  Frame5->hide();
}

// ---- the price adjustment ----------------------------------------------------------

int ReajustaPrecos(dao::Database& estoque, const QString& grupo, const QString& subGrupo, dao::Money percentual) {
  // A non-blank group selects by group, narrowed by subgroup when one is given; a blank group
  // selects by subgroup alone.
  QString onde;
  dao::Params params;
  if (!grupo.isEmpty()) {
    onde = QStringLiteral(" WHERE Grupo = ?");
    params << grupo;
    if (!subGrupo.isEmpty()) {
      onde += QStringLiteral(" AND SubGrupo = ?");
      params << subGrupo;
    }
  } else {
    onde = QStringLiteral(" WHERE SubGrupo = ?");
    params << subGrupo;
  }
  const dao::Money cem = dao::Money::fromInt(100);
  estoque.BeginTrans();  // read and written under one lock: all or none
  try {
    dao::Recordset rs = estoque.OpenRecordset(QStringLiteral("SELECT Cod, Valor FROM Estoque") + onde, params);
    QList<QPair<qint64, dao::Money>> novos;
    int selecionados = 0;
    // Every selected row is counted, including those without a price, which are skipped.
    for (; !rs.Eof(); rs.MoveNext()) {
      ++selecionados;
      const dao::Value v = rs.value(1);
      if (v.isNull()) continue;
      const dao::Money valor = v.toMoney();
      // E.g. price 10,00 and 15 percent give 10,00 + 15 x 10,00 / 100 = 11,50; -10 percent gives
      // 9,00.
      novos.append({rs.value(0).toInt(), valor + percentual * valor / cem});
    }
    // All new prices are computed before the first update, so an overflow throws before anything
    // is written.
    rs.Close();
    for (const auto& [cod, valor] : novos)
      estoque.Execute(QStringLiteral("UPDATE Estoque SET Valor = ? WHERE Cod = ?"), {valor, cod});
    estoque.CommitTrans();
    return selecionados;
  } catch (...) {
    try {
      estoque.Rollback();
    } catch (const dao::Error&) {
    }
    throw;
  }
}

void FEstoque2::CReajustar_Click() {
  // The lists read anew (the group bar keeps its texts); the panel starts
  // from the group and subgroup shown in the group bar.
  RecarregaBarraDeGrupo();
  // The panel starts from the group bar's texts, read after the lists are reloaded.
  Combo6->setEditText(Combo1->currentText());
  try {
    // A failed subgroup read leaves the list empty without a message.
    PreencheCombo7();
  } catch (const dao::Error&) {
  }
  Combo7->setEditText(Combo2->currentText());
  // The panel sits at the window's top right, 8 pixels from the edges.
  Frame6->move(width() - Frame6->width() - 8, 8);
  Frame6->show();
  Frame6->raise();
  // The percentage starts at 0 each time the panel opens.
  Text3->setText(QStringLiteral("0"));
  forms::SetFocus(Text3);
}

void FEstoque2::Combo6_Click() {
  normaliza(Combo6);
  try {
    PreencheCombo7();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FEstoque2::CReajuste_Fechar_Click() {
  const QString grupo = store::AparaEspacos(Combo6->currentText());
  const QString sub = store::AparaEspacos(Combo7->currentText());
  // At least one of group and subgroup must be given.
  if (grupo.isEmpty() && sub.isEmpty()) {
    MsgBox(QStringLiteral("Você deve selecionar um SubGrupo e/ou um Grupo para poder reajustar os preços!!!"),
           forms::vbCritical);
    return;
  }
  // A blank percentage counts as 0, which rewrites each selected price unchanged.
  if (store::AparaEspacos(Text3->text()).isEmpty()) Text3->setText(QStringLiteral("0"));
  // An unreadable percentage stops here with nothing written.
  const std::optional<dao::Money> p = store::LeValor(Text3->text());
  if (!p) {
    MsgBox(QStringLiteral("O percentual digitado não é um número válido!!!"), forms::vbCritical);
    forms::SetFocus(Text3);
    return;
  }
  int selecionados = 0;
  try {
    Data2->UpdateRecord();  // the row being edited first, so that its price is adjusted too
    selecionados = ReajustaPrecos(Data2->Database(), grupo, sub, *p);
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Nenhum preço foi alterado!!!") + store::QuebraLinha + e.description(), forms::vbCritical);
    return;
  }
  // With no product selected the panel stays open for another choice.
  if (selecionados == 0) {
    MsgBox(QStringLiteral("Nenhum produto encontrado para os grupo e/ou subgrupo selecionados!!!"), forms::vbCritical);
  } else {
    Frame6->hide();
    MsgBox(QStringLiteral("Efetuado com Sucesso!!!"), forms::vbInformation);
  }
  try {
    // The list is read again so the grid shows the new prices.
    Data2->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
  // The price panel's boxes are emptied after every apply.
  Combo6->setEditText(QString());
  Combo7->setEditText(QString());
  Text3->clear();
}

void FEstoque2::CReajuste_Sair_Click() { Frame6->hide(); }

// ---- the return of goods ------------------------------------------------------------

void FEstoque2::CDevolucao_Click() { PedeSenha(PedidoSenha::Devolucao); }

// The product current now is the product returned: its code, name and price
// are kept until "OK", wherever the grid moves meanwhile.
void FEstoque2::AbreDevolucao() {
  Label10->clear();
  preenche(Combo5, {});
  // The quantity list offers 1 to 100; any other amount can be typed.
  for (int i = 1; i <= 100; ++i) Combo5->addItem(QString::number(i));
  Combo5->setCurrentIndex(-1);
  Combo5->setEditText(QString());
  // The code stays -1 until a product is taken, so "OK" does nothing for a panel that failed to
  // open.
  CodDevolucao = -1;
  const int row = Data2->IsOpen() ? Data2->CurrentRow() : -1;
  if (row < 0 || row >= Data2->Recordset().RecordCount()) {
    MsgBox(QStringLiteral("Nenhum produtos selecinado!!!"), forms::vbCritical);
    return;
  }
  dao::Value cod, nome, valor;
  try {
    // Pending grid edits are stored first, so the name and price taken are the ones on screen.
    Data2->UpdateRecord();
    cod = Data2->Recordset()["Cod"].value();
    nome = Data2->Recordset()["Produto"].value();
    valor = Data2->Recordset()["Valor"].value();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  // A return needs a named product with a sale price, since both go into the money record.
  if (nome.isNull() || store::AparaEspacos(nome.toString()).isEmpty()) {
    MsgBox(QStringLiteral("O produto selecionado não tem nome!!! Dê um nome ao produto antes da devolução."),
           forms::vbCritical);
    return;
  }
  if (valor.isNull()) {
    MsgBox(QStringLiteral("O produto selecionado não tem valor de venda!!! Informe o valor antes da devolução."),
           forms::vbCritical);
    return;
  }
  // The product is kept here, so moving the grid before "OK" does not change what is returned.
  CodDevolucao = cod.toInt();
  ProdutoDevolucao = nome.toString();
  ValorUnitDevolucao = valor.toMoney();
  Label10->setText(ProdutoDevolucao);
  Label12->setText(QStringLiteral("Valor Unitário: R$ ") + dinheiro(valor));
  // The panel sits at the bottom right, 60 pixels above the window's bottom edge.
  Frame7->move(width() - Frame7->width() - 8, height() - Frame7->height() - 60);
  Frame7->show();
  Frame7->raise();
  forms::SetFocus(Combo5);
}

bool GravaDevolucao(qint64 cod, const QString& produto, dao::Money valorUnit, dao::Money qtde) {
  dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  // The financial base is attached so that the stock update and the FinHist row share one
  // transaction.
  db.Attach(store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF));
  const dao::Money valor = valorUnit * qtde;  // throws on overflow, before anything is written
  db.BeginTrans();
  try {
    // Zero rows updated means the product is gone: the transaction is rolled back and false
    // returned.
    if (db.Execute(QStringLiteral("UPDATE Estoque SET Qtde = Qtde + ? WHERE Cod = ?"), {qtde, cod}) == 0) {
      db.Rollback();
      return false;
    }
    const QDate hoje = store::Hoje();
    // E.g. 2 units at 3,50 record 7,00, dated today for both dates, with the product's name cut to
    // 255 characters and the time as text.
    db.Execute(QStringLiteral("INSERT INTO FinHist (PagRec, Fin, DataLiquid, DtReceb, Valor, Comentario, Hora) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {true, 2, hoje, hoje, valor, dao::CutToWidth(QStringLiteral("Devolução: ") + produto, 255),
                store::HoraAgora().toString(QStringLiteral("HH:mm:ss"))});
    db.CommitTrans();
  } catch (...) {
    // A failing rollback is ignored so the first error is the one rethrown.
    try {
      db.Rollback();
    } catch (const dao::Error&) {
    }
    throw;
  }
  return true;
}

void FEstoque2::CDevOk_Click() {
  const QString texto = store::AparaEspacos(Combo5->currentText());
  // A blank or unreadable quantity gives no value and the panel stays open.
  const std::optional<dao::Money> q = texto.isEmpty() ? std::nullopt : store::LeValor(texto);
  if (!q) {
    MsgBox(QStringLiteral("Digite a quantidade a ser devolvida!!!"), forms::vbCritical);
    forms::SetFocus(Combo5);
    return;
  }
  // Without a product taken when the panel opened, nothing is written.
  if (CodDevolucao < 0) return;
  QtdeDevolucao = *q;
  try {
    Data2->UpdateRecord();  // the grid's own edits first, so that the return adds to them
    if (!GravaDevolucao(CodDevolucao, ProdutoDevolucao, ValorUnitDevolucao, QtdeDevolucao)) {
      MsgBox(QStringLiteral("O produto não existe mais no estoque!!! Nada foi gravado."), forms::vbCritical);
      // The panel closes, since its product no longer exists.
      Frame7->hide();
      return;
    }
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível gravar a devolução!!! Nada foi gravado.") + store::QuebraLinha +
               e.description(),
           forms::vbCritical);
    return;
  }
  try {
    // The row is read again to show the new quantity; a failed reread is ignored, as the return is
    // already stored.
    Data2->Reread();
  } catch (const dao::Error&) {
  }
  // The success message shows only after the commit.
  MsgBox(QStringLiteral("Efetuado com Sucesso!!!"));
  Frame7->hide();
}

void FEstoque2::CDevFechar_Click() { Frame7->hide(); }

// ---- the stock report ------------------------------------------------------------------

QString CaminhoRelatoriosDaEstacao() { return store::CaminhoBanco(store::Pasta::Programa, store::Banco::Relatorios); }

int PreencheRelEstoque(dao::Database& estoque, const QString& sql, const dao::Params& params,
                       dao::Database& relatorios) {
  // One statement copies the listing, each field converted as the report
  // shows it.
  store::CopiaTrabalho c(relatorios.path(), QStringLiteral("RelEstoque"), estoque, QStringLiteral("Estoque"));
  // A text or a number too long for its column ends in "…".
  const auto texto = store::TextoNaColuna;
  // Quantities become plain number texts fitted to 10 characters; a null stays null.
  auto numero = [](const dao::Value& v) {
    return v.isNull() ? dao::Value() : dao::Value(store::CabeNaColuna(v.toMoney().toPlainText(), 10));
  };
  // Prices become "R$ " and the shop's money text; a null stays null.
  auto preco = [](const dao::Value& v) {
    return v.isNull() ? dao::Value() : dao::Value(QStringLiteral("R$ ") + dinheiro(v));
  };
  // Each line maps a RelEstoque column to its Estoque field, with the conversion applied on copy.
  c.Coluna(QStringLiteral("CodProd"), QStringLiteral("Cod"), texto(10));
  c.Coluna(QStringLiteral("Produto"), QStringLiteral("Produto"), texto(150));
  c.Coluna(QStringLiteral("Qtde"), QStringLiteral("Qtde"), numero);
  c.Coluna(QStringLiteral("QtMinima"), QStringLiteral("QtMinima"), numero);
  c.Coluna(QStringLiteral("QtIdeal"), QStringLiteral("QtIdeal"), numero);
  c.Coluna(QStringLiteral("ValorCompra"), QStringLiteral("ValorCompra"), preco);
  c.Coluna(QStringLiteral("Valor"), QStringLiteral("Valor"), preco);
  c.Coluna(QStringLiteral("Validade"), QStringLiteral("Validade"), texto(25));
  c.Coluna(QStringLiteral("CodBarras"), QStringLiteral("CodBarras"), texto(255));
  c.Coluna(QStringLiteral("Obs"), QStringLiteral("Obs"), texto(255));
  // The listing is run with its parameters and the number of rows copied is returned.
  return c.Copia(sql, params);
}

void FEstoque2::CImprimir_Click() {
  // With no list open, nothing is prepared or printed.
  if (!Data2->IsOpen()) return;
  try {
    Data2->UpdateRecord();  // the row being edited prints as edited
    dao::Database relatorios = store::AbreBanco(store::Pasta::Programa, store::Banco::Relatorios);
    // The report lists what the grid lists, with its current source and filter parameters.
    PreencheRelEstoque(Data2->Database(), Data2->RecordSource, Data2->Parameters, relatorios);
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível preparar o relatório: ") + e.description(), forms::vbCritical);
    return;
  }
  // Back to the first listed row, the name box and group bar left as they are.
  store::FormPronto = false;
  try {
    // A failed move is ignored; the report still runs.
    if (Data2->Recordset().RecordCount() > 0) Data2->Recordset().MoveFirst();
  } catch (const dao::Error&) {
  }
  try {
    // The report layout comes from the program folder, its data from the station's copy just
    // filled.
    print::Reports().Run(store::CaminhoArquivo(store::PastaPrograma(), QStringLiteral("RptEstoque.rpt")),
                         CaminhoRelatoriosDaEstacao());
  } catch (const print::PrintError& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
  // The flag is turned back on even when printing fails.
  store::FormPronto = true;
}

}  // namespace stock
