#include "Escolhido.h"

#include "platform/forms/Dialogs.h"
#include "store/FRede.h"
#include "store/Modulo.h"

namespace store {

namespace {

QString maiuscula(const QString& texto) { return texto.isEmpty() ? texto : texto.at(0).toUpper() + texto.mid(1); }

std::optional<dao::Value> chave(const dao::Value& v, const QString& oQue, const QString& titulo) {
  if (!v.isNull()) return v;
  forms::MsgBox(QStringLiteral("Não foi possível ler o código d%1: nada foi feito.").arg(oQue), forms::vbCritical, titulo);
  return std::nullopt;
}

}  // namespace

void AvisaNenhumEscolhido(const QString& titulo) {
  forms::MsgBox(QStringLiteral("Nenhum registro está escolhido na lista: escolha um, clicando na sua linha. Nada foi feito."),
                forms::vbExclamation, titulo);
}

bool NenhumEscolhido(forms::DataControl& data, const QString& titulo) {
  if (!data.IsOpen() || data.Recordset().RecordCount() == 0 || data.CurrentRow() >= 0) return false;
  AvisaNenhumEscolhido(titulo);
  return true;
}

QString TextoEscolhidoExcluido(const QString& oQue) {
  return maiuscula(oQue) +
         QStringLiteral(" não está mais no arquivo: o registro foi excluído depois que a lista foi lida. Nada foi feito.");
}

void AvisaEscolhidoExcluido(const QString& oQue, const QString& titulo) {
  forms::MsgBox(TextoEscolhidoExcluido(oQue), forms::vbCritical, titulo);
}

void AvisaEscolhidoIlegivel(const dao::Error& e, const QString& oQue, const QString& titulo) {
  switch (e.number()) {
    case dao::err::RecordDeleted: AvisaEscolhidoExcluido(oQue, titulo); return;
    case dao::err::NoCurrentRecord: AvisaNenhumEscolhido(titulo); return;
    case dao::err::UnrecognizedFormat: AvisaLeituraDanificada(e, oQue, titulo); return;
    default:
      forms::MsgBox(QStringLiteral("Não foi possível ler %1: nada foi feito.").arg(oQue) + QuebraLinha + e.description(),
                    forms::vbCritical, titulo);
  }
}

std::optional<dao::Value> ChaveDaLinha(dao::Recordset& rs, int posicao, const QString& campo, const QString& oQue,
                                       const QString& titulo) {
  try {
    if (posicao < 0 || posicao >= rs.RecordCount()) {
      AvisaNenhumEscolhido(titulo);
      return std::nullopt;
    }
    if (rs.AbsolutePosition() != posicao) rs.SetAbsolutePosition(posicao);
    return chave(rs.value(campo), oQue, titulo);
  } catch (const dao::Error& e) {
    AvisaEscolhidoIlegivel(e, oQue, titulo);
    return std::nullopt;
  }
}

std::optional<dao::Value> ChaveEscolhida(forms::DataControl& data, const QString& campo, const QString& oQue,
                                         const QString& titulo) {
  // The row shown was lost when a repair rebuilt the file: that is what
  // the user is told, in the words the boxes bound to it use.
  if (data.LostRowUntold()) {
    data.LostRowTold();
    forms::MsgBox(data.LostRowText(), forms::vbCritical, titulo);
    return std::nullopt;
  }
  try {
    if (!data.IsOpen() || data.Recordset().RecordCount() == 0 || data.CurrentRow() >= data.Recordset().RecordCount()) {
      AvisaNenhumEscolhido(titulo);
      return std::nullopt;
    }
    // A row deleted here leaves none current: its read says it was deleted.
    return chave(data.Recordset()[campo].value(), oQue, titulo);
  } catch (const dao::Error& e) {
    // One found gone as it is read leaves the list, none chosen in its place.
    if (e.number() == dao::err::RecordDeleted) data.DropGoneRow();
    AvisaEscolhidoIlegivel(e, oQue, titulo);
    return std::nullopt;
  }
}

bool ApagaEscolhido(forms::DataControl& data, const QString& tabela, const QString& campo, const QString& oQue,
                    const QString& titulo) {
  const std::optional<dao::Value> chave = ChaveEscolhida(data, campo, oQue, titulo);
  if (!chave) return false;
  data.UpdateControls();
  if (data.Database().Execute(QStringLiteral("DELETE * FROM %1 WHERE %2 = ?").arg(tabela, campo), {*chave}) > 0)
    return true;
  // Gone since the list was read: it leaves the list, and no other record
  // is chosen in its place.
  data.DropGoneRow();
  AvisaEscolhidoExcluido(oQue, titulo);
  return false;
}

}  // namespace store
