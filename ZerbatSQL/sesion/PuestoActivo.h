#pragma once
// The workstation the session works as, with its branch, company, cost
// centre and cash register; the company's logos; the company type.
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

class Sesion;

// Loads workstation IdPuesto and what hangs from it into the session. False
// when the company's initial month cannot be settled or after an unexpected
// error; the handled problems (no row, no company) end True after a message.
bool CargarPuestoActivo(Sesion& sesion, std::uint8_t IdPuesto);

// The cost centre of the session; points IndiceEmpresa at the company Empresa
// in ListaEmpresas (0 when absent).
std::uint8_t LeerCentroCostos(Sesion& sesion, const QString& Empresa);

// The synchronisation database of the company (first row of empresas), "" when none.
QString LeerBDSincro(const Sesion& sesion, const QString& IdComprobante = {});

// The company type: COMERCIAL 0, CONSOLIDADORCARGA 1, SIA 2, MULTINIVEL 3.
QString TipoEmpre(const Sesion& sesion);
// Stores the type (trimmed, upper case), its code, the per-user setting
// "Opciones"/"TipoEmpresa" and the server session variable @TipEmp. An
// unknown type keeps the code it had.
void setTipoEmpre(Sesion& sesion, const QString& tipo);

// Where the company logo and the invoice logo go (the login window installs
// it). Ok is false when the stored picture could not be read: the window then
// shows the program's own logo.
enum class LogoSesion { Empresa, Factura };
using PresentadorLogos = std::function<void(LogoSesion cual, const QImage& imagen, bool Ok)>;
void InstalarPresentadorLogos(PresentadorLogos presentador);
// Where the active company's name goes on the login window (its label
// txtEmpresa); the login window installs it.
void InstalarPresentadorEmpresa(std::function<void(const QString& nombre)> presentador);

// Reads a picture from a binary field's bytes and hands it to the presenter;
// the success flag.
bool MostrarLogo(LogoSesion cual, const QByteArray& datos);
