/*
 * Turns a definition text into a cFormulario, section by section. Each section is first cut out of
 * the text, then split into keys by ZbtDividirSeccion, and then put into the model. The order
 * matters: the first section tells whether a second one is read, and [SUBTOTALES] may replace a
 * value from [GENERAL]. A format error asks the user whether to go on, and a refusal at any step
 * drops the whole form and returns null.
 */
#include "libs/ZbtApp/LectorDefinicion.h"

#include <algorithm>

#include "libs/ZbtApp/LlenarDefinicion.h"
#include "libs/ZbtApp/MensajesApp.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "platform/text/Resources.h"
#include "platform/text/TextFile.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::app {

namespace {

// The load error of a broken definition: the user chooses whether to go on.
bool seguirTrasError(long numero, const QString& descripcion) {
  ui::MessageRequest r;
  r.title = mensajes::kTituloErrorCargando;
  r.text = mensajes::errorCargando(numero, descripcion);
  r.buttons = ui::Buttons::YesNo;
  r.icon = ui::Icon::Critical;
  return ui::dialogs().message(r) == ui::Answer::Yes;
}

// The sections a definition holds. A section whose closing line is missing
// ends where the next of them begins, so it never takes another section's
// keys (a [GENERAL] left open would read the Filtro of [SECCION1]).
const char* const kSecciones[] = {"GENERAL", "SECCION1", "SECCION2", "ITEMS", "SUBTOTALES", "SQLDEF", "SCRIPT"};

// Where a header line "[nombre]" begins at or after desde; -1 when none does.
qsizetype inicioEncabezado(const QString& texto, const QString& nombre, qsizetype desde) {
  const QString encabezado = QLatin1Char('[') + nombre + QLatin1Char(']');
  for (qsizetype i = texto.indexOf(encabezado, desde, Qt::CaseInsensitive); i >= 0;
       i = texto.indexOf(encabezado, i + 1, Qt::CaseInsensitive))
    if (i == 0 || texto.at(i - 1) == QLatin1Char('\n')) return i;
  return -1;
}

// The section's body up to its closing line or the next section's header
// (that header counts only where a line begins);
// abierta tells that the closing line was missing.
QString cuerpoSeccion(const QString& texto, const QString& nombre, bool& abierta) {
  abierta = false;
  const qsizetype inicio = texto.indexOf(QLatin1Char('[') + nombre + QLatin1Char(']'), 0, Qt::CaseInsensitive);
  // An absent section is not an error: abierta stays false and the body is empty, so the caller
  // reads no keys and asks nothing.
  if (inicio < 0) return {};
  const qsizetype cuerpo = texto.indexOf(QLatin1Char('\n'), inicio);
  abierta = true;
  // The header is the last line of the text; the section counts as open and has no body.
  if (cuerpo < 0) return {};
  qsizetype fin = texto.size();
  for (const char* otra : kSecciones) {
    // The search starts at the line break after this section's own header, so that header cannot
    // end its own body. The nearest header wins, whatever its place in kSecciones.
    const qsizetype i = inicioEncabezado(texto, QLatin1String(otra), cuerpo);
    if (i >= 0 && i < fin) fin = i;
  }
  const qsizetype cierre = texto.indexOf(QLatin1String("[FINSECCION]"), cuerpo, Qt::CaseInsensitive);
  // A closing line beyond the next header belongs to another section. With [GENERAL] unclosed and
  // [SECCION1] closed, cierre lies past fin, so [GENERAL] is reported open and ends at the
  // [SECCION1] header.
  abierta = cierre < 0 || cierre > fin;
  if (!abierta) fin = cierre;
  // Skips the line break itself. With cuerpo at 9 and fin at 40, the 30 characters from 10 to 39
  // are taken.
  return basic::ZbtCadenas::SinBordes(QStringView(texto).mid(cuerpo + 1, fin - cuerpo - 1));
}

// A section's body read key by key. A missing closing line and a repeated
// key each ask whether to go on.
bool leerSeccion(const QString& texto, const QString& nombre, basic::ZbtDividirSeccion& lector) {
  bool abierta = false;
  const QString cuerpo = cuerpoSeccion(texto, nombre, abierta);
  if (abierta && !seguirTrasError(mensajes::kErrorFormato, mensajes::faltaFinSeccion(nombre))) return false;
  // Reached also when the user accepts a missing closing line, so the keys found up to the next
  // header are still used.
  lector.ConfigSeccion(cuerpo);
  if (lector.ClaveRepetida().isEmpty()) return true;
  return seguirTrasError(457, QStringLiteral("Esta clave ya está asociada con un elemento de esta colección"));
}

bool tieneSeccion(const QString& texto, const QString& nombre) {
  return texto.contains(QLatin1Char('[') + nombre + QLatin1Char(']'), Qt::CaseInsensitive);
}

// The rows "Cmp0", "Cmp1" ... of the section's field table.
void leerCampos(const basic::ZbtDividirSeccion& lector, cSeccion& s, const QString& CodForm) {
  s.Campos().setIdForm(CodForm);
  const QString encabezado = lector.ValorClave(QStringLiteral("DefCmp"));
  for (int n = 0;; ++n) {
    const QString fila = lector.ValorClave(QStringLiteral("Cmp") + QString::number(n));
    // Numbering must have no gaps: with Cmp0, Cmp1 and Cmp3, the last row is never read.
    if (fila.isEmpty()) break;
    s.Campos().AddCampoRes(fila, encabezado);
  }
  s.CodForm = CodForm;
  s.ajustarLlave();
}

bool leerSeccionCompleta(const QString& texto, const QString& nombre, cSeccion& s, const QString& CodForm) {
  basic::ZbtDividirSeccion lector;
  if (!leerSeccion(texto, nombre, lector)) return false;
  llenarSeccion(s, [&](const QString& k) { return lector.ValorClave(k); });
  leerCampos(lector, s, CodForm);
  return true;
}

}  // namespace

// The cells come through a callback, so the text reader and the table reader share these defaults,
// this error dialog and this sorting. The form is changed only at the end; leaving through the
// dialog keeps its subtotals as they were.
bool leerSubTotales(cFormulario& f, const std::function<QString(int, const QString&)>& celda, int filas) {
  QVector<SubTotalDef> leidas;
  bool fallo = false;
  for (int n = 0; n < filas; ++n) {
    auto numero = [&](const char* col, int def) {
      const QString t = celda(n, QLatin1String(col)).trimmed();
      // A blank cell takes the column's default, while text that is not a number raises an error
      // that rejects the row.
      if (t.isEmpty()) return def;
      if (!vb::IsNumeric(QVariant(t))) throw vb::VbError(vb::kTypeMismatch, t);
      return int(vb::CLng(QVariant(t)));
    };
    try {
      SubTotalDef st;
      // The default is the row's own position, so rows without an index keep their order in the
      // sort below.
      st.IdxST = numero("IdxST", n);
      st.IndexC = numero("IndexC", 0);
      st.EtiquetaST = celda(n, QStringLiteral("EtiquetaST")).trimmed();
      st.AnchoTitST = numero("AnchoTitST", 0);
      st.AnchoST = numero("AnchoST", 0);
      st.OperacionST = numero("OperacionST", 1);
      st.FormatoST = celda(n, QStringLiteral("FormatoST")).trimmed();
      // Added only after every cell has been read, so a row that fails halfway is left out whole.
      leidas << st;
    } catch (const vb::VbError&) {
      // The loop goes on, so one dialog covers all the unreadable rows.
      fallo = true;
    }
  }
  if (fallo) {
    ui::PersonalRequest r;
    r.title = mensajes::kTituloSubTotales;
    r.message = mensajes::kTextoSubTotales;
    r.buttons = mensajes::kBotonesSubTotales;
    r.cancelIndex = 2;
    switch (ui::dialogs().personal(r)) {
      case 0: break;  // Reparar: the rows that could be read stay
      // Ignorar drops the readable rows too, and the form is left without subtotals.
      case 1: leidas.clear(); break;
      default: return false;
    }
  }
  // Stable, so equal indexes keep reading order. Rows with IdxST 2, blank and blank get 2, 1 and
  // 2, and end up as second, first, third.
  std::stable_sort(leidas.begin(), leidas.end(), [](const auto& a, const auto& b) { return a.IdxST < b.IdxST; });
  f.ClnRsST = leidas;
  f.TieneST = !leidas.isEmpty();
  return true;
}

cFormularioPtr LeerDefinicionTexto(const QString& texto, const QString& CodForm) {
  // Only this case gets the empty-file message; the other refusals are told by the helpers called
  // below.
  if (texto.trimmed().isEmpty()) {
    ui::message(mensajes::kArchivoVacio, ui::Buttons::Ok, ui::Icon::Critical);
    return nullptr;
  }
  auto f = std::make_shared<cFormulario>();
  f->CodForm = CodForm;
  f->ID = CodForm;
  f->Origen = 0;

  basic::ZbtDividirSeccion general;
  if (!leerSeccion(texto, QStringLiteral("GENERAL"), general)) return nullptr;
  llenarGeneral(*f, [&](const QString& k) { return general.ValorClave(k); });

  if (!leerSeccionCompleta(texto, QStringLiteral("SECCION1"), f->SeccionM(), CodForm)) return nullptr;
  // The two titles fill in for each other: the section takes the form's when it has none, then the
  // form takes the section's. Both stay empty only when neither was given.
  if (f->SeccionM().Titulo.isEmpty()) f->SeccionM().Titulo = f->Titulo;
  if (f->Titulo.isEmpty()) f->Titulo = f->SeccionM().Titulo;
  // TieneSub was filled by reading [SECCION1] just above, so that section has to come first.
  if (f->SeccionM().TieneSub) {
    if (!leerSeccionCompleta(texto, QStringLiteral("SECCION2"), f->SeccionD(), CodForm)) return nullptr;
    if (!validarSubFormulario(f->SeccionM(), f->SeccionD())) return nullptr;
  }
  // Checked beforehand because an absent section would otherwise read as an empty one and attach a
  // blank items section to the form.
  if (tieneSeccion(texto, QStringLiteral("ITEMS"))) {
    auto it = std::make_shared<cSeccion>();
    if (!leerSeccionCompleta(texto, QStringLiteral("ITEMS"), *it, CodForm)) return nullptr;
    f->InterfaceItems = it->InterfaceItems;
    f->setSeccionIT(it);
  }

  basic::ZbtDividirSeccion st;
  if (!leerSeccion(texto, QStringLiteral("SUBTOTALES"), st)) return nullptr;
  // Overrides the QueryST that llenarGeneral took from [GENERAL], but only when this section gives
  // one.
  if (!st.ValorClave(QStringLiteral("QueryST")).isEmpty()) f->QueryST = st.ValorClave(QStringLiteral("QueryST"));
  // Counts the rows ST0, ST1 and so on up to the first empty one: ST0, ST1 and ST3 give 2.
  int filas = 0;
  while (!st.ValorClave(QStringLiteral("ST") + QString::number(filas)).isEmpty()) ++filas;
  const bool sigue = leerSubTotales(
      *f, [&](int n, const QString& col) { return st.ValorCol(QStringLiteral("ST") + QString::number(n), col); }, filas);
  if (!sigue) return nullptr;

  // Read straight into the form's own key reader, with no copy into separate fields.
  if (!leerSeccion(texto, QStringLiteral("SQLDEF"), f->SqlDef())) return nullptr;
  basic::ZbtDividirSeccion script;
  if (!leerSeccion(texto, QStringLiteral("SCRIPT"), script)) return nullptr;
  // Numbering starts at 1 and the test is for the key, not its value, so a script line with empty
  // text does not end the script.
  for (int n = 1; script.Claves().contains(QStringLiteral("Linea") + QString::number(n), Qt::CaseInsensitive); ++n)
    f->Script << script.ValorClave(QStringLiteral("Linea") + QString::number(n));
  return f;
}

cFormularioPtr LeerDefinicionArchivo(const QString& ruta, const QString& CodForm) {
  bool ok = false;
  const QString texto = text::readTextFile(ruta, &ok);
  // Returns null with no message here, unlike a file that is read but turns out blank.
  if (!ok) return nullptr;
  return LeerDefinicionTexto(texto, CodForm);
}

cFormularioPtr LeerDefinicionRecurso(const QString& tipo, const QString& nombre, const QString& CodForm) {
  return LeerDefinicionTexto(text::readResourceText(tipo, nombre), CodForm);
}

}  // namespace zbt::app
