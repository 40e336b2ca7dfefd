#pragma once
// The demo company's tool on a server that is not on this machine. The demo
// makes GERENTE (level 5: an administrator of the whole server) and CONTADOR
// with passwords its documentation publishes; on a server others reach,
// that would hand the server to whoever has read them. Away from the
// loopback, the tool makes them only with passwords of the installation's
// (the settings' section "EmpresaDemo", or ZBT_DEMO_CLAVE_<USUARIO> in the
// environment), and otherwise stops before it connects.
#include <QString>
#include <QStringList>

// The demo's users with a server account of their own (levels 4 and 5).
const QStringList& UsuariosPersonalesDemo();

// Whether the host names this machine's loopback: "localhost", an IPv4
// address in 127.0.0.0/8 or the IPv6 ::1 (also as an IPv4-mapped address
// of the loopback). Names are not looked up: any other name counts as
// another machine.
bool EsServidorLocal(const QString& host);

// The password the installation gives a demo user (environment first, then
// settings); empty when none.
QString ClaveDemoDada(const QString& usuario);

// The password the demo user's account gets: the given one, or the published
// one (the name in lower case).
QString ClaveDemo(const QString& usuario);

// Why the tool must not make the demo's accounts on that host (Spanish, for
// the error output); empty when it may.
QString MotivoSinDemo(const QString& host);
