/*
 * Holds the state the customer windows share and the name-initial index that lets the list start
 * its search by name near the right row. ReconstroiIndice empties the slots, then reads every name
 * in order and records the row where each new initial first appears; InicioPeloIndice looks a
 * text's initial up in those slots. MarcaDeReserva stamps a placeholder row, and ReservaEmVigor
 * reads that stamp so ApagaSemNome spares rows a window still holds.
 */
#include "Clientes.h"

#include <QDateTime>
#include <QRegularExpression>

#include "store/Funcoes.h"

namespace customers {

QString CliNomeAtual;
qint32 CliCodAtual = 0;
bool CliNovo = false;
bool CliAlterado = false;
QString IndiceLetras[SlotsDoIndice + 1];
qint16 IndicePosicoes[SlotsDoIndice + 1] = {};

namespace {
const QString PrefixoReserva = QStringLiteral("RESERVADO ");
constexpr qint64 ValidadeReservaSegundos = 24 * 60 * 60;
}  // namespace

void LimpaIndice() {
  for (int k = 1; k <= SlotsDoIndice; ++k) {
    IndiceLetras[k].clear();
    IndicePosicoes[k] = 0;
  }
}

QString Inicial(const QString& texto) {
  if (texto.isEmpty() || texto.at(0) == QLatin1Char(' ')) return {};
  return texto.left(1).toUpper();
}

void ReconstroiIndice(dao::Database& db) {
  LimpaIndice();
  // Only the names, in the list's own order: a big register is read once.
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Nome FROM CadPacientes ORDER BY Nome"));
  int linha = 0;
  int slot = 1;
  QString ultimo;
  // `linha` counts every row, Null names included, so positions match the list's rows. Names
  // "ANA", "ALDO", "BIA" give slot 1 "A" at 0 and slot 2 "B" at 2.
  for (; !rs.Eof(); rs.MoveNext(), ++linha) {
    const dao::Value nome = rs.value(0);
    if (nome.isNull()) continue;
    const QString f = Inicial(nome.toString());
    // `ultimo` starts empty, so leading names whose initial is "" (empty or blank-led) never get a
    // slot.
    if (f == ultimo) continue;
    ultimo = f;
    // Initials past slot 30 still advance `slot` but are not stored.
    if (slot <= SlotsDoIndice) {
      IndiceLetras[slot] = f;
      // A stored 0 reads the same as "not found" in InicioPeloIndice.
      IndicePosicoes[slot] = linha <= 32767 ? qint16(linha) : qint16(0);
    }
    ++slot;
  }
}

int InicioPeloIndice(const QString& texto) {
  const QString inicial = Inicial(texto);
  for (int k = 1; k <= SlotsDoIndice; ++k)
    if (IndiceLetras[k] == inicial) return IndicePosicoes[k];
  return 0;
}

QString Titulo() { return QStringLiteral("Quimbrel"); }

QString MarcaDeReserva() {
  return PrefixoReserva + QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

bool ReservaEmVigor(const QString& usuario) {
  if (!usuario.startsWith(PrefixoReserva)) return false;
  const QDateTime quando = QDateTime::fromString(usuario.mid(PrefixoReserva.size()), Qt::ISODate);
  if (!quando.isValid()) return false;
  const qint64 idade = quando.secsTo(QDateTime::currentDateTimeUtc());
  // Accepts a mark up to a day old or up to a day in the future. A mark taken 23 hours ago holds;
  // one taken 25 hours ago does not.
  return idade >= -ValidadeReservaSegundos && idade < ValidadeReservaSegundos;
}

bool ExisteCliente(dao::Database& db, qint64 cod) {
  return !db.OpenRecordset(QStringLiteral("SELECT CodCli FROM CadPacientes WHERE CodCli = ?"), {cod}).Eof();
}

int ApagaSemNome(dao::Database& db) {
  QList<qint64> abandonadas;
  {
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT CodCli, Usuario FROM CadPacientes WHERE Nome Is Null OR Nome = ?"), {QString()});
    for (; !rs.Eof(); rs.MoveNext()) {
      const dao::Value usuario = rs.value(1);
      // A Null `Usuario` or any text that is not a valid recent mark leaves the row to be deleted.
      if (!usuario.isNull() && ReservaEmVigor(usuario.toString())) continue;
      abandonadas << rs.value(0).toInt();
    }
  }
  int apagadas = 0;
  for (qint64 cod : abandonadas)
    // The name is tested again: a window may have named the row meanwhile.
    apagadas += db.Execute(QStringLiteral("DELETE * FROM CadPacientes WHERE CodCli = ? AND (Nome Is Null OR Nome = ?)"),
                           {cod, QString()});
  return apagadas;
}

std::optional<QString> DataDeNascimento(const QString& texto) {
  QString data = store::AparaEspacos(texto);
  if (data.isEmpty()) return data;
  static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})[/\\\\](\\d{1,2})[/\\\\](\\d{2}|\\d{4})$"));
  const QRegularExpressionMatch m = forma.match(data);
  if (!m.hasMatch()) return std::nullopt;
  int ano = m.captured(3).toInt();
  // Two digits below 30 mean this century: "29" gives 2029, "30" gives 1930.
  if (m.captured(3).size() == 2) ano += ano < 30 ? 2000 : 1900;
  const QDate dia(ano, m.captured(2).toInt(), m.captured(1).toInt());
  // QDate rejects dates the calendar lacks, such as 31/02.
  if (!dia.isValid()) return std::nullopt;
  data = dia.toString(QStringLiteral("dd/MM/yyyy"));
  if (!store::ValidaData(data)) return std::nullopt;
  return store::CorrigeData(data);
}

}  // namespace customers

#include "platform/forms/Form.h"

namespace customers {
void MostraPrincipal(bool traz) {
  // The main window lives in the application; it is found by name.
  for (forms::Form* f : forms::AllForms()) {
    // Only the first loaded window with that name is used.
    if (f->objectName() != QLatin1String("FPrincipal") || !f->Loaded()) continue;
    f->setEnabled(true);
    if (traz) f->Show();
    return;
  }
}
}  // namespace customers
