#pragma once
#include <QString>
#include <QStringList>

// Settings of one installation, read from "Balcora.ini" in the program
// folder (group "Instalacao"), each value as written after its "=". The file
// may be saved as UTF-8, UTF-16 with its mark, or Windows-1252 / Latin-1,
// with any line ends (a file marked as UTF-8 is read as UTF-8, and a line
// spoilt by bytes of another encoding does not count); only a regular file of a settings file's size is read. Each one
// falls back to the value the system is delivered with when the file, the
// key or its value is missing, so an installation without the file behaves
// as delivered. The file is read on every call: it is small and an edit
// takes effect without a restart.
namespace store {

// The main window's caption. Every copy of the program carries it, so the
// setup programs know an earlier copy by it.
inline QString TituloDoPrograma() { return QStringLiteral("Balcora - Gestão de Lojas e Controle de Estoque"); }

// The access password the panels store when the password table is empty
// (key "SenhaPadrao", delivered as "PORTEIRAFECHO").
QString SenhaPadrao();

// The code that allows changing a network station (key "CodigoRede",
// delivered as "KIBU").
QString CodigoRede();

// The code that allows converting into a network station (key
// "CodigoConversao", delivered as "KARPELO").
QString CodigoConversao();

// How the shop reaches its supplier, shown in the about message (keys
// "TelefoneContato" and "EmailContato"; "não informado" until set).
QString TelefoneContato();
QString EmailContato();

// The address of the maker's web site, with no scheme in front, whose
// "Balcora/Atualiza.htm" and "Balcora/Suporte.htm" pages the hidden
// Internet items open (key "SiteFabricante"; empty until set).
QString SiteFabricante();

// The web store client: the host of the web store's server, with no scheme
// in front (key "HostLojaWeb"; empty until set, and the client asks for it),
// and the login and password of the store's guest account (keys
// "LoginConvidadoWeb" and "SenhaConvidadoWeb").
QString HostLojaWeb();
QString LoginConvidadoWeb();
QString SenhaConvidadoWeb();

// The path of the settings file (which need not exist).
QString ArquivoInstalacao();

// What the file holds that the program does not read, named as written: a
// group other than "[Instalacao]" (as "[Nome]"), a key of its group that is
// none of the above (names are told apart by case, as they are read), a key
// outside any group. Empty when the file is missing or all of it is known.
QStringList NomesDesconhecidos();
// The keys of group "[Instalacao]" that the program reads.
QStringList ChavesInstalacao();

// What the start tells about the file, empty when there is nothing to tell:
// that it was not read and why (not a regular file, larger than a settings
// file can be), or the names it holds that the program does not know and
// the lines that do not count (no "=", an empty value of one of our keys,
// bytes that are not UTF-8 in a file marked as UTF-8)
// with what holds in their place. Values are never shown. Long lists are
// cut to what fits on a screen ("e mais N").
QString AvisoInstalacao();

}  // namespace store
