// The grid's rows as records of its table: the row toolbar, the delete of the
// current record, and the save of one row with one INSERT or UPDATE built
// from the section's field definitions and run at once on the grid's data
// environment. Every value of a statement comes from a cell, the session or
// the master record and goes in through the one literal module; the key a
// row is updated or deleted by is written by its type family.
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/Literales.h"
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

// A number typed with either decimal mark (the rightmost one is the decimal
// point), as a literal; NULL when it is none.
QString LiteralNumero(const QString& texto) {
  return NumeroDeTexto(texto.trimmed()) ? zbt::ado::NumeroSQL(NumeroSQL(texto.trimmed())) : kNull;
}

// A date cell (day first) as the program's own statements write dates.
QString LiteralFechaCelda(const QString& texto) {
  if (!zbt::vb::IsDate(texto)) throw zbt::vb::VbError(13, QStringLiteral("No coinciden los tipos: << %1 >> no es una fecha").arg(texto));
  return QLatin1Char('\'') + FechaSQL(zbt::vb::CDate(texto)) + QLatin1Char('\'');
}

bool EsVerdadero(const QString& valor) {
  static const QStringList si{QStringLiteral("-1"), QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("YES"),
                              QStringLiteral("S"),  QStringLiteral("SI"), QStringLiteral("SÍ")};
  return si.contains(valor.trimmed().toUpper());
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
    case kGuardar:
      botonesEditando(false);
      break;
    case kEliminar:
      eliminarActual();
      break;
    default:
      break;
  }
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
  // The key by its own type: a text key compared as a number could match
  // several rows.
  const QString literal = zbt::ado::Literal(llave);
  const qint64 posicion = rsDatos_->absolutePosition();
  const QString clausula = NombreSQL(NombreLlave) + QStringLiteral(" = ") + literal + QLatin1Char(';');
  if (zbt::ui::message(QStringLiteral("Esta seguro que desea borrar el Item # %1\rClausula de Eliminacion ").arg(posicion) + clausula,
                       Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Advertencia...")) != Answer::Yes)
    return;
  const QString sql = QStringLiteral("DELETE FROM ") + NombreSQL(NombreTabla) + QStringLiteral(" WHERE ") + clausula;
  if (zbt::ui::debugMode()) MostrarTexto(sql);
  if (!ED) return void(zbt::ui::message(QStringLiteral("Este [DataSet] No esta enlazado al Formulario")));
  if (NombreTabla.isEmpty()) return void(zbt::ui::message(QStringLiteral("Este [DataSet] No esta enlazado a una Tabla")));
  if (!ED->ExecuteSQL(sql)) {
    zbt::ui::message(QStringLiteral("No se pudo eliminar el registro\r\n%1: %2").arg(ED->LastErrorNumber()).arg(ED->LastErrorDesc()));
    return;
  }
  filaModificada_ = false;
  regNuevo_ = false;
  CargarRejilla(true);
  rejilla_->setFocus();
  emit ItemsModificados();
  if (!rsDatos_) return;
  const qint64 n = rsDatos_->recordCount();
  const qint64 destino = n >= posicion ? posicion : n;
  if (destino <= 0) return;
  rsDatos_->setAbsolutePosition(destino);
  setRow(int(destino));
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
    QString sql;
    try {
      sql = CadenaSQL();
    } catch (const zbt::vb::VbError& e) {
      avisarNoGuardado(e.number(), e.description());
      return false;
    }
    // A section without field definitions has nothing to write the row
    // with: the row stays as typed rather than being taken for stored.
    if (sql.size() <= 3) {
      avisarNoGuardado(0, QStringLiteral("La sección no tiene campos definidos para guardar la fila"));
      return false;
    }
    if (zbt::ui::debugMode()) MostrarTexto(sql);
    bool escrito = ED && ED->ExecuteSQL(sql);
    // A connection lost before the row was written: the row stands alone, so
    // once the user has the connection opened again it is written there.
    if (!escrito && ED && zbt::ado::EsConexionPerdida(ED->LastErrorNumber()) && !ED->TransaccionIniciada() && ED->ReAbrirCN())
      escrito = ED->ExecuteSQL(sql);
    if (!escrito) {
      zbt::ui::PersonalRequest r;
      r.title = QStringLiteral("Error guardando datos...");
      r.message = QStringLiteral("Ocurrio el error %1: %2\r\nPara ver la sentencia que provoco el error haga click en el Logo")
                      .arg(ED ? ED->LastErrorNumber() : 0)
                      .arg(ED ? ED->LastErrorDesc() : QString());
      r.buttons = QStringLiteral("Aceptar");
      r.buttonWidth = 5000;
      r.sql = sql;
      zbt::ui::dialogs().personal(r);
      return false;
    }
    filaModificada_ = false;
    regNuevo_ = false;
    llaveFila_ = celdas_->TextMatrix(OldRow, IdxLlave + 1);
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
    celdas_->RemoveItem(celdas_->Rows() - 1);
    regNuevo_ = false;
    rejilla_->setFocus();
  }
  return true;
}

void RejillaEsp::avisarNoGuardado(long numero, const QString& descripcion) {
  const QString texto = numero ? QStringLiteral("Ocurrio el Error %1: %2").arg(numero).arg(descripcion) : descripcion;
  zbt::ui::message(texto, Buttons::Ok, zbt::ui::Icon::None, QStringLiteral("El Registro no se guardó"));
  rejilla_->setFocus();
}

RecordsetPtr RejillaEsp::filasDefinicion() { return cmps ? cmps->rsg() : nullptr; }

QString RejillaEsp::CadenaSQL() {
  const RecordsetPtr rs = filasDefinicion();
  if (!rs || !rs->isOpen() || rs->recordCount() <= 0) return {};
  rs->moveFirst();
  const QString tabla = Texto(rs, u"Tabla").toLower();
  QStringList columnas, valores;
  QString llaveLiteral;
  for (; !rs->eof(); rs->moveNext()) {
    const QString campo = Texto(rs, u"Campo");
    if (campo.isEmpty()) continue;
    const QString tipo = Texto(rs, u"Tipo");
    if (tipo.isEmpty()) {
      zbt::ui::message(QStringLiteral("El campo << %1 >> No tiene un tipo de datos personalizado").arg(campo));
      continue;
    }
    if (tipo.compare(QLatin1String("AUTONUMERICO"), Qt::CaseInsensitive) == 0) continue;
    columnas << NombreSQL(campo, zbt::ado::PuntoEnNombre::ParteDelNombre);
    valores << armarValoresFila(rs);
  }
  if (columnas.isEmpty()) return {};
  if (regNuevo_)
    return QStringLiteral("INSERT INTO ") + NombreSQL(tabla) + QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(")  VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral("); ");
  QStringList pares;
  for (int i = 0; i < columnas.size(); ++i) pares << columnas.at(i) + QStringLiteral(" = ") + valores.at(i);
  // The row is found by the key it had when it was entered.
  QString llave;
  const int tipoLlave = rsDatos_ && rsDatos_->isOpen() && IdxLlave >= 0 && IdxLlave < rsDatos_->fieldCount()
                            ? rsDatos_->fields().at(IdxLlave).type
                            : -1;
  if (tipoLlave >= 0 && zbt::recordset::isTextType(tipoLlave)) llave = ValorSQL(llaveFila_);
  else if (tipoLlave >= 0 && zbt::recordset::isNumericType(tipoLlave)) llave = LiteralNumero(llaveFila_);
  else if (tipoLlave >= 0) llave = zbt::vb::IsDate(llaveFila_) ? LiteralFechaCelda(llaveFila_) : ValorSQL(llaveFila_);
  else llave = SepLlave.isEmpty() ? LiteralNumero(llaveFila_) : ValorSQL(llaveFila_);
  return QStringLiteral("UPDATE ") + NombreSQL(tabla) + QStringLiteral(" SET ") + pares.join(QStringLiteral(", ")) +
         QStringLiteral("  WHERE ") + NombreSQL(NombreLlave) + QStringLiteral(" = ") + llave + QLatin1Char(';');
}

QString RejillaEsp::armarValoresFila(const RecordsetPtr& rs) {
  const int indice = rs->value(u"IndexC").toInt();
  const QString texto = celdas_->TextMatrix(filaActual_, indice + 1);
  const QString origen = Texto(rs, u"Origen").trimmed().toUpper();
  const Sesion& sesion = SesionActual();
  QString valor;
  if (origen.isEmpty() || origen == QLatin1String("IDX") || origen == QLatin1String("INDEX")) valor = texto;
  else if (origen == QLatin1String("MES")) valor = sesion.MesActivo;
  else if (origen == QLatin1String("PUESTO")) valor = QString::number(sesion.PuestoActivo);
  else if (origen == QLatin1String("SINCRO")) valor = regNuevo_ ? QStringLiteral("0") : texto;
  else if (origen == QLatin1String("LLAVE")) valor = texto.isEmpty() ? llaveFila_ : texto;
  else if (origen == QLatin1String("RELACION")) valor = valorRelacion_.toString();
  else if (origen == QLatin1String("LLAVECOMB")) valor = valorRelacion_.toString() + QLatin1Char('-') + valorLlaveSec2_;
  else if (origen == QLatin1String("NUEVOIT"))
    valor = regNuevo_ && ED ? QString::number(ED->TablaConsec(Texto(rs, u"Tabla").toLower())) : texto;

  const QString nombre = Texto(rs, u"NomCampo");
  if (!ClaveHija.isEmpty() && nombre.compare(ClaveHija, Qt::CaseInsensitive) == 0) valor = valorRelacion_.toString();
  else if (!llaveSec2_.isEmpty() && nombre.compare(llaveSec2_, Qt::CaseInsensitive) == 0) valorLlaveSec2_ = valor;

  const QString tipo = Texto(rs, u"Tipo").toUpper();
  const bool texto_ = tipo == QLatin1String("TEXTO") || tipo == QLatin1String("TEXTOSL") || tipo == QLatin1String("TEXTOML");
  if (origen == QLatin1String("LLAVE") || origen == QLatin1String("LLAVECOMB"))
    SepLlave = texto_ || tipo == QLatin1String("FECHA") ? QStringLiteral("'") : QString();
  if (tipo == QLatin1String("LOGICO")) return EsVerdadero(valor) ? QStringLiteral("-1") : QStringLiteral("0");
  // A number cell left empty (or holding no number) takes the column's own
  // default: 0 for the amounts a line must have, NULL where the column has
  // none, never a NULL a column that refuses it would turn into an error.
  if (tipo == QLatin1String("NUMERO")) return NumeroDeTexto(valor.trimmed()) ? LiteralNumero(valor) : QStringLiteral("DEFAULT");
  if (valor.isEmpty()) return kNull;
  if (tipo == QLatin1String("FECHA")) return LiteralFechaCelda(valor);
  return ValorSQL(valor);
}
