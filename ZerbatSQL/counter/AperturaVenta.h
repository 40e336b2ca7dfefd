#pragma once
// The rules of the counter order window's opening that do not need the
// window: the default price list and where it was found, and the document
// a seller left open on this workstation (the text the toolbar keeps in the
// user's settings and the query that finds it again).
#include <QString>
#include <QStringList>
#include <functional>

// The default price list ("1" to "5") from the value held before, the
// 03VENTAS setting and the older place in `parametros`, each asked only when
// the one before gave nothing; Avisos are the status texts to show, in order.
// A text that is no number raises error 13 (the caller's error prompt).
struct ListaPredeterminada {
  QString Lista;
  QStringList Avisos;
};
ListaPredeterminada ResolverListaPred(const QString& Actual, bool Depuracion, const std::function<QString()>& DelModulo,
                                      const std::function<QString()>& DeParametros);

// The price-code formula the look-ups put into their SQL, from the 03VENTAS
// option FormulaCF (asked only when the value held before is empty, or
// always in debug mode). Any level account can write that option, and the
// text runs in every session that looks a product up, a manager's too; so it
// is taken only in its documented shape, "ClaveCif(" six arguments ")" each
// a price column PrecioVenta01 to PrecioVenta06 or a plain number, and the
// text used is the one built here from the parsed pieces. A missing option
// or one of any other shape gives the default formula with its status text.
struct FormulaPredeterminada {
  QString Formula;
  QStringList Avisos;
};
FormulaPredeterminada ResolverFormulaCF(const QString& Actual, bool Depuracion, const std::function<QString()>& DelModulo);
// The formula rebuilt from a text of the documented shape; "" for any other.
QString FormulaClaveCif(const QString& Texto);

// The settings key of the document to resume: server, database and user.
QString ClaveReanudar(const QString& DireccionIP, const QString& BaseDatos, const QString& Usuario);
// The text the toolbar stores when a document is created or opened for editing.
QString TextoReanudar(const QString& TipoDocumento, const QString& IdDoc);
// The document id of a stored text, when it is of that type, in edit mode
// and names one; "" otherwise.
QString DocumentoAReanudar(const QString& Texto, const QString& TipoDocumento);
// The document with its payment and customer names, when it is still this
// seller's, of that type and not synchronised. Every value goes in as a
// literal: the id comes from a settings file the user can edit.
QString ConsultaReanudar(const QString& TipoDocumento, const QString& Vendedor, const QString& FechaSQL,
                         const QString& IdDoc);
// The items of a document in their order.
QString ConsultaItems(const QString& IdDoc);
