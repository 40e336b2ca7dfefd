#pragma once
// "Activar Productos": one hidden product (Activo false) made active again.
// The code is asked inside the special permission 01_304 (created once,
// level 5, always asking for an authorising user), whose search lists the
// hidden products through the company's view v_productos_ocultos.

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

void ActivarProductoOculto(zbt::ado::ZbtADO& ed, const Sesion& sesion);
