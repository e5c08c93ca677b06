// The image of a FUN: an address the browser opens, or a document the
// notification service sends as Base64, saved under the company's FUN folder
// and opened with the desktop's handler.
#pragma once

#include <cstdint>
#include <string>

#include "net/xdata/XData.h"

namespace qsr {

// The FUN folder of the open company: FUNes/<rut> under the work folder.
std::string CarpetaFunes();
// The file of a FUN's document: <folder>/<anoMes>_<rut>_<folio>.pdf.
std::string ArchivoImagenFun(const RegFun& fun, int32_t anoMes, const std::string& carpeta);

// Downloads the document into the file (written whole or not at all).
int16_t SaveImg(const RegFun& fun, int32_t anoMes, const std::string& archivo);

// Shows the FUN's image; 0 when shown or handed to the desktop.
int32_t xdtOpenImg(const RegFun& fun, int32_t anoMes, const std::string& carpeta);

}  // namespace qsr
