#include "Funcionarios.h"

#include <cmath>
#include <limits>

#include "platform/dao/Database.h"
#include "platform/dao/Text.h"
#include "store/Escolhido.h"
#include "store/Funcoes.h"
#include "store/Pastas.h"

namespace purchasing {


std::optional<qint16> LePorcentagem(const QString& texto) {
  const std::optional<dao::Money> numero = store::LeValor(texto);
  if (!numero) return std::nullopt;
  // nearbyint rounds halves to the even neighbour in the default mode.
  const double inteiro = std::nearbyint(double(numero->units()) / double(dao::Money::Scale));
  if (inteiro < std::numeric_limits<qint16>::min() || inteiro > std::numeric_limits<qint16>::max())
    return std::nullopt;
  return qint16(inteiro);
}

bool EhData(const QString& texto) { return dao::ParseDayFirst(texto).isValid(); }

bool LancaVale(qint64 cod, const QString& nome, dao::Money valor, const QDateTime& quando) {
  dao::Database vendas = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBVendas);
  vendas.Attach(store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF));
  return store::EmTransacao(vendas, [&] {
    // The person is looked for by the same statement that raises the
    // balance: no journal row for a voucher nobody drew.
    if (vendas.Execute(QStringLiteral("UPDATE CadFuncionarios SET Vale = COALESCE(Vale, 0) + ? WHERE Cod = ?"),
                       {valor, cod}) == 0)
      return false;
    vendas.Execute(QStringLiteral("INSERT INTO FinHist (Valor, DtReceb, DataLiquid, PagRec, Hora, Comentario) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {valor, quando.date(), quando.date(), true, quando.time().toString(QStringLiteral("hh:mm:ss")),
                    QStringLiteral("Vale : ") + nome});
    return true;
  });
}

}  // namespace purchasing
