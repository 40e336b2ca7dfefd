#pragma once
// The connection a save is about to use, made ready before anything is
// written, so a record or a line in hand is saved on a connection that came
// back instead of being lost with the one that went.
namespace zbt::ado {
class ZbtADO;
}

// As the record toolbar makes it ready before a save: a transaction a
// deadlock already threw away is ended; a connection that does not answer
// is offered again (ReAbrirCN asks the user). Declined or failed, the user
// is told "No se ha podido establecer conexión con el Servidor"; false: the
// save does not run.
bool ConexionLista(zbt::ado::ZbtADO& ed);

// For a line saved by itself (the item dialogs, the counter), outside any
// transaction: a connection found closed is first opened again quietly,
// and only when that fails is the user asked as above. Nothing is sent to
// a connection the environment holds open.
bool ConexionParaLinea(zbt::ado::ZbtADO& ed);

// For a line whose values the user has just given in a dialog he may have
// held open for any length of time (the counter's), outside any transaction:
// the server may have stopped and started again meanwhile, so the connection
// is asked whether it answers; one that does not is opened again quietly,
// and only when that fails is the user asked as ConexionLista asks.
bool ConexionTrasDialogo(zbt::ado::ZbtADO& ed);
