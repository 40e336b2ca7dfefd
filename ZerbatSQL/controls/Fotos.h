#pragma once
// The photos of a product: up to four JPEG files named from its code
// ("ABC12-1.jpg" to "ABC12-4.jpg") in the workstation's photo folder, shown
// in the host window's four image controls, and the moves that enlarge one
// of them. The host holds the controls by name: a frame "fraFotos" with the
// labels "ImgProd_0" to "ImgProd_3" (pictures stretched to the control).
// Each image's property "Tag" tells whether it shows a photo ("IMG") or not
// ("NONE"). A host without those controls, or a file that is no picture,
// raises zbt::vb::VbError to the caller.
#include <QString>
#include <array>
#include <cstdint>

class QWidget;

// Finds and shows the four photos of the code. The folder is trimmed in the
// caller's variable; an empty one means the program folder's "Imagenes".
// Stored Windows paths are translated, and names and extensions are found
// in any letter case. A missing photo clears its image; a code holding a
// path separator or ".." has no photos.
void CargarFoto(const QString& codigo, QWidget& anfitrion, QString& carpeta);

// The places the host saved when it loaded, in twips: tops of the four
// images and the frame (0-4), lefts (5-9), heights (10-14), widths (15-19).
using PosicionFotos = std::array<int, 20>;

// Mode 0 covers the window with the frame and the image; 1 puts the frame
// back and enlarges the image inside it (5400 x 5200 at 120, 240); 4 puts
// both back; any other only brings them to the front.
void UbicarFotos(std::uint8_t modo, int indice, QWidget& anfitrion, const PosicionFotos& posiciones);
