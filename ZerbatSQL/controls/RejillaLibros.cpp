// The grid's rows from and to workbooks. The import reads one sheet (named
// after the section's main table, or the document type and number of a
// detail grid, in any letter case), binds its header cells to the section's
// fields and writes each data row as a new or an edited record through the
// section's own statement generator, under the rules the master's area
// keeps for such a row. Every question is asked before the
// first write; the optional delete of the current rows and every row then
// run in one transaction, so the import lands whole or not at all, but for
// the rows the user chose to leave out (a cell that does not read or fit
// its column, a statement the server refused), which its end counts. The
// export writes every row of the grid's recordset, also those a filter hides.
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/controls/BusquedaPorLlave.h"
#include "ZerbatSQL/controls/GanchosRejilla.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/controls/ValorCampo.h"
#include "ZerbatSQL/data/Libros.h"
#include "ZerbatSQL/data/RangoConsecutivo.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/LoteInserciones.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/MensajesApp.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"
#include "platform/workbook/CellAddress.h"
#include "platform/workbook/Workbook.h"

using zbt::ado::NombreSQL;
using zbt::ado::ValorSQL;
using zbt::recordset::RecordsetPtr;
using zbt::ui::Answer;
using zbt::ui::Buttons;

namespace {

// Columns past this one are not read.
constexpr int kUltimaColumna = 256;
// Rows whose look-ups and writes travel together.
constexpr int kFilasPorLote = 500;

// Asked for the grid's own session; a grid that was given none may not.
bool Autorizado(const ContextoVentana& contexto, const char* codigo, const char* descripcion) {
  return contexto.sesion && AutorizarProcedimiento(*contexto.sesion, QString::fromLatin1(codigo), 5, {}, {},
                                                   QString::fromUtf8(descripcion), QStringLiteral("BD")) == -1;
}

bool Pregunta(const QString& texto, const QString& titulo = {}) {
  return zbt::ui::message(texto, Buttons::YesNo, zbt::ui::Icon::None, titulo) == Answer::Yes;
}

// A cell as text: numbers without exponent or trailing zeros, dates day first.
QString TextoCelda(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::Double) return zbt::vb::G15(v.toDouble());
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
  return v.toString();
}

// What one sheet row composes as its header roles are written: the master
// relation, the row's order number and the identifier made of both.
struct FilaImportada {
  QString relacion;
  QString identificador;
  int orden = 0;
};

// What a bound column writes, read once from its field for every row.
enum class Papel { Relacion, Orden, Identificador, Asiento, Fecha, Numero, Texto };

// A cell turned into the value its field takes, before its row's turn. A
// date cell that is no date keeps its text, to be told at that turn.
struct CeldaLista {
  QVariant valor;
  bool noEsFecha = false;
};

Papel PapelDe(const zbt::app::cCampo& campo) {
  const QString nombre = campo.Nombre.toUpper();
  if (nombre == QLatin1String("DOCRELACIONADO") || nombre == QLatin1String("CODTRANSACCION")) return Papel::Relacion;
  if (nombre == QLatin1String("ORDEN")) return Papel::Orden;
  if (nombre == QLatin1String("IDENTRADA") || nombre == QLatin1String("IDSALIDA")) return Papel::Identificador;
  if (nombre == QLatin1String("ASIENTO")) return Papel::Asiento;
  if (campo.Clase == zbt::ado::TipoValor::Fecha) return Papel::Fecha;
  if (campo.Clase == zbt::ado::TipoValor::Numero) return Papel::Numero;
  return Papel::Texto;
}

// What a date, number or text column writes for a cell; other roles are
// worked out at the row's turn.
CeldaLista Preparar(const QVariant& celda, Papel papel) {
  switch (papel) {
    case Papel::Fecha: {
      // A date cell is written as it stands; an empty one is no date: it is written as NULL.
      if (celda.typeId() == QMetaType::QDateTime) {
        const QDateTime fecha = celda.toDateTime();
        return {fecha.isValid() ? QVariant(FechaSQL(fecha)) : QVariant()};
      }
      const QString texto = TextoCelda(celda);
      if (texto.isEmpty()) return {};
      if (zbt::vb::IsDate(texto)) return {FechaSQL(zbt::vb::CDate(texto))};
      return {texto, true};
    }
    case Papel::Numero: {
      // A number cell keeps the fifteen digits a sheet shows; a text is read
      // by the field's rule as a typed amount, or refused at its row's turn.
      if (celda.typeId() == QMetaType::Double)
        if (const auto d = zbt::vb::Decimal::parse(zbt::vb::G15(celda.toDouble()))) return {QVariant::fromValue(*d)};
      const QString texto = TextoCelda(celda);
      return {texto.isEmpty() ? QVariant() : QVariant(texto)};
    }
    case Papel::Texto: return {TextoCelda(celda)};
    default: return {};
  }
}

}  // namespace

void RejillaEsp::ImportarLibro(const OpcionesImportacion& opciones) {
  if (modoEdicion_) {
    zbt::ui::message(QStringLiteral("No puede importar datos mientras el Formulario está en MODO EDICION"));
    return;
  }
  if (!ED || !SecCfg || !FrmCfg) return;
  zbt::app::cSeccion& seccion = *SecCfg;
  const QString tablaPri = seccion.TablaPri.trimmed();
  QString numeroDoc;
  if (EsPrincipal) {
    valorRelacion_ = QVariant();
  } else {
    if (valorRelacion_.toString().isEmpty()) return;
    const QString t = tablaPri.toLower();
    ArgsObtenerCmp args;
    args.Ok = true;
    // The master field that holds the detail's document number, as the
    // area that owns the detail table says.
    const auto& g = GanchosDeRejilla();
    args.NombreCmp = g.CampoNumeroDetalle ? g.CampoNumeroDetalle(t) : QString();
    if (!args.NombreCmp.isEmpty()) emit ObtenerCmpSM(args);
    numeroDoc = args.ValorCmp.toString();
  }
  const QString relacion = valorRelacion_.toString();
  // A detail's rows change only as the edit of their record would let them:
  // an approved or pre-approved record refuses the import before anything
  // is asked or read, and again, its row taken, when the rows are written.
  QString rechazo;
  std::optional<MarcasDocumento> marcas;
  const auto leerDocumento = [&](bool bloquear) {
    if (EsPrincipal) return Vigencia::Vigente;
    const zbt::app::cSeccion& m = FrmCfg->SeccionM();
    if (!marcas) marcas = LeerMarcasDocumento(*ED, m.TablaPri.trimmed());
    const Vigencia v =
        marcas ? VigenciaDocumento(*ED, m.TablaPri.trimmed(), m.LlaveUnica.trimmed(), relacion, bloquear, *marcas) : Vigencia::SinLeer;
    rechazo = RazonDocumento(v);
    return v;
  };
  leerDocumento(false);
  if (!rechazo.isEmpty())
    return void(zbt::ui::message(rechazo, Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Importar datos XLS")));

  // The questions, all before anything is written.
  const QString actuales = EsPrincipal ? QStringLiteral("SELECT * FROM ") + NombreSQL(tablaPri) + QLatin1Char(';')
                                       : QStringLiteral("SELECT * FROM ") + NombreSQL(tablaPri) + QStringLiteral(" WHERE ") +
                                             NombreSQL(ClaveHija) + QStringLiteral(" = ") + ValorSQL(relacion);
  const RecordsetPtr rsActuales = ED->OpenRS(actuales, 1, 3);
  bool borrar = false;
  if (rsActuales && rsActuales->recordCount() > 0) {
    const bool tres = opciones.preguntaTresVias;
    zbt::ui::PersonalRequest r;
    r.title = QStringLiteral("Importar datos XLS");
    r.message = QStringLiteral("Este documento ya tiene Items. \rPuede: \r1. Borrar los items actuales e Importar\r2. Dejarlos e "
                               "Importar\r3. Comparar\r") +
                (tres ? QString() : QStringLiteral("4. Cancelar\r")) + QStringLiteral("¿Que Desea hacer?");
    r.buttons = tres ? QStringLiteral("Borrar/Importar; Importar; Comparar") : QStringLiteral("Borrar/Importar; Importar; Comparar; Cancelar");
    r.defaultIndex = 2;
    r.cancelIndex = tres ? 2 : 3;
    switch (zbt::ui::dialogs().personal(r)) {
      case 0: borrar = true; break;
      case 1: break;
      case 2:
        if (!tres) zbt::ui::message(QStringLiteral("Esta opción está en desarrollo"));
        return;
      default: return;
    }
  }
  if (borrar && opciones.permisos) {
    if (!Autorizado(contexto_, "12_802", "Importando datos...")) {
      if (!Pregunta(QStringLiteral("Usted no tiene privilegios para Eliminar Registros antes de importar\r\n¿Desea importar datos "
                                   "sin Eliminar los registros actuales?")))
        return;
      borrar = false;
    } else {
      const QString pregunta =
          EsPrincipal ? QStringLiteral("Esta seguro que desea  << ELIMINAR >> TODOS los registros de la Tabla [") + tablaPri + QStringLiteral("] ")
                      : QStringLiteral("Esta seguro que desea << ELIMINAR >> TODOS los items del documento << ") + TD +
                            QStringLiteral(" # ") + numeroDoc + QStringLiteral(" >>");
      if (!Pregunta(pregunta, QStringLiteral("ADVERTENCIA"))) return;
    }
  }
  if (opciones.permisos && !Autorizado(contexto_, "12_801", "Importando datos...")) return;
  zbt::ui::FileRequest peticion;
  peticion.title = QStringLiteral("Importar Documento");
  peticion.filter = QStringLiteral("Excel 2007-2010 (*.xlsx)|*.xlsx|Excel 97-2003 (*.xls)|*.xls");
  const zbt::ui::FileResult archivo = zbt::ui::dialogs().openFile(peticion);
  if (archivo.cancelled() || archivo.path.isEmpty()) return;

  QString hoja = tablaPri, llave = seccion.LlaveUnica.trimmed();
  if (!opciones.hoja.isEmpty()) {
    hoja = opciones.hoja;
  } else if (!EsPrincipal) {
    if (numeroDoc.isEmpty()) {
      zbt::ui::message(QStringLiteral("Ocurrio un error buscando el Numero del Documento"));
      return;
    }
    if (TD.isEmpty()) TD = zbt::ui::dialogs().inputBox(QStringLiteral("Digite el tipo de comprobante"), QStringLiteral("Inconsistencia TipoDocu"), {});
    hoja = TD + numeroDoc;
  }
  // The file is read once, for its range and for its rows.
  QString errorLibro;
  const std::unique_ptr<zbt::workbook::Workbook> libro = zbt::workbook::Workbook::open(archivo.path, &errorLibro);
  zbt::workbook::Sheet* sheet = nullptr;
  RangoCeldas rango;
  if (!RangoLibroLeido(libro.get(), errorLibro, rango, hoja, sheet)) {
    if (!EsPrincipal) return void(zbt::ui::message(QStringLiteral("No existe una hoja llamada [") + hoja + QLatin1Char(']')));
    llave = seccion.Llave1.trimmed();
    if (hoja.isEmpty() || llave.isEmpty())
      return void(zbt::ui::message(QStringLiteral("Este formulario no tiene parámetros para importar datos")));
    if (!RangoLibroLeido(libro.get(), errorLibro, rango, hoja, sheet))
      return void(zbt::ui::message(QStringLiteral("No existe una hoja llamada [") + hoja + QLatin1Char(']')));
  }
  cmps = seccion.CamposPtr();

  // The header: the key column and the columns bound to fields.
  if (rango.ColFin > kUltimaColumna) {
    zbt::ui::runStep([&] {
      return std::optional<zbt::ui::StepError>(
          zbt::ui::StepError{1004, QStringLiteral("La hoja pasa de la columna %1").arg(kUltimaColumna), {}, false});
    });
    return;
  }
  int colLlave = 0;
  struct ColumnaLigada {
    int columna;
    zbt::app::cCampoPtr campo;
    Papel papel;
  };
  std::vector<ColumnaLigada> columnas;
  for (int c = rango.ColIni; c <= rango.ColFin; ++c) {
    const QString titulo = TextoCelda(sheet->value(rango.FilaIni, c)).trimmed();
    if (opciones.leerReservadas && !titulo.isEmpty() && titulo.toUpper() == llave.toUpper()) colLlave = c;
    zbt::app::cCampoPtr campo;
    if (!titulo.isEmpty() && cmps->ExisteCmp(titulo, campo) && campo) columnas.push_back({c, campo, PapelDe(*campo)});
  }
  if (colLlave == 0 && EsPrincipal) {
    zbt::ui::message(QStringLiteral("La clave principal de formulario no está en el Hoja de Excel"));
    return;
  }

  // The rules the master's area keeps for each row, made before the writes.
  std::unique_ptr<ReglasFilasImportadas> reglas;

  // The writes, in one transaction: leaving without confirming rolls back,
  // the delete of the current rows included; after a deadlock the user may
  // run it all again from the start.
  // A lost connection ends the import: the server has already dropped the
  // transaction, so nothing more may be written as if it were still open.
  const auto perdida = [&] { return zbt::ado::EsConexionPerdida(ED->LastErrorNumber()) || ED->TransaccionPerdida(); };
  const auto fallo = [&](const QString& texto) {
    if (zbt::ado::EsBloqueoMutuo(ED->LastErrorNumber())) return false;
    if (perdida()) {
      zbt::ui::message(QStringLiteral("Ocurrio el error %1: %2").arg(ED->LastErrorNumber()).arg(ED->LastErrorDesc()), Buttons::Ok,
                       zbt::ui::Icon::Critical, QStringLiteral("Importar datos XLS"));
      return false;
    }
    return Pregunta(texto);
  };
  bool escrito = false;
  // The rows left out ("Omitir" on a refused row, a row without a key or
  // whose key is found twice, "continuar" past a failed statement) and
  // those sent, each counted once.
  int omitidas = 0;
  QSet<int> enviadas, fallidas;
  // The row that first wrote each key: a later row with the same key would
  // overwrite it unseen, so it is refused as any other row is.
  QHash<QString, int> primeraFila;
  const auto escribir = [&]() -> bool {
    if (leerDocumento(true) == Vigencia::SinLeer && perdida()) return fallo({});
    if (!rechazo.isEmpty()) return false;
    omitidas = 0;
    enviadas.clear();
    fallidas.clear();
    primeraFila.clear();
    if (borrar) {
      const QString borrado = EsPrincipal ? QStringLiteral("DELETE FROM ") + NombreSQL(tablaPri.toLower()) + QLatin1Char(';')
                                          : QStringLiteral("DELETE FROM ") + NombreSQL(tablaPri.toLower()) + QStringLiteral(" WHERE ") +
                                                NombreSQL(ClaveHija) + QStringLiteral(" = ") + ValorSQL(relacion) + QStringLiteral("; ");
      if (!ED->ExecuteSQL(borrado) &&
          !fallo(QStringLiteral("Ocurrio un error mientras intentaba eliminar los Items actuales\r\n¿Desea importar datos sin Eliminar "
                                "los registros actuales?")))
        return false;
    }

    // The fields every row fills when its sheet gives them no value: the
    // first of each list the section has.
    const auto primerCampo = [&](std::initializer_list<const char*> nombres) -> zbt::app::cCampoPtr {
      for (const char* nombre : nombres) {
        zbt::app::cCampoPtr c;
        if (cmps->ExisteCmp(QString::fromLatin1(nombre), c) && c) return c;
      }
      return nullptr;
    };
    const zbt::app::cCampoPtr campoRelacion = primerCampo({"DocRelacionado", "CodTransaccion"}), campoOrden = primerCampo({"Orden"}),
                              campoIdentificador = primerCampo({"IdEntrada", "IdSalida", "Asiento"});
    // A row's order number is settled before its columns are written, so
    // the keys made of it ("<relation>-<n>") are whole whatever the order
    // of the sheet's columns, and it is drawn also when the section keeps
    // no field "Orden" but its key is made of it.
    const auto columnaOrden = std::find_if(columnas.begin(), columnas.end(), [](const ColumnaLigada& c) { return c.papel == Papel::Orden; });
    const bool numerar = campoOrden || campoIdentificador ||
                         std::any_of(columnas.begin(), columnas.end(),
                                     [](const ColumnaLigada& c) { return c.papel == Papel::Identificador || c.papel == Papel::Asiento; });
    // Rows are read in runs: the look-ups of a run go to the server in one
    // statement per table and its writes in multi-row INSERTs. A run ends
    // before a key it already holds, and looks up its keys after the rows
    // before it are written when it holds one of theirs, so every row still
    // finds what the rows before it wrote. A run's statements (one or two
    // tables' to a row) wait for the run's end, which sends them on their way.
    zbt::ado::LoteInserciones lote(
        *ED,
        [&](int fila) {
          fallidas.insert(fila);
          return fallo(QStringLiteral("Ocurrio un error insertando la fila [%1]\r\n%2\r\n\r\n¿Desea continuar con el resto del archivo?")
                           .arg(fila)
                           .arg(ED->LastErrorDesc()));
        },
        2 * kFilasPorLote);
    const int tablasLlave = colLlave == 0 ? 0 : std::min(2, cmps->Tbls().Count());
    const auto literalLlave = [&](const zbt::app::TablaPrmt& t, const QString& clave) {
      return t.SepLlave.isEmpty() ? zbt::ado::NumeroSQL(NormalizarNumero(clave)) : ValorSQL(clave);
    };
    // The order numbers the rows take from the table's counter, drawn at once.
    RangoConsecutivo ordenes(*ED, tablaPri);
    ordenes.Prever(rango.FilaFin - rango.FilaIni);
    std::array<BusquedaPorLlave, 2> busquedas;
    std::array<bool, 2> buscadas{};
    // A run: its rows' keys, and its cells turned into values.
    struct Run {
      int inicio = 0, fin = 0;
      QStringList claves;
      QSet<QString> vistas;
      std::vector<CeldaLista> listas;
    };
    const auto leerRun = [&](int inicio) {
      Run run;
      run.inicio = run.fin = inicio;
      for (; run.fin <= rango.FilaFin && run.fin - inicio < kFilasPorLote; ++run.fin) {
        const QString clave = colLlave == 0 ? QString() : TextoCelda(sheet->value(run.fin, colLlave)).trimmed();
        if (!clave.isEmpty()) {
          const QString comparable = ClaveComparable(clave);
          if (run.vistas.contains(comparable)) break;
          run.vistas.insert(comparable);
        }
        run.claves << clave;
      }
      return run;
    };
    const auto prepararRun = [&](Run& run) {
      static const QVariant vacia;
      run.listas.resize(std::size_t(run.fin - run.inicio) * columnas.size());
      for (int r = run.inicio; r < run.fin; ++r) {
        // The row is found once for all its columns.
        const auto fila = sheet->rows().find(r);
        for (std::size_t k = 0; k < columnas.size(); ++k) {
          const zbt::workbook::Cell* celda = fila == sheet->rows().end() ? nullptr : fila->second.find(columnas[k].columna);
          run.listas[std::size_t(r - run.inicio) * columnas.size() + k] = Preparar(celda ? celda->value : vacia, columnas[k].papel);
        }
      }
    };
    const auto literalesDe = [&](const Run& run, const zbt::app::TablaPrmt& t) {
      QStringList literales;
      for (const QString& clave : run.claves) literales << (clave.isEmpty() ? QString() : literalLlave(t, clave));
      return literales;
    };
    // The first table's look-up may already be on its way.
    const auto buscar = [&](const Run& run, bool primeraEnviada) {
      for (int i = 1; i <= tablasLlave; ++i) {
        const zbt::app::TablaPrmt* t = cmps->Tbls().Item(i);
        BusquedaPorLlave& b = busquedas[std::size_t(i - 1)];
        buscadas[std::size_t(i - 1)] =
            i == 1 && primeraEnviada ? b.Recibir(*ED) : b.Buscar(*ED, t->Key, t->CampoLlave, literalesDe(run, *t));
        if (!buscadas[std::size_t(i - 1)] && perdida()) return fallo({}), false;
      }
      return true;
    };
    // A cell its field cannot take, or that does not fit its column: the
    // rows before it are written first, with their own questions, then the
    // row is told by its row, column and the limit it passes. "Omitir"
    // leaves that row out and goes on with the next; any other answer ends
    // the import with nothing kept. A value is never cut or rounded.
    const auto columnaDe = [&](const zbt::app::cCampoPtr& campo) {
      if (!campo) return QString();
      const auto c = std::find_if(columnas.begin(), columnas.end(), [&](const ColumnaLigada& l) { return l.campo == campo; });
      return c == columnas.end() ? QStringLiteral(", campo %1").arg(campo->Nombre)
                                 : QStringLiteral(", columna %1: %2").arg(zbt::workbook::columnLetters(c->columna), campo->Nombre);
    };
    const auto rechazarFila = [&](const QString& motivo, int fila, const zbt::app::cCampoPtr& campo) {
      seccion.CancelarTodo(nullptr);
      if (!lote.Vaciar()) return false;
      const zbt::ui::StepResult r = zbt::ui::runStep([&] {
        return std::optional<zbt::ui::StepError>(
            zbt::ui::StepError{13, QStringLiteral("%1 (fila %2%3)").arg(motivo).arg(fila).arg(columnaDe(campo)), {}, false});
      });
      if (r != zbt::ui::StepResult::Ignored) return false;
      ++omitidas;
      return true;
    };
    const auto ilegible = [&](const QVariant& valor, zbt::ado::TipoValor tipo) {
      return QStringLiteral("No coinciden los tipos: << %1 >> %2").arg(valor.toString(), zbt::app::mensajes::noEsDelTipo(tipo));
    };
    // What the row writes that its column or its form would refuse: a text
    // longer than its column or with a character it cannot hold, a number
    // beyond its column's range or decimals, a required text shorter than
    // the form asks.
    const auto fueraDeLimite = [&](bool nuevo) -> std::optional<std::pair<zbt::app::cCampoPtr, QString>> {
      for (const zbt::app::cCampoPtr& c : *cmps) {
        if (!c || c->TablaAct.trimmed().isEmpty() || c->CampoAct.trimmed().isEmpty() || !(nuevo || c->FueModificado())) continue;
        const auto fuera = [&](const QString& valor) { return QStringLiteral("<< %1 >> no cabe: el campo %2 ").arg(valor, c->Nombre); };
        if (c->Clase == zbt::ado::TipoValor::Numero) {
          const auto literal = c->Literal();
          const auto numero = literal ? zbt::vb::Decimal::parse(*literal) : std::nullopt;
          const auto limite = numero ? largosColumnas().Numero(c->TablaAct, c->CampoAct) : std::nullopt;
          if (const QString r = limite ? limite->Rechazo(*numero) : QString(); !r.isEmpty()) return std::pair(c, fuera(*literal) + r);
          continue;
        }
        const QString texto = c->ValorActual().toString();
        if (!zbt::ado::EsTipoTexto(c->Clase)) continue;
        const auto largo = largosColumnas().De(c->TablaAct, c->CampoAct);
        if (const QString r = largo ? largo->Rechazo(texto) : QString(); !r.isEmpty()) return std::pair(c, fuera(texto) + r);
        if (c->LargoMin > 0 && texto.trimmed().size() < c->LargoMin && PermisosDe(c->FormaGenerar).Escribir)
          return std::pair(c, QStringLiteral("El campo %1 requiere un mínimo de %2 caracteres").arg(c->Nombre).arg(c->LargoMin));
      }
      return std::nullopt;
    };
    Run actual = leerRun(rango.FilaIni + 1);
    prepararRun(actual);
    if (!buscar(actual, false)) return false;
    // The keys of the runs already built.
    QSet<QString> anteriores;
    for (;;) {
      const int inicio = actual.inicio, finRun = actual.fin;
      const QStringList& claves = actual.claves;
      std::vector<CeldaLista>& listas = actual.listas;
      for (int r = inicio; r < finRun; ++r) {
        MensajeEstado(QStringLiteral("insertando item %1").arg(r));
        if (colLlave != 0 && !claves[r - inicio].isEmpty()) {
          const auto primera = primeraFila.constFind(ClaveComparable(claves[r - inicio]));
          // A first row the server refused wrote nothing: this one may.
          if (primera != primeraFila.constEnd() && !fallidas.contains(*primera)) {
            const auto ligada =
                std::find_if(columnas.begin(), columnas.end(), [&](const ColumnaLigada& c) { return c.columna == colLlave; });
            if (!rechazarFila(QStringLiteral("la clave << %1 >> ya vino en la fila %2").arg(claves[r - inicio]).arg(*primera), r,
                              ligada == columnas.end() ? zbt::app::cCampoPtr() : ligada->campo))
              return false;
            continue;
          }
        }
        FilaImportada fila;
        bool escribir = false, nuevo = colLlave == 0;
        for (const zbt::app::cCampoPtr& c : *cmps) c->cargarValor(QVariant());
        if (colLlave == 0) {
          seccion.NuevoRegistro(QString());
          escribir = true;
        } else {
          const QString& clave = claves[r - inicio];
          // A row without a key has no record to be matched with: it is left out.
          for (int i = 1; i <= tablasLlave && !clave.isEmpty(); ++i) {
            const zbt::app::TablaPrmt* t = cmps->Tbls().Item(i);
            // Without the run's answer the row asks alone.
            RecordsetPtr rs;
            if (!buscadas[std::size_t(i - 1)]) {
              rs = ED->OpenRS(QStringLiteral("SELECT * FROM ") + NombreSQL(t->Key) + QStringLiteral(" WHERE ") + NombreSQL(t->CampoLlave) +
                                  QStringLiteral(" = ") + literalLlave(*t, clave) + QLatin1Char(';'),
                              1, 3);
              if (!rs) {
                if (perdida()) return fallo({}), false;
                MensajeEstado(QStringLiteral("No se puede comprobar si el Registro ya existe"));
                if (i == 1) escribir = true;
                continue;
              }
            }
            const auto& encontrados = busquedas[std::size_t(i - 1)].Encontrados(r - inicio);
            const qint64 cuantos = rs ? rs->recordCount() : qint64(encontrados.size());
            if (cuantos == 0) {
              seccion.NuevoRegistro(t->Key);
              escribir = nuevo = true;
            } else if (cuantos == 1) {
              nuevo = false;
              if (rs) {
                rs->moveFirst();
                seccion.EditarRegistro(t->Key, rs);
              } else {
                seccion.EditarRegistro(t->Key, encontrados.front());
              }
              seccion.setValorLlaveUnica(clave);
              escribir = true;
            } else {
              MensajeEstado(QStringLiteral("IGNORANDO REGISTRO PORQUE NO TIENE UNA LLAVE UNICA"));
              escribir = false;
            }
          }
        }
        // Left out (no key, or a key found more than once): counted with the others.
        if (!escribir) {
          ++omitidas;
          continue;
        }

        if (numerar) {
          int n = 0;
          if (columnaOrden != columnas.end() && opciones.leerReservadas) {
            const QString texto = TextoCelda(sheet->value(r, columnaOrden->columna));
            if (!texto.isEmpty()) n = int(NumeroDeTexto(texto).value_or(zbt::vb::Decimal()).toDouble());
          }
          fila.orden = n >= 1 ? n : int(ordenes.Siguiente());
        }
        zbt::app::cCampoPtr noEsFecha;
        for (std::size_t k = 0; k < columnas.size() && !noEsFecha; ++k) {
          const auto& [c, campo, papel] = columnas[k];
          CeldaLista& lista = listas[std::size_t(r - inicio) * columnas.size() + k];
          const auto celda = [&] { return sheet->value(r, c); };
          const auto compuesto = [&] { return relacion + QLatin1Char('-') + QString::number(fila.orden); };
          switch (papel) {
            case Papel::Relacion:
              campo->setValorActual(relacion);
              fila.relacion = relacion;
              break;
            case Papel::Orden: campo->setValorActual(fila.orden); break;
            case Papel::Identificador:
              fila.identificador = compuesto();
              campo->setValorActual(fila.identificador);
              break;
            case Papel::Asiento: {
              const QString texto = TextoCelda(celda()), propio = compuesto();
              const bool generado = texto.isEmpty() || texto == propio || !opciones.leerReservadas;
              if (generado) campo->setValorActual(propio);
              fila.identificador = generado ? propio : texto;
              break;
            }
            case Papel::Fecha:
              if (lista.noEsFecha) noEsFecha = campo;
              campo->setValorActual(lista.valor);
              break;
            case Papel::Numero:
            case Papel::Texto: campo->setValorActual(lista.valor); break;
          }
        }
        if (noEsFecha) {
          if (!rechazarFila(ilegible(noEsFecha->ValorActual(), zbt::ado::TipoValor::Fecha), r, noEsFecha)) return false;
          continue;
        }
        if (!EsPrincipal && fila.relacion.isEmpty() && campoRelacion) {
          fila.relacion = relacion;
          campoRelacion->setValorActual(relacion);
        }
        if (columnaOrden == columnas.end() && campoOrden) campoOrden->setValorActual(fila.orden);
        if (fila.identificador.isEmpty() && campoIdentificador)
          campoIdentificador->setValorActual(fila.relacion + QLatin1Char('-') + QString::number(fila.orden));
        if (reglas) {
          const ReglasFilasImportadas::Veredicto v = reglas->Revisar(*ED, *cmps);
          if (!v.leido && perdida()) return fallo({}), false;
          if (!v.rechazo.isEmpty()) {
            zbt::app::cCampoPtr campo;
            cmps->ExisteCmp(v.campo, campo);
            if (!rechazarFila(v.rechazo, r, campo)) return false;
            continue;
          }
        }
        seccion.CodForm = FrmCfg->ID;
        const QStringList sentencias = seccion.GenerarScript();
        // A cell that does not read as its field's type (a number, a flag).
        if (const auto noLegible = sentencias.isEmpty() ? seccion.CampoNoLegible() : std::nullopt) {
          if (!rechazarFila(ilegible(noLegible->valor, noLegible->campo->Clase), r, noLegible->campo)) return false;
          continue;
        }
        if (const auto fuera = fueraDeLimite(nuevo)) {
          if (!rechazarFila(fuera->second, r, fuera->first)) return false;
          continue;
        }
        seccion.CancelarTodo(nullptr);
        if (!sentencias.isEmpty()) enviadas.insert(r);
        if (colLlave != 0 && !claves[r - inicio].isEmpty()) primeraFila.insert(ClaveComparable(claves[r - inicio]), r);
        for (const QString& s : sentencias)
          if (!lote.Agregar(s, r)) return false;
      }
      if (finRun > rango.FilaFin) break;
      anteriores.unite(actual.vistas);
      Run siguiente = leerRun(finRun);
      if (!siguiente.vistas.intersects(anteriores)) {
        // No key of the next run is one these rows or those before them
        // write: its look-ups go first, its cells become values while they
        // travel, and these rows are written while it is built.
        if (!lote.Recibir()) return false;
        const zbt::app::TablaPrmt* t = tablasLlave > 0 ? cmps->Tbls().Item(1) : nullptr;
        if (t) busquedas[0].Enviar(*ED, t->Key, t->CampoLlave, literalesDe(siguiente, *t));
        prepararRun(siguiente);
        if (!buscar(siguiente, t != nullptr) || !lote.Adelantar()) return false;
      } else {
        // Its look-ups must find what these rows write: its cells become
        // values while the server writes them.
        if (!lote.Adelantar()) return false;
        prepararRun(siguiente);
        if (!lote.Vaciar() || !buscar(siguiente, false)) return false;
      }
      actual = std::move(siguiente);
    }
    if (!lote.Vaciar()) return false;
    escrito = true;
    return true;
  };
  // The columns' limits are read before the transaction, so every statement
  // inside it is the import's own.
  for (const zbt::app::cCampoPtr& c : *cmps) {
    if (!c || c->TablaAct.trimmed().isEmpty() || c->CampoAct.trimmed().isEmpty()) continue;
    largosColumnas().De(c->TablaAct, c->CampoAct);
    largosColumnas().Numero(c->TablaAct, c->CampoAct);
  }
  // A detail's rows keep the rules its master's area keeps for a row
  // entered there (a document's items: the item save's).
  if (!EsPrincipal && GanchosDeRejilla().ReglasImportacion)
    reglas = GanchosDeRejilla().ReglasImportacion(*ED, contexto_.sesion.get(), *FrmCfg, tablaPri, relacion);
  if (!zbt::ado::GuardarTodoOnada(*ED, [&] {
        escrito = false;
        return escribir();
      })) {
    if (!rechazo.isEmpty())
      return void(zbt::ui::message(rechazo, Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Importar datos XLS")));
    // A failure inside was told where it happened; only a refused COMMIT is left.
    if (!escrito) return;
    MensajeEstado(QStringLiteral("El proceso finalizó con errores"));
    zbt::ui::message(QStringLiteral("Ocurrió un error finalizando la Transacción"));
    return;
  }
  // The grid shows what is stored now: a grid the record toolbar binds is
  // bound again by its host, which refreshes the toolbar's records on
  // DespuesDeImportar; any other main grid reopens its own rows.
  if (EsPrincipal && !principal_.releer && rsDatos_ && !rsDatos_->source().isEmpty()) CargarRejilla(true);
  emit DespuesDeImportar();
  MensajeEstado(QStringLiteral("Proceso terminado."));
  const int escritas = int(enviadas.size() - fallidas.size());
  if (opciones.avisoFinal)
    zbt::ui::message(QStringLiteral("Proceso terminado...\r\nFilas escritas: %1\r\nFilas omitidas: %2")
                         .arg(escritas)
                         .arg(omitidas + int(fallidas.size())));
}

void RejillaEsp::BtExp_Click() {
  if (!rsDatos_ || !rsDatos_->isOpen() || !ED) return;
  if (!Autorizado(contexto_, "12_800", "Exportando datos...")) return;
  // Every row, also those the filter panel hides.
  const RecordsetPtr copia = rsDatos_->copy(false);
  ED->ExportarExcel(copia, true, QString());
}
