#include "SentenciasDepuracion.h"

#include "ZerbatSQL/shell/Globales.h"
#include "ZerbatSQL/shell/Mensajes.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"

void MostrarSentenciaDepuracion(const QString& Texto, const QString& Titulo) {
  if (Global().EnDepuracion) MostrarTexto(zbt::ado::OcultarClaves(Texto), Titulo);
}
