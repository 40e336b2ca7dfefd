#pragma once
// The codes Costear and GenerarEntrada hand back in ErrorNumber, with the
// description that goes with each in ErrorDesc, and the permission check
// both operations ask through.
#include <QString>

struct ErrorContenedor {
  const char* codigo;
  const char* descripcion;
};

// Costing.
inline constexpr ErrorContenedor kErrYaCosteado{"0001", "Este contenedor ya afecto costos"};
inline constexpr ErrorContenedor kErrCmCubicoCero{
    "0002", "La operacion ha sido Cancelada porque el valor de CM Cubico no debe ser (Cero)"};
inline constexpr ErrorContenedor kErrCmCubicoDudoso{"0003", ""};  // the description carries the value
inline constexpr ErrorContenedor kErrSinUndEmpaque{
    "0004", "No se pudo crear el campo << UndEmpaque >> en la tabla << Productos >> \r\nConsulte a Soporte Técnico"};
inline constexpr ErrorContenedor kErrPorcentajeCero{
    "0005", "La operacion ha sido Cancelada porque el [Porcentaje de Gastos] no debe ser (Cero)"};
inline constexpr ErrorContenedor kErrPorcentajeDudoso{"0006", ""};  // the description carries the value
inline constexpr ErrorContenedor kErrProductosCosteo{"0006", "No fué posible Actualizar información de cubicaje"};
// The items' expense share could not be written: the costing is undone whole.
inline constexpr ErrorContenedor kErrItemsCosteo{"0007", "Ocurrió un error, no se actualizó el gasto"};
inline constexpr ErrorContenedor kErrContenedorCosteo{"0010", "No fué posible actualizar datos en la tabla [contenedores]"};
inline constexpr ErrorContenedor kErrRevertir{"0011", "Ocurrio un error mientras intentaba Revertir Costeo"};
// The costing's transaction could not begin (no connection, or another
// transaction already open on the data environment).
inline constexpr ErrorContenedor kErrCosteoSinTransaccion{
    "0012", "No fué posible iniciar la transacción del costeo; no se modificó el contenedor"};

// Regeneration of the entries.
inline constexpr ErrorContenedor kErrRevertirNoAutorizado{"000?", "?"};
inline constexpr ErrorContenedor kErrConsultaAfectados{
    "0022", "Ocurrió un error consultando los documentos que ya Afectaron Costo"};
inline constexpr ErrorContenedor kErrItemsEntrada{"0025", "Ocurrió un error actualizando datos (Cant, ValorUnit)"};
inline constexpr ErrorContenedor kErrEntradaSinTransaccion{
    "0026", "No fué posible iniciar la transacción de la regeneración; no se modificaron las entradas"};
inline constexpr ErrorContenedor kErrYaAfectaronCosto{"0030", "Hay documentos que ya Afectaron Costo"};

// Sets the code and its description (or the one given); answers false, so a
// step can end with "return FijarErrorContenedor(...)".
inline bool FijarErrorContenedor(QString& ErrorNumber, QString& ErrorDesc, const ErrorContenedor& e,
                                 const QString& descripcion = QString()) {
  ErrorNumber = QString::fromUtf8(e.codigo);
  ErrorDesc = descripcion.isEmpty() ? QString::fromUtf8(e.descripcion) : descripcion;
  return false;
}
