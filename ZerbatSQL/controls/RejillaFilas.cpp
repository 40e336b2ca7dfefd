// The grid's rows as records of its table: the row toolbar, the delete of the
// current record, and the save of one row with one INSERT or UPDATE built
// from the section's field definitions by the one row writer
// (general/EscritorFila.h), as the record toolbar's save is, and run at once
// on the grid's data environment. An empty cell holds no value; the key a
// row is updated or deleted by is written by its type family.
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/GanchosRejilla.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/general/EscritorFila.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Dates.h"
#include "platform/vb/VbError.h"

using zbt::ado::NombreSQL;
using zbt::ado::ValorSQL;
using zbt::recordset::RecordsetPtr;
using zbt::ui::Answer;
using zbt::ui::Buttons;

namespace {

enum { kNuevo, kEditar, kCancelar, kGuardar, kEliminar };

const QString kNull = QStringLiteral("NULL");

QString Texto(const RecordsetPtr& rs, const char16_t* campo) {
  const QVariant v = rs->value(QStringView(campo));
  return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A number typed with either decimal mark (read by NormalizarNumero), as a
// literal; NULL when it is none.
QString LiteralNumero(const QString& texto) {
  return NumeroDeTexto(texto.trimmed()) ? zbt::ado::NumeroSQL(NormalizarNumero(texto.trimmed())) : kNull;
}

// A date cell (day first) as the program's own statements write dates.
QString LiteralFechaCelda(const QString& texto) {
  if (!zbt::vb::IsDate(texto)) throw zbt::vb::VbError(13, QStringLiteral("No coinciden los tipos: << %1 >> no es una fecha").arg(texto));
  return QLatin1Char('\'') + FechaSQL(zbt::vb::CDate(texto)) + QLatin1Char('\'');
}

}  // namespace

void RejillaEsp::botonesEditando(bool editando) {
  btRej_[kNuevo]->setEnabled(!editando);
  btRej_[kEditar]->setEnabled(!editando);
  btRej_[kEliminar]->setEnabled(!editando);
  btRej_[kCancelar]->setEnabled(editando);
  btRej_[kGuardar]->setEnabled(editando);
}

void RejillaEsp::BtRej_Click(int Index) {
  if (!rsDatos_ || !rsDatos_->isOpen()) return;
  if (rsDatos_->bof() || rsDatos_->eof()) {
    if (rsDatos_->recordCount() <= 0) return;
    zbt::ui::message(QStringLiteral("Esta interrupcion debe quitarse cuando se compruebe que no ocurrira un error"));
    rsDatos_->moveFirst();
  }
  switch (Index) {
    case kNuevo:
      if (!regNuevo_) {
        celdas_->AddItem(QString::number(celdas_->Rows()));
        setRow(celdas_->Rows() - 1);
        rejilla_->setFocus();
        regNuevo_ = true;
        filaActual_ = celdas_->Rows() - 1;
        filaModificada_ = false;
      } else {
        rejilla_->setFocus();
      }
      botonesEditando(true);
      break;
    case kEditar:
      if (SecCfg && SecCfg->PermitirEDIT) botonesEditando(true);
      break;
    case kCancelar:
      // What was typed and not saved goes: the rows as stored, so a later
      // save cannot write it.
      releerFilas();
      botonesEditando(false);
      break;
    case kGuardar:
      botonesEditando(false);
      break;
    case kEliminar:
      if (EsPrincipal && principal_.eliminar) eliminarPrincipal();
      else eliminarActual();
      break;
    default:
      break;
  }
}

// The grid that lists the master records deletes through the record
// toolbar that bound it, the record its current row shows; a row not yet
// stored is no record to delete.
void RejillaEsp::eliminarPrincipal() {
  if (!SecCfg || !SecCfg->PermitirDELETE) return;
  const int fila = Row();
  if (fila < 1 || fila > rsDatos_->recordCount() || celdas_->TextMatrix(fila, celdas_->Cols() - 1).isEmpty()) return;
  if (rsDatos_->absolutePosition() != fila) rsDatos_->setAbsolutePosition(fila);
  principal_.eliminar();
}

void RejillaEsp::eliminarActual() {
  if (!SecCfg || !SecCfg->PermitirDELETE) return;
  if (IdxLlave < 0 || IdxLlave >= rsDatos_->fieldCount()) return;
  const QVariant llave = rsDatos_->value(IdxLlave);
  QString codigo;
  if (ED && VerificarSincAprobado(*ED, QStringLiteral("SINCRO"), NombreTabla, NombreLlave, llave.toString(), codigo) &&
      codigo == kCodigoSincronizado) {
    zbt::ui::message(QStringLiteral("Este Registro Ya Fue Sincronizado con otra Base de Datos no se puede Eliminar"),
                     Buttons::Ok, zbt::ui::Icon::Information);
    return;
  }
  // The area that owns the table may keep the row (an item that already
  // went into its product's cost), as its own windows do.
  if (const auto& rechazo = GanchosDeRejilla().RechazoEliminarFila; rechazo && ED) {
    if (const QString motivo = rechazo(*ED, NombreTabla, TD, NombreLlave, llave.toString()); !motivo.isEmpty())
      return void(zbt::ui::message(motivo));
  }
  // The key by its own type: a text key compared as a number could match
  // several rows.
  const QString literal = zbt::ado::Literal(llave);
  const qint64 posicion = rsDatos_->absolutePosition();
  const QString clausula = NombreSQL(NombreLlave) + QStringLiteral(" = ") + literal + QLatin1Char(';');
  if (avisarMaestroCerrado(vigenciaMaestro(false))) return;
  if (zbt::ui::message(QStringLiteral("Esta seguro que desea borrar el Item # %1\rClausula de Eliminacion ").arg(posicion) + clausula,
                       Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Advertencia...")) != Answer::Yes)
    return;
  const QString sql = QStringLiteral("DELETE FROM ") + NombreSQL(NombreTabla) + QStringLiteral(" WHERE ") + clausula;
  if (zbt::ui::debugMode()) MostrarTexto(sql);
  if (!ED) return void(zbt::ui::message(QStringLiteral("Este [DataSet] No esta enlazado al Formulario")));
  if (NombreTabla.isEmpty()) return void(zbt::ui::message(QStringLiteral("Este [DataSet] No esta enlazado a una Tabla")));
  Vigencia maestro = Vigencia::Vigente;
  if (!ejecutarEnMaestro(sql, maestro)) {
    if (!avisarMaestroCerrado(maestro))
      zbt::ui::message(QStringLiteral("No se pudo eliminar el registro\r\n%1: %2").arg(ED->LastErrorNumber()).arg(ED->LastErrorDesc()));
    return;
  }
  filaModificada_ = false;
  regNuevo_ = false;
  releerFilas();
  rejilla_->setFocus();
  emit ItemsModificados();
  if (!rsDatos_) return;
  const qint64 n = rsDatos_->recordCount();
  const qint64 destino = n >= posicion ? posicion : n;
  if (destino <= 0) return;
  rsDatos_->setAbsolutePosition(destino);
  setRow(int(destino));
}

void RejillaEsp::releerFilas() {
  if (EsPrincipal && principal_.releer) return principal_.releer();
  CargarRejilla(true);
}

std::optional<MarcasDocumento> RejillaEsp::marcasMaestro() {
  if (EsPrincipal || !FrmCfg || !ED || !valorRelacion_.isValid() || valorRelacion_.toString().isEmpty()) return MarcasDocumento{};
  const QString tabla = FrmCfg->SeccionM().TablaPri.trimmed();
  if (tabla.isEmpty() || FrmCfg->SeccionM().LlaveUnica.trimmed().isEmpty()) return MarcasDocumento{};
  if (!marcasMaestro_ || marcasMaestro_->first.compare(tabla, Qt::CaseInsensitive) != 0) {
    const std::optional<MarcasDocumento> leidas = LeerMarcasDocumento(*ED, tabla);
    if (!leidas) return std::nullopt;
    marcasMaestro_ = std::pair{tabla, *leidas};
  }
  return marcasMaestro_->second;
}

Vigencia RejillaEsp::vigenciaMaestro(bool bloquear) {
  const std::optional<MarcasDocumento> marcas = marcasMaestro();
  if (!marcas) return Vigencia::SinLeer;
  if (!marcas->aprobado && !marcas->preAprobado) return Vigencia::Vigente;
  const zbt::app::cSeccion& m = FrmCfg->SeccionM();
  return VigenciaDocumento(*ED, m.TablaPri.trimmed(), m.LlaveUnica.trimmed(), valorRelacion_.toString(), bloquear, *marcas);
}

bool RejillaEsp::avisarMaestroCerrado(Vigencia v) {
  // The master is being edited (the grid takes row changes only then): an
  // edit that began before a pre-approval reverted nothing.
  const QString razon = RazonDocumento(v, PrincipalModEdit);
  if (razon.isEmpty()) return false;
  zbt::ui::message(razon, Buttons::Ok, zbt::ui::Icon::Exclamation);
  return true;
}

bool RejillaEsp::ejecutarEnMaestro(const QString& sql, Vigencia& maestro) {
  maestro = Vigencia::Vigente;
  const std::optional<MarcasDocumento> marcas = marcasMaestro();
  if (!marcas || (!marcas->aprobado && !marcas->preAprobado)) return ED->ExecuteSQL(sql);
  return zbt::ado::GuardarTodoOnada(*ED, [&] {
    maestro = vigenciaMaestro(true);
    return maestro != Vigencia::SinLeer && RazonDocumento(maestro).isEmpty() && ED->ExecuteSQL(sql);
  });
}

bool RejillaEsp::Guardar(int OldRow) {
  if (OldRow == -1) OldRow = Row();
  if (modoEdicion_ && filaModificada_) {
    if (OldRow > 0) filaActual_ = OldRow;
    ActFormulas(OldRow);
    ArgsValidarReg args{this, NombreTabla, OldRow, EsPrincipal, true};
    emit ValidarReg(args);
    EsPrincipal = args.SeccionPrincipal;
    if (!args.Ok) {
      rejilla_->setFocus();
      return false;
    }
    const bool nuevo = regNuevo_;
    QString sql, llave;
    try {
      sql = CadenaSQL();
      if (!nuevo) llave = LiteralLlaveFila();
    } catch (const zbt::vb::VbError& e) {
      avisarNoGuardado(e.number(), e.description());
      return false;
    }
    if (textoExcedidoRechazado(OldRow)) return false;
    // A section without field definitions has nothing to write the row
    // with: the row stays as typed rather than being taken for stored.
    if (sql.size() <= 3) {
      avisarNoGuardado(0, QStringLiteral("La sección no tiene campos definidos para guardar la fila"));
      return false;
    }
    if (zbt::ui::debugMode()) MostrarTexto(sql);
    if (EsPrincipal && principal_.guardar) {
      if (!principal_.guardar({sql, tablaEscrita_, NombreLlave, llave, nuevo})) {
        rejilla_->setFocus();
        return false;
      }
    } else if (!escribirFila(sql)) {
      return false;
    }
    filaModificada_ = false;
    regNuevo_ = false;
    RecordarFila(OldRow);
    if (EsPrincipal) {
      TotalizarRejilla();
      // The row stays in the grid: it is a stored row now.
      if (nuevo && OldRow > 0 && OldRow < celdas_->Rows()) celdas_->setTextMatrix(OldRow, celdas_->Cols() - 1, QStringLiteral("-1"));
    } else {
      CargarRejilla(true);
    }
    rejilla_->setFocus();
    emit ItemsModificados();
    ModoBt(true);
    return true;
  }
  if (regNuevo_) {
    // The row usually goes while the cursor still stands on it, on the way
    // to another row: the view then moves the cursor off it on its own, and
    // that move is no row being left or entered (quitandoFila_).
    regNuevo_ = false;
    quitandoFila_ = true;
    celdas_->RemoveItem(celdas_->Rows() - 1);
    quitandoFila_ = false;
    rejilla_->setFocus();
  }
  return true;
}

bool RejillaEsp::escribirFila(const QString& sql) {
  if (avisarMaestroCerrado(vigenciaMaestro(false))) return false;
  Vigencia maestro = Vigencia::Vigente;
  bool escrito = ED && ejecutarEnMaestro(sql, maestro);
  // A connection lost before the row was written: the row stands alone, so
  // once the user has the connection opened again it is written there.
  if (!escrito && ED && maestro != Vigencia::Aprobado && maestro != Vigencia::PreAprobado &&
      zbt::ado::EsConexionPerdida(ED->LastErrorNumber()) && !ED->TransaccionIniciada() && ED->ReAbrirCN())
    escrito = ejecutarEnMaestro(sql, maestro);
  if (escrito) return true;
  if (!avisarMaestroCerrado(maestro))
    AvisarNoGuardado(NoGuardado::Fila, ED ? ED->LastErrorNumber() : 0, ED ? ED->LastErrorDesc() : QString(), sql);
  return false;
}

void RejillaEsp::avisarNoGuardado(long numero, const QString& descripcion) {
  const QString texto = numero ? QStringLiteral("Ocurrio el Error %1: %2").arg(numero).arg(descripcion) : descripcion;
  zbt::ui::message(texto, Buttons::Ok, zbt::ui::Icon::None, QStringLiteral("El Registro no se guardó"));
  rejilla_->setFocus();
}

RecordsetPtr RejillaEsp::filasDefinicion() { return cmps ? cmps->rsg() : nullptr; }

QList<FilaGuardar> RejillaEsp::filasEscritas(bool avisar) {
  const RecordsetPtr rs = filasDefinicion();
  if (!rs || !rs->isOpen() || rs->recordCount() <= 0) return {};
  rs->moveFirst();
  // Every written column goes to the first row's table.
  const QString tabla = Texto(rs, u"Tabla").toLower();
  if (tabla.isEmpty()) return {};
  QList<FilaGuardar> filas;
  for (FilaGuardar f : EscritorFila::Filas(rs, cmps.get())) {
    if (f.tipo.isEmpty()) {
      if (avisar) zbt::ui::message(QStringLiteral("El campo << %1 >> No tiene un tipo de datos personalizado").arg(f.campo));
      continue;
    }
    f.tabla = tabla;
    // The key's quote, for the row's UPDATE below and the grid's later deletes.
    if (f.origen == QLatin1String("LLAVE") || f.origen == QLatin1String("LLAVECOMB"))
      SepLlave = zbt::ado::EsTipoTexto(f.clase) || f.clase == zbt::ado::TipoValor::Fecha ? QStringLiteral("'") : QString();
    filas << f;
  }
  return filas;
}

QString RejillaEsp::CadenaSQL() {
  excedido_.reset();
  const QList<FilaGuardar> filas = filasEscritas(true);
  if (filas.isEmpty()) return {};
  tablaEscrita_ = filas.first().tabla;
  EscritorFila escritor(FuenteFilaActual());
  escritor.setValorLlaveSec2(valorLlaveSec2_);
  const QString sql = regNuevo_ ? escritor.Insertar(filas, 1)
                                : escritor.Actualizar(filas, 1, false, NombreLlave, LiteralLlaveFila());
  valorLlaveSec2_ = escritor.ValorLlaveSec2();
  excedido_ = escritor.Excedido();
  return sql;
}

qint64 RejillaEsp::largoCelda(int col) {
  qint64 largo = 0;
  for (const FilaGuardar& f : filasEscritas(false)) {
    if (f.indice != col - 1 || !EscritorFila::EsTexto(f)) continue;
    const auto l = largosColumnas().De(f.tabla, f.campo);
    if (l) largo = largo > 0 ? std::min(largo, l->Seguro()) : l->Seguro();
  }
  return largo;
}

LargosColumnas& RejillaEsp::largosColumnas() {
  if (!largos_ || edLargos_ != ED) {
    largos_ = std::make_unique<LargosColumnas>(ED);
    edLargos_ = ED;
  }
  return *largos_;
}

bool RejillaEsp::textoExcedidoRechazado(int fila) {
  if (!excedido_) return false;
  const int col = excedido_->indice + 1;
  const QString titulo = col > 0 && col < celdas_->Cols() ? celdas_->TextMatrix(0, col).trimmed() : QString();
  zbt::ui::message(excedido_->Aviso(titulo.isEmpty() ? excedido_->columna : titulo), Buttons::Ok, zbt::ui::Icon::Exclamation,
                   QStringLiteral("El Registro no se guardó"));
  if (fila > 0 && col > 0 && col < celdas_->Cols()) rejilla_->setCurrentIndex(celdas_->index(fila - 1, col - 1));
  rejilla_->setFocus();
  return true;
}

// The key the row had when it was entered, written by the key column's type.
QString RejillaEsp::LiteralLlaveFila() const {
  const int tipoLlave = rsDatos_ && rsDatos_->isOpen() && IdxLlave >= 0 && IdxLlave < rsDatos_->fieldCount()
                            ? rsDatos_->fields().at(IdxLlave).type
                            : -1;
  if (tipoLlave >= 0 && zbt::recordset::isTextType(tipoLlave)) return ValorSQL(llaveFila_);
  if (tipoLlave >= 0 && zbt::recordset::isNumericType(tipoLlave)) return LiteralNumero(llaveFila_);
  if (tipoLlave >= 0) return zbt::vb::IsDate(llaveFila_) ? LiteralFechaCelda(llaveFila_) : ValorSQL(llaveFila_);
  return SepLlave.isEmpty() ? LiteralNumero(llaveFila_) : ValorSQL(llaveFila_);
}

void RejillaEsp::RecordarFila(int fila) {
  llaveFila_ = celdas_->TextMatrix(fila, IdxLlave + 1);
  textosFila_.clear();
  for (int c = 0; c < celdas_->Cols(); ++c) textosFila_ << celdas_->TextMatrix(fila, c);
}

// The row being saved as the row writer reads it: its cells (an empty cell
// holds no value), the session's values and the master's key.
FuenteFila RejillaEsp::FuenteFilaActual() {
  const int fila = filaActual_;
  auto celda = [this, fila](int i) -> QVariant {
    const QString t = celdas_->TextMatrix(fila, i + 1);
    return t.isEmpty() ? QVariant() : QVariant(t);
  };
  FuenteFila f;
  f.nuevo = regNuevo_;
  f.valor = celda;
  f.guardado = celda;
  // A cell changed since the row was entered (a stored password's digest
  // left alone is written back as it is).
  f.cambiado = [this, fila](int i) {
    return regNuevo_ || i + 1 >= textosFila_.size() || textosFila_.at(i + 1) != celdas_->TextMatrix(fila, i + 1);
  };
  f.consecutivo = [this](const QString& tabla) { return ED ? QString::number(ED->TablaConsec(tabla)) : QString(); };
  if (const Sesion* sesion = contexto_.sesion.get()) {
    f.mes = sesion->MesActivo;
    f.periodo = sesion->PeriodoActivo;
    f.puesto = sesion->PuestoActivo;
    f.sucursal = sesion->SucursalActiva;
    f.fechaPrograma = sesion->FechaPrograma;
  }
  // A new row has no key of its own yet.
  const QVariant llave = regNuevo_ || llaveFila_.isEmpty() ? QVariant() : QVariant(llaveFila_);
  f.llaveAnterior = llaveFila_.isEmpty() ? QVariant() : QVariant(llaveFila_);
  f.llaveRegistro = llave;
  f.relacion = valorRelacion_;
  f.claveHija = ClaveHija;
  f.llaveSec2 = llaveSec2_;
  // The grid runs its statement as it is: nobody numbers it.
  f.numerar = false;
  f.numeroVacioPorDefecto = true;
  f.largo = [this](const QString& tabla, const QString& columna) { return largosColumnas().De(tabla, columna); };
  f.numero = [this](const QString& tabla, const QString& columna) { return largosColumnas().Numero(tabla, columna); };
  return f;
}
