#pragma once
// The members of the field control the toolbar reaches that the control may
// not offer yet: its lookup settings (CargarBus), its connection (CONNECT)
// and its description lookup (Describir). Where the control has them the
// toolbar calls them; where it has not, the field shows its value without a
// description and keeps no lookup.
#include <QString>
#include <cstdint>

namespace zbt::ado {
class ZbtADO;
}

template <class C>
void DescribirCampo(C& c) {
  if constexpr (requires { c.Describir(QString()); }) c.Describir(QStringLiteral("="));
}

template <class C>
void ConexionCampo(C& c, zbt::ado::ZbtADO* cn) {
  if constexpr (requires { c.setCONNECT(cn); }) c.setCONNECT(cn);
}

template <class C>
void CargarBusCampo(C& c, uint8_t IdxCampo, const QString& TipoOrigen, const QString& OrigenSQL, uint8_t IdCampoDep,
                    const QString& AnchoCols, uint8_t CantCols, uint8_t IdCampoDev, bool ForzarLis, bool Buscar) {
  if constexpr (requires {
                  c.CargarBus(IdxCampo, TipoOrigen, OrigenSQL, IdCampoDep, AnchoCols, CantCols, IdCampoDev, ForzarLis,
                              Buscar);
                })
    c.CargarBus(IdxCampo, TipoOrigen, OrigenSQL, IdCampoDep, AnchoCols, CantCols, IdCampoDev, ForzarLis, Buscar);
  else
    c.Forzarlista = ForzarLis;
}

template <class C>
void EntornoCampo(C& c, zbt::ado::ZbtADO* ed) {
  if constexpr (requires { c.setEntorno(ed); }) c.setEntorno(ed);
}
