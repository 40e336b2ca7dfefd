/*
 * Shows a text in debug mode only, passing it through OcultarClaves before it reaches the viewer.
 */
#include "SentenciasDepuracion.h"

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"

void MostrarSentenciaDepuracion(const QString& Texto, const QString& Titulo) {
  if (Programa().EnDepuracion) MostrarTexto(zbt::ado::OcultarClaves(Texto), Titulo);
}
