// The rows the company keeps from one year to the next, table by table as the
// program's object list (resource XML/DOCUMENTADOR) names them. On one server
// each table is one statement the server runs; across servers the rows travel
// in multi-row statements, each value written by its own kind (date-times
// whole, numbers exactly, binary as hex, text through the quoting helper).
#include <QCoreApplication>

#include "ZerbatSQL/backup/ChequeosForaneos.h"
#include "ZerbatSQL/backup/cCrearBD.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "platform/recordset/Persistence.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::ado::IdentificadorSQL;
using zbt::ado::ValorSQL;
using zbt::ui::Answer;
using zbt::ui::Buttons;

namespace {

using zbt::vb::kCrLf;
// A statement of the cross-server copy stops growing past this many bytes or
// rows, well under the server's packet limit.
constexpr qsizetype kLoteBytes = 4 * 1024 * 1024;
constexpr int kLoteFilas = 2000;

// The statement verb of an action of the list; empty when the row is left out.
QString VerboDeAccion(const QString& accion) {
  const QString a = accion.trimmed().toUpper();
  if (a == u"EXPORTAR" || a == u"REPLACE") return QStringLiteral("REPLACE");
  if (a == u"INSERT") return QStringLiteral("INSERT");
  return {};
}

}  // namespace

bool cCrearBD::CopiarTablaEntreServidores(const QString& tabla, const QString& verbo, bool& error) {
  const QString id = IdentificadorSQL(tabla);
  const auto campos = ED_Origen->OpenRS(QStringLiteral("SHOW FIELDS FROM ") + id);
  const auto filas = campos ? ED_Origen->OpenRS(QStringLiteral("SELECT * FROM ") + id) : nullptr;
  if (!campos || !filas) {
    zbt::ui::message(QStringLiteral("No se pudo obtener la Structura de la Tabla << ") + tabla + QStringLiteral(" >>"));
    error = true;
    return false;
  }
  // A table replaced row by row needs its primary key to know the row it
  // replaces: one with only a unique column is left uncopied and said so.
  bool primaria = false, unica = false;
  for (campos->moveFirst(); !campos->eof(); campos->moveNext()) {
    const QString llave = campos->value(u"Key").toString().toUpper();
    primaria = primaria || llave == u"PRI";
    unica = unica || llave == u"UNI";
  }
  if (unica && !primaria && verbo == u"REPLACE") {
    zbt::ui::message(QStringLiteral("La tabla << ") + tabla + QStringLiteral(" >> No tiene una Llave Unica"));
    return true;
  }
  if (filas->recordCount() == 0) return true;
  QStringList columnas;
  for (int i = 0; i < filas->fieldCount(); ++i) columnas << IdentificadorSQL(filas->field(i).name());
  const QString cabeza = verbo + QStringLiteral(" INTO ") + id + QStringLiteral("(") + columnas.join(QStringLiteral(", ")) +
                         QStringLiteral(") VALUES ");
  QStringList lote;
  qsizetype bytes = 0;
  // A batch the server refuses goes again row by row, so the question names
  // the one row that failed and the others still arrive.
  const auto enviar = [&]() -> bool {
    if (lote.isEmpty()) return true;
    const QString sentencia = cabeza + lote.join(QStringLiteral(","));
    // While debugging, every statement is seen before it runs.
    if (ModoDepuracion) MostrarTexto(sentencia);
    const bool ok = ED_Destino->ExecuteSQL(sentencia);
    if (!ok && zbt::ado::EsConexionPerdida(ED_Destino->LastErrorNumber())) {
      zbt::ui::message(QStringLiteral("Se perdio la conexion con el Servidor ") + IPdestino + kCrLf +
                       ED_Destino->LastErrorDesc());
      error = true;
      return false;
    }
    if (!ok) {
      for (const QString& valores : lote) {
        if (ModoDepuracion) MostrarTexto(cabeza + valores);
        if (ED_Destino->ExecuteSQL(cabeza + valores)) continue;
        if (zbt::ado::EsConexionPerdida(ED_Destino->LastErrorNumber())) {
          error = true;
          return false;
        }
        Warnings += kCrLf + QStringLiteral("No se pudo insertar un Registro en << ") + tabla + QStringLiteral(" >>: ") +
                    ED_Destino->LastErrorDesc();
        if (MsgBoxPersonal(QString(),
                           QStringLiteral("No se pudo insertar un Registro.") + kCrLf +
                               QStringLiteral("Si desea ver la Sentencia haga click en el logo"),
                           QStringLiteral("Ignorar; Cancelar"), 1, 2, 6000, 0, ED_Destino->LastErrorSQL()) == 1) {
          error = true;
          return false;
        }
      }
    }
    lote.clear();
    bytes = 0;
    return !Cancelar;
  };
  for (filas->moveFirst(); !filas->eof(); filas->moveNext()) {
    QStringList valores;
    for (int i = 0; i < filas->fieldCount(); ++i) valores << zbt::ado::Literal(filas->value(i));
    const QString fila = QStringLiteral("(") + valores.join(QStringLiteral(",")) + QStringLiteral(")");
    lote << fila;
    bytes += fila.size();
    if ((bytes >= kLoteBytes || lote.size() >= kLoteFilas)) {
      QCoreApplication::processEvents();
      if (!enviar()) return false;
    }
  }
  return enviar();
}

bool cCrearBD::ExportarDatos(bool BorrarDatos, bool) {
  Warnings.clear();
  if (!ED_Destino || !bdNueva_) {
    if (!AbrirDestino(nombreNuevaBD_)) {
      Cancelar = false;
      zbt::ui::message(QStringLiteral("No se pudo Abrir la Base de Datos << ") + nombreNuevaBD_ + QStringLiteral(" >>"));
      return false;
    }
  }
  QByteArray xml;
  if (!LeerRecursoBytes(xml, QStringLiteral("DOCUMENTADOR"), QStringLiteral("XML"))) return true;
  const auto lista = zbt::recordset::readAdoXml(xml);
  if (!lista || lista->recordCount() == 0) return true;
  lista->setSort(QStringLiteral("Orden"));

  if (BorrarDatos) {
    for (lista->moveLast(); !lista->bof(); lista->movePrevious()) {
      QCoreApplication::processEvents();
      const QString t = lista->value(u"NombreObj").toString().toLower();
      if (VerboDeAccion(lista->value(u"Accion").toString()).isEmpty() || t.isEmpty()) continue;
      Estado(QStringLiteral("Borrando datos de la tabla ") + t);
      ED_Destino->ExecuteSQL(QStringLiteral("TRUNCATE ") + IdentificadorSQL(t));
    }
  }

  if (!CopiarTablasLista(*lista)) return false;
  return CerrarExportacion();
}

bool cCrearBD::CopiarTablasLista(zbt::recordset::Recordset& lista) {
  QSet<QString> tablasOrigen;
  if (const auto rs = ED_Origen->OpenRS(QStringLiteral("SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES "
                                                      "WHERE TABLE_SCHEMA = %1 AND TABLE_TYPE = 'BASE TABLE'")
                                           .arg(ValorSQL(NombreBdMaster))))
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) tablasOrigen.insert(rs->value(0).toString());
  ChequeosForaneosApagados fk(*ED_Destino);
  for (lista.moveFirst(); !lista.eof(); lista.moveNext()) {
    QCoreApplication::processEvents();
    const QString nombre = lista.value(u"NombreObj").toString();
    const QString verbo = VerboDeAccion(lista.value(u"Accion").toString());
    const QString t = nombre.toLower();
    // Tables of the list the current year's database does not hold have
    // nothing to carry (older companies lack some of them).
    if (verbo.isEmpty() || t.isEmpty() || !tablasOrigen.contains(t)) continue;
    Estado(QStringLiteral("Exportando tabla ") + nombre);
    if (!IgualServidor()) {
      if (lista.value(u"TipoObj").toString().toUpper() != u"TABLE") continue;
      bool error = false;
      CopiarTablaEntreServidores(t, verbo, error);
      if (error) return false;
      if (Cancelar) return false;
      continue;
    }
    const bool ok = ED_Destino->ExecuteSQL(verbo + QStringLiteral(" INTO ") + IdentificadorSQL(t) + QStringLiteral(" ") +
                                           kCrLf + QStringLiteral("SELECT * FROM ") + IdentificadorSQL(NombreBdMaster) +
                                           QStringLiteral(".") + IdentificadorSQL(t));
    if (!ok && zbt::ado::EsConexionPerdida(ED_Destino->LastErrorNumber())) {
      zbt::ui::message(QStringLiteral("Se perdio la conexion con el Servidor ") + IPdestino + kCrLf +
                       ED_Destino->LastErrorDesc());
      return false;
    }
    if (!ok)
      Warnings += kCrLf + QStringLiteral("Error Exportando datos de la tabla ") + t + QStringLiteral(": ") +
                  ED_Destino->LastErrorDesc();
    Estado((ok ? QStringLiteral("Exportando datos de la tabla ") : QStringLiteral("Error Exportando datos de la tabla ")) + t);
  }
  return true;
}

// What starts fresh in the new year: no stock, one open period, no working
// date, and the period the forms propose.
bool cCrearBD::CerrarExportacion() {

  const QString periodo = QStringLiteral("INSERT INTO periodos(IdPeriodo, FechaInicial, FechaFinal, Estado) VALUES(%1, %2, %3, 'A')")
                              .arg(ValorSQL(idPeriodoNuevo_), ValorSQL(anioNuevo_ + QStringLiteral("-01-01")),
                                   ValorSQL(anioNuevo_ + QStringLiteral("-12-31")));
  const struct {
    QString sentencia;
    const char* falla;
  } cierre[] = {
      {QStringLiteral("TRUNCATE existencias"), "No se eliminaron Existencias"},
      {QStringLiteral("TRUNCATE periodos"), "No se eliminaron los registros de la Tabla Periodos"},
      {periodo, "No se creo un periodo Activo para el Nuevo Año"},
      {QStringLiteral("UPDATE parametros SET Valor = '' WHERE Variable = 'FechaProg';"),
       "No se pudo Actualizar la Variable FechaSesion para la Base de Datos Nueva"},
      {QStringLiteral("UPDATE campos SET ValorPredeterminado = %1, Tipo = 'TEXTO' WHERE NomCampo = 'IdPeriodo';")
           .arg(ValorSQL(idPeriodoNuevo_)),
       nullptr},
  };
  for (const auto& paso : cierre)
    if (!ED_Destino->ExecuteSQL(paso.sentencia) && paso.falla) Warnings += QString::fromUtf8(paso.falla);

  if (Warnings.isEmpty()) return true;
  zbt::ui::message(QStringLiteral("Errores ocurridos durante el proceso de Exportar Datos"));
  return zbt::ui::message(QStringLiteral("Ocurrieron los siguientes errores Exportando Datos") + kCrLf + Warnings,
                          Buttons::YesNo) == Answer::Yes;
}
