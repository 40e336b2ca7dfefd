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

// A section's body read key by key; a repeated key asks whether to go on.
bool leerSeccion(const QString& texto, const QString& nombre, basic::ZbtDividirSeccion& lector) {
  lector.ConfigSeccion(basic::ZbtCadenas::MidSeccion(texto, nombre));
  if (lector.ClaveRepetida().isEmpty()) return true;
  ui::MessageRequest r;
  r.title = mensajes::kTituloErrorCargando;
  r.text = mensajes::errorCargando(457, QStringLiteral("Esta clave ya está asociada con un elemento de esta colección"));
  r.buttons = ui::Buttons::YesNo;
  r.icon = ui::Icon::Critical;
  return ui::dialogs().message(r) == ui::Answer::Yes;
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

bool leerSubTotales(cFormulario& f, const std::function<QString(int, const QString&)>& celda, int filas) {
  QVector<SubTotalDef> leidas;
  bool fallo = false;
  for (int n = 0; n < filas; ++n) {
    auto numero = [&](const char* col, int def) {
      const QString t = celda(n, QLatin1String(col)).trimmed();
      if (t.isEmpty()) return def;
      if (!vb::IsNumeric(QVariant(t))) throw vb::VbError(vb::kTypeMismatch, t);
      return int(vb::CLng(QVariant(t)));
    };
    try {
      SubTotalDef st;
      st.IdxST = numero("IdxST", n);
      st.IndexC = numero("IndexC", 0);
      st.EtiquetaST = celda(n, QStringLiteral("EtiquetaST")).trimmed();
      st.AnchoTitST = numero("AnchoTitST", 0);
      st.AnchoST = numero("AnchoST", 0);
      st.OperacionST = numero("OperacionST", 1);
      st.FormatoST = celda(n, QStringLiteral("FormatoST")).trimmed();
      leidas << st;
    } catch (const vb::VbError&) {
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
      case 1: leidas.clear(); break;
      default: return false;
    }
  }
  std::stable_sort(leidas.begin(), leidas.end(), [](const auto& a, const auto& b) { return a.IdxST < b.IdxST; });
  f.ClnRsST = leidas;
  f.TieneST = !leidas.isEmpty();
  return true;
}

cFormularioPtr LeerDefinicionTexto(const QString& texto, const QString& CodForm) {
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
  if (f->SeccionM().Titulo.isEmpty()) f->SeccionM().Titulo = f->Titulo;
  if (f->Titulo.isEmpty()) f->Titulo = f->SeccionM().Titulo;
  if (f->SeccionM().TieneSub) {
    if (!leerSeccionCompleta(texto, QStringLiteral("SECCION2"), f->SeccionD(), CodForm)) return nullptr;
    if (!validarSubFormulario(f->SeccionM(), f->SeccionD())) return nullptr;
  }
  if (tieneSeccion(texto, QStringLiteral("ITEMS"))) {
    auto it = std::make_shared<cSeccion>();
    if (!leerSeccionCompleta(texto, QStringLiteral("ITEMS"), *it, CodForm)) return nullptr;
    f->InterfaceItems = it->InterfaceItems;
    f->setSeccionIT(it);
  }

  basic::ZbtDividirSeccion st;
  if (!leerSeccion(texto, QStringLiteral("SUBTOTALES"), st)) return nullptr;
  if (!st.ValorClave(QStringLiteral("QueryST")).isEmpty()) f->QueryST = st.ValorClave(QStringLiteral("QueryST"));
  int filas = 0;
  while (!st.ValorClave(QStringLiteral("ST") + QString::number(filas)).isEmpty()) ++filas;
  const bool sigue = leerSubTotales(
      *f, [&](int n, const QString& col) { return st.ValorCol(QStringLiteral("ST") + QString::number(n), col); }, filas);
  if (!sigue) return nullptr;

  if (!leerSeccion(texto, QStringLiteral("SQLDEF"), f->SqlDef())) return nullptr;
  basic::ZbtDividirSeccion script;
  if (!leerSeccion(texto, QStringLiteral("SCRIPT"), script)) return nullptr;
  for (int n = 1; script.Claves().contains(QStringLiteral("Linea") + QString::number(n), Qt::CaseInsensitive); ++n)
    f->Script << script.ValorClave(QStringLiteral("Linea") + QString::number(n));
  return f;
}

cFormularioPtr LeerDefinicionArchivo(const QString& ruta, const QString& CodForm) {
  bool ok = false;
  const QString texto = text::readTextFile(ruta, &ok);
  if (!ok) return nullptr;
  return LeerDefinicionTexto(texto, CodForm);
}

cFormularioPtr LeerDefinicionRecurso(const QString& tipo, const QString& nombre, const QString& CodForm) {
  return LeerDefinicionTexto(text::readResourceText(tipo, nombre), CodForm);
}

}  // namespace zbt::app
