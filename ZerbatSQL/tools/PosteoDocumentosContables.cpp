// The posting of an accounting documents workbook: one voucher (a row of
// transacciones) per run of rows with the same IdTransaccion_Ori, one
// journal line (a row of diario) per row. Placeholders ("@...") get new
// identifiers, numbers and entry numbers, drawn inside the one transaction
// on the session's environment, so a rollback leaves no voucher number used.
//
// All or nothing: a write or draw that fails goes to the one error prompt
// with its sheet row (Retry, or Abort with rollback); the values to write
// back are kept aside and reach the workbook only after the commit, so an
// aborted or failed posting leaves the database and the workbook as they
// were. A statement is never sent once the transaction is gone (a lost
// connection): the prompt then offers to run the whole posting again.
//
// The journal lines of a voucher go to the server together, as one INSERT of
// many rows, just before the next write of any other kind. A batch that fails
// undoes itself whole (the statement is atomic on the transactional tables),
// and its rows are then sent one by one, so the row at fault gets the prompt
// with its sheet row as if it had been sent alone. Where the lines' table has
// an insert trigger the rows always go one by one: a trigger may count or act
// per row outside the transaction (a session variable), which a batch that
// failed and was sent again would change.
//
// With batches, a voucher's header goes out as soon as it is complete and
// the server writes it while the voucher's lines are read; its answer is
// taken before the next write, so the order of writes stays, and a header
// that fails gets the prompt with its own sheet row (Retry sends it again).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/tools/LibroContable.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/VbError.h"
#include "platform/workbook/Workbook.h"

using zbt::ui::StepResult;
using zbt::vb::Currency;

namespace {

// What no cell holds, so the first data row always starts a voucher.
const QString kSinComprobante = QStringLiteral("!?\?\?!!!!");
// More consecutive rows than this without IdTransaccion_Ori end the sheet.
constexpr int kMaxFilasVacias = 3;
// The internal counters (Documentos, transacciones, diario) are drawn for
// this many vouchers or lines ahead at once: each draw is a statement and a
// commit on the counter connection, and drawn numbers are used up whatever
// becomes of the posting, so the block is kept modest.
constexpr long kComprobantesPorBloque = 100;
constexpr long kLineasPorBloque = 1000;
// At most this many journal lines wait for one multi-row INSERT.
constexpr size_t kLineasPorLote = 500;
// The state line and the windows are brought up to date this often (ms)
// while rows are posted.
constexpr int kRefrescoMs = 50;

// The bound names the posting treats apart from a plain copy of the cell.
enum class Papel {
  Nada, Copia, IdOri, IdTransaccion, TipoComprobante, NumeroComp, Fecha, Orden, CodTransaccion, Asiento, Debito,
  Credito, Cambio
};
const struct {
  const char* nombre;
  Papel papel;
} kPapeles[] = {
    {"IDTRANSACCION_ORI", Papel::IdOri},   {"IDTRANSACCION", Papel::IdTransaccion},
    {"TIPOCOMPROBANTE", Papel::TipoComprobante}, {"NUMEROCOMP", Papel::NumeroComp},
    {"FECHA", Papel::Fecha},               {"ORDEN", Papel::Orden},
    {"CODTRANSACCION", Papel::CodTransaccion}, {"ASIENTO", Papel::Asiento},
    {"DEBITO", Papel::Debito},             {"CREDITO", Papel::Credito},
    {"CAMBIO", Papel::Cambio},
};

Papel PapelDe(const QString& nombre) {
  if (nombre.isEmpty()) return Papel::Nada;
  for (const auto& p : kPapeles)
    if (nombre.compare(QLatin1String(p.nombre), Qt::CaseInsensitive) == 0) return p.papel;
  return Papel::Copia;
}

// What a sheet column feeds, found once before the first row (the rows are
// many, the columns few): its part in the posting and the fields of its bound
// name in transacciones and diario.
struct Columna {
  Papel papel = Papel::Nada;
  CampoBDPtr cabecera, linea;
};

// Numbers of a counter drawn a block at a time: the next to give and how
// many are left.
struct Bloque {
  long siguiente = 0, quedan = 0;
  long Tomar() {
    --quedan;
    return siguiente++;
  }
};

// A journal line kept for the next batch: its sheet row and its values by
// field (see Tabla::ValoresInsert).
struct LineaPendiente {
  int fila;
  std::vector<std::optional<QString>> valores;
};

struct Reescritura {
  int fila, columna;
  QString valor;
};

enum class Fin { Confirmado, Terminado, OtraVez };

void Avisar(const QString& texto) { zbt::ui::message(texto); }

class Posteo {
 public:
  Posteo(zbt::ado::ZbtADO& ed, const Sesion& s, LibroContable& l);
  // A header still on its way when the posting ends (a prompt abandoned it)
  // is read off the connection before anything else happens to it.
  Fin Correr() {
    const Fin fin = Pasada();
    if (std::exchange(enCamino_, false)) ed_.DescartarRS();
    return fin;
  }
  const std::vector<Reescritura>& Reescrituras() const { return reescrituras_; }

 private:
  enum class Sigue { Si, No, OtraVez };
  Fin Pasada();
  Sigue Paso(int fila, const std::function<bool()>& accion);
  Sigue Fila(int r);
  Sigue Cabecera(int r, int c, Papel papel, const QVariant& celda);
  Sigue Linea(int r, int c, Papel papel, const QVariant& celda);
  Sigue FinDeFila(int r);
  Sigue Volcar();
  Sigue EnviarCabecera(int r);
  Sigue Alcanzar();
  QString Junto(const LineaPendiente* desde, const LineaPendiente* hasta) const;
  bool SinDisparadores();
  long Adelante(int r, long tope, bool soloInicios, int c) const;
  bool Sacar(Bloque& b, const QString& contador, long cuantos);
  void Reescribir(int r, int c, Papel papel, const QVariant& celda);
  void Cuadre();
  void Fijar(const CampoBDPtr& campo, const QVariant& v) const {
    if (campo) campo->setValorNew(v, s_);
  }
  // A field fed from the cell its column is bound to.
  void Copiar(int r, const CampoBDPtr& campo) {
    if (campo && campo->InxAux > 0) campo->setValorNew(ValorDeCelda(l_.Celda(r, campo->InxAux)), s_);
  }
  bool Insertar(const TablaPtr& t) {
    const QString sql = t->Generar();
    return sql.isEmpty() || ed_.ExecuteSQL(sql);
  }
  // The current journal line, kept for the next batch; a line that writes
  // nothing is left out, as Generar leaves it.
  bool Apartar(int r) {
    auto valores = l_.linea->ValoresInsert();
    if (std::any_of(valores.begin(), valores.end(), [](const auto& v) { return v.has_value(); }))
      pendientes_.push_back({r, std::move(valores)});
    return true;
  }

  zbt::ado::ZbtADO& ed_;
  const Sesion& s_;
  LibroContable& l_;
  zbt::ado::TransaccionADO* t_ = nullptr;
  std::vector<Reescritura> reescrituras_;
  bool porLotes_ = false;
  std::vector<LineaPendiente> pendientes_;
  // The header sent ahead and not yet answered for: its sheet row and text,
  // and whether its answer is still to be collected.
  bool cabeceraEnviada_ = false, enCamino_ = false;
  int filaEnviada_ = 0;
  QString sqlEnviada_;
  std::vector<Columna> columnas_;  // index = sheet column
  CampoBDPtr cabOrden_, cabAuto_, cabMes_, linOrden_;
  QElapsedTimer refresco_;

  // The voucher being read.
  QString idActual_ = kSinComprobante, idPrevio_;
  int vacias_ = 1;
  Currency debitos_, creditos_;
  QString idComprobante_, numero_;
  QDateTime fecha_;
  bool cabeceraPuesta_ = false;
  std::unique_ptr<zbt::ado::ZbtFuente> tipo_;
  // The row being read.
  Currency debito_, credito_, cambio_;
  bool nuevo_ = false;
  long consecComprobante_ = 0, consecLinea_ = 0;
  // Blocks of the internal counters: document and voucher identifiers, and
  // entry numbers of the lines.
  Bloque documentos_, comprobantes_, lineas_;
};

CampoBDPtr CampoDe(const TablaPtr& t, const QString& nombre) {
  CampoBDPtr campo;
  return t->CamposBD()->Existe(nombre, campo) ? campo : nullptr;
}

Posteo::Posteo(zbt::ado::ZbtADO& ed, const Sesion& s, LibroContable& l) : ed_(ed), s_(s), l_(l) {
  columnas_.resize(l_.nombres.size());
  for (int c = l_.rango.ColIni; c <= std::min(l_.rango.ColFin, kUltimaColumnaLibro); ++c) {
    const QString& nombre = l_.Nombre(c);
    if (!nombre.isEmpty())
      columnas_[std::size_t(c)] = {PapelDe(nombre), CampoDe(l_.cabecera, nombre), CampoDe(l_.linea, nombre)};
  }
  cabOrden_ = CampoDe(l_.cabecera, QStringLiteral("Orden"));
  cabAuto_ = CampoDe(l_.cabecera, QStringLiteral("Auto"));
  cabMes_ = CampoDe(l_.cabecera, QStringLiteral("MES"));
  linOrden_ = CampoDe(l_.linea, QStringLiteral("Orden"));
}

// Draws cuantos numbers of a counter into b.
bool Posteo::Sacar(Bloque& b, const QString& contador, long cuantos) {
  const long primero = ed_.TablaConsec(contador, cuantos);
  if (primero <= 0) return false;
  b = {primero, cuantos};
  return true;
}

Posteo::Sigue Posteo::Paso(int fila, const std::function<bool()>& accion) {
  zbt::ui::StepOptions opciones;
  opciones.inTransaction = true;
  opciones.rollback = [this] { t_->Deshacer(); };
  const auto r = zbt::ui::runStep(
      [&]() -> std::optional<zbt::ui::StepError> {
        zbt::ui::StepError e;
        if (ed_.TransaccionIniciada()) {
          try {
            const bool hecho = accion();
            if (hecho && ed_.TransaccionIniciada()) return std::nullopt;
            e = zbt::ado::ErrorDelEntorno(ed_);
          } catch (const zbt::vb::VbError& error) {
            e = {error.number(), error.description(), {}};
          }
        } else {
          e = zbt::ado::ErrorDelEntorno(ed_);
        }
        // Once the server has dropped the transaction nothing more is sent:
        // the work can only be abandoned or run again from its start.
        e.transactionLost = e.transactionLost || !ed_.TransaccionIniciada();
        e.description += QStringLiteral(" (fila %1 de la hoja)").arg(fila);
        return e;
      },
      opciones);
  if (r == StepResult::Done) return Sigue::Si;
  t_->Deshacer();
  return r == StepResult::RunAgain ? Sigue::OtraVez : Sigue::No;
}

// The balance test of a voucher that ends: an unbalanced one stays as a
// temporary transaction (Ok = 0) and is reported; the posting goes on.
void Posteo::Cuadre() {
  if (!cabeceraPuesta_ || debitos_ == creditos_) return;
  const QString cual = QStringLiteral("El comprobante ") + (tipo_ ? tipo_->ID() : QString()) + QStringLiteral(": ") + numero_;
  if (ed_.TransaccionIniciada() &&
      ed_.ExecuteSQL(QStringLiteral("UPDATE `transacciones` SET Ok = 0 WHERE IdTransaccion = ") +
                     zbt::ado::ValorSQL(idComprobante_)))
    Avisar(cual + QStringLiteral(". Está descuadrado\r\nSe guardó como TRANSACCION TEMPORAL"));
  else
    Avisar(cual + QStringLiteral(". Quedó descuadrado\r\nPero no se pudo marcar como TRANSACCION TEMPORAL, \r\n"
                                 "Por favor tome nota de esto para que lo pueda corregir manualmente cuando termine el "
                                 "proceso"));
}

Posteo::Sigue Posteo::Cabecera(int r, int c, Papel papel, const QVariant& celda) {
  const CampoBDPtr& campo = columnas_[std::size_t(c)].cabecera;
  if (papel == Papel::IdTransaccion) {
    if (!EsMarcador(celda)) {
      idComprobante_ = TextoDeCelda(celda);
      Fijar(campo, idComprobante_);
      return Sigue::Si;
    }
    QString registro;
    const Sigue s = Paso(r, [&] {
      const long cuantos = documentos_.quedan && comprobantes_.quedan ? 0 : Adelante(r, kComprobantesPorBloque, true, c);
      if (!documentos_.quedan && !Sacar(documentos_, QStringLiteral("Documentos"), cuantos)) return false;
      if (!ed_.RegistrarDoc(documentos_.siguiente, QString(), registro, QStringLiteral("transacciones"),
                            s_.PrefijoDocumentos))
        return false;
      documentos_.Tomar();
      if (!comprobantes_.quedan && !Sacar(comprobantes_, QStringLiteral("transacciones"), cuantos)) return false;
      consecComprobante_ = comprobantes_.Tomar();
      return true;
    });
    if (s != Sigue::Si) return s;
    idComprobante_ = s_.PrefijoDocumentos + u'-' + QString::number(consecComprobante_);
    Fijar(campo, idComprobante_);
    Fijar(cabOrden_, qint64(consecComprobante_));
  } else if (papel == Papel::TipoComprobante) {
    const QString tipo = TextoDeCelda(celda).toUpper();
    if (!tipo_) {
      tipo_ = std::make_unique<zbt::ado::ZbtFuente>();
      tipo_->setED(&ed_);
      tipo_->setID(tipo);
    } else if (tipo != tipo_->ID().toUpper()) {
      tipo_->setID(tipo);
    }
    Fijar(campo, ValorDeCelda(celda));
  } else if (papel == Papel::NumeroComp) {
    if (!tipo_) {
      // The number is drawn for a type: the type's column must come first.
      t_->Deshacer();
      Avisar(QStringLiteral("La columna TipoComprobante debe estar antes de NumeroComp en la hoja (fila %1).\r\n"
                            "No se importó ningún comprobante")
                 .arg(r));
      return Sigue::No;
    }
    if (EsMarcador(celda)) {
      const int caja = tipo_->ManejaResoluciones() ? s_.CajaActiva : -1;
      // The branch's numbering is read in a step of its own: a read after a
      // lost connection opens a new one, and the number must never be drawn
      // on it outside the transaction.
      Sigue s = Sigue::Si;
      if (tipo_->Sucursal() != s_.SucursalActiva || tipo_->Caja() != caja)
        s = Paso(r, [&] {
          QString aviso;  // a branch without numbering is refused by the draw below
          tipo_->ConfigConsec(caja, s_.SucursalActiva, aviso);
          return true;
        });
      if (s == Sigue::Si)
        s = Paso(r, [&] {
          QString error;
          numero_ = ed_.NuevoComprobante(tipo_.get(), s_.SucursalActiva, caja, error);
          return !numero_.isEmpty();
        });
      if (s != Sigue::Si) return s;
    } else {
      numero_ = TextoDeCelda(celda);
    }
    Fijar(campo, numero_);
  } else if (papel == Papel::Fecha) {
    const bool vacia = !celda.isValid() || celda.isNull() || TextoDeCelda(celda).trimmed().isEmpty();
    const Sigue s = Paso(r, [&] {
      fecha_ = vacia ? QDateTime(s_.FechaPrograma, QTime(0, 0)) : FechaDeCelda(celda);
      return true;
    });
    if (s != Sigue::Si) return s;
    Fijar(campo, fecha_);
  } else if (papel == Papel::Orden) {
    Fijar(campo, qint64(consecComprobante_));
  } else {
    Copiar(r, campo);
  }
  return Sigue::Si;
}

Posteo::Sigue Posteo::Linea(int r, int c, Papel papel, const QVariant& celda) {
  const CampoBDPtr& campo = columnas_[std::size_t(c)].linea;
  if (papel == Papel::CodTransaccion) {
    Fijar(campo, EsMarcador(celda) ? QVariant(idComprobante_) : ValorDeCelda(celda));
  } else if (papel == Papel::Asiento) {
    if (!EsMarcador(celda)) {
      Fijar(campo, ValorDeCelda(celda));
      return Sigue::Si;
    }
    if (consecLinea_ == 0) {
      if (lineas_.quedan == 0) {
        const long n = Adelante(r, kLineasPorBloque, false, c);
        const Sigue s = Paso(r, [&] { return Sacar(lineas_, QStringLiteral("diario"), n); });
        if (s != Sigue::Si) return s;
      }
      consecLinea_ = lineas_.Tomar();
    }
    Fijar(linOrden_, qint64(consecLinea_));
    Fijar(campo, idComprobante_ + u'-' + QString::number(consecLinea_));
  } else if (papel == Papel::Debito || papel == Papel::Credito || papel == Papel::Cambio) {
    Currency valor;
    const Sigue s = Paso(r, [&] {
      valor = MonedaDeCelda(celda);
      return true;
    });
    if (s != Sigue::Si) return s;
    (papel == Papel::Debito ? debito_ : papel == Papel::Credito ? credito_ : cambio_) = valor;
    Fijar(campo, QVariant::fromValue(valor));
  } else {
    Copiar(r, campo);
  }
  return Sigue::Si;
}

// How many numbers to draw at row r for the placeholders of column c: this
// row's and those of the rows the posting will still read after it (up to
// tope), counting either every such row or only the first row of each
// voucher. Reading ends where the sheet does or after more than
// kMaxFilasVacias rows without IdTransaccion_Ori. Always at least one.
long Posteo::Adelante(int r, long tope, bool soloInicios, int c) const {
  long n = 1;
  QString previo = idActual_;
  int vacias = 0;
  for (int k = r + 1; l_.colIdOri && k <= l_.rango.FilaFin && n < tope; ++k) {
    const QString id = TextoDeCelda(l_.Celda(k, l_.colIdOri));
    if (id.isEmpty()) {
      if (++vacias > kMaxFilasVacias) break;
      previo = id;
      continue;
    }
    vacias = 0;
    const bool empieza = id != previo;
    previo = id;
    if ((empieza || !soloInicios) && EsMarcador(l_.Celda(k, c))) ++n;
  }
  return n;
}

// A placeholder cell shows, once posted, what it stood for.
void Posteo::Reescribir(int r, int c, Papel papel, const QVariant& celda) {
  if (!EsMarcador(celda)) return;
  QString valor;
  if (papel == Papel::IdTransaccion || papel == Papel::CodTransaccion)
    valor = u'\'' + idComprobante_;
  else if (papel == Papel::Asiento)
    valor = u'\'' + idComprobante_ + u'-' + QString::number(consecLinea_);
  else if (papel == Papel::NumeroComp)
    valor = numero_;
  else
    return;
  reescrituras_.push_back({r, c, valor});
}

Posteo::Sigue Posteo::FinDeFila(int r) {
  if (nuevo_) {
    if (idActual_.isEmpty()) {
      ++vacias_;
    } else {
      vacias_ = 0;
      Fijar(cabAuto_, -1);
      Fijar(cabMes_, fecha_.isValid() ? fecha_.toString(QStringLiteral("yyMM")) : QString());
      const Sigue s = porLotes_ ? EnviarCabecera(r) : Paso(r, [&] { return Insertar(l_.cabecera); });
      if (s != Sigue::Si) return s;
      cabeceraPuesta_ = true;
      debitos_ = creditos_ = Currency();
    }
  }
  if (!idActual_.isEmpty() && cabeceraPuesta_) {
    if (pendientes_.size() >= kLineasPorLote)
      if (const Sigue s = Volcar(); s != Sigue::Si) return s;
    const Sigue s = Paso(r, [&] { return porLotes_ ? Apartar(r) : Insertar(l_.linea); });
    if (s != Sigue::Si) return s;
    debitos_ = debitos_ + debito_ * cambio_;
    creditos_ = creditos_ + credito_ * cambio_;
  }
  return Sigue::Si;
}

Posteo::Sigue Posteo::Fila(int r) {
  debito_ = credito_ = Currency();
  cambio_ = Currency::fromRaw(Currency::kScale);
  nuevo_ = false;
  consecComprobante_ = consecLinea_ = 0;
  if (!refresco_.isValid() || refresco_.elapsed() >= kRefrescoMs) {
    MensajeEstado(QStringLiteral("insertando item %1").arg(r));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    refresco_.start();
  }
  l_.linea->Cancelar();
  l_.linea->Nuevo();
  for (int c = l_.rango.ColIni; c <= std::min(l_.rango.ColFin, kUltimaColumnaLibro); ++c) {
    const Papel papel = columnas_[std::size_t(c)].papel;
    if (papel == Papel::Nada) continue;
    const QVariant& celda = l_.Celda(r, c);
    if (papel == Papel::IdOri) {
      idPrevio_ = idActual_;
      idActual_ = TextoDeCelda(celda);
      if (idActual_.isEmpty() && idPrevio_.isEmpty()) ++vacias_;
      if (idActual_ != idPrevio_) {
        if (const Sigue s = Volcar(); s != Sigue::Si) return s;
        Cuadre();
        l_.cabecera->Cancelar();
        l_.cabecera->Nuevo();
        nuevo_ = true;
        cabeceraPuesta_ = false;
      }
      continue;
    }
    if (nuevo_)
      if (const Sigue s = Cabecera(r, c, papel, celda); s != Sigue::Si) return s;
    if (const Sigue s = Linea(r, c, papel, celda); s != Sigue::Si) return s;
    Reescribir(r, c, papel, celda);
  }
  return FinDeFila(r);
}

// Asked before the transaction starts. A look-up that fails counts as a
// trigger: the rows then go one by one.
bool Posteo::SinDisparadores() {
  const QVariant n = ed_.Formula(QStringLiteral(
      "SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = DATABASE() AND "
      "EVENT_OBJECT_TABLE = 'diario' AND EVENT_MANIPULATION = 'INSERT'"));
  return ed_.LastErrorNumber() == 0 && n.isValid() && !n.isNull() && n.toLongLong() == 0;
}

// The lines of a batch as one INSERT: the columns any of them writes, and
// DEFAULT where a line leaves a column to its default, as its INSERT alone
// does by leaving the column out. Empty when the lines do not agree.
QString Posteo::Junto(const LineaPendiente* desde, const LineaPendiente* hasta) const {
  const CamposBDPtr campos = l_.linea->CamposBD();
  const size_t n = desde->valores.size();
  std::vector<bool> usada(n, false);
  for (const LineaPendiente* p = desde; p != hasta; ++p) {
    if (p->valores.size() != n) return {};
    for (size_t k = 0; k < n; ++k) usada[k] = usada[k] || p->valores[k].has_value();
  }
  QStringList columnas;
  size_t i = 0;
  for (const CampoBDPtr& c : *campos)
    if (i < n && usada[i++]) columnas << zbt::ado::NombreSQL(c->Nombre, zbt::ado::PuntoEnNombre::ParteDelNombre);
  if (i != n) return {};
  QString sql = QStringLiteral("INSERT INTO ") +
                zbt::ado::NombreSQL(l_.linea->Nombre(), zbt::ado::PuntoEnNombre::ParteDelNombre) + QStringLiteral(" (") +
                columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
  for (const LineaPendiente* p = desde; p != hasta; ++p) {
    if (p != desde) sql += QStringLiteral(", ");
    sql += u'(';
    bool primera = true;
    for (size_t k = 0; k < n; ++k) {
      if (!usada[k]) continue;
      if (!primera) sql += QStringLiteral(", ");
      primera = false;
      sql += p->valores[k] ? *p->valores[k] : QStringLiteral("DEFAULT");
    }
    sql += u')';
  }
  return sql;
}

// The header goes out without waiting for its answer (see the top).
Posteo::Sigue Posteo::EnviarCabecera(int r) {
  return Paso(r, [&] {
    sqlEnviada_ = l_.cabecera->Generar();
    if (sqlEnviada_.isEmpty()) return true;
    filaEnviada_ = r;
    cabeceraEnviada_ = enCamino_ = true;
    ed_.EnviarSQL(sqlEnviada_);
    return true;
  });
}

// The header sent ahead answers before anything else is written; on Retry
// it is sent again and waited for.
Posteo::Sigue Posteo::Alcanzar() {
  if (!cabeceraEnviada_) return Sigue::Si;
  const Sigue s = Paso(filaEnviada_, [&] {
    const bool enCamino = std::exchange(enCamino_, false);
    return enCamino ? ed_.RecibirSQL() : ed_.ExecuteSQL(sqlEnviada_);
  });
  if (s == Sigue::Si) cabeceraEnviada_ = false;
  return s;
}

// Sends the lines kept so far in one statement; when it fails (and undoes
// itself), line by line through the prompt, which names the line at fault.
Posteo::Sigue Posteo::Volcar() {
  if (const Sigue s = Alcanzar(); s != Sigue::Si) return s;
  std::vector<LineaPendiente> lote;
  lote.swap(pendientes_);
  if (lote.empty()) return Sigue::Si;
  const LineaPendiente *primera = lote.data(), *fin = primera + lote.size();
  if (lote.size() > 1 && ed_.TransaccionIniciada()) {
    const QString sql = Junto(primera, fin);
    if (!sql.isEmpty() && ed_.ExecuteSQL(sql) && ed_.TransaccionIniciada()) return Sigue::Si;
  }
  for (const LineaPendiente* p = primera; p != fin; ++p)
    if (const Sigue s = Paso(p->fila, [&] { return ed_.ExecuteSQL(Junto(p, p + 1)); }); s != Sigue::Si) return s;
  return Sigue::Si;
}

Fin Posteo::Pasada() {
  porLotes_ = SinDisparadores();
  zbt::ado::TransaccionADO t(ed_);
  if (!t.Iniciada()) {
    Avisar(zbt::ui::errorPromptText(zbt::ado::ErrorDelEntorno(ed_)));
    return Fin::Terminado;
  }
  t_ = &t;
  for (int r = l_.rango.FilaIni + 1; r <= l_.rango.FilaFin; ++r) {
    const Sigue s = Fila(r);
    if (s == Sigue::OtraVez) return Fin::OtraVez;
    if (s == Sigue::No) return Fin::Terminado;
    if (vacias_ > kMaxFilasVacias) break;
  }
  if (const Sigue s = Volcar(); s != Sigue::Si) return s == Sigue::OtraVez ? Fin::OtraVez : Fin::Terminado;
  Cuadre();
  if (!t.Confirmar()) {
    Avisar(zbt::ui::errorPromptText(zbt::ado::ErrorDelEntorno(ed_)) +
           QStringLiteral("\r\nNo se importó ningún comprobante"));
    return Fin::Terminado;
  }
  return Fin::Confirmado;
}

// After the commit: the posted values go into the sheet, the workbook is
// saved (an .xlsx in place; any other kind as an .xlsx beside it, which the
// user is told) and opened with its program.
void GuardarLibro(LibroContable& l, const std::vector<Reescritura>& reescrituras) {
  for (const Reescritura& w : reescrituras) l.hoja->setValue(w.fila, w.columna, w.valor);
  if (!l.libro->save()) {
    Avisar(QStringLiteral("El libro no se guardo\r\n") + l.libro->lastError());
    return;
  }
  if (l.libro->savedPath() != l.ruta)
    Avisar(QStringLiteral("El libro original no se puede modificar; los datos importados se guardaron en el libro ") +
           l.libro->savedPath());
  zbt::ui::dialogs().openWithProgram(l.libro->savedPath());
}

}  // namespace

void ContabilizarLibro(zbt::ado::ZbtADO& ed, const Sesion& sesion, LibroContable& l) {
  for (;;) {
    Posteo posteo(ed, sesion, l);
    switch (posteo.Correr()) {
      case Fin::Confirmado: return GuardarLibro(l, posteo.Reescrituras());
      case Fin::Terminado: return;
      case Fin::OtraVez:
        // A lost connection is opened again (the environment asks) before
        // the posting starts over.
        if (!ed.VariablesEntorno() && !ed.ReAbrirCN()) return;
        break;
    }
  }
}
