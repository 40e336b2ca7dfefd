#pragma once
// The statements of the container model, one line per piece joined by CR LF
// as the program has always sent them. Every argument is already SQL: a
// literal written by the quoting helper (ValorSQL) or a number written by
// NumeroSQL; nothing here pastes an outside text.
#include <QString>
#include <QStringList>

struct SentenciasContenedor {
  // The pieces joined by CR LF.
  static QString Lineas(const QStringList& piezas) { return piezas.join(QStringLiteral("\r\n")); }

  // The container's row with its totals. Commercial companies (porEntradas)
  // measure the container by the boxes of its EM items and value them in
  // dollars and local currency; the other company types measure it by the
  // packages of its SB items and have no value totals (Null).
  static QString Carga(const QString& conte, bool porEntradas);

  // The documents of one type ("SB", "TR" or "CO") of the container.
  static QString Documentos(const QString& tipo, const QString& conte);

  // Costing.
  static QString RevertirCosteo(const QString& conte);
  static QString ItemsCosteo(bool porValor, const QString& factor, const QString& conte);
  static QString ProductosCosteo(const QString& conte);
  static QString ContenedorCosteado(const QString& vrCmCub, const QString& conte);
  static QString VrCmTarifa(const QString& tarifa, const QString& idDocSal);
  static QString VrCmLista(int lista, const QString& idDocSal);

  // Regeneration of the EM entries.
  static QString DocumentosAfectados(const QString& conte);
  static QString EncabezadosEM(const QString& conte);
  static QString ItemsEM(const QString& asignacion, const QString& conte);

  // Reprocessing check of an entry document.
  static QString ResumenEntrada(const QString& idDocEnt);
  static QString CuentaCobro(const QString& transaccion);
  static QString MovimientosCuentaCobro(const QString& asiento);

};
