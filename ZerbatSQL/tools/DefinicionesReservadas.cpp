/*
 * Attaches one permission check, asked through the record toolbar, to two form codes.
 */
#include "ZerbatSQL/tools/DefinicionesReservadas.h"

#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

void RegistrarDefinicionesReservadas() {
  // The lambda runs when the static is first initialised, which C++ does once even if threads call
  // together.
  static const bool registrado = [] {
    Comportamiento reservada;
    reservada.barra.PermisoReservado = [](BotonesStandard& b) {
      const Sesion* sesion = b.Contexto().sesion.get();
      // Without a session the answer is no, and nothing is asked.
      return sesion && AutorizarProcedimiento(*sesion, QStringLiteral("!"), 5, QStringLiteral("{root}"),
                                              QStringLiteral("DENEGAR"), {}, QStringLiteral("PRG")) != 0;
    };
    for (const char* codigo : {"C1215", "12_01"})
      RegistrarComportamiento(Por::Codigo, QString::fromLatin1(codigo), reservada);
    return true;
  }();
  (void)registrado;
}
