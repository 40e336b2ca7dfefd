/*
 * Builds the SQL text for the counter's documents and carries out the creation of a new one. The
 * statement builders and ListaDeCliente only turn their arguments into a result; CrearDocumento
 * alone works on the connection. It fills IdDoc, Orden and Numero in the header it receives and
 * then hands it to SentenciaNuevoDocumento, so the caller must have set the remaining fields
 * beforehand.
 */
#include "ZerbatSQL/counter/DocumentoVenta.h"

#include <QRegularExpression>

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ValorSQL;

// Values match the column names by position, and the closing text supplies Estado and
// Sincronizado, so a new column must take the same place in both lists.
QString SentenciaNuevoDocumento(const EncabezadoNuevo& e) {
  return QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, Vendedor, FormaPago, Mes, "
                        "Puesto, CodTercero, Orden, Estado, Sincronizado )\r\nVALUES (") +
         QStringList{ValorSQL(e.IdDoc),      ValorSQL(e.TipoDocumento),  ValorSQL(e.Numero),
                     ValorSQL(e.FechaSQL),   ValorSQL(e.Vendedor),       QString::number(e.FormaPago),
                     ValorSQL(e.Mes),        QString::number(e.Puesto),  ValorSQL(e.Cliente),
                     QString::number(e.Orden)}
             .join(QStringLiteral(", ")) +
         QStringLiteral(", 'PROCESO', 0)");
}

// The left joins keep the header when its customer or payment form has no row. The surname is
// tested because CONCAT with a NULL argument gives NULL, which would lose the first name too.
QString ConsultaEncabezado(const QString& IdDoc) {
  return QStringLiteral("SELECT CONCAT(TipoDocumento, ' # ', NumeroDoc) Docum, \r\n"
                        "       f.FormaPago MedioPago, IF(ISNULL(c.Apellido) OR c.Apellido = '', c.Nombre, "
                        "CONCAT(c.Nombre, ' ', c.Apellido)) NombreClt, d.* \r\n"
                        "FROM (documentossalida d LEFT JOIN terceros c ON d.Codtercero = c.IdTercero) \r\n"
                        "LEFT JOIN formaspago f ON d.FormaPago = f.IdFormaPago \r\n"
                        "WHERE IdDocSal = ") +
         ValorSQL(IdDoc);
}

QString ConsultaEditar(const QString& TipoDocumento, const QString& Vendedor, const QString& FechaSQL) {
  const QString cuando = TipoDocumento.toUpper() == QLatin1String("CT")
                             ? QStringLiteral("AND NOT Sincronizado ")
                             : QStringLiteral("AND Fecha = ") + ValorSQL(FechaSQL);
  // The inner join to the lines is what drops documents without any, and the grouping gives one
  // row per document. A line of 2 units at 1000 with DtoDir 0.1 adds 1800 to Total.
  return QStringLiteral("SELECT IdDocSal IDDOC, CONCAT(TipoDocumento, ': ', NumeroDoc) NumeroDoc, Fecha,  \r\n"
                        "       CONCAT(Nombre, ' ', Apellido) Cliente, SUM(Cant * ValorUnit * (1-DtoDir))Total\r\n"
                        "FROM (documentossalida d JOIN terceros t ON d.CodTercero = t.IdTercero)  \r\n"
                        "JOIN itemssalidas i ON IdDocSal = DocRelacionado \r\n"
                        "WHERE TipoDocumento = ") +
         ValorSQL(TipoDocumento) + QStringLiteral("\r\nAND Vendedor = ") + ValorSQL(Vendedor) + QStringLiteral(" \r\n") +
         cuando + QStringLiteral("\r\nGROUP BY DocRelacionado ORDER BY d.Orden");
}

std::uint8_t ListaDeCliente(const QString& TipoCliente, std::uint8_t ListaPred) {
  const QString t = TipoCliente.trimmed();
  if (t.isEmpty() || t.toUpper() == QLatin1String("ERROR")) return ListaPred;
  // The number its leading digits form, as the language's Val reads it.
  static const QRegularExpression inicio(QStringLiteral("^\\d+"));
  // Cutting to four digits keeps the conversion within range: "3A" gives 3, "7" gives ListaPred,
  // and "123456" is read as 1234, which gives ListaPred too.
  const auto m = inicio.match(t);
  const long n = m.hasMatch() ? m.captured().left(4).toLong() : 0;
  return n > 6 ? ListaPred : std::uint8_t(n);
}

bool CrearDocumento(zbt::ado::ZbtADO& ed, EncabezadoNuevo& e, CreacionDocumento& c) {
  const QString sinTransaccion = QStringLiteral("No se pudo iniciar una transaccion, el pedido no se generó");
  // Another window's work open on this connection is not ours to join.
  if (ed.TransaccionIniciada()) {
    c.Falla = sinTransaccion;
    return false;
  }
  // Set first thing inside the lambda, so that after a failure it tells a transaction that never
  // began from work that failed within it.
  bool empezada = false;
  const bool ok = zbt::ado::GuardarTodoOnada(ed, [&] {
    empezada = true;
    c.Falla = QStringLiteral("La operacion se canceló");
    if (!ed.NuevoDoc(e.Cliente, e.IdDoc, QStringLiteral("documentossalida"), c.Prefijo)) return false;
    e.Orden = ed.TablaConsec(QStringLiteral("documentossalida"));
    QString error;
    e.Numero = ed.NuevoComprobante(c.Fuente, c.Sucursal, c.Caja, error);
    // The numbering's own reason, when it gives one, goes with the message.
    if (!error.isEmpty()) c.Falla += QLatin1Char('\n') + error;
    // Checked before the insert, so no header is stored without a positive Orden and a usable
    // number.
    if (e.Orden <= 0 || e.Numero.isEmpty() || e.Numero.toUpper() == QLatin1String("ERROR")) return false;
    if (!ed.ExecuteSQL(SentenciaNuevoDocumento(e))) {
      c.Falla = QStringLiteral("No se pudo generar el documento");
      return false;
    }
    c.Falla = QStringLiteral("La operacion se canceló");  // what a failed commit tells
    return true;
  });
  if (!ok && !empezada) c.Falla = sinTransaccion;
  return ok;
}
