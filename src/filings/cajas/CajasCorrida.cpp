// The run every Caja file shares (see CajasInterno.h).
#include <exception>
#include <filesystem>
#include <system_error>

#include "common/Archivos.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "filings/PreviredValores.h"
#include "filings/cajas/CajasInterno.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "platform/Cp1252.h"

namespace qsr::cajas {

// The display name is resolved once, when the row is opened, so every observation and remark on
// this worker carries the same name; any non-zero RolPrivado counts as a private-roll worker.
FilaTrabajador::FilaTrabajador(const PayrollContext& ctx, const Consulta& q, ObservacionesSink& obs)
    : q_(q), obs_(obs) {
    nombre_ = NombreObservacion(ctx, q.Txt("Nombre"), q.Txt("RUT"), q.Dbl("RolPrivado") != 0);
}

std::string FilaTrabajador::Monto(const char* col) const { return PrevTxt(q_.Dbl(col)); }

double FilaTrabajador::ValCod(const char* col) const { return PrevValor(q_.Txt(col)); }

// The check digit from DigitoRut is appended straight after the number, with no dash or dots.
std::string FilaTrabajador::RutConDigito() const {
    const int32_t rut = NumeroRutTexto(q_.Txt("RUT"));
    return std::to_string(rut) + DigitoRut(rut);
}

std::string FilaTrabajador::Nombres() const { return Izquierda(q_.Txt("Nombres"), 30); }

// Both surnames are joined by one blank before the cut to 30 characters, so a long paternal
// surname can push the maternal one out of the field.
std::string FilaTrabajador::Apellidos() const {
    return Izquierda(q_.Txt("ApPaterno") + " " + q_.Txt("ApMaterno"), 30);
}

// Only the stored codes 0 and 1 give a letter; any other value leaves the field empty, and the
// worker is not observed for it.
std::string FilaTrabajador::Sexo() const {
    switch (q_.Lng("Sexo")) {
        case 0: return "M";
        case 1: return "F";
        default: return "";
    }
}

std::string FilaTrabajador::Sucursal(bool incluirCCostos) const {
    if (!incluirCCostos) return kSucursalCasaMatriz;
    const std::string cc = q_.Txt("CCosto");
    // A cost centre that is blank after trimming falls back to CASMAT; otherwise the untrimmed
    // text is cut to 6 characters.
    return TrimBlanks(cc).empty() ? std::string(kSucursalCasaMatriz) : Izquierda(cc, 6);
}

// campos must hold at least 8 entries; entry 0 is not touched and is left for the writer. Regimen
// 1 is tested first, so such a worker is IPS whatever AFP he has; an AFP whose code has no leading
// number still writes the code but leaves the worker out.
void FilaTrabajador::Identidad(int32_t anoMes, bool incluirCCostos, std::string* campos) {
    campos[1] = std::to_string(anoMes % 100);
    campos[2] = RutConDigito();
    campos[3] = Nombres();
    campos[4] = Apellidos();
    campos[5] = Sexo();
    campos[6] = Sucursal(incluirCCostos);
    if (Lng("Regimen") == 1) {
        campos[7] = "IPS";
    } else if (Lng("IdAFP") > 0) {
        campos[7] = Txt("CodAFP");
        if (ValCod("CodAFP") <= 0) Observa("Falta ingresar el código Previred de una AFP.");
    } else {
        campos[7] = "SIP";
    }
}

// CorreArchivoCaja only looks at what porTrabajador returns, so a writer has to consult Valido and
// return false itself for this to leave the worker out.
void FilaTrabajador::Observa(const std::string& texto) {
    obs_.Agrega(nombre_, texto);
    valido_ = false;
}

void FilaTrabajador::Advierte(const std::string& texto) { obs_.Agrega(nombre_, texto); }

ResultadoCaja CorreArchivoCaja(PayrollContext& ctx, const std::string& carpeta, const std::string& ruta,
                               const std::string& sql, const DbParams& params, ObservacionesSink& obs,
                               const std::string& mensajeOk, const PorTrabajador& porTrabajador) {
    ResultadoCaja res;
    // The path is set before any early return, so the caller can name the file even when nothing
    // was written.
    res.ruta = ruta;
    std::error_code ec;
    // The error_code overload does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(carpeta, ec);
    if (ec) {
        Informa({TipoAviso::Advertencia, "No se pudo crear la carpeta " + carpeta + "\r\n" + ec.message()});
        return res;
    }
    std::string contenido;
    try {
        Consulta q(sql, params);
        for (; !q.Eof(); q.MoveNext()) {
            ++res.trabajadores;
            // nombre is declared outside the inner try so the catch can use it; it is still empty
            // when the FilaTrabajador constructor itself threw, and then the row number takes its
            // place, e.g. "(fila 3)" for the third row.
            std::string nombre;
            std::vector<std::string> lineas;
            bool escrito = false;
            try {
                FilaTrabajador t(ctx, q, obs);
                nombre = t.Nombre();
                escrito = porTrabajador(t, lineas);
            } catch (const std::exception& e) {
                // Rather a worker missing with the reason than a line with a
                // field silently left at its default.
                WriteLog("Archivo Caja " + ruta + ", " + nombre + ": " + e.what());
                if (nombre.empty()) nombre = "(fila " + std::to_string(res.trabajadores) + ")";
                obs.Agrega(nombre, "No se pudieron leer sus datos (" + std::string(e.what()) +
                                       "); no se incluyó en el archivo.");
                escrito = false;
            }
            // Lines that porTrabajador appended before it returned false or threw are dropped with
            // the worker.
            if (!escrito) {
                ++res.noIncluidos;
                continue;
            }
            for (const std::string& l : lineas) {
                // Each line is converted on its own and closed with CRLF, the last one included.
                contenido += Utf8ToCp1252(l);
                contenido += "\r\n";
                ++res.lineas;
            }
        }
    } catch (const std::exception& e) {
        // A query that fails midway also lands here; the text built so far is discarded, so
        // nothing is written.
        SetErr(e);
        WriteLog("Archivo Caja " + ruta + ": " + e.what());
        InformaError("No se pudo leer la información del mes; no se generó el archivo " + ruta + ".");
        return res;
    }
    // Nobody in the month: no file, and a file of that name from before stays.
    if (res.trabajadores == 0) {
        Informa({TipoAviso::Advertencia, kSinInformacion});
        return res;
    }
    // When the write fails, res.ok stays false and no success message is shown.
    if (!GrabaArchivoEntero(ruta, contenido)) return res;
    res.ok = true;
    Informa({TipoAviso::Informacion, mensajeOk + "\r\n\r\n" + ruta});
    return res;
}

}  // namespace qsr::cajas
