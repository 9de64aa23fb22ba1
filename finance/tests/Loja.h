#pragma once
// A new shop for the cash-register tests, and the rows that other windows
// (the sales counter, the credit-sale instalments, another station) write.
#include <QTest>

#include "platform/dao/Database.h"
#include "setup/LojaDeTeste.h"
#include "store/Modulo.h"
#include "store/Relogio.h"
#include "store/Versao.h"

struct LojaCaixa {
  setup::LojaDeTeste loja;

  LojaCaixa() {
    store::VerificaVersao();
    store::CodCaixa = 0;
    store::NomeCaixa.clear();
  }

  dao::Database mdbf() const { return loja.abre(store::Banco::MDBF); }

  static dao::Money reais(const char* texto) { return *dao::Money::parse(QString::fromLatin1(texto)); }

  // A register row as an opening at another station leaves it.
  qint32 caixa(const char* abertura, int fechou = 0, const QString& nome = QStringLiteral("ANA")) const {
    dao::Database f = mdbf();
    dao::Recordset rs = f.OpenRecordset(QStringLiteral("Cx"));
    rs.AddNew();
    rs["Nome"] = nome;
    rs["Data1"] = store::Hoje();
    rs["Hora1"] = QStringLiteral("08:00:00");
    rs["Val1"] = reais(abertura);
    rs["Fechou"] = fechou;
    const qint32 cod = qint32(rs["Cod"].toInt());
    rs.Update();
    return cod;
  }

  // One line of a cash sale, as the sales counter stores it.
  void venda(qint32 caixa, const char* valor, const QString& produto = QStringLiteral("CANETA AZUL")) const {
    dao::Database f = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset rs = f.OpenRecordset(QStringLiteral("Vendas"));
    rs.AddNew();
    rs["Data"] = store::Hoje();
    rs["Produto"] = produto;
    rs["Valor"] = valor ? dao::Value(reais(valor)) : dao::Value();
    rs["Hora"] = QStringLiteral("10:15:00");
    rs["Cliente"] = QStringLiteral("BALCÃO");
    rs["Cx"] = caixa;
    rs["CxNome"] = QStringLiteral("ANA");
    rs.Update();
  }

  // One instalment of a credit sale whose total is `total`.
  void parcela(qint32 caixa, const char* valParc, const char* total, bool paga) const {
    dao::Database f = mdbf();
    dao::Recordset rs = f.OpenRecordset(QStringLiteral("VPrazo"));
    rs.AddNew();
    rs["Data"] = store::Hoje().addMonths(1);
    rs["Cliente"] = QStringLiteral("JOÃO DA SILVA");
    rs["Hora"] = QStringLiteral("11:00:00");
    rs["Valor"] = total ? dao::Value(reais(total)) : dao::Value();
    rs["ValParc"] = reais(valParc);
    rs["Pago"] = paga ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    if (paga) rs["DtReceb"] = store::Hoje();
    rs["Cx"] = caixa;
    rs["CxNome"] = QStringLiteral("ANA");
    rs.Update();
  }

  // A withdrawal (1) or deposit (0) recorded at another station.
  void movimento(const QString& valor, int retirada, const QString& hora = QStringLiteral("12:00"),
                 const QString& obs = QString()) const {
    dao::Database f = mdbf();
    dao::Recordset rs = f.OpenRecordset(QStringLiteral("Cxr"));
    rs.AddNew();
    rs["Data"] = store::Hoje();
    rs["Hora"] = hora;
    rs["Valor"] = valor;
    rs["Retirada"] = retirada;
    rs["Obs"] = obs;
    rs.Update();
  }

  void funcionario(const QString& nome) const {
    dao::Database f = loja.abre(store::Banco::MDBVendas);
    dao::Recordset rs = f.OpenRecordset(QStringLiteral("CadFuncionarios"));
    rs.AddNew();
    rs["Nome"] = nome;
    rs.Update();
  }

  int contaMovimentos() const { return mdbf().OpenRecordset(QStringLiteral("Cxr")).RecordCount(); }
  int contaCaixas() const { return mdbf().OpenRecordset(QStringLiteral("Cx")).RecordCount(); }
};
