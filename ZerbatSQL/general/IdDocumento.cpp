/*
 * Draws the next document identifier and records it as one unit of work. The counter is raised and
 * read back, the text is built from it and the row is inserted, all under one transaction guard.
 * The caller's IdDocumento is assigned after the commit has succeeded.
 */
#include "ZerbatSQL/general/IdDocumento.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ValorSQL;

namespace {

// Raises and reads the counter; 0 when there is no counter row to raise.
qint64 SiguienteNumero(zbt::ado::ZbtADO& ed) {
  long filas = 0;
  // Exactly one row must change: with none there is no counter to read, and with several the value
  // read back would be ambiguous.
  if (!ed.ExecuteSQL(QStringLiteral("UPDATE consecutivos SET Consecutivo = Consecutivo + 1 WHERE tabla = 'Documentos'"), filas) ||
      filas != 1)
    return 0;
  const QVariant n = ed.ObtenerDato(QStringLiteral("consecutivos"), QStringLiteral("tabla"), QStringLiteral("documentos"),
                                    QStringLiteral("consecutivo"), QStringLiteral("'"), 0);
  bool ok = false;
  const qint64 numero = n.toLongLong(&ok);
  return ok ? numero : 0;
}

}  // namespace

int NuevoIdDocumento(zbt::ado::ZbtADO& ED, const Sesion& sesion, const QString& CodTercero, QString& IdDocumento, const QString& Tabla) {
  if (ED.TransaccionIniciada()) return 0;
  zbt::ado::TransaccionADO guarda(ED);
  if (!guarda.Iniciada()) return 0;
  const qint64 n = SiguienteNumero(ED);
  // Prefix "A" and number 42 give "A-0000000042"; a number beyond ten digits is kept whole, not
  // cut.
  const QString id = sesion.PrefijoDocumentos + u'-' + QStringLiteral("%1").arg(n, 10, 10, QChar(u'0'));
  const QString sql = QStringLiteral(
                          "INSERT INTO documentos (IdDocumento, Tabla, Orden, CodTercero, HechoPor, HechoElDia) values "
                          "(%1, %2, %3, %4, %5, NOW());")
                          .arg(ValorSQL(id), ValorSQL(Tabla))
                          .arg(n)
                          .arg(ValorSQL(CodTercero), ValorSQL(sesion.UsuarioActivo));
  // A zero n stops here before the INSERT runs, and the guard is left unconfirmed.
  if (n > 0 && ED.ExecuteSQL(sql) && guarda.Confirmar()) {
    IdDocumento = id;
    return -1;
  }
  return 0;
}
