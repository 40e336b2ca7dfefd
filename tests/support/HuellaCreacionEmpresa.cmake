# Writes the header HuellaCreacionEmpresa.h: the fingerprint of the code that
# makes a company database, over the sources listed in LISTA (one a line),
# each named relative to RAIZ so that every clone of the tree gets the same
# fingerprint. Run at build time whenever one of them changes.
file(STRINGS "${LISTA}" fuentes)
set(resumen "")
set(nombres "")
foreach(fuente IN LISTS fuentes)
  file(RELATIVE_PATH relativa "${RAIZ}" "${fuente}")
  file(SHA256 "${fuente}" digesto)
  string(APPEND resumen "${relativa} ${digesto}\n")
  string(APPEND nombres "    \"${relativa}\",\n")
endforeach()
string(SHA256 huella "${resumen}")
file(WRITE "${SALIDA}" "// Made by tests/support/HuellaCreacionEmpresa.cmake; not to be edited.
#pragma once
namespace zbt::test {
// SHA-256 of the lines \"<source> <its SHA-256>\\n\" of the sources below.
inline constexpr char kHuellaCreacionEmpresa[] = \"${huella}\";
inline constexpr const char* kFuentesCreacionEmpresa[] = {
${nombres}};
}  // namespace zbt::test
")
