// Deleting a company (see EmpresaMantBorrar.h).
#include "payroll/EmpresaMantBorrar.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/AppState.h"
#include "app/EmpDb.h"
#include "app/Sobrantes.h"
#include "common/Log.h"
#include "common/Numbers.h"
#include "common/PuntoCritico.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/EmpresaMantTablas.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace fs = std::filesystem;

namespace {

// The engine's companion files of a database file.
const char* const kCompanions[] = {"-journal", "-wal", "-shm"};

bool Existe(const std::string& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

}  // namespace

bool LeeEmpresaBorrar(int32_t idEmpresa, EmpresaBorrar& e) {
    Consulta q("SELECT Rut, RazonSoc FROM Empresas WHERE idEmpresa=" + std::to_string(idEmpresa));
    if (q.Eof()) return false;
    e.idEmpresa = idEmpresa;
    const std::string rut = TrimBlanks(q.Txt("Rut"));
    e.rut = CLngVb(Val(StrReplace(rut, ".", "", vbBinaryCompare)));
    e.nombre = ProperCase(q.Txt("RazonSoc"));
    e.archivo.clear();
    if (EmprSeparadas) {
        // The file carries the RUT as the row holds it (the company opening
        // normalises an old dotted one to its number, renaming the file).
        const std::string porFila = EmpFilePath(rut, idEmpresa);
        const std::string porNumero = EmpFilePath(std::to_string(e.rut), idEmpresa);
        e.archivo = Existe(porFila) || !Existe(porNumero) ? porFila : porNumero;
    }
    return true;
}

int32_t CuentaEmpleadosEmpresa(const EmpresaBorrar& e) {
    const std::string sql = "SELECT Count(*) as n FROM Empleados WHERE idEmpresa=" + std::to_string(e.idEmpresa);
    if (!EmprSeparadas) {
        try {
            return static_cast<int32_t>(LeeNumero(sql, "n"));
        } catch (const QsrError&) {
            return 0;
        }
    }
    if (!Existe(e.archivo)) return 0;
    try {
        DbOpenOptions opt;
        opt.readOnly = true;
        DbRef db = OpenDatabase(e.archivo, opt);
        const DbResult r = db->Query(sql);
        db->Close();
        return r.rows ? r.values.at(0).Lng() : 0;
    } catch (const QsrError& err) {
        WriteLog("CuentaEmpleadosEmpresa: Error " + std::to_string(err.Number()) + ", " + err.what() + ", " + e.archivo);
        return 0;
    }
}

ResultadoBorrar EliminaEmpresa(const EmpresaBorrar& e, std::string& error) {
    error.clear();
    if (e.idEmpresa <= 0) {
        error = "no hay empresa seleccionada";
        return ResultadoBorrar::Fallo;
    }
    const std::string id = std::to_string(e.idEmpresa);

    // The rows go first, in one transaction, and the company's file only
    // once they are gone for good.  Whatever stops the program on the way,
    // the company is either whole (its row and its file) or gone; at worst a
    // file is left behind that no company names.  The other order could
    // leave the row without its file, and the company would then be shown
    // empty.
    // The window tells the failure, with its cause, in one box.
    const GuardadoQueAvisa avisa;
    try {
        DbTransaction t(DbSession.Db);
        std::vector<TablaEmpresa> tablas = TablasEmpresa(DbSession.Db);
        // The company's own row goes last, after every row that refers to it.
        for (int pasada = 0; pasada < 2; ++pasada) {
            for (const TablaEmpresa& tabla : tablas) {
                if (CompareNoCase(tabla.nombre, "Empresas") != (pasada == 1)) continue;
                if (DeleteJoin(DbSession.Db, tabla.nombre, " WHERE " + tabla.columna + "=" + id, true) < 0)
                    throw QsrError(kErrInternal, "no se pudieron eliminar los datos de la tabla " + tabla.nombre);
            }
        }
        t.Commit();
    } catch (const QsrError& err) {
        if (EsConfirmacionIncierta(err)) {
            error = err.what();
            WriteLog("EliminaEmpresa: " + error + ", empresa " + id);
            return ResultadoBorrar::Incierto;
        }
        error = CausaGuardado(err.Number(), err.what());
        if (avisa.Callo()) error += " (" + CausaGuardado(avisa.Numero(), avisa.Texto()) + ")";
        WriteLog("EliminaEmpresa: " + error + ", empresa " + id);
        return ResultadoBorrar::Fallo;
    }
    WriteLog("EliminaEmpresa: empresa " + id + " " + FmtRut(e.rut) + " eliminada");

    ResultadoBorrar r = ResultadoBorrar::Ok;
    if (!EmprSeparadas || e.archivo.empty()) return r;
    // The engine's companion files before the file itself, so that no
    // journal is left to be taken for one of a later file of that name.
    std::vector<std::string> archivos;
    for (const char* c : kCompanions) archivos.push_back(e.archivo + c);
    // Super-journals of multi-file commits made with this file as the main
    // one; each only when no other file's journal still needs it.
    {
        const fs::path arch(e.archivo);
        const std::string prefijo = arch.filename().string() + "-mj";
        std::error_code ec;
        std::vector<std::string> supers;
        for (fs::directory_iterator it(arch.parent_path(), ec), fin; !ec && it != fin; it.increment(ec)) {
            const std::string n = it->path().filename().string();
            if (n.compare(0, prefijo.size(), prefijo) == 0 && EsSuperDiario(n) &&
                SuperDiarioHuerfano(it->path().string(), {e.archivo + "-journal"}))
                supers.push_back(it->path().string());
        }
        std::sort(supers.begin(), supers.end());
        archivos.insert(archivos.begin(), supers.begin(), supers.end());
    }
    archivos.push_back(e.archivo);
    for (const std::string& a : archivos) {
        if (!Existe(a)) continue;
        PuntoCritico("EliminaEmpresa: borra archivo");
        std::error_code ec;
        fs::remove(a, ec);
        if (ec) {
            error = "no se pudo borrar el archivo " + a + " (" + ec.message() + ")";
            WriteLog("EliminaEmpresa: " + error);
            r = ResultadoBorrar::OkArchivoQueda;
        }
    }
    return r;
}

}  // namespace qsr
