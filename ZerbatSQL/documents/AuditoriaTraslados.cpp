// The audit commands of panel 3, which do not depend on the record shown:
// "Revisar Traslados" lists, in one text, the transfers whose two sides do
// not meet (read only, levels 3 to 5); "Asociar TS - TE" links the entry
// items of every paired exit to its items position by position where product
// and quantity agree (level 5), for transfers recorded before items carried
// their link. The pairing writes each link at once and a rerun only links
// what is still open.
#include <QCoreApplication>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/Traslados.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

using zbt::ado::FilasLeidas;
using zbt::ado::ValorSQL;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// One query of the audit: its text, the message when it cannot be read, its
// heading and how a row becomes a line.
struct ConsultaAuditoria {
  QStringList piezas;  // joined by CR LF
  const char* falla;
  const char* titulo;
  QString (*linea)(const FilasLeidas&, size_t);
};

QString Fecha(const FilasLeidas& f, size_t r) {
  const QVariant v = f.Valor(r, QStringLiteral("Fecha"));
  if (EsNulo(v)) return {};
  return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}
QString Punto(const FilasLeidas& f, size_t r) {
  const QVariant v = f.Valor(r, QStringLiteral("Puesto"));
  return EsNulo(v) ? QStringLiteral(" No Tiene ") : v.toString();
}
QString Lugar(const FilasLeidas& f, size_t r) {
  return QStringLiteral(" (Fecha: ") + Fecha(f, r) + QStringLiteral(" )  (Puesto: ") + Punto(f, r) + QStringLiteral(" ) ");
}
QString Col(const FilasLeidas& f, size_t r, const char* c) { return f.Valor(r, QString::fromLatin1(c)).toString(); }

const std::vector<ConsultaAuditoria>& Consultas() {
  static const std::vector<ConsultaAuditoria> consultas{
      {{"SELECT de.IdDocEnt IdDoc, NumeroDoc TE, Fecha, Puesto, COUNT(IdEntrada)Items FROM ",
        "(SELECT IdDocEnt, NumeroDoc, Fecha, Puesto, IdEntrada, IdSal FROM documentosentrada d JOIN itemsentradas i ON "
        "IdDocEnt = DocRelacionado WHERE TipoDocumento = 'TE') de ",
        "LEFT JOIN ",
        "(SELECT IdSalida FROM documentossalida d JOIN itemssalidas i ON IdDocSal = DocRelacionado WHERE TipoDocumento = "
        "'TS') ds ",
        "ON de.IdSal = ds.IdSalida WHERE ISNULL(IdSalida) GROUP BY idDocEnt "},
       "Error Abriendo el DataSet de Traslados Huerfanos", "Traslados Huerfanos: ",
       [](const FilasLeidas& f, size_t r) {
         return QStringLiteral("TE No. ") + Col(f, r, "TE") + Lugar(f, r) + QStringLiteral(" (Items ") + Col(f, r, "Items") +
                QStringLiteral(" )");
       }},
      {{"SELECT ds.IdDocSal IdDoc, NumeroDoc TS, Fecha, Puesto, COUNT(IdSalida)Items FROM ",
        "(SELECT IdDocSal, NumeroDoc, Fecha, Puesto, IdSalida FROM documentossalida d JOIN itemssalidas i ON IdDocSal = "
        "DocRelacionado WHERE TipoDocumento = 'TS') ds ",
        "LEFT JOIN ",
        "(SELECT IdSal, IdEntrada FROM documentosentrada d JOIN itemsentradas i ON IdDocEnt = DocRelacionado WHERE "
        "TipoDocumento = 'TE') de ",
        "ON ds.IdSalida = de.IdSal WHERE ISNULL(IdEntrada) GROUP BY idDocSal "},
       "Error Abriendo el DataSet de Traslados Sin Efectuar", "Traslados Sin Efectuar: ",
       [](const FilasLeidas& f, size_t r) {
         return QStringLiteral("TS No. ") + Col(f, r, "TS") + Lugar(f, r) + QStringLiteral(" (Items ") + Col(f, r, "Items") +
                QStringLiteral(" )");
       }},
      {{"SELECT  te.*, t.IdDocSal FROM ", "( ", "    SELECT * FROM documentosentrada WHERE TipoDocumento = 'TE' ",
        ") te LEFT JOIN traslados t ON te.IdDocEnt = t.IdDocEnt WHERE ISNULL(IdDocSal) ORDER BY te.Puesto, te.Fecha; "},
       "Error Abriendo el DataSet de Traslados Huerfanos", "Traslados Huerfanos: ",
       [](const FilasLeidas& f, size_t r) { return QStringLiteral("TE No. ") + Col(f, r, "NumeroDoc") + Lugar(f, r) + " "; }},
      {{"SELECT ts.TipoDocumento, ts.NumeroDoc, ts.Fecha, ts.Puesto, t.*  FROM ", "( ", "    SELECT t.IdDocSal, te.* FROM ",
        "    ( ", "        SELECT IdDocEnt, TipoDocumento, NumeroDoc, Fecha, IdEntrada, IdSal, COUNT(IdSal)Items ",
        "        FROM documentosentrada d JOIN itemsentradas i ON IdDocEnt = DocRelacionado ",
        "        WHERE TipoDocumento = 'TE' ", "        GROUP BY IdSal ",
        "    )te LEFT JOIN traslados t ON te.IdDocEnt = t.IdDocEnt WHERE Items > 1  GROUP BY te.IdDocEnt ",
        ")t JOIN documentossalida ts ON t.IdDocSal = ts.IdDocSal ORDER BY ts.Puesto, ts.Fecha; "},
       "Error Abriendo el DataSet de Traslados Errados", "Traslados Errados: ",
       [](const FilasLeidas& f, size_t r) { return QStringLiteral("TS No. ") + Col(f, r, "NumeroDoc") + Lugar(f, r); }},
  };
  return consultas;
}

// The order a pairing gives an entry item whose exit item has none: the
// number after "<document>-" of its key (the leading number of what is left).
long OrdenDeLlave(const QString& idEntrada, const QString& documento) {
  QString resto = idEntrada;
  resto.replace(documento + QLatin1Char('-'), QString(), Qt::CaseInsensitive);
  return long(zbt::vb::Val(resto));
}

}  // namespace

QStringList ConsultasAuditoriaTraslados() {
  QStringList textos;
  for (const ConsultaAuditoria& c : Consultas()) textos << c.piezas.join(kCRLF);
  return textos;
}

void frmDocumentosES::cmdRevisarTR_Click() {
  if (contexto_.sesion->NivelUsuario < 3) {
    zbt::ui::message(QStringLiteral("Usted no esta Autorizado para esta opcion"));
    return;
  }
  QString informe;
  for (const ConsultaAuditoria& c : Consultas()) {
    FilasLeidas f;
    if (!ed_->LeerFilas(c.piezas.join(kCRLF), f)) {
      zbt::ui::message(QString::fromUtf8(c.falla));
      continue;
    }
    if (f.Vacia()) continue;
    QStringList lineas;
    for (size_t r = 0; r < f.filas.size(); ++r) lineas << c.linea(f, r);
    if (!informe.isEmpty()) informe += kCRLF + kCRLF;
    informe += QString::fromUtf8(c.titulo) + kCRLF + lineas.join(kCRLF);
  }
  if (informe.isEmpty())
    zbt::ui::message(QStringLiteral("Se ha revisado todo el año y no se han encontrado inconsistencias en TRASLADOS"));
  else
    MostrarTexto(informe, QString());
}

void frmDocumentosES::CmdAsociarTR_Click() {
  if (contexto_.sesion->NivelUsuario < 5) {
    zbt::ui::message(QStringLiteral("Usted no esta Autorizado para esta Opcion"));
    return;
  }
  const QString aviso = QStringLiteral("Esta Opcion esta prevista para Empresas que han realizado Traslados") + kCRLF +
                        QStringLiteral("con Ejecutables Compilados antes del 15 de Marzo de 2010") + kCRLF +
                        QStringLiteral("¿Desea Continuar?");
  if (zbt::ui::message(aviso, zbt::ui::Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Advertencia...")) !=
      zbt::ui::Answer::Yes)
    return;
  zbt::ado::ZbtADO& ed = *ed_;
  FilasLeidas salidas;
  const QString lista =
      QStringList{"SELECT ts.*, IF(ISNULL(t.IdDocEnt), '', t.IdDocEnt) IdDocEnt FROM",
                  "(   SELECT ds.IdDocSal, ds.NumeroDoc NumeroTS, Puesto, Fecha, ds.Orden, COUNT(IdSalida)Items ",
                  "    FROM (documentossalida ds JOIN itemssalidas i ON ds.IdDocSal = i.DocRelacionado) ",
                  "    WHERE TipoDocumento = 'TS' GROUP BY IdDocSal ",
                  ")ts LEFT JOIN traslados t ON ts.IdDocSal = t.IdDocSal ORDER BY ts.Orden"}
          .join(kCRLF);
  if (!ed.LeerFilas(lista, salidas)) {
    zbt::ui::message(QStringLiteral("Ocurrio un error Abriendo Traslados de Salida"));
    return;
  }
  for (size_t r = 0; r < salidas.filas.size(); ++r) {
    const QString te = salidas.Valor(r, QStringLiteral("IdDocEnt")).toString();
    if (te.isEmpty()) continue;
    if (!AsociarPar(salidas.Valor(r, QStringLiteral("IdDocSal")).toString(), te,
                    salidas.Valor(r, QStringLiteral("NumeroTS")).toString()))
      return;
  }
}

// One pair walked position by position; False after a failure that was told.
bool frmDocumentosES::AsociarPar(const QString& ts, const QString& te, const QString& numeroTS) {
  zbt::ado::ZbtADO& ed = *ed_;
  // Quantities as exact text at one scale, so equal amounts read alike.
  const QString columnas = QStringLiteral("IdSalida, CodProducto, CAST(CAST(Cant AS DECIMAL(38,10)) AS CHAR) Cant, Orden");
  FilasLeidas sal, ent;
  const auto fallo = [&ed] {
    zbt::ui::message(QStringLiteral("Ocurrio el error %1: %2").arg(ed.LastErrorNumber()).arg(ed.LastErrorDesc()));
    return false;
  };
  if (!ed.LeerFilas(QStringLiteral("SELECT %1 FROM itemssalidas WHERE DocRelacionado = %2 ORDER BY IdSalida")
                        .arg(columnas, ValorSQL(ts)),
                    sal) ||
      !ed.LeerFilas(QStringLiteral("SELECT IdEntrada, DocRelacionado, CodProducto, CAST(CAST(Cant AS DECIMAL(38,10)) AS CHAR) "
                                   "Cant, IdSal FROM itemsentradas WHERE DocRelacionado = %1 ORDER BY IdEntrada")
                        .arg(ValorSQL(te)),
                    ent))
    return fallo();
  if (sal.Vacia() || ent.Vacia()) return true;
  MensajeEstado(QStringLiteral("Actualizando TS No. ") + numeroTS, 1);
  QCoreApplication::processEvents();
  const auto v = [](const FilasLeidas& f, size_t r, const char* c) { return f.Valor(r, QString::fromLatin1(c)); };
  for (size_t i = 0; i < sal.filas.size() && i < ent.filas.size(); ++i) {
    if (!v(ent, i, "IdSal").toString().isEmpty()) continue;
    if (v(ent, i, "CodProducto").toString() != v(sal, i, "CodProducto").toString() ||
        v(ent, i, "Cant").toString() != v(sal, i, "Cant").toString())
      continue;
    const QString idEntrada = v(ent, i, "IdEntrada").toString();
    QString sql = QStringLiteral("UPDATE itemsentradas SET IdSal = %1").arg(ValorSQL(v(sal, i, "IdSalida").toString()));
    const QVariant orden = v(sal, i, "Orden");
    if (EsNulo(orden) || orden.toString().isEmpty())
      sql += QStringLiteral(", Orden = %1").arg(OrdenDeLlave(idEntrada, v(ent, i, "DocRelacionado").toString()));
    if (!ed.ExecuteSQL(sql + QStringLiteral(" WHERE IdEntrada = %1").arg(ValorSQL(idEntrada)))) return fallo();
  }
  return true;
}
