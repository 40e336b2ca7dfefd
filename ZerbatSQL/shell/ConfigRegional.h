#pragma once
// Regional settings and machine identity the program asks the system for.
#include <QString>
#include <cstdint>

// Locale item codes the program asks for.
inline constexpr std::int32_t kLocaleSeparadorDecimal = 14;
inline constexpr std::int32_t kLocaleSeparadorMiles = 15;
inline constexpr std::int32_t kLocaleSeparadorFecha = 29;
inline constexpr std::int32_t kLocaleSeparadorHora = 30;
inline constexpr std::int32_t kLocaleFormatoFechaCorta = 31;

// The text of a locale item; "" for an item the program does not know. The
// program works with one fixed Spanish locale, whatever the machine's is, so
// that numbers and dates read and print the same on every workstation.
QString LeerConfigRegional(std::int32_t Tipo);

// A stable identifier of this machine, as a signed 32-bit decimal number; it
// stands in for the workstation name when the system gives none.
QString SerieDisco();

// The name of the system user running the program ("" when none).
QString UsuarioSistema();
