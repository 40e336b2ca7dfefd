#pragma once
// Every value the program reads from a company table and then uses as SQL
// text, as a server or database to connect to, as a mail server or a
// credential, as a version or lock gate, or as a file path: in one place, so
// a reader finds what a row of the company can make another session do.
// Whoever may write such a value steers every session that reads it (a
// manager's, root's): each entry says how the program keeps that from a
// shared account, either because only accounts with their own password
// write the table (the steering tables of the grants) or because the value
// is parsed to a fixed shape and rebuilt before use.
//
// The query views' parameters declared SQL (their value goes into the
// statement as text) are listed here too with their source, those the code
// builds itself included: the shipped views are checked against this list,
// so a new SQL parameter needs its entry.
//
// No company table gives a file path the program opens: the program
// folder, the photo folder and the reports' folders come from the
// workstation's own settings and connection profile.
#include <span>

enum class UsoValor {
  TextoSQL,        // becomes part of a statement
  Servidor,        // a host the program connects to
  BaseDatos,       // a database it connects to
  ServidorCorreo,  // where mail goes, with whose credentials
  Credencial,      // a password the program uses
  Version,         // decides whether a login goes on
  Cerrojo,         // decides whether a login or an update goes on
};

struct ValorQueGobierna {
  UsoValor uso;
  const char* tabla;      // "" when the code builds the value itself
  const char* columna;    // the column; a settings block's key as "datos [SECCION] Clave"
  const char* parametro;  // the view parameter declared SQL it fills; "" for none
  const char* lector;     // where the program reads it
  const char* resguardo;  // why a shared account cannot steer another's session with it
};

std::span<const ValorQueGobierna> ValoresQueGobiernan();
