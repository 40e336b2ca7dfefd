#pragma once
// The item dialog as a user reaches it: the session of the manager at point
// 0 of branch 1 in the working month, the documents window of one form
// definition opened by the window factory on its last document in edit mode,
// and "Items" pressed; the work runs in the dialog of the class asked for
// once it is the modal window, and the window is closed after.
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"

namespace zbt::bench {

inline void UsuarioGerente(Sesion& s, const QString& mes) {
  s.UsuarioActivo = QStringLiteral("GERENTE");
  s.NivelUsuario = 5;
  s.MesActivo = mes;
  s.PuestoActivo = 0;
  s.SucursalActiva = 1;
  s.PrefijoDocumentos = QStringLiteral("01");
}

// Definition codigo of resource group grupo ("FORMS03", "P0315"); false
// when the window could not be made.
template <class Dialogo>
bool EnDialogoItems(ado::ZbtADO& ed, const QString& grupo, const QString& codigo, const std::function<void(Dialogo&)>& trabajo) {
  RegistrarAreas();
  auto aplicacion = std::make_shared<app::cAplicacion>();
  auto f = app::LeerDefinicionTexto(text::readResourceText(grupo, codigo), codigo);
  aplicacion->setFormLoad(f);
  ContextoVentana contexto{SesionCompartida(), &ed, nullptr, aplicacion, f};
  auto* v = qobject_cast<frmDocumentosES*>(CrearVentana(QStringLiteral("frmDocumentosES"), contexto));
  if (!v) return false;
  v->show();
  v->Botones->cmdBD_Click(ComandoBarra::Ultimo);
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  QTimer espera;
  QObject::connect(&espera, &QTimer::timeout, [&] {
    auto* d = qobject_cast<Dialogo*>(QApplication::activeModalWidget());
    if (!d) return;
    espera.stop();
    trabajo(*d);
  });
  espera.start(10);
  v->CmdItems->click();
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  delete v;
  return true;
}

}  // namespace zbt::bench
