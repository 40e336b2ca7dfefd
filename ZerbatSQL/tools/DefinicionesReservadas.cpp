#include "ZerbatSQL/tools/DefinicionesReservadas.h"

#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/sesion/Autorizacion.h"

void RegistrarDefinicionesReservadas() {
  static const bool registrado = [] {
    Comportamiento reservada;
    reservada.barra.PermisoReservado = [](BotonesStandard&) {
      return AutorizarProcedimiento(QStringLiteral("!"), 5, QStringLiteral("{root}"), QStringLiteral("DENEGAR"), {},
                                    QStringLiteral("PRG")) != 0;
    };
    for (const char* codigo : {"C1215", "12_01"})
      RegistrarComportamiento(Por::Codigo, QString::fromLatin1(codigo), reservada);
    return true;
  }();
  (void)registrado;
}
