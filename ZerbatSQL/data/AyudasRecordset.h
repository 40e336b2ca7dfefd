#pragma once
// Small database helpers the program's areas share: one value of one table,
// doubled quotes, the position of a field, and the type words of the report
// generator and the grid filters.
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/Recordset.h"

#include <QString>
#include <QVariant>

inline constexpr const char* kMensajeSinConexion =
    "Ocurrio un error inesperado, es posible que halla perdido conexion con el Servidor";

// The first column of "SELECT CampoRet FROM tabla WHERE CampoLlave = 'valor';"
// as text (the key always quoted, through the quoting helper: pass it raw;
// Separador is not used). ValorDefecto when no row matches; a Null gives "0"
// for a Boolean column and "" otherwise. When the query cannot be opened the
// user is told the connection may be lost and the answer is "".
QString AbrirConsulta(const QString& Tabla, const QString& CampoLlave, const QString& ValorLlave,
                      const QString& CampoRet, const QString& Separador, const QVariant& ValorDefecto,
                      zbt::ado::ZbtADO& ED);

// Every single quote doubled, nothing else changed.
QString DuplicarComillas(const QString& texto);

// 0-based position of the field named (trimmed, without regard to case), or
// -1; Delimitador gets "'" for ADO types 10 and 200 and "" for the others.
short IndiceCampoTipo(const zbt::recordset::RecordsetPtr& Rs, const QString& NombreCampo, QString& Delimitador);
short IndiceCampoRs(const zbt::recordset::RecordsetPtr& Rs, const QString& NombreCampo);

// Type words: "Numero"/"NUMERO", "Fecha"/"FECHA", "Logico"/"LOGICO",
// "Hora"/"HORA", "Fecha/Hora"/"FECHA/HORA", and "TextoSL"/"TEXTO" for the rest.
QString TipoCampoReporte(int tipoADO);
QString TipoCampoFiltro(int tipoADO);
