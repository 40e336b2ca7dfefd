#pragma once
// The views, routines and triggers of a company database as its objects
// text defines them, for the code that brings an older database forward or
// restores one: it makes the objects a new company gets from the same text,
// never from a copy of it.
#include <QStringList>
#include <vector>

#include "libs/ZbtAdoDB/GuionSQL.h"

// The statements that make the named objects (any letter case), in the
// order of the text; a routine or trigger comes after the statement that
// drops an older one of that name, so each can run again. conPropietario:
// as the text has them, with the company's owner as definer (the session
// took it with PrepararPropietario, PropietarioObjetos.h); otherwise the
// session account's own.
std::vector<zbt::ado::SentenciaGuion> SentenciasObjetos(const QStringList& nombres, bool conPropietario);
// The same for every object of the given kinds ("VIEW", "PROCEDURE",
// "FUNCTION", "TRIGGER"), as a new company gets them.
std::vector<zbt::ado::SentenciaGuion> SentenciasObjetosDeClase(const QStringList& clases, bool conPropietario);

// The kind ("VIEW", "PROCEDURE", "FUNCTION", "TRIGGER"), name and creating
// statement (the owner as definer) of every object of the text, in its order.
struct ObjetoDelTexto {
  QString clase;
  QString nombre;
  QString texto;
};
// Read once per process: the text is the program's own.
const std::vector<ObjetoDelTexto>& ObjetosDelPrograma();

// A condition over the server's catalogue, true while the database
// `baseDatos` has every trigger the objects text puts on `tabla`, each with
// the body the text gives it now (line ends aside), whoever its definer: a
// guard missing, or one an earlier text wrote weaker, makes it false. Read
// by a session that sees the company's triggers (an administrator's).
QString GuardiasEnSuLugarSql(const QString& tabla, const QString& baseDatos);

// The statement of the schema text that creates the table `nombre` (any
// letter case), exactly as a new company gets it; empty when the schema has
// no such table.
QString SentenciaTablaEsquema(const QString& nombre);

// Every table of the schema text with its statement, in the text's order
// (a table after those its foreign keys name).
struct TablaEsquema {
  QString nombre;
  QString sentencia;
};
const std::vector<TablaEsquema>& TablasEsquema();

// The tables whose rows hold SQL text, or definitions carrying it, that the
// program runs in the session of whoever opens them (query views and their
// statements before opening, form definitions and their save rules, the
// launcher's entries, named scripts, the definitions and scripts downloaded
// from the configuration server, the year close's list of objects, the
// synchronisation's filters and the outside copy's source queries). The
// shared level accounts and the guest may read them and write none: the
// objects text guards each with its triggers (tri_<table>_bi, _bu, _bd).
// They are the lines of ClasesTablas.h marked so.
const QStringList& TablasConSentencias();
