/*
 * Decides from the user's level and name whether a session may write the rows holding SQL, with
 * one silent test and one that explains a refusal.
 */
#include "ZerbatSQL/sesion/EscrituraDefiniciones.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "platform/ui/DialogService.h"

bool CuentaPropia(const Sesion& s) {
  return s.NivelUsuario >= 4 || s.UsuarioActivo == QLatin1String("root") || s.UsuarioActivo == QLatin1String("Admin");
}

bool EscribeDefiniciones(const Sesion& s) {
  // The message below is shown only on refusal, so callers need none.
  if (CuentaPropia(s)) return true;
  zbt::ui::message(QString::fromUtf8("Las definiciones, vistas, menús y scripts guardan sentencias que el programa ejecuta, "
                                     "y la cuenta compartida de su nivel no puede escribirlos: su clave viene con el "
                                     "programa. Esta actualización es para usuarios de nivel 4 o 5."),
                   zbt::ui::Buttons::Ok, zbt::ui::Icon::Information);
  return false;
}
