/*
 * Builds a table's columns from definition lines or from separate parts and finds them again by
 * name or position, with a status message when Item finds nothing.
 */
#include "CamposBD.h"

#include "DefinicionColumna.h"
#include "ZerbatSQL/contexto/Mensajes.h"

CampoBDPtr CamposBD::AddDef(const QString& linea) {
  const LineaColumna partes = partirLineaColumna(linea);
  auto campo = std::make_shared<CampoBD>();
  campo->Key = partes.nombre;
  campo->Nombre = partes.nombre;
  if (!partes.tipo.isEmpty()) campo->setTipo(partes.tipo);
  if (!partes.opciones.isEmpty()) campo->setOpciones(partes.opciones);
  // A second column with the same name, in whatever case, raises 457 here.
  lista_.agregar(campo, campo->Key);
  return campo;
}

CampoBDPtr CamposBD::Add(const QString& nombre, const QString& tabla, const QString& tipo, const QString& opciones) {
  // With the empty key, neither Item nor Existe finds this column by name, although Key is filled
  // in.
  CampoBDPtr campo = nuevo(QString());
  campo->Key = nombre;
  campo->Nombre = nombre;
  campo->Tabla = tabla;
  NombreTabla = tabla;
  campo->setTipo(tipo);
  campo->setOpciones(opciones);
  return campo;
}

CampoBDPtr CamposBD::Item(const QString& nombre) const {
  CampoBDPtr campo = lista_.porClave(nombre);
  if (!campo)
    MensajeEstado(QStringLiteral("El Campo: [") + nombre + QStringLiteral("] No existe en la tabla [") + NombreTabla +
                  QStringLiteral("]"));
  return campo;
}

CampoBDPtr CamposBD::Item(int posicion) const {
  CampoBDPtr campo = lista_.porPosicion(posicion);
  if (!campo) MensajeEstado(QStringLiteral("9 #: Subíndice fuera del intervalo"));
  return campo;
}

// Silent where Item posts a message; campo is emptied when the name is not held.
bool CamposBD::Existe(const QString& nombre, CampoBDPtr& campo) const {
  campo = lista_.porClave(nombre);
  return campo != nullptr;
}
