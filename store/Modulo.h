#pragma once
#include <QString>
#include <QtGlobal>

// The program-wide state that the windows share. The settings among them
// are copies of table rows that the main window reads again each time it
// becomes active; they start empty, zero or false.
namespace store {

inline const QString QuebraLinha = QStringLiteral("\r\n");

extern QString SimboloMoeda;       // currency symbol shown with money ("R$")
extern qint32 CodCaixa;            // the open cash register's number, 0 when none
extern QString NomeCaixa;          // the open register's responsible person
extern quint8 CaixaHabilitado;     // 1: selling needs an open register
extern quint8 PermiteEditarVU;     // 1: the counter's unit price may be edited
extern quint8 ModuloPedido;        // what a password panel opens after a right password
extern quint8 ModoAbertura;        // tab of the purchases/sales-by-reseller report
extern bool FormPronto;            // cleared while a window fills its own lists
extern quint8 IdiomaAtual;         // caption language of the main window, 0 Portuguese
extern QString EnderecoWeb;

}  // namespace store
