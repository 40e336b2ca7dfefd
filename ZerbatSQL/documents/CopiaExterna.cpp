/*
 * Copies configured tables row by row into the company database and reports for each what was
 * inserted, updated or left out. The two commands check a permission, obtain a source and pass it
 * to CopiarTablasConfiguradas, which walks `sincronizar` and has CopiarTablaExterna run one Copia
 * per entry. A Copia first checks names, loads the destination's keys, lets the user accept column
 * differences and pairs the columns; only then does it write rows. The Cancel flag is shared by
 * reference through these levels, and once set it ends the walk over the tables.
 */
#include "ZerbatSQL/documents/CopiaExterna.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/ConexionSecundaria.h"
#include "ZerbatSQL/data/LlavesTabla.h"
#include "ZerbatSQL/data/RangoConsecutivo.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Decimal.h"

using zbt::ado::Literal;
using zbt::ado::NombreSQL;
using zbt::ado::ValorSQL;
using zbt::recordset::Recordset;
using zbt::ui::Answer;
using zbt::ui::Buttons;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// ADO types the destination takes as numbers: decimal, double, numeric.
constexpr int kTiposNumericos[] = {14, 5, 131};

// Anything but a Yes counts as a refusal, and the callers then stop the copy.
bool Pregunta(const QString& texto, const QString& titulo = {}) {
  return zbt::ui::message(texto, Buttons::YesNo, zbt::ui::Icon::None, titulo) == Answer::Yes;
}

// Only the five acute vowels are folded, after lower-casing: "Dirección" becomes "direccion",
// while "Año" keeps its ñ and still differs from "Ano".
QString SinTildes(QString s) {
  s = s.toLower();
  const std::pair<QChar, QChar> cambios[] = {{u'á', u'a'}, {u'é', u'e'}, {u'í', u'i'}, {u'ó', u'o'}, {u'ú', u'u'}};
  for (const auto& [de, a] : cambios) s.replace(de, a);
  return s;
}

QString ErrorGrupo(const QString& grupo, const QString& sql) {
  return QStringLiteral("Ocurrio un error importando el Grupo << ") + grupo + QStringLiteral(" >> Sentencia: ") + kCrLf + sql;
}

// True when the company database has the table (and the column, when one is
// named): names from configuration reach statements only then.
bool EnEsquema(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& columna = {}) {
  // With no column named, the count covers the table's columns, so above 0 still means the table
  // exists. A query that fails answers false, the same as a missing name.
  QString sql = QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ") +
                ValorSQL(tabla.trimmed().toLower());
  if (!columna.isEmpty()) sql += QStringLiteral(" AND COLUMN_NAME = ") + ValorSQL(columna.trimmed());
  const auto rs = ed.OpenRS(sql, 1, 3);
  return rs && !rs->eof() && rs->value(0).toLongLong() > 0;
}

bool EsNumerico(const zbt::recordset::FieldInfo& destino) {
  return std::find(std::begin(kTiposNumericos), std::end(kTiposNumericos), destino.type) != std::end(kTiposNumericos);
}

// The value a destination column receives by its type; "" when the value
// is no number for a numeric column (the row is then refused).
QString ValorDestino(const zbt::recordset::FieldInfo& destino, const QVariant& valor) {
  if (EsNumerico(destino)) {
    if (valor.typeId() == QMetaType::QString) {
      // Blank text becomes a NULL in the column rather than the empty string that refuses the row.
      if (valor.toString().trimmed().isEmpty()) return QStringLiteral("NULL");
      const QString n = zbt::ado::NumeroSQL(NormalizarNumero(valor.toString().trimmed()));
      // Blank text has already left above, so a NULL here is taken as text that could not be read
      // as a number and is turned into the refusal mark.
      return n == QLatin1String("NULL") ? QString() : n;
    }
    const auto exacto = zbt::vb::exactDecimal(valor);
    return exacto ? exacto->toString() : QString();
  }
  return Literal(valor);
}

// A column "Orden" not taken as a number is numbered from the counter.
bool EsOrden(const zbt::recordset::FieldInfo& destino) {
  return !EsNumerico(destino) && destino.name.toUpper() == QLatin1String("ORDEN");
}

// The status bar follows the copy every so many rows and at its last row:
// writing it for each row cost more than the row's own statement.
constexpr qint64 kFilasPorAviso = 100;

// The copy of one table, its state kept together.
class Copia {
 public:
  Copia(zbt::ado::ZbtADO& ed, const QString& grupo, QString& resumen, bool& cancel)
      : ed_(ed), grupo_(grupo), resumen_(resumen), cancel_(cancel) {}

  // The order matters: the summary is cleared first so that an early return leaves it empty, the
  // names are checked before they are used, and both column questions come before the first write.
  // The key's name is taken from the destination's column at idLlave.
  void Correr(ConexionADO& origen, const QString& SQLori, const QString& SQLdes, int idLlave) {
    resumen_.clear();
    if (Programa().EnDepuracion) MostrarTexto(SQLori);
    MensajeEstado(QStringLiteral("Actualizando ") + grupo_);
    const auto rsO = origen.Execute(SQLori);
    if (!rsO || !EnEsquema(ed_, grupo_)) return Cancelar(ErrorGrupo(grupo_, SQLori));
    const auto rsD = ed_.OpenRS(SQLdes, 1, 3);
    // idLlave is a zero-based position used on both sides, so it must exist in both: with 5
    // destination columns and 4 source columns only 0 to 3 pass.
    if (!rsD || idLlave < 0 || idLlave >= rsD->fieldCount() || idLlave >= rsO->fieldCount())
      return Cancelar(ErrorGrupo(grupo_, SQLdes));
    destino_ = rsD->fields();
    llave_ = destino_[idLlave].name;
    if (!llaves_.Leer(ed_, grupo_, llave_)) return Cancelar(ErrorGrupo(grupo_, SQLdes));
    if (!ColumnasConcuerdan(*rsO) || !ListaDepuracion(*rsO)) return void(cancel_ = true);
    // An empty source is no error: the run goes on to the next table and this one leaves an empty
    // summary.
    if (rsO->recordCount() == 0) return;
    Emparejar(*rsO, idLlave);
    bool preguntado = false;
    for (rsO->moveFirst(); !rsO->eof(); rsO->moveNext()) {
      QCoreApplication::processEvents();
      // Asked once per table and before its first row is copied, so a refusal here leaves the
      // table untouched.
      if (!preguntado && rsO->fieldCount() != int(destino_.size())) {
        preguntado = true;
        if (!Pregunta(QStringLiteral("Las tabla << ") + grupo_ + QStringLiteral(" >> En Origen y Destino no concuerda en el Numero de Campos") +
                          kCrLf + QStringLiteral("¿Desea Continuar?"),
                      QStringLiteral("Advertencia")))
          return void(cancel_ = true);
      }
      // A stop in the middle still reaches Resumir, because the rows written before it stay and
      // have to be reported.
      if (!CopiarFila(*rsO, idLlave)) break;
    }
    Resumir();
  }

 private:
  void Cancelar(const QString& aviso) {
    zbt::ui::message(aviso);
    cancel_ = true;
  }

  // Names are compared by position and the user is asked for each difference. A source column
  // beyond the destination's last is compared with an empty name, so it asks too. A source with
  // fewer columns passes here and is caught by the field count question in Correr. Accepting a
  // difference in position does not misplace values, since Emparejar pairs by name.
  bool ColumnasConcuerdan(const Recordset& rsO) {
    for (int i = 0; i < rsO.fieldCount(); ++i) {
      const QString o = rsO.fields()[i].name;
      const QString d = i < int(destino_.size()) ? destino_[i].name : QString();
      if (SinTildes(o) == SinTildes(d)) continue;
      if (!Pregunta(QStringLiteral("<< ") + grupo_ + QStringLiteral(" >> Los Campos Origen y Destino no concuerdan ") + o +
                        QStringLiteral(" Vs ") + d + kCrLf + QStringLiteral("¿Desea Continuar?"),
                    QStringLiteral("Advertencia")))
        return false;
    }
    return true;
  }

  // Outside debugging this passes at once. Answering No cancels the run and also switches
  // debugging off for the program.
  bool ListaDepuracion(const Recordset& rsO) {
    if (!Programa().EnDepuracion) return true;
    QString lista;
    for (int i = 0; i < rsO.fieldCount(); ++i) {
      const bool hay = i < int(destino_.size());
      lista += rsO.fields()[i].name + QStringLiteral("    -    ") + (hay ? destino_[i].name : QString()) + QStringLiteral("    -    ") +
               (hay ? QString::number(destino_[i].type) : QString()) + QLatin1Char('\r');
    }
    if (Pregunta(lista + QStringLiteral("\rDesea contunuar?"))) return true;
    Programa().EnDepuracion = false;
    return false;
  }

  // Each source column's destination, matched as the column check matches
  // them (a source "Dirección" fills the destination's "direccion"), once
  // per table.
  // The rows bringing a value for "Orden" are counted for the counter's one
  // draw.
  void Emparejar(const Recordset& rsO, int idLlave) {
    pareja_.assign(rsO.fieldCount(), nullptr);
    for (int i = 0; i < rsO.fieldCount(); ++i)
      for (const auto& f : destino_)
        if (SinTildes(f.name) == SinTildes(rsO.fields()[i].name)) {
          // The pointer leads into destino_, and the first destination column that matches is
          // kept.
          pareja_[i] = &f;
          break;
        }
    for (int i = 0; i < rsO.fieldCount(); ++i) {
      // The key column is left out of the count because its value is copied as it comes, even if
      // it is called "Orden".
      if (i == idLlave || !pareja_[i] || !EsOrden(*pareja_[i])) continue;
      long filas = 0;
      // Null values take no number: three rows bringing 7, null and 9 announce 2.
      for (qint64 f = 0; f < rsO.recordCount(); ++f) filas += rsO.valueAt(f, i).isNull() ? 0 : 1;
      orden_.Prever(filas);
    }
  }

  // With 250 rows the bar is written at positions 100, 200 and 250.
  void Avisar(const Recordset& rsO, const QString& texto) {
    const qint64 posicion = rsO.absolutePosition();
    if (posicion % kFilasPorAviso == 0 || posicion == rsO.recordCount()) MensajeEstado(texto);
  }

  // False when the run stops here (a duplicated key, a lost connection).
  bool CopiarFila(const Recordset& rsO, int idLlave) {
    const qint64 posicion = rsO.absolutePosition();
    const QVariant clave = rsO.value(idLlave);
    const QString condicion = QStringLiteral(" WHERE ") + NombreSQL(llave_) + QStringLiteral(" = ") + Literal(clave);
    // The count comes from the keys loaded in Correr plus those added during this run, so no query
    // is needed for each row.
    const int cuantos = llaves_.Filas(clave);
    if (cuantos > 1) {
      Cancelar(QStringLiteral("<< ") + grupo_ + QStringLiteral(" >> El campo llave configurado para sincronizar ") + grupo_ +
               QStringLiteral(" Genera valores duplicados. Cancele esta rutina y consulte a Soporte Tecnico"));
      return false;
    }
    QStringList columnas, valores;
    for (int i = 0; i < rsO.fieldCount(); ++i) {
      const QVariant v = rsO.value(i);
      // The key and null values are skipped: an update leaves the destination's present value
      // where the source has null, and an insert leaves that column to its default. An unpaired
      // source column is ignored as well.
      const auto* d = i == idLlave || v.isNull() ? nullptr : pareja_[i];
      if (!d) continue;
      // A value for "Orden" only shows that a number is wanted: the source's own number is dropped
      // and the counter's next one is written, in updates too. A zero from Siguiente refuses the
      // row with the environment's last error as the reason.
      QString literal;
      if (!EsOrden(*d))
        literal = ValorDestino(*d, v);
      else if (const long n = orden_.Siguiente())
        literal = QString::number(n);
      else
        return Rechazar(posicion, clave);
      if (literal.isEmpty()) return Rechazar(posicion, clave, QStringLiteral("<< %1 >> no es un número").arg(v.toString()));
      columnas << NombreSQL(d->name);
      valores << literal;
    }
    QString sql;
    if (cuantos == 0) {
      Avisar(rsO, QStringLiteral("INSERTADO %1 - Registro: %2 << %3 >>").arg(grupo_).arg(posicion).arg(condicion));
      // The key is written apart from the other columns, so a row whose remaining values are all
      // null still gives a valid statement with the key alone.
      sql = QStringLiteral("INSERT INTO ") + NombreSQL(grupo_) + QStringLiteral(" (") + NombreSQL(llave_) +
            (columnas.isEmpty() ? QString() : QStringLiteral(", ") + columnas.join(QStringLiteral(", "))) + QStringLiteral(") VALUES (") +
            Literal(clave) + (valores.isEmpty() ? QString() : QStringLiteral(", ") + valores.join(QStringLiteral(", "))) +
            QLatin1Char(')');
    } else if (!columnas.isEmpty()) {
      Avisar(rsO, QStringLiteral("ACTUALIZANDO %1 - Registro: %2 << %3 = %4 >>").arg(grupo_).arg(posicion).arg(llave_, clave.toString()));
      QStringList asignaciones;
      for (int i = 0; i < columnas.size(); ++i) asignaciones << columnas[i] + QStringLiteral(" = ") + valores[i];
      sql = QStringLiteral("UPDATE ") + NombreSQL(grupo_) + QStringLiteral(" SET ") + asignaciones.join(QStringLiteral(", ")) + condicion;
    }
    // One match with nothing but nulls to bring builds no statement, and the row still counts as
    // updated.
    if (!sql.isEmpty() && !ed_.ExecuteSQL(sql)) return Rechazar(posicion, clave);
    // Noted only after the INSERT succeeded, so that a later source row with the same key is taken
    // as an update instead of a second insert.
    if (cuantos == 0) llaves_.Agregar(clave);
    ++(cuantos == 0 ? insertados_ : actualizados_);
    return true;
  }

  // The row is left out and named in the summary; a lost connection ends
  // the run, since no later row could be written either.
  bool Rechazar(qint64 posicion, const QVariant& clave, const QString& razon = {}) {
    rechazadas_ << QStringLiteral("No se copió el Registro %1 << %2 = %3 >>: %4")
                       .arg(posicion)
                       .arg(llave_, clave.toString(), razon.isEmpty() ? ed_.LastErrorDesc() : razon);
    // A reason given by the caller means that no statement was sent for this row, so the
    // environment's last error belongs to something earlier and is not consulted.
    if (!razon.isEmpty() || !zbt::ado::EsConexionPerdida(ed_.LastErrorNumber())) return true;
    cancel_ = true;
    return false;
  }

  void Resumir() {
    const QString linea = QString(50, QLatin1Char('-')) + kCrLf;
    resumen_ = linea + QStringLiteral("Tabla o Vista: ") + grupo_ + kCrLf + QStringLiteral("Se insertaron %1 Registos ").arg(insertados_) +
               kCrLf + QStringLiteral("Se Actualizaron %1 Registros").arg(actualizados_) + kCrLf;
    for (const QString& r : rechazadas_) resumen_ += r + kCrLf;
    resumen_ += linea;
  }

  // Must stay declared before orden_, whose initialiser uses it: members are built in order of
  // declaration.
  zbt::ado::ZbtADO& ed_;
  const QString grupo_;
  // These two refer to the caller's variables, so the summary and the stop flag reach it whichever
  // way Correr returns.
  QString& resumen_;
  bool& cancel_;
  // pareja_ points into this list, so it must not be changed or reassigned once Emparejar has run.
  zbt::recordset::FieldList destino_;
  // Indexed by source column; null where the destination has no column of that name.
  std::vector<const zbt::recordset::FieldInfo*> pareja_;
  QString llave_;
  LlavesTabla llaves_;
  // The "Orden" numbers, one draw of the counter for the table.
  RangoConsecutivo orden_{ed_, QStringLiteral("diario")};
  long insertados_ = 0;
  long actualizados_ = 0;
  QStringList rechazadas_;
};

// Only the text before the first space is looked at, in any letter case, so the keyword has to be
// followed by a space.
bool EsConsulta(const QString& origen) {
  return origen.trimmed().section(QLatin1Char(' '), 0, 0).toUpper() == QLatin1String("SELECT");
}

bool Autorizado(Sesion& sesion, const char* codigo, const QString& titulo) {
  return AutorizarProcedimiento(sesion, QString::fromLatin1(codigo), 5, {}, {}, titulo, QStringLiteral("BD")) != 0;
}

const QString kSinAbrir = QStringLiteral("No se ha abierto una Base de Datos para sincronizar");

}  // namespace

void CopiarTablaExterna(zbt::ado::ZbtADO& destino, ConexionADO& origen, const QString& SQLori, const QString& SQLdes, int idLlave,
                        const QString& GrupoDatos, QString& Resumen, bool& Cancel) {
  // A new Copia for each table starts the counts, the loaded keys and the "Orden" range afresh.
  Copia(destino, GrupoDatos.trimmed(), Resumen, Cancel).Correr(origen, SQLori, SQLdes, idLlave);
}

// True does not mean that everything was copied: a cancelled run also answers true, so callers
// must look at Cancel as well.
bool CopiarTablasConfiguradas(zbt::ado::ZbtADO& destino, ConexionADO& origen, OrigenSincronizar forma, QString& Resultado, bool& Cancel) {
  const auto filas = destino.OpenRS(QStringLiteral("SELECT * FROM sincronizar WHERE Incluir Order BY Orden;"), 1, 3);
  if (!filas) return false;
  for (filas->moveFirst(); !filas->eof() && !Cancel; filas->moveNext()) {
    const QString origenAcces = filas->value(u"OrigenAcces").toString();
    const QString tabla = filas->value(u"TablaMySQL").toString().trimmed();
    const QString llave = filas->value(u"NomLlave").toString().trimmed();
    // An empty IdxLlave reads as 0, which is the first column.
    const int idx = qint16(filas->value(u"IdxLlave").toInt());
    const QString orden = QStringLiteral(" Order BY ") + llave + QLatin1Char(';');
    // Anything not accepted as a SELECT is taken as a table name and ordered by the key:
    // "Clientes" with key "IdCli" gives "select * from clientes order by idcli;". The lower-casing
    // covers the whole statement, including any text literals in a configured SELECT.
    const QString sqlOri = (forma == OrigenSincronizar::Consultas && EsConsulta(origenAcces)
                                ? origenAcces
                                : QStringLiteral("SELECT * FROM ") + origenAcces + orden)
                               .toLower();
    QString resumen;
    // One entry naming a table or key that the schema lacks stops the whole run, not just that
    // table.
    if (!EnEsquema(destino, tabla, llave)) {
      zbt::ui::message(ErrorGrupo(tabla, QStringLiteral("SELECT * FROM ") + tabla + orden));
      Cancel = true;
    } else {
      // LIMIT 0 brings the column names and types without reading a row.
      const QString sqlDes = (QStringLiteral("SELECT * FROM ") + NombreSQL(tabla) + QStringLiteral(" Order BY ") + NombreSQL(llave) +
                              QStringLiteral(" LIMIT 0;"))
                                 .toLower();
      CopiarTablaExterna(destino, origen, sqlOri, sqlDes, idx, tabla, resumen, Cancel);
    }
    // Appended for a cancelled table too, so the text tells how far the run came.
    Resultado += kCrLf + resumen;
  }
  return true;
}

void ComandoSincronizarOrigen(zbt::ado::ZbtADO& ed, Sesion& sesion, const QString& titulo) {
  if (!Autorizado(sesion, "12_300", titulo)) return;
  const QString archivo = sesion.BDOrigen.trimmed();
  if (archivo.isEmpty()) return void(zbt::ui::message(QStringLiteral("No se ha establecido una Base de Datos para sincronizar")));
  ConexionADOPtr origen;
  // With LOCAL the source works over the company's own connection, so no file is opened.
  if (archivo.compare(QLatin1String("LOCAL"), Qt::CaseInsensitive) == 0)
    origen = ConexionADO::SobreEntorno(ed);
  else if (!AbrirConexionADO(origen, 1, QString(), archivo, sesion.UsuarioActivo, QString()))
    return void(zbt::ui::message(kSinAbrir));
  QString resultado;
  bool cancel = false;
  if (!CopiarTablasConfiguradas(ed, *origen, OrigenSincronizar::Consultas, resultado, cancel))
    return void(zbt::ui::message(QStringLiteral("No se pudo leer la tabla sincronizar: ") + ed.LastErrorDesc()));
  origen->Close();
  // The summaries are shown after a cancellation too; only the title tells the two outcomes apart.
  zbt::ui::message(resultado, Buttons::Ok, zbt::ui::Icon::Information,
                   cancel ? QStringLiteral("Proceso Cancelado") : QStringLiteral("Proceso Terminado"));
}

void ComandoMigrarDatos(zbt::ado::ZbtADO& ed, Sesion& sesion, ConexionADO* ConnOS, const QString& titulo) {
  if (!Autorizado(sesion, "ST_101", titulo)) return;
  // The connection is the window's: it has to be open already, and it is not closed here.
  if (!sesion.SincroAbierta || !ConnOS) return void(zbt::ui::message(kSinAbrir));
  if (!Pregunta(QStringLiteral("Esta opcion esta prevista para migrar datos de QR_ZERBAT a ZerbatSQL") + kCrLf +
                QStringLiteral("¿Desea continuar?")))
    return;
  QString resultado;
  bool cancel = false;
  if (!CopiarTablasConfiguradas(ed, *ConnOS, OrigenSincronizar::SoloTablas, resultado, cancel))
    return void(zbt::ui::message(QStringLiteral("Parece que no está configurado el interface para Sincronizar con QR_ZERBAT")));
  // Only a cancellation is told here; the summaries gathered in resultado are not shown.
  if (cancel) zbt::ui::message(QStringLiteral("Este proceso ha sido Cancelado"));
}
