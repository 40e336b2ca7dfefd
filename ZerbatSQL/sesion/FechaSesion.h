#pragma once
// The working date of the session and everything derived from it: the month
// code, the month before, the first and last days of the year and the month,
// the accounting period, the report control's session date, the application
// parameters "FechaProg" and "MesAbierto", and the variables of the server
// session (@FechaProg, @FechaPrg, @PERIODO, @MesACT, @PDA, @UDA, @PDM, @UDM)
// that views and scripts read. FechaPrg is the one way to change them.
#include <QDate>
#include <QString>

// Sets the working date. A non-empty Bandera makes the active month
// MesInicial (the month jumps pass it). Refuses, with a message and changing
// nothing, a date before the initial month, a change of month while a
// window showing month data is open and, with a database per year, a date
// of another year than the session's database. True when the date was set.
bool FechaPrg(const QString& Bandera, const QDate& Fecha);

// True when the company keeps one database per year and the date belongs to
// another year than the session's database: the names built from the
// session's year would address another year's data.
bool AnioDeOtraBase(const QDate& Fecha);
// "Esta tratando de Establecer una fecha de un Año diferente".
QString MensajeOtroAnio();

// True when no window showing data of the working month is open: a window
// declares it with the property EsFormDatos.
bool ValidarFD();

// The IdPeriodo of the period covering the working date, or "0000".
QString BuscarPeriodoActivo();

// The SET statement that gives the server session the working date's values.
QString SentenciaVariablesSesion();
