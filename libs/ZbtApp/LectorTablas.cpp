/*
 * Builds a cFormulario from table rows supplied by a FuenteTablas, using the same filling
 * functions as the text reader. The master row fills both the form-wide values and the main
 * section; if it declares a detail, a second row is looked up by the name in NomDet. Subtotals are
 * taken last, from the field rows of the detail if there is one and otherwise from those of the
 * master.
 */
#include "libs/ZbtApp/LectorTablas.h"

#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/LlenarDefinicion.h"
#include "platform/vb/Numbers.h"

namespace zbt::app {

namespace {

QString texto(const FilaDatos& fila, const QString& columna) { return textoColumna(fila, columna); }

LeerClave claves(const FilaDatos& fila) {
  // Holds a reference to the row, so the row must outlive the returned function.
  return [&fila](const QString& k) { return texto(fila, k); };
}

// The columns of "formularios" that stand as keys of a section of the text;
// the others are form-wide ([GENERAL]) or not in the text at all.
LeerClave clavesDeSeccion(const FilaDatos& fila, const QStringList& columnas) {
  // A column outside the list reads as empty text. Filtro, for example, reaches the form through
  // llenarGeneral but leaves the section's own Filtro empty.
  return [&fila, columnas](const QString& k) {
    return columnas.contains(k, Qt::CaseInsensitive) ? texto(fila, k) : QString();
  };
}

const QStringList kColumnasMaestro{
    QStringLiteral("ObjetoSQL"), QStringLiteral("Modulo"),        QStringLiteral("Tipo_Obj_SQL"),
    QStringLiteral("Titulo"),    QStringLiteral("Tabla"),         QStringLiteral("Llave"),
    QStringLiteral("PrimerEnfoque"), QStringLiteral("Llave1"),    QStringLiteral("Llave2"),
    QStringLiteral("VerFormPred"), QStringLiteral("TieneDetalles"), QStringLiteral("NomDet"),
    QStringLiteral("NomCampoPri"), QStringLiteral("NomCampoSec")};
// Shorter than the master's list: the link columns TieneDetalles, NomDet, NomCampoPri and
// NomCampoSec are read from the master row only.
const QStringList kColumnasDetalle{QStringLiteral("ObjetoSQL"), QStringLiteral("Tipo_Obj_SQL"),
                                   QStringLiteral("Titulo"),    QStringLiteral("Tabla"),
                                   QStringLiteral("Llave"),     QStringLiteral("Llave1"),
                                   QStringLiteral("Llave2")};

// IdForm chooses the rows and CodForm labels the section. They differ for a detail, whose rows are
// stored under its own IdForm but belong to the form being opened.
void leerCamposDe(FuenteTablas& fuente, const QString& IdForm, cSeccion& s, const QString& CodForm) {
  s.Campos().setIdForm(CodForm);
  for (const FilaLista& fila : fuente.campos(IdForm)) s.Campos().AddCampoTabla(fila);
  s.CodForm = CodForm;
  s.ajustarLlave();
}

bool leerSubTotalesDe(FuenteTablas& fuente, const QString& codigo, cFormulario& f) {
  std::vector<FilaLista> filas;
  // Subtotals share the table with the fields; a row defines one when its EtiquetaST is not empty.
  for (FilaLista& fila : fuente.campos(codigo))
    if (!texto(fila, QStringLiteral("EtiquetaST")).isEmpty()) filas.push_back(std::move(fila));
  return leerSubTotales(
      f, [&](int n, const QString& col) { return texto(filas[size_t(n)], col); }, int(filas.size()));
}

}  // namespace

cFormularioPtr LeerDefinicionTablas(FuenteTablas& fuente, const QString& CodForm) {
  const std::optional<FilaLista> fila = fuente.formulario(CodForm);
  // No message here, so the caller has to tell the user.
  if (!fila) return nullptr;
  auto f = std::make_shared<cFormulario>();
  f->CodForm = f->ID = CodForm;
  f->Origen = 1;
  llenarGeneral(*f, claves(*fila));
  llenarSeccion(f->SeccionM(), clavesDeSeccion(*fila, kColumnasMaestro));
  leerCamposDe(fuente, CodForm, f->SeccionM(), CodForm);
  if (f->Titulo.isEmpty()) f->Titulo = f->SeccionM().Titulo;

  QString codigoST = CodForm;
  if (f->SeccionM().TieneSub) {
    const std::optional<FilaLista> det = fuente.formularioPorObjeto(f->SeccionM().NomDet);
    // The master's code must not supply the subtotals of a form with a detail; the detail's own
    // code replaces it below.
    codigoST.clear();
    if (det) {
      codigoST = texto(*det, QStringLiteral("IdForm"));
      llenarSeccion(f->SeccionD(), clavesDeSeccion(*det, kColumnasDetalle));
      leerCamposDe(fuente, codigoST, f->SeccionD(), CodForm);
    }
    // Also covers a detail row that was not found, since a detail without fields is refused.
    if (!validarSubFormulario(f->SeccionM(), f->SeccionD())) return nullptr;
  }
  if (!leerSubTotalesDe(fuente, codigoST, *f)) return nullptr;
  // Without subtotal rows the form carries no subtotal query, as its text would.
  if (!f->TieneST) f->QueryST.clear();
  return f;
}

}  // namespace zbt::app
