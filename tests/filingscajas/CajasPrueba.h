// Test company of the Caja files: the contribution files' company of March
// 2024 (AFP Modelo 34, Fonasa 07, the mutual ACHS 01, brackets 1 to 3 of
// 20.000, 13.000 and 4.000 pesos) with bracket 4 at 100 pesos, and a plain
// worker whose month each file test states field by field.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "filings/EmpresaPrevired.h"
#include "filings/GenPrevired.h"
#include "filings/cajas/CajasComun.h"
#include "platform/Cp1252.h"

namespace qsr::test {

class CajasPrueba : public EmpresaPrevired {
protected:
    void SetUp() override {
        EmpresaPrevired::SetUp();
        Exec("UPDATE TramosAsigFam SET Monto = 100 WHERE AnoMes = 202403 AND NumTramo = 4");
        op.anoMes = kMes;
        op.carpetaBase = dir_.Path().string();
        Sink().Clear();
    }

    // Pérez Soto, Juan (code EMP0123): AFP Modelo, Fonasa, 30 days, 600.000
    // taxable; 7 % health 42.000, AFP 10,58 % 63.480, unemployment
    // insurance 0,6 % 3.600 and 2,4 % 14.400, SIS 1,49 % 8.940, accident
    // insurance 0,93 % 5.580, taxable base 494.520 with no tax.
    TrabajadorPrueba Juan() const {
        return {.id = 1, .rut = "11111111-1", .apPaterno = "PÉREZ", .apMaterno = "SOTO", .nombres = "JUAN",
                .fNacim = Dia(1984, 5, 10),
                .resumen = {{"ImponPrev", 600000}, {"TotTribut", 600000}, {"AFP", 63480}, {"Isapre", 42000},
                            {"BImponImpUnic", 494520}, {"Impto", 0}, {"ImponSegCes", 600000}, {"SegCes", 3600},
                            {"SegCesEmpl", 14400}, {"CotSISEmpr", 8940}, {"SegAcc", 5580}, {"DiasTrab", 30},
                            {"DiasTrabLib", 30}}};
    }
    void InsertaConCodigo(const TrabajadorPrueba& t, const std::string& codigo) {
        Inserta(t);
        Run("UPDATE Empleados SET Codigo = ? WHERE idEmpl = ?", {DbValue(codigo), DbValue(t.id)});
    }

    // The month without workers, for the next case of a table.
    void SinTrabajadores() {
        for (const char* t : {"Sueldos", "Resumen", "Empleados", "EmplHist", "IsapreEmp", "MovPersonal", "APVEmp",
                              "APVCEmp"})
            Exec(std::string("DELETE FROM ") + t);
    }
    std::string Lee(const std::string& ruta) const { return ReadFileBytes(ruta); }
    // The file's lines (without their CRLF), back in UTF-8.
    static std::vector<std::string> Lineas(const std::string& bytes) {
        std::vector<std::string> l;
        size_t pos = 0;
        while (pos < bytes.size()) {
            const size_t fin = bytes.find("\r\n", pos);
            l.push_back(Cp1252ToUtf8(bytes.substr(pos, fin - pos)));
            if (fin == std::string::npos) break;
            pos = fin + 2;
        }
        return l;
    }
    static std::vector<std::string> Campos(const std::string& linea) {
        std::vector<std::string> c{""};
        size_t pos = 0;
        for (;;) {
            const size_t sep = linea.find(';', pos);
            c.push_back(linea.substr(pos, sep - pos));
            if (sep == std::string::npos) break;
            pos = sep + 1;
        }
        return c;
    }
    static std::string Une(const std::vector<std::string>& campos) {
        std::string s;
        for (size_t i = 0; i < campos.size(); ++i) s += (i ? ";" : "") + campos[i];
        return s;
    }

    OpcionesCaja op;
    ListaObservaciones obs;
};

}  // namespace qsr::test
