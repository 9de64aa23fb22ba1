/*
 * Storage for the program-wide values the windows share; each starts empty, zero or false.
 */
#include "Modulo.h"

namespace store {

QString SimboloMoeda;
qint32 CodCaixa = 0;
QString NomeCaixa;
quint8 CaixaHabilitado = 0;
quint8 PermiteEditarVU = 0;
quint8 ModuloPedido = 0;
quint8 ModoAbertura = 0;
bool FormPronto = false;
quint8 IdiomaAtual = 0;
QString EnderecoWeb;

}  // namespace store
