#include "Funcionarios.h"

#include <cmath>
#include <limits>

#include "platform/dao/Database.h"
#include "platform/dao/Text.h"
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

bool LancaVale(const QString& nome, dao::Money valor, const QDateTime& quando) {
  dao::Database vendas = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBVendas);
  vendas.Attach(store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF));
  vendas.BeginTrans();
  try {
    bool achou = false;
    {
      // Names are compared without the blanks around them, which the list
      // shows as stored ("MARIA "): such a name is still that person's. Put
      // in capitals, it is still the name that the register put in capitals
      // key by key ("ZüRICH"), as the comparison of names takes it.
      const QString procurado = store::Maiusculas(store::AparaEspacos(nome));
      qint64 cod = -1;
      dao::Recordset rs =
          vendas.OpenRecordset(QStringLiteral("SELECT Cod, Nome FROM CadFuncionarios WHERE Nome Is Not Null ORDER BY Cod"));
      for (; !rs.Eof(); rs.MoveNext())
        if (dao::CompareText(store::AparaEspacos(rs.value(1).toString()), procurado) == 0) cod = rs.value(0).toInt();
      if (cod >= 0) {
        vendas.Execute(QStringLiteral("UPDATE CadFuncionarios SET Vale = COALESCE(Vale, 0) + ? WHERE Cod = ?"),
                       {valor, cod});
        achou = true;
      }
    }
    vendas.Execute(QStringLiteral("INSERT INTO FinHist (Valor, DtReceb, DataLiquid, PagRec, Hora, Comentario) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {valor, quando.date(), quando.date(), true, quando.time().toString(QStringLiteral("hh:mm:ss")),
                    QStringLiteral("Vale : ") + nome});
    vendas.CommitTrans();
    return achou;
  } catch (...) {
    vendas.Rollback();
    throw;
  }
}

}  // namespace purchasing
