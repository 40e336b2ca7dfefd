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

// The statement of the schema text that creates the table `nombre` (any
// letter case), exactly as a new company gets it; empty when the schema has
// no such table.
QString SentenciaTablaEsquema(const QString& nombre);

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
