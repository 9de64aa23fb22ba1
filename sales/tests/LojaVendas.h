#pragma once
// A shop for the counter's tests: a new installation brought up to date,
// a few products, and the shared state the main window would have set.
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QString>

#include "platform/dao/Database.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Events.h"
#include "platform/forms/TestSupport.h"
#include "sales/FVendas.h"
#include "setup/LojaDeTeste.h"
#include "store/Modulo.h"
#include "store/Versao.h"

namespace sales::test {

struct Produto {
  QString nome;
  QString codBarras;
  dao::Money valor;
  dao::Money custo;
  dao::Value qtde;  // Null: stock unknown
};

inline dao::Money M(const char* texto) { return *dao::Money::parse(QString::fromUtf8(texto)); }

struct LojaVendas : setup::LojaDeTeste {
  LojaVendas() {
    store::VerificaVersao();
    store::SimboloMoeda = QStringLiteral("R$");
    store::CaixaHabilitado = 0;
    store::CodCaixa = 0;
    store::NomeCaixa.clear();
    store::PermiteEditarVU = 0;
    store::FormPronto = true;
  }

  // An open cash register with the given number, as its opening window
  // leaves it; the counter's module state points at it.
  void caixaAberto(qint32 numero, const QString& nome) {
    dao::Database f = abre(store::Banco::MDBF);
    f.Execute(QStringLiteral("INSERT INTO Cx (Cod, Nome, Fechou) VALUES (?, ?, 0)"), {numero, nome});
    store::CaixaHabilitado = 1;
    store::CodCaixa = numero;
    store::NomeCaixa = nome;
  }

  // Adds products and returns the code (Estoque.Cod) of the last one.
  qint64 produtos(const QList<Produto>& lista) {
    dao::Database db = abre(store::Banco::MDBEstoque);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("Estoque"));
    qint64 cod = 0;
    for (const Produto& p : lista) {
      rs.AddNew();
      cod = rs["Cod"].toInt();
      rs["Produto"] = p.nome;
      rs["CodBarras"] = p.codBarras;
      rs["Valor"] = p.valor;
      rs["ValorCompra"] = p.custo;
      rs["Qtde"] = p.qtde;
      rs.Update();
    }
    return cod;
  }

  qint64 cod(const QString& nome) const {
    dao::Database db = abre(store::Banco::MDBEstoque);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Produto = ?"), {nome});
    return rs.Eof() ? 0 : rs["Cod"].toInt();
  }

  dao::Value estoque(const QString& nome) const {
    dao::Database db = abre(store::Banco::MDBEstoque);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Produto = ?"), {nome});
    return rs["Qtde"].value();
  }

  int linhas(store::Banco banco, const QString& tabela) const {
    dao::Database db = abre(banco);
    return db.OpenRecordset(QStringLiteral("SELECT * FROM ") + tabela).RecordCount();
  }

  void cabecalho(const QString& nome, const QString& end, const QString& tel, int imp) {
    dao::Database db = abre(store::Banco::MDBAux);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("Empresa"));
    if (rs.RecordCount() == 0)
      rs.AddNew();
    else {
      rs.MoveLast();
      rs.Edit();
    }
    rs["Nome"] = nome;
    rs["End"] = end;
    rs["Tel"] = tel;
    rs["Imp"] = imp;
    rs.Update();
  }

  void nomes(store::Banco banco, const QString& tabela, const QList<dao::Value>& nomes) {
    dao::Database db = abre(banco);
    dao::Recordset rs = db.OpenRecordset(tabela);
    for (const dao::Value& n : nomes) {
      rs.AddNew();
      rs["Nome"] = n;
      rs.Update();
    }
  }
};

// What a cashier does at the counter.
inline void bipa(FVendas& f, const QString& codigo) { forms::test::TypeText(f.Text7, codigo + QLatin1Char('\r')); }

inline void digita(QLineEdit* box, const QString& texto) {
  forms::SetFocus(box);
  box->selectAll();
  box->del();
  forms::test::TypeText(box, texto);
}

// Finds a product by the start of its name, fills the item with F2, types
// the quantity and adds it with F3.
inline void adicionaPorNome(FVendas& f, const QString& inicio, const QString& qtde) {
  forms::test::TypeText(f.Text1, inicio + QLatin1Char('\r'));
  f.CAdd->trigger();
  digita(f.Text4, qtde);
  f.MAddLista->trigger();
}

// The three products of the road of one sale, stock 10 each.
inline void tresProdutos(LojaVendas& loja) {
  loja.produtos({{QStringLiteral("CAMISETA AZUL"), QStringLiteral("7891000000011"), M("12,50"), M("6"), M("10")},
                 {QStringLiteral("BONÉ VERMELHO"), QStringLiteral("7891000000028"), M("5"), M("2,25"), M("10")},
                 {QStringLiteral("CAFÉ TORRADO 500G"), QStringLiteral("7891000000035"), M("7,90"), M("4,10"), M("10")},
                 {QStringLiteral("CADERNO"), QStringLiteral("7891000000042"), M("9,99"), M("5"), M("10")}});
}

// Scans two products, scans the first again (one item of quantity 2),
// types the third by name with quantity 3: a gross total of 53,70.
inline void listaDaVenda(FVendas& f) {
  bipa(f, QStringLiteral("7891000000011"));
  bipa(f, QStringLiteral("7891000000028."));  // a reader that ends with a point
  bipa(f, QStringLiteral("7891000000011"));
  adicionaPorNome(f, QStringLiteral("caf"), QStringLiteral("3"));
}

// Counters at other stations, each a process of its own (the program
// sales_venda_estacao, in the folder `pastaDoPrograma`) that sells the
// products "111" and "222" `vendas` times on the shop's folder.
inline QList<QProcess*> outrosBalcoes(QObject* dono, const QString& pastaDoPrograma, const QString& loja, int estacoes,
                                      int vendas) {
  QList<QProcess*> lista;
  for (int i = 0; i < estacoes; ++i) {
    auto* p = new QProcess(dono);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(pastaDoPrograma + QStringLiteral("/sales_venda_estacao"),
             {loja, QStringLiteral("111"), QStringLiteral("222"), QString::number(vendas)});
    lista << p;
  }
  return lista;
}

}  // namespace sales::test
