#pragma once
// The texts the form-definition library shows, in one place.
#include <QString>

#include "libs/ZbtAdoDB/ValoresCampo.h"

namespace zbt::app::mensajes {

inline QString campoRepetido(const QString& id) { return QStringLiteral("El Campo << %1 >> Esta repetido").arg(id); }
inline QString formularioNoDefinido(const QString& cod) {
  return QStringLiteral("El formulario << %1 >> No esta definido").arg(cod);
}
inline const QString kArchivoVacio = QStringLiteral("El Archivo de configuracion esta vacio");
inline QString errorCargando(long numero, const QString& desc) {
  return QStringLiteral("Ocurio el error %1: %2\r\n¿Desea continuar?").arg(numero).arg(desc);
}
inline const QString kTituloErrorCargando = QStringLiteral("Error cargando configuración");
// A section without its closing line: the number the platform gives a file
// of the wrong format.
inline constexpr long kErrorFormato = 321;
inline QString faltaFinSeccion(const QString& seccion) {
  return QStringLiteral("Formato de archivo no válido: a la sección [%1] le falta la línea [FINSECCION]").arg(seccion);
}
inline const QString kErrorSubFormulario =
    QStringLiteral("Este Formulario tiene un error en la Configuración del SubFormulario");
inline const QString kSinClavePadre =
    QStringLiteral("No ha definido una Clave Padre que permita Vincular el SubFormulario");
inline const QString kSinClaveHija =
    QStringLiteral("No ha definido una Clave Hija que permita Vincular el SubFormulario");
inline const QString kTituloSubTotales = QStringLiteral("Error configurando SubTotales");
inline const QString kTextoSubTotales =
    QStringLiteral("Esto impedira calcular correctamente los SubTotales en el Formulario");
inline const QString kBotonesSubTotales = QStringLiteral("Reparar; Ignorar; Salir");
inline const QString kCancelarAntesDeInsertar =
    QStringLiteral("Debe cancelar o Guardar antes de Insertar un Nuevo Registro");

// What a value that does not read as its field's type is not.
inline QString noEsDelTipo(ado::TipoValor tipo) {
  switch (tipo) {
    case ado::TipoValor::Numero: return QStringLiteral("no es un número");
    case ado::TipoValor::Fecha: return QStringLiteral("no es una fecha");
    case ado::TipoValor::Logico: return QStringLiteral("no es Sí ni No");
    default: return QStringLiteral("no es válido");
  }
}
// A line refused for a value of one of its fields, named as its caption shows it.
inline QString valorIlegible(const QString& valor, const QString& campo, ado::TipoValor tipo) {
  return QStringLiteral("El valor << %1 >> del campo [%2] %3.\r\nLa línea no se guardó.").arg(valor, campo, noEsDelTipo(tipo));
}
inline const QString kTituloValorIlegible = QStringLiteral("Valor no válido");

}  // namespace zbt::app::mensajes
