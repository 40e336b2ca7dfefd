/*
 * Turns a table row into a field definition by gathering its values as text under the names
 * cargarValores is given, and adds to the list of tables when a registered field names one.
 */
#include "libs/ZbtApp/cCampos.h"

#include "platform/vb/Numbers.h"

namespace zbt::app {

namespace {

// Column of "campos" -> column of the text's field table, where they differ.
const QHash<QString, QString>& nombresTexto() {
  static const QHash<QString, QString> m{
      {QStringLiteral("ancho"), QStringLiteral("anchocmp")},
      {QStringLiteral("anchotitulo"), QStringLiteral("anchotit")},
      {QStringLiteral("b_anchodescrip"), QStringLiteral("anchodes")},
      {QStringLiteral("alineacion"), QStringLiteral("alin")},
      {QStringLiteral("valorpredeterminado"), QStringLiteral("valorpred")},
      {QStringLiteral("longitudmin"), QStringLiteral("largomin")},
  };
  return m;
}

}  // namespace

cCampoPtr cCampos::AddCampoTabla(const FilaDatos& fila) {
  QHash<QString, QString> valores;
  for (const QString& columna : fila.columnas()) {
    const QString nombre = columna.toLower();
    QString texto = textoValor(fila.valor(columna));
    // Only CR LF pairs become a space; a lone line feed stays as it is.
    if (nombre == QLatin1String("b_sql")) texto.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // A column missing from the map keeps its lowercase name, so Ancho arrives as anchocmp and
    // Titulo as titulo.
    valores.insert(nombresTexto().value(nombre, nombre), texto);
  }
  return cargarValores(std::move(valores));
}

void cCampos::alRegistrar(const cCampo& c) {
  if (!c.TablaAct.isEmpty()) tbls_.Add(c.TablaAct);
}

}  // namespace zbt::app
