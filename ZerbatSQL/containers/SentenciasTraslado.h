#pragma once
// The statements of the transfer of a container's shipment documents into
// transfer entries at its destination workstation. Every argument is
// already SQL: literals written by the quoting helper (ValorSQL), numbers by
// NumeroSQL.
#include <QString>

struct SentenciasTraslado {
  // The container's destination, exchange rate and value per cubic
  // centimetre as they stand now (not as the load read them).
  static QString Contenedor(const QString& conte);
  // The named lock that keeps two workstations from transferring one
  // container at once; its name fits the server's 64 characters whatever
  // the database and code.
  static QString NombreBloqueo(const QString& conte);

  // The container's shipment documents take the third parties of the
  // documents they originate from.
  static QString TercerosSalidas(const QString& conte);
  // The container's transfer entries take the supplier and container of
  // their shipment documents.
  static QString TercerosEntradas(const QString& conte);
  static QString DocumentosSB(const QString& conte, int destino);
  static QString Huerfanos(const QString& conte);

  // How many items the SB document has (column Items).
  static QString ItemsSalida(const QString& idDocSal);
  static QString Enlace(const QString& idDocSal);
  static QString EntradasDelTipo(const QString& tipo, const QString& idDocSal);
  static QString ItemsEntrada(const QString& idDocEnt);
  static QString BorrarEnlace(const QString& idDocSal);
  static QString RepararEnlace(int puestoEnt, int puestoSal, const QString& idTraslado);
  static QString MoverEntrada(int destino, const QString& idDocEnt);

  // The pairs of shipment and entry items that differ in units, dollar cost
  // or measures; tasa is the container's exchange rate (type "CO").
  static QString Comparacion(bool co, const QString& idDocSal, const QString& idDocEnt, const QString& tasa);
  static QString BorrarItemsEntrada(const QString& idDocEnt);
  static QString ActualizarItems(bool co, const QString& idDocSal, const QString& idDocEnt, const QString& tasa,
                                 const QString& vrCmCub);
  static QString BorrarItemsHuerfanos(const QString& idDocSal, const QString& idDocEnt);
  // One entry item per row of the view's statement (vista), numbered from
  // primero on in the view's order.
  static QString InsertarItems(bool co, const QString& vista, const QString& idDocEnt, long primero);

  static QString Encabezado(const QString& numero, const QString& fecha, const QString& tercero, const QString& mes,
                            int destino, const QString& idDocEnt, const QString& idDocSal, const QString& conte,
                            const QString& periodo, long orden);
  static QString NuevoEnlace(const QString& idDocEnt, const QString& idDocSal, int destino, int puestoActivo);

  // The master-detail window's road: every exit document of the container,
  // whatever its type.
  static QString DocumentosContenedor(const QString& conte, int destino);
  // The entry document's lines as the window compares them, in their order.
  static QString LineasEntrada(const QString& idDocEnt);
  // How many lines the exit document has (Lineas), and how many of them
  // have no package count (SinCajas).
  static QString LineasSalida(const QString& idDocSal);
  // One entry line per line of the exit document, numbered from primero on
  // in the exit document's order; units are packages times units per
  // package, exact.
  static QString CopiarLineasSalida(const QString& idDocSal, const QString& idDocEnt, long primero);
};
