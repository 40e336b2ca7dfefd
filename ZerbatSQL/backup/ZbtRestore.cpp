#include "ZerbatSQL/backup/ZbtRestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include "ZerbatSQL/backup/MarcasRespaldo.h"
#include "ZerbatSQL/backup/ProtocoloProgreso.h"
#include "ZerbatSQL/backup/RespaldoSQL.h"
#include "ZerbatSQL/backup/ZbtBackUP.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/MayusculasServidor.h"
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/LiteralesVolcado.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/recordset/Persistence.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::ado::IdentificadorSQL;
using zbt::ado::ZbtADO;
using zbt::recordset::RecordsetFileReader;

namespace {

const QString& kFin = zbt::vb::kCrLf;
// A statement of rows grows to about this size (less where the server
// accepts less).
constexpr qsizetype kTamanoLote = 4 << 20;

QString AvisoNivel(qsizetype n, int nivel, const QString& tabla) {
  return AvisoItem(n, QStringLiteral("Nivel: %1 - %2").arg(nivel).arg(tabla));
}

QString BloqueError(const QString& tabla, const QString& sentencia, const QString& error) {
  return kFin + QStringLiteral("# Ocurrió un error creando la tabla: ") + tabla + kFin +
         QStringLiteral("# Sentencia enviada: ") + kFin + sentencia + kFin + QStringLiteral("# Error devuelto: ") + error;
}

// The tables block of the script: from its header up to the temporary
// tables' header, each at the start of a line; empty when the second does
// not follow the first. It is looked for from the section's header to the
// end of the text: the block ends at its own header, so a section end that an
// older backup wrote inside a table's comment cannot cut it short.
QString BloqueTablas(const QString& texto) {
  const qsizetype seccion = texto.indexOf(QStringLiteral("[SCRIPT]"), 0, Qt::CaseInsensitive);
  if (seccion < 0) return {};
  const qsizetype desde = InicioDeLinea(texto, QStringLiteral("#  DEFINICION DE TABLAS"), seccion);
  if (desde < 0) return {};
  const qsizetype hasta = InicioDeLinea(texto, QStringLiteral("#  DEFINICION DE TABLAS TEMPORALES"), desde);
  if (hasta <= desde) return {};
  return texto.mid(desde, hasta - desde);
}

QString LeerTexto(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// A value of a data file as a literal of the dump form (LiteralesVolcado.h),
// which the restore's connection reads under the dump mode.
void AnadirValor(QByteArray& destino, const RecordsetFileReader::RawValue& v) {
  switch (v.kind) {
    case RecordsetFileReader::RawValue::Null: destino.append("NULL"); return;
    case RecordsetFileReader::RawValue::Text: zbt::ado::AnadirTextoVolcado(destino, v.data, size_t(v.size)); return;
    case RecordsetFileReader::RawValue::Bytes: zbt::ado::AnadirBinarioVolcado(destino, v.data, size_t(v.size)); return;
    case RecordsetFileReader::RawValue::Decoded: break;
  }
  if (v.decoded.typeId() == QMetaType::QString) {
    const QByteArray texto = v.decoded.toString().toUtf8();
    zbt::ado::AnadirTextoVolcado(destino, texto.constData(), size_t(texto.size()));
  } else if (v.decoded.typeId() == QMetaType::QByteArray) {
    const QByteArray bytes = v.decoded.toByteArray();
    zbt::ado::AnadirBinarioVolcado(destino, bytes.constData(), size_t(bytes.size()));
  } else {
    // Numbers, flags and dates: their literal holds no quote or backslash.
    destino.append(zbt::ado::Literal(v.decoded).toUtf8());
  }
}

// The rows of one data file, many to a statement; a statement refused is
// sent again row by row. Each statement is built as bytes in one buffer
// that keeps its room from one statement to the next. Every statement
// commits on its own: the server loads the first rows of an empty table in
// bulk, and takes back everything that load wrote in its transaction when
// a statement is refused, so a transaction of many statements would lose
// the rows sent before the refused one.
class CargaFilas {
 public:
  CargaFilas(ZbtADO& ed, const Tabla& tabla, qsizetype tamanoLote, QString& log)
      : ed_(ed), tabla_(tabla), tamanoLote_(tamanoLote), log_(log) {}

  // False when the connection was lost (the restore stops).
  bool Cargar(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
      log_ += BloqueError(tabla_.Nombre(), archivo, f.errorString());
      return true;
    }
    try {
      RecordsetFileReader lector(f);
      Columnas(lector.fields());
      total_ = lector.rowCount();
      std::vector<RecordsetFileReader::RawValue> valores;
      while (lector.nextRaw(valores)) {
        Agregar(valores);
        if (lote_.size() >= tamanoLote_ && !Enviar()) return false;
      }
    } catch (const zbt::recordset::RecordsetError& e) {
      log_ += BloqueError(tabla_.Nombre(), archivo, e.description());
    }
    return Enviar();
  }

 private:
  void Columnas(const zbt::recordset::FieldList& campos) {
    QSet<QString> definidas;
    if (tabla_.CamposBD())
      for (const auto& c : *tabla_.CamposBD()) definidas.insert(c->Nombre.toLower());
    QStringList nombres;
    for (qsizetype i = 0; i < campos.size(); ++i)
      if (definidas.contains(campos[i].name.toLower())) {
        indices_.push_back(size_t(i));
        nombres << IdentificadorSQL(campos[i].name);
      }
    prefijo_ = (QStringLiteral("INSERT INTO ") + IdentificadorSQL(tabla_.Nombre()) + QStringLiteral(" (") +
                nombres.join(QStringLiteral(", ")) + QStringLiteral(") VALUES "))
                   .toUtf8();
  }
  void Agregar(const std::vector<RecordsetFileReader::RawValue>& valores) {
    if (inicios_.empty()) {
      lote_.truncate(0);
      lote_ += prefijo_;
    } else {
      lote_ += ',';
    }
    inicios_.push_back(lote_.size());
    lote_ += '(';
    for (size_t k = 0; k < indices_.size(); ++k) {
      if (k) lote_ += ',';
      AnadirValor(lote_, valores[indices_[k]]);
    }
    lote_ += ')';
  }
  // A refused statement answers false; so does one the environment would
  // let pass because a value carries its marker for ignored errors.
  bool Ejecutar(const QByteArray& sentencia) {
    return ed_.ExecuteSQL(QString::fromUtf8(sentencia)) && !zbt::ado::EsErrorIgnorado(ed_.LastErrorNumber());
  }
  bool Perdida() const { return zbt::ado::EsConexionPerdida(ed_.LastErrorNumber()); }
  bool Enviar() {
    if (inicios_.empty()) return true;
    const qsizetype filas = qsizetype(inicios_.size());
    leidas_ += filas;
    MensajeEstado(QStringLiteral("Insertando registro: %1 de %2 en la tabla: %3").arg(leidas_).arg(total_).arg(tabla_.Nombre()));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!Ejecutar(lote_)) {
      if (Perdida()) return false;
      const qint64 primera = leidas_ - filas + 1;
      for (qsizetype i = 0; i < filas; ++i) {
        const qsizetype desde = inicios_[size_t(i)];
        const qsizetype hasta = i + 1 < filas ? inicios_[size_t(i) + 1] - 1 : lote_.size();
        const QByteArray sentencia = prefijo_ + lote_.mid(desde, hasta - desde);
        if (Ejecutar(sentencia)) continue;
        if (Perdida()) return false;
        log_ += BloqueError(tabla_.Nombre(), QString::fromUtf8(sentencia), ed_.LastErrorDesc()) + kFin +
                QStringLiteral("# Registro: %1 de %2").arg(primera + i).arg(total_);
      }
    }
    inicios_.clear();
    return true;
  }

  ZbtADO& ed_;
  const Tabla& tabla_;
  const qsizetype tamanoLote_;
  QString& log_;
  std::vector<size_t> indices_;
  QByteArray prefijo_;
  QByteArray lote_;
  std::vector<qsizetype> inicios_;  // where each row of lote_ starts
  qint64 leidas_ = 0;
  qint64 total_ = 0;
};

}  // namespace

Clasificacion ClasificarNiveles(const std::vector<TablaPtr>& tablas, const std::function<void(const QString&)>& aviso) {
  QHash<QString, Tabla*> porNombre;
  for (const TablaPtr& t : tablas) porNombre.insert(t->Nombre().toLower(), t.get());
  const auto listo = [&](const Tabla& t) {
    for (const ConstrainPtr& c : *t.Constrains()) {
      const QString ref = c->ReferenceTable.toLower();
      if (ref == t.Nombre().toLower()) continue;
      const Tabla* otra = porNombre.value(ref);
      if (otra && otra->NIVEL == 0) return false;
    }
    return true;
  };
  aviso(AvisoEtapa(QStringLiteral("Clasificando Nivel 1")));
  aviso(AvisoCuenta(qsizetype(tablas.size())));
  std::vector<TablaPtr> pendientes;
  for (size_t i = 0; i < tablas.size(); ++i) {
    aviso(AvisoNivel(qsizetype(i) + 1, 1, tablas[i]->Nombre()));
    if (tablas[i]->Constrains()->Count() == 0) tablas[i]->NIVEL = 1;
    else pendientes.push_back(tablas[i]);
  }
  Clasificacion r;
  for (int nivel = 2;; ++nivel) {
    aviso(AvisoEtapa(QStringLiteral("Clasificando Nivel %1").arg(nivel)));
    aviso(AvisoCuenta(qsizetype(pendientes.size())));
    std::vector<TablaPtr> resto;
    for (size_t i = 0; i < pendientes.size(); ++i) {
      aviso(AvisoNivel(qsizetype(i) + 1, nivel, pendientes[i]->Nombre()));
      if (listo(*pendientes[i])) pendientes[i]->NIVEL = uint8_t(nivel);
      else resto.push_back(pendientes[i]);
    }
    if (resto.empty()) break;
    // Nothing placed in this pass: what is left waits on itself in a cycle.
    if (resto.size() == pendientes.size() || nivel == 254) {
      for (const TablaPtr& t : resto) {
        t->NIVEL = uint8_t(nivel + 1);
        r.EnCiclo << t->Nombre();
      }
      break;
    }
    pendientes = std::move(resto);
  }
  return r;
}

QString ZbtRestore::StrDT(const QString& datos, const QString& NombreTabla) {
  if (datos.isEmpty()) return {};
  const qsizetype p = InicioDeLinea(datos, QStringLiteral("CREATE TABLE `") + NombreTabla + u'`');
  const qsizetype q = InicioDeLinea(datos, QStringLiteral("#FILE = ") + NombreTabla + u'.', std::max<qsizetype>(p, 0));
  if (p < 0 || q <= p) return {};
  QString def = datos.mid(p, q - p - 1);
  if (def.endsWith(u'\r')) def.chop(1);
  return def;
}

bool ZbtRestore::NombreBDValido(const QString& nombre) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_$]{1,64}$"));
  return re.match(nombre).hasMatch();
}

namespace {

QString Aviso(const QString& texto) {
  zbt::ui::message(texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::Information);
  return {};
}

// The tables of the index that have a definition in the block, in index
// order; a name given twice counts once. The ones without a definition go to
// sinDefinicion: the restore tells of them instead of passing them over.
std::vector<TablaPtr> Preparar(const QString& indice, const QString& bloque, ::Tablas& conjunto,
                               const std::function<void(const QString&)>& aviso, qint64& filas, QString& error,
                               QStringList& sinDefinicion) {
  std::vector<TablaPtr> lista;
  QFile f(indice);
  if (!f.open(QIODevice::ReadOnly)) {
    error = f.errorString();
    return lista;
  }
  try {
    zbt::recordset::RecordsetFileReader lector(f);
    filas = lector.rowCount();
    if (filas <= 0) return lista;
    const int nombre = zbt::recordset::indexOfField(lector.fields(), u"NAME");
    aviso(AvisoEtapa(QStringLiteral("Preparando TABLAS")));
    aviso(AvisoCuenta(lector.rowCount()));
    QVariantList fila;
    for (qint64 n = 1; lector.next(fila); ++n) {
      aviso(AvisoItem(n, fila.value(nombre).toString()));
      const QString tabla = fila.value(0).toString();
      const QString def = ZbtRestore::StrDT(bloque, tabla);
      TablaPtr ya;
      if (def.isEmpty()) sinDefinicion << tabla;
      if (def.isEmpty() || conjunto.Existe(tabla, ya)) continue;
      if (TablaPtr t = conjunto.Add(tabla, def)) lista.push_back(t);
    }
  } catch (const zbt::recordset::RecordsetError& e) {
    error = e.description();
    lista.clear();
  }
  return lista;
}

// The database to restore into: the name asked for, another one when it
// exists already and the user types one; empty when the restore ends here.
QString ElegirNombre(ZbtADO& ed, QString nombre, bool crear) {
  if (crear && !nombre.isEmpty() && ed.ExisteBD(nombre)) {
    if (zbt::ui::message(QStringLiteral("Ya existe una Base de Datos con el nombre ") + nombre + kFin +
                             QStringLiteral("¿Desea digitar un Nombre nuevo?"),
                         zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question) != zbt::ui::Answer::Yes)
      return {};
    const QString otro = zbt::ui::dialogs().inputBox(QStringLiteral("Digite un nombre para la Base de Datos"),
                                                     QStringLiteral("Nombre para crear nueva Base de Datos"), nombre);
    if (otro.compare(nombre, Qt::CaseInsensitive) == 0) return Aviso(QStringLiteral("El nombre digitado no es válido"));
    nombre = otro;
  }
  if (crear && nombre.isEmpty()) return Aviso(QStringLiteral("No fué posible crear la Base de Datos"));
  // The name goes into CREATE DATABASE and USE: only a plain name is taken.
  if (!ZbtRestore::NombreBDValido(nombre)) return Aviso(QStringLiteral("El nombre digitado no es válido"));
  if (crear && !ed.ExecuteSQL(QStringLiteral("CREATE DATABASE ") + IdentificadorSQL(nombre)))
    return Aviso(QStringLiteral("No fué posible crear la Base de Datos"));
  if (!ed.ExisteBD(nombre)) return Aviso(QStringLiteral("No existe una Base de Datos llamada [") + nombre + u']');
  if (!ed.ExecuteSQL(QStringLiteral("USE ") + IdentificadorSQL(nombre))) return {};
  return nombre;
}

}  // namespace

// Every table in level order; the ones created go to `creadas`. False
// when the connection was lost.
bool ZbtRestore::CrearTablas(ZbtADO& ed, const std::vector<TablaPtr>& tablas, uint8_t maximo,
                             const std::function<void(const QString&)>& aviso, std::vector<TablaPtr>& creadas) {
  qsizetype numero = 1;
  for (int nivel = 1; nivel <= maximo; ++nivel) {
    QCoreApplication::processEvents();
    for (const TablaPtr& t : tablas) {
      if (t->NIVEL != nivel) continue;
      QCoreApplication::processEvents();
      log_ += kFin + t->Nombre();
      aviso(AvisoNivel(numero++, nivel, t->Nombre()));
      if (ed.ExecuteSQL(t->TableDef())) {
        creadas.push_back(t);
        continue;
      }
      log_ += BloqueError(t->Nombre(), t->TableDef(), ed.LastErrorDesc());
      if (zbt::ado::EsConexionPerdida(ed.LastErrorNumber())) return false;
      MostrarTexto(QStringLiteral("Ocurrió un error creando la tabla: ") + t->Nombre() + kFin +
                       QStringLiteral("# Sentencia enviada: ") + kFin + t->TableDef() + kFin +
                       QStringLiteral("# Error devuelto: ") + ed.LastErrorDesc(),
                   QString());
    }
  }
  return true;
}

// The program's objects of those kinds, made as a new company gets them and
// in the program's session mode, which routines keep for their own
// statements; the dump mode of the rows is put back after them. They are the
// company's owner's (conPropietario), so they outlive the account of the
// user who restores. One that the server refuses (a view over a column an
// older backup lacks) goes to the log. False when the connection was lost.
bool ZbtRestore::CrearObjetos(ZbtADO& ed, const QStringList& clases, bool conPropietario) {
  const auto correr = [&](const QString& sql) {
    if (ed.ExecuteSQL(sql)) return true;
    log_ += kFin + QStringLiteral("# Ocurrió un error creando un objeto del programa") + kFin +
            QStringLiteral("# Sentencia enviada: ") + kFin + sql + kFin + QStringLiteral("# Error devuelto: ") +
            ed.LastErrorDesc();
    return false;
  };
  const auto perdida = [&ed] { return zbt::ado::EsConexionPerdida(ed.LastErrorNumber()); };
  const QString modo = QStringLiteral("SET SESSION sql_mode = '%1'");
  if (correr(modo.arg(QLatin1String(zbt::ado::kModoSesion))))
    for (const auto& s : SentenciasObjetosDeClase(clases, conPropietario)) {
      QCoreApplication::processEvents();
      if (!correr(s.texto) && perdida()) return false;
    }
  return correr(modo.arg(QLatin1String(kModoVolcado))) || !perdida();
}

// The accounts the company's users connect with get their rights on the
// restored database, as on the one it was taken from.
void ZbtRestore::CuentasRestauradas(ZbtADO& ed, const QString& nombre) {
  zbt::ado::FilasLeidas usuarios;
  QStringList fallas;
  if (ed.LeerFilas(QStringLiteral("SELECT IdUsuario, Nivel FROM %1.`usuarios`").arg(IdentificadorSQL(nombre)), usuarios)) {
    QList<UsuarioNivel> lista;
    for (size_t i = 0; i < usuarios.filas.size(); ++i)
      lista.append({usuarios.Valor(i, QStringLiteral("IdUsuario")).toString(), usuarios.Valor(i, QStringLiteral("Nivel")).toInt()});
    fallas = CuentasDeBaseNueva(ed, nombre, lista);
  } else {
    fallas << ed.LastErrorDesc();
  }
  if (!fallas.isEmpty())
    log_ += kFin + QStringLiteral("# No se pudieron dar los privilegios de los usuarios sobre la Base de Datos:") + kFin +
            fallas.join(kFin);
}

void ZbtRestore::Restore(QString& RutaBackUP, bool& /*FormatoXML*/, QString& NombreBD, bool& IncluyeCreateDB,
                         bool& IncluyeDatos, bool& /*IncluyeTablas*/, bool& /*IncluyeVistas*/,
                         bool& /*IncluyeProcedimientos*/, bool& /*IncluyeFunciones*/, bool& /*IncluyeTriggers*/) {
  log_.clear();
  if (RutaBackUP.isEmpty() || !QFileInfo(RutaBackUP).isFile()) return;
  const QDir carpeta = QFileInfo(RutaBackUP).absoluteDir();
  const QString texto = LeerTexto(RutaBackUP);
  if (texto.isEmpty()) return;
  zbt::basic::ZbtDividirSeccion config;
  config.ConfigSeccion(zbt::basic::ZbtCadenas::MidSeccion(texto, QStringLiteral("CONFIG")));
  if (NombreBD.isEmpty())
    NombreBD = zbt::ui::dialogs().inputBox(QStringLiteral("Es necesario un nombre para la Base de Datos"),
                                           QStringLiteral("NombreDB"), config.ValorClave(QStringLiteral("NombreBD")));
  const QString bloque = BloqueTablas(texto);
  if (Programa().EnDepuracion) MostrarTexto(bloque, QString());
  const QString indice = carpeta.filePath(ZbtBackUP::NombreIndice());
  if (!QFileInfo::exists(indice)) return;
  const auto aviso = [this](const QString& m) { emit MsgStatus(m); };
  ::Tablas conjunto;
  QString error;
  qint64 filasIndice = 0;
  QStringList sinDefinicion;
  std::vector<TablaPtr> tablas = Preparar(indice, bloque, conjunto, aviso, filasIndice, error, sinDefinicion);
  if (!error.isEmpty()) {
    Aviso(QStringLiteral("No se pudo leer el índice de la copia de seguridad: ") + error);
    return;
  }
  if (!sinDefinicion.isEmpty())
    log_ += kFin + QStringLiteral("# Tablas del índice sin su definición en el respaldo, no restauradas: ") +
            sinDefinicion.join(QStringLiteral(", "));
  if (filasIndice <= 0) return;
  const Clasificacion clases = ClasificarNiveles(tablas, aviso);
  if (!ED || !ED->CN()) return;

  // The restore's own connection, on the server and account of ED.
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  const auto& p = ED->CN()->Parametros();
  if (!ed.AbrirCN(cn, zbt::ado::kMySQL50, p.servidor, QString(), p.usuario, p.clave, QString::number(p.puerto))) {
    Aviso(QStringLiteral("No se pudo conectar con el servidor: ") + ed.LastErrorDesc());
    return;
  }
  if (const QString rechazo = RechazoMayusculasServidor(ed); !rechazo.isEmpty()) {
    Aviso(rechazo);
    return;
  }
  const QString nombre = ElegirNombre(ed, NombreBD, IncluyeCreateDB);
  if (nombre.isEmpty()) return;
  NombreBD = nombre;
  // The rows are written as dumps write them, so the connection reads them
  // under the dump mode; the server checks neither keys nor uniqueness of
  // rows that were consistent when they were kept.
  for (const QString& s : {QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"), QStringLiteral("SET UNIQUE_CHECKS = 0"),
                           QStringLiteral("SET time_zone = '+00:00'"),
                           QStringLiteral("SET SESSION sql_mode = '%1'").arg(QLatin1String(kModoVolcado))})
    if (!ed.ExecuteSQL(s)) return;
  // Half of what the server takes in one statement leaves room for the row
  // that passes the mark.
  const qsizetype paquete = ed.Formula(QStringLiteral("@@max_allowed_packet")).toLongLong();
  const qsizetype tamanoLote = paquete > 0 ? std::min(kTamanoLote, paquete / 2) : kTamanoLote;

  uint8_t maximo = 0;
  for (const TablaPtr& t : tablas) maximo = std::max(maximo, t->NIVEL);
  aviso(AvisoEtapa(QStringLiteral("Restaurando Tablas")));
  aviso(AvisoCuenta(qsizetype(tablas.size())));
  if (!clases.EnCiclo.isEmpty())
    log_ += kFin + QStringLiteral("# Tablas con llaves foráneas en ciclo, creadas al final: ") +
            clases.EnCiclo.join(QStringLiteral(", "));
  // The tables first, then the program's views and routines as a new company
  // gets them, then the rows, then the triggers: rows go in as they were
  // kept, with no trigger changing them on the way.
  std::vector<TablaPtr> creadas;
  // The owner gets its rights on the new database before the objects name it.
  const bool conPropietario = PrepararPropietario(ed, nombre);
  bool perdida = !CrearTablas(ed, tablas, maximo, aviso, creadas);
  if (!perdida)
    perdida = !CrearObjetos(ed, {QStringLiteral("VIEW"), QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION")}, conPropietario);
  QStringList hechas;
  for (const TablaPtr& t : creadas) {
    if (perdida) break;
    QCoreApplication::processEvents();
    const QString datos = carpeta.filePath(t->Nombre() + QStringLiteral(".DAT"));
    if (IncluyeDatos && QFileInfo::exists(datos) && !CargaFilas(ed, *t, tamanoLote, log_).Cargar(datos)) {
      log_ += kFin + QStringLiteral("# Error devuelto: ") + ed.LastErrorDesc();
      perdida = true;
      break;
    }
    hechas << t->Nombre();
  }
  if (!perdida) perdida = !CrearObjetos(ed, {QStringLiteral("TRIGGER")}, conPropietario);
  if (!perdida) CuentasRestauradas(ed, nombre);
  MensajeEstado(QString());
  if (perdida)
    log_ += kFin + kFin + QStringLiteral("# La restauración se detuvo: se perdió la conexión con el servidor.") + kFin +
            QStringLiteral("# La Base de Datos ") + nombre + QStringLiteral(" quedó incompleta; tablas completas: ") +
            (hechas.isEmpty() ? QStringLiteral("ninguna") : hechas.join(QStringLiteral(", ")));
  MostrarTexto(log_, QString());
}
