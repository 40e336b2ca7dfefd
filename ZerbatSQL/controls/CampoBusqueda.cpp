// The field control's lookup: its configuration, the search, the check made
// when the user leaves the field, the description beside the value, and the
// windows the keys open (new item, note editor) and the generated value.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/FrmListaValores.h"
#include "ZerbatSQL/controls/ValorCampo.h"
#include "ZerbatSQL/general/ValoresSQL.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/shell/DlgNota.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "libs/ZbtAdoDB/Criterios.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/VbKeys.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

namespace {

using P = ParteCampo;
namespace rs = zbt::recordset;
constexpr int kF3 = zbt::ui::vbKey::F1 + 2, kF11 = zbt::ui::vbKey::F1 + 10;

void Avisar(const QString& texto) { zbt::ui::message(texto); }

// Whether some row's field begins with the text, compared as the pick list
// narrows its rows (case and accents aside).
bool EmpiezaAlguna(rs::Recordset& r, int campo, const QString& texto) {
  if (texto.isEmpty()) return true;
  const QString patron = QStringLiteral("[") + r.fields()[campo].name + QStringLiteral("] LIKE ") +
                         zbt::ado::LiteralCriterio(texto + QLatin1Char('%'));
  try {
    const rs::RecordsetPtr copia = r.clone();
    copia->setFilter(patron);
    return copia->recordCount() > 0;
  } catch (const rs::RecordsetError&) {
    return true;  // the list narrows as it can
  }
}

ResultadoDescripcion SinEntorno() {
  ResultadoDescripcion r;
  r.errorDesc = QStringLiteral("sin entorno de datos");
  return r;
}

}  // namespace

void Campo::CargarBus(uint8_t, const QString& TipoOrigen, const QString& OrigenSQL, uint8_t IdCampoDep,
                      const QString& AnchoCols, uint8_t, uint8_t IdCampoDev, bool ForzarLis, bool Buscar) {
  bus_ = {TipoOrigen, OrigenSQL, AnchoCols, IdCampoDep, IdCampoDev};
  columnasBus_ = {};
  Forzarlista = ForzarLis;
  const QString forma = FormaGenerar.toUpper();
  TieneBusqueda = false;
  if (forma == QLatin1String("ESCOGER")) {
    TieneBusqueda = Buscar;
    lay_[P::cmdBuscar].Visible = true;
    aplicarDisposicion();
  } else if (forma == QLatin1String("DESCRIBIR") || forma == QLatin1String("RECUPERAR")) {
    TieneBusqueda = Buscar;
  }
}

// ---- description -----------------------------------------------------------

void Campo::Describir(const QString& Operador) {
  if (!TieneBusqueda) {
    estaEnLista_ = true;
    setDescrip(QString());
    return;
  }
  if (bus_.TipoOrigen.trimmed().toUpper() == QLatin1String("LISTA")) {
    estaEnLista_ = false;
    if (const auto entrada = EntradaDeLista(bus_.OrigenSQL, txt_->text())) {
      estaEnLista_ = true;
      setDescrip(*entrada);
    }
    return;
  }
  if (txt_->text().isEmpty()) {
    setDescrip(QStringLiteral(". . . "));
    estaEnLista_ = false;
    if (Forzarlista) emit BuscarEnLista();
    return;
  }
  if (bus_.OrigenSQL.isEmpty()) return;
  QString sql = NormalizarSQL(bus_.OrigenSQL);
  if (!EsGemelo()) sql = sql.toLower();
  const ResultadoDescripcion r =
      contexto_.ED ? BuscarDescripcion(*contexto_.ED, sql, bus_.IdCampoDep, bus_.IdCampoDev, Operador, txt_->text(),
                                       EsGemelo(), columnasBus_)
                   : SinEntorno();
  switch (r.estado) {
    case ResultadoDescripcion::Fallo:
      informarFallo(r);
      return;
    case ResultadoDescripcion::NoEsNumero:
      // The twin clears what cannot be a key of a numeric column.
      if (EsGemelo()) txt_->clear();
      [[fallthrough]];
    case ResultadoDescripcion::NoEncontrado:
      setDescrip(QString());
      estaEnLista_ = false;
      return;
    case ResultadoDescripcion::Encontrado:
      if (!zbt::vb::isNullValue(r.descripcion) && r.descripcion.isValid()) setDescrip(TextoDeValor(r.descripcion));
      else if (!EsGemelo()) setDescrip(QStringLiteral("!NULL"));
      estaEnLista_ = true;
      return;
  }
}

// A lookup that could not run never vouches for the value: it counts as not
// found, so a forced list still asks, and the user learns why.
void Campo::informarFallo(const ResultadoDescripcion& r) {
  setDescrip(QString());
  estaEnLista_ = false;
  if (zbt::ado::EsConexionPerdida(r.error) && !EsGemelo()) {
    Avisar(QStringLiteral("Ha perdido conexion con el Servidor. \r\nSe recomienda salir del Sistema y volver a entrar"));
    return;
  }
  zbt::ui::statusText(QStringLiteral("No se pudo buscar la descripción de ") + NombreCampo + QStringLiteral(": ") +
                          r.errorDesc,
                      1);
}

// ---- search ----------------------------------------------------------------

void Campo::cmdBuscar_Click() {
  if (!TieneBusqueda) return;
  EstaBuscando = true;
  const QString tipo = bus_.TipoOrigen.toUpper();
  if (tipo == QLatin1String("SQL")) {
    const QString sql = NormalizarSQL(bus_.OrigenSQL);
    std::optional<EleccionFila> eleccion;
    if (!sql.isEmpty() && contexto_.ED) {
      const rs::RecordsetPtr r = contexto_.ED->OpenRS(sql, 1, 3, false, true);
      if (!r) zbt::ui::statusText(contexto_.ED->LastErrorDesc(), 1);
      if (r && bus_.IdCampoDep < r->fieldCount()) {
        const bool porInicio = EstrechaPorInicio(r->fields()[bus_.IdCampoDep].type);
        // A text no key begins with still opens the list, whole: the user
        // asked for it to find the right value.
        const QString inicio = porInicio && EmpiezaAlguna(*r, bus_.IdCampoDep, txt_->text()) ? txt_->text() : QString();
        eleccion = ElegirFila(r, Titulo(), bus_.IdCampoDep + 1, inicio);
      }
    }
    if (!eleccion) {
      txt_->setFocus();
      return;
    }
    if (!NuevoEditado) return;
    txt_->setText(eleccion->Valor);
    HuboCambios = true;
    emit FueModificado();
    EstaBuscando = false;
    pasarAlSiguiente();
  } else if (tipo == QLatin1String("LISTA")) {
    FrmListaValores lista(this);
    lista.ListaValores = bus_.OrigenSQL;
    lista.ParteIni = txt_->text();
    lista.exec();
    if (NuevoEditado && !lista.ValorRetornado.isEmpty()) {
      txt_->setText(lista.ValorRetornado);
      pasarAlSiguiente();
    }
  }
}

// After a choice the focus goes on to the next field, as one Tab from the
// field would take it (the search button is no stop of its own).
void Campo::pasarAlSiguiente() {
  txt_->setFocus();
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(txt_, &tab);
}

// ---- check on leaving ------------------------------------------------------

void Campo::Validar(bool& Cancelar) {
  if (!NuevoEditado || locked_) return;
  if (claseDatos_ == zbt::ado::TipoValor::Fecha) {
    bool fin = false;
    validarFecha(Cancelar, fin);
    if (fin) return;
  } else if (claseDatos_ == zbt::ado::TipoValor::Numero && !zbt::vb::IsNumeric(valor_)) {
    Avisar(QStringLiteral("En este campo debe digitar un Número"));
    Cancelar = true;
    return;
  }
  if (EstaBuscando || MovPrivado) return;
  const QString nombre = NombreCampo.toUpper();
  if (nombre == QLatin1String("CODIGOSP") || nombre == QLatin1String("GRUPOEM")) emit CambioGrupo();
  ValidarLargo(Cancelar);
  if (Cancelar) return;
  Describir(QStringLiteral("="));
  if (estaEnLista_) return;
  setDescrip(QString());
  if (ValidacionPendiente) return;
  buscar_->setEnabled(true);
  if (!Forzarlista) {
    setDescrip(QStringLiteral("NO EXISTE"));
    return;
  }
  validarLista(Cancelar);
}

// Fewer characters than the minimum: the message a field with a search
// button gives, or the one a plain field gives. The focus stays in the box
// the value is typed in, so what the user types next is not lost.
void Campo::ValidarLargo(bool& Cancelar) {
  if (textoCaja().size() >= LongitudMin) return;
  const QString n = QString::number(LongitudMin);
  Cancelar = true;
  EstaBuscando = false;
  if (lay_[P::cmdBuscar].Visible)
    Avisar(QStringLiteral("Debe digitar por lo menos ") + n + QStringLiteral(" caracteres"));
  else
    Avisar(QStringLiteral("Este campo requiere un mínimo de ") + n + QStringLiteral(" Caracteres"));
  if (QWidget* caja = focusProxy()) caja->setFocus();
}

// The text of the box the value is typed in: the multi-line box of a
// multi-line field, else the single-line box.
QString Campo::textoCaja() const { return EsMultilinea && txtML_ ? txtML_->toPlainText() : txt_->text(); }

// A date field: an empty date of a field bound to the fiscal period takes
// the working date; a date must lie in the session's year and, outside the
// opening and closing periods (00, 13), in its month.
void Campo::validarFecha(bool& Cancelar, bool& fin) {
  const Sesion* s = contexto_.sesion.get();
  const bool control = ControlFecha && !EsGemelo() && s;
  fin = true;
  if (TextoDeValor(valor_).trimmed().isEmpty()) {
    fin = false;
    if (!control) return;
    const QString mes = s->MesActivo;
    Avisar(QStringLiteral("Es Obligatorio digitar una Fecha que Corresponda al Año Fiscal << ") + Programa().AnioBD +
           QStringLiteral(" >> y al MesActivo << ") + mes.right(2) + QStringLiteral(" >>"));
    txt_->setText(zbt::vb::Format(QVariant(s->FechaPrograma), QStringLiteral("dd/mm/yyyy")));
    Cancelar = true;
    fin = true;
    return;
  }
  if (!zbt::vb::IsDate(valor_)) {
    Avisar(QStringLiteral("En este campo debe digitar una Fecha"));
    Cancelar = true;
    txt_->setFocus();
    return;
  }
  fin = false;
  if (!control) return;
  const QDate d = zbt::vb::CDate(valor_).date();
  const QString mes = s->MesActivo;
  if (QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0')) != mes.left(2)) {
    Avisar(QStringLiteral("Esta fecha no pertenece a este Año"));
    Cancelar = fin = true;
    return;
  }
  const QString m = mes.right(2);
  if (QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) != m && m != QLatin1String("00") &&
      m != QLatin1String("13")) {
    Avisar(QStringLiteral("Esta fecha no pertenece a este mes"));
    Cancelar = fin = true;
  }
}

// A forced list and a value not in it: the user chooses what to do.
void Campo::validarLista(bool& Cancelar) {
  const int r = MsgBoxPersonal(
      QStringLiteral("Valor Obligatorio"),
      QStringLiteral("Este campo exige un valor de la Lista") + QStringLiteral("\r\n") + QStringLiteral("¿Qué desea hacer?"),
      QStringLiteral("Mostrar Lista; Digitar un Valor; Crear un Item; Validacion Pendiente"), 0, 3);
  if (r >= 0 && r <= 2) {
    Cancelar = true;
    txt_->setFocus();
    int tecla = r == 0 ? kF11 : kF3;
    if (r != 1) teclaAbajo(tecla, 0);
    return;
  }
  ValidacionPendiente = true;
  estaEnLista_ = false;
}

// ---- windows the keys open, generated values --------------------------------

void Campo::abrirNR(int modo) {
  if (FormOrigen.isEmpty()) return;
  EstaBuscando = true;
  QString prg = QStringLiteral("FrmNR"), devuelto;
  if (OpenNR(FormOrigen, prg, devuelto, modo, txt_->text())) txt_->setText(devuelto);
  EstaBuscando = false;
}

void Campo::notaMultilinea() {
  QWidget* w = CrearVentana(QStringLiteral("DlgNota"), contexto_, this);
  auto* nota = qobject_cast<DlgNota*>(w);
  if (!nota) {
    delete w;
    return;
  }
  nota->setNota(LineasDeValor(cuadroML()->toPlainText()));
  nota->exec();
  if (nota->Ok) txtML_->setPlainText(LineasDeCaja(nota->Nota()));
  delete nota;
}

void Campo::generarValor() {
  const QString sql = NormalizarSQL(bus_.OrigenSQL);
  if (sql.isEmpty() || !connect_) return;
  escribirTexto(GenerarValorSQL(*connect_, sql));
}
