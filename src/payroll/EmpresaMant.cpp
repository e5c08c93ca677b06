// Company data maintenance and the month close's preparation (see EmpresaMant.h).
#include "payroll/EmpresaMant.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpDb.h"
#include "app/EmpresaServicios.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "common/ZipArchive.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/SqlBuilders.h"
#include "db/schema/Catalogue.h"
#include "payroll/EmpresaMantTablas.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/Indicadores.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"

namespace qsr {

namespace fs = std::filesystem;

namespace {

std::string Txt(int64_t n) { return std::to_string(n); }

// A value written into the UF row: its number when it counts as obtained,
// else NULL.
std::string ValorUFSql(double v, bool entero) {
    // Values of 100 or below, such as -1 and the -7777 used when a service is missing, are stored
    // as NULL. UTM and minimum incomes are rounded to whole numbers.
    if (v <= 100) return "NULL";
    return entero ? Txt(static_cast<int64_t>(std::nearbyint(v))) : StrDbl(v);
}

}  // namespace

bool ValorUFValido(double uf) { return uf >= kMinValorUF && uf <= kMaxValorUF; }
bool ValorUTMValido(double utm) { return utm >= kMinValorUTM && utm <= kMaxValorUTM; }
bool RentasMinValidas(double imm, double imm18) {
    // The minimum income for the younger band must be in range and may not exceed the general one.
    return imm >= kMinIMM && imm <= kMaxIMM && imm18 >= kMinIMM && imm18 <= imm;
}
bool TasaAFPValida(double tasa, double tasaSIS) {
    return tasa >= kMinTasaAFP && tasa <= kMaxTasaAFP && tasaSIS >= 0 && tasaSIS <= kMaxTasaSIS;
}

// ---------------------------------------------------------------------------
// PrepMesSiguiente
// ---------------------------------------------------------------------------

ValoresMesSiguiente ObtieneMesSiguiente(PayrollContext& ctx, int32_t m) {
    // This only reads. Stored values above 100 are kept, and only missing ones are asked from the
    // company services. Each value still missing leaves one message in noObtenidos.
    const ServiciosEmpresaRecord& svc = ServiciosEmpresa();
    ValoresMesSiguiente v;
    v.anoMes = m;
    const int32_t y = m / 100;
    const int32_t mm = m % 100;
    const int32_t dia1 = static_cast<int32_t>(DateSerialVb(y, mm, 1));
    const std::string mes = FmtAnoMes(m, 0);

    v.uf = GetValorUF(m, 0);
    // A UF of -1 means the month has no UF row, which later decides between INSERT and UPDATE.
    v.sinFila = v.uf == -1;
    v.utm = GetValorUTM(m, 0);
    v.imm = GetIMM(m, 0);
    v.imm18 = GetIMM(m, 0, true);

    if (v.uf <= 100) {
        // Without the service the value becomes -7777 and is reported as not obtained.
        v.uf = svc.GetWsParam ? svc.GetWsParam("UF", y, mm) : -7777;
        if (v.uf > 100 && !ValorUFValido(v.uf)) {
            WriteLog("PrepMesSiguiente: UF fuera de rango descartada " + StrDbl(v.uf) + ", " + Txt(m));
            v.uf = -7777;
        }
        if (v.uf > 100)
            v.escribir = true;
        else
            v.noObtenidos.push_back("No se pudo obtener el valor de la UF de " + mes + ".");
    }
    if (v.utm <= 100) {
        // The service's UTM is rounded to a whole number before the range check. A new UTM also
        // sets utmNueva.
        v.utm = svc.GetWsParam ? std::nearbyint(svc.GetWsParam("UTM", y, mm)) : -7777;
        if (v.utm > 100 && !ValorUTMValido(v.utm)) {
            WriteLog("PrepMesSiguiente: UTM fuera de rango descartada " + StrDbl(v.utm) + ", " + Txt(m));
            v.utm = -7777;
        }
        if (v.utm > 100) {
            v.escribir = true;
            v.utmNueva = true;
        } else {
            v.noObtenidos.push_back("No se pudo obtener el valor de la UTM de " + mes + ".");
        }
    }
    if (v.imm <= 100) {
        double nuevo = -1;
        double nuevo18 = -1;
        // Both minimum incomes are kept or both dropped: one value out of range discards the pair.
        if (svc.Previred_RentasMin && svc.Previred_RentasMin(dia1, nuevo, nuevo18)) {
            nuevo = std::nearbyint(nuevo);
            nuevo18 = std::nearbyint(nuevo18);
            if (!RentasMinValidas(nuevo, nuevo18)) {
                WriteLog("PrepMesSiguiente: rentas mínimas fuera de rango descartadas " + StrDbl(nuevo) + ", " +
                         StrDbl(nuevo18) + ", " + Txt(m));
                nuevo = nuevo18 = -1;
            }
        } else {
            nuevo = nuevo18 = -1;
        }
        v.imm = nuevo;
        v.imm18 = nuevo18;
        if (v.imm > 100)
            v.escribir = true;
        else
            v.noObtenidos.push_back("No se pudieron obtener los ingresos mínimos (IMM) de " + mes + ".");
    }

    v.hayTasas = svc.Previred_TasasAFP && svc.Previred_TasasAFP(dia1, v.tasas);
    // Rates or brackets the month already holds (a month closed again) are
    // not missing.
    if (!v.hayTasas && LeeNumero("SELECT Count(*) as N FROM ComisAFP WHERE AnoMes=" + Txt(m), "N") == 0)
        v.noObtenidos.push_back("No se pudieron obtener las tasas de las AFP de " + mes +
                                "; se copiaron las del mes anterior.");
    // A negative source means no brackets were obtained.
    v.fuenteTramos = LeeTramosAsigFamWeb(ctx, m, false, v.tramos);
    if (v.fuenteTramos < 0 && LeeNumero("SELECT Count(*) as N FROM TramosAsigFam WHERE AnoMes=" + Txt(m), "N") == 0)
        v.noObtenidos.push_back("No se pudieron obtener los tramos de asignación familiar de " + mes + ".");
    return v;
}

bool GrabaMesSiguiente(const ValoresMesSiguiente& v) {
    const int32_t m = v.anoMes;
    // Each statement below returns false before Commit on failure, so nothing of the month is
    // committed.
    DbTransaction t(DbSession.Db);
    const std::string vals = "," + ValorUFSql(v.uf, false) + "," + ValorUFSql(v.utm, true) + "," +
                             ValorUFSql(v.imm, true) + "," + ValorUFSql(v.imm18, true);
    // A missing UF row is inserted only when some value was obtained, with LastDia set to the
    // month's last day from RangoMes.
    if (v.sinFila && (v.uf > 100 || v.utm > 100 || v.imm > 0)) {
        int32_t primero = 0;
        int32_t ultimo = 0;
        RangoMes(static_cast<int32_t>(DateSerialVb(m / 100, m % 100, 1)), primero, ultimo);
        if (ExecSql(DbSession.Db,
                    "INSERT INTO UF ( AnoMes, LastDia, ValorUF, ValorUTM, IMM, IMM18 ) VALUES (" + Txt(m) + "," +
                        Txt(ultimo) + vals + " )",
                    true) < 0)
            return false;
    } else if (!v.sinFila && v.escribir) {
        // The update rewrites all four columns, stored ones included, since each keeps its stored
        // value.
        if (ExecSql(DbSession.Db,
                    "UPDATE UF SET ValorUF=" + ValorUFSql(v.uf, false) + ",ValorUTM=" + ValorUFSql(v.utm, true) +
                        ",IMM=" + ValorUFSql(v.imm, true) + ",IMM18=" + ValorUFSql(v.imm18, true) +
                        " WHERE AnoMes=" + Txt(m),
                    true) < 0)
            return false;
    }
    // A newly obtained UTM also runs UpdImpuestos for the month, and its failure fails the whole
    // save.
    if (v.utmNueva && !UpdImpuestos(m, -2)) return false;

    // The month before's rates for the funds the month still lacks.
    const int32_t anterior = AnoMesAdd(m, -1);
    // NOT EXISTS keeps rows the month has already, so running again copies nothing twice.
    if (ExecSql(DbSession.Db,
                "INSERT INTO ComisAFP ( idAFP, AnoMes, Comision, ComPens, ComSIS ) SELECT c.idAFP, " + Txt(m) +
                    " as AnoMes, c.Comision, c.ComPens, c.ComSIS FROM ComisAFP as c WHERE c.AnoMes=" + Txt(anterior) +
                    " AND NOT EXISTS (SELECT 1 FROM ComisAFP as n WHERE n.AnoMes=" + Txt(m) + " AND n.idAFP=c.idAFP)",
                false) < 0)
        return false;

    if (v.hayTasas) {
        int n = 0;
        for (const TasaAFPPrevired& f : v.tasas) {
            // At most kMaxAFPPrevired rates are taken. The first blank fund name ends the list.
            if (n++ >= kMaxAFPPrevired || TrimBlanks(f.afp).empty()) break;
            if (!TasaAFPValida(f.tasa, f.tasaSIS)) {
                WriteLog("PrepMesSiguiente: tasa AFP fuera de rango descartada " + f.afp + " " + StrDbl(f.tasa) +
                         " " + StrDbl(f.tasaSIS));
                continue;
            }
            // The commission is stored as the rate minus 0.1, to 4 decimals: 11.44 is stored as
            // 11.34. The fund is matched by its name in AFP.
            if (UpdateJoin(DbSession.Db, "c",
                           "c.Comision=" + StrDbl(Redondea(f.tasa - 0.1, 4)) +
                               ",c.ComSIS=" + StrDbl(Redondea(f.tasaSIS, 4)),
                           "ComisAFP as c INNER JOIN AFP as a ON c.idAFP=a.idAFP",
                           " WHERE c.AnoMes=" + Txt(m) + " And a.AFP='" + SqlText(f.afp) + "'", true) < 0)
                return false;
        }
    }
    if (v.fuenteTramos >= 0 && !GrabaTramosAsigFam(m, v.tramos, v.fuenteTramos, false)) return false;
    t.Commit();
    return true;
}

std::vector<std::string> PrepMesSiguiente(PayrollContext& ctx, int32_t m) {
    ValoresMesSiguiente v = ObtieneMesSiguiente(ctx, m);
    // A failed save is only logged. The caller gets the list of values not obtained either way.
    if (!GrabaMesSiguiente(v)) WriteLog("PrepMesSiguiente: no se grabaron los valores de " + Txt(m));
    return v.noObtenidos;
}

// ---------------------------------------------------------------------------
// CambiaIdEmpresa
// ---------------------------------------------------------------------------

bool CambiaIdEmpresa(int32_t idViejo, int32_t idNuevo) {
    const DbRef& db = DbSession.Db;
    int32_t n = 0;
    try {
        DbTransaction t(db);
        // Every company table except ParamEmp has its company column moved to the new id. ParamEmp
        // changes only its RUTEMP row. Any failed statement throws before Commit.
        for (const TablaEmpresa& tabla : TablasEmpresa(db)) {
            if (CompareNoCase(tabla.nombre, "ParamEmp")) continue;
            ++n;
            if (ExecSql(db, "UPDATE " + tabla.nombre + " SET " + tabla.columna + "=" + Txt(idNuevo) + " WHERE " +
                                tabla.columna + "=" + Txt(idViejo),
                        true) < 0)
                throw QsrError(kErrInternal, tabla.nombre);
        }
        if (ExecSql(db,
                    "UPDATE ParamEmp SET Codigo=" + Txt(idNuevo) + " WHERE Tipo='RUTEMP' And Codigo=" + Txt(idViejo),
                    true) < 0)
            throw QsrError(kErrInternal, "ParamEmp");
        t.Commit();
    } catch (const QsrError& e) {
        WriteLog("CambiaIdEmpresa: Error " + std::to_string(e.Number()) + ", " + e.what());
        Informa({TipoAviso::Advertencia,
                 MensajeFallaGrabacion(e, "No se pudo cambiar la empresa de los datos; no se modificó ninguna tabla.")});
        return false;
    }
    // The count covers the tables updated in the loop, not ParamEmp.
    Informa({TipoAviso::Informacion, "Se actualizaron " + Txt(n) + " tablas."});
    return true;
}

// ---------------------------------------------------------------------------
// RepairSueldosPK
// ---------------------------------------------------------------------------

int32_t RepairSueldosPK(const PayrollContext& ctx) {
    const std::string emp = Txt(ctx.empresa.idEmpresa);
    const DbRef& db = DbSession.Db;
    const bool sqlite = DbDialect(db) == kDialectSqlite;
    // A unique index of the file on exactly the employee-month keeps every
    // salary row's key apart: no row can share one, and the whole history
    // need not be grouped again at each opening.
    if (sqlite) try {
        // The index must be unique, not partial, and have exactly three columns, all of them the
        // employee-month key.
        const DbResult r = db->Query(
            "SELECT count(*) FROM pragma_index_list('Sueldos') il WHERE il.\"unique\"=1 AND il.partial=0"
            " AND (SELECT count(*) FROM pragma_index_info(il.name)) = 3"
            " AND (SELECT count(*) FROM pragma_index_info(il.name) ii"
            " WHERE lower(ii.name) IN ('idempresa', 'anomes', 'idempl')) = 3",
            {});
        // Such an index exists, so duplicates cannot, and the grouping below is skipped.
        if (r.rows == 1 && r.values.at(0).Lng() > 0) return 0;
    } catch (const std::exception& e) {
        // Without the answer the rows are checked.
        WriteLog("RepairSueldosPK: " + std::string(e.what()));
    }
    int32_t n = 0;
    {
        Consulta q("SELECT AnoMes, idEmpl, Count(*) as N FROM Sueldos WHERE idEmpresa=" + emp +
                   " GROUP BY AnoMes, idEmpl HAVING Count(*) > 1 ORDER BY AnoMes, idEmpl");
        // n sums the rows of every duplicated key: two rows for one employee-month add 2.
        for (; !q.Eof(); q.MoveNext()) n += q.Lng("N");
    }
    if (n > 0) {
        WriteLog("Error: La Primary Key de la tabla Sueldos está dañada. " + emp + "-" + Txt(n));
        // With duplicates the count is returned before any index is built.
        return n;
    }
    TableDef def;
    // Index creation is attempted only on SQLite. Other databases end here with 0 after the
    // duplicate check.
    if (!sqlite || !ReadTableDef(db, "Sueldos", def)) return 0;
    const bool tienePk = std::any_of(def.indexes.begin(), def.indexes.end(), [](const IndexDef& i) { return i.primary; });
    if (!tienePk) {
        try {
            // The unique index on the key is created only when the table has no primary key. A
            // failure is logged, and the result is still 0.
            CreateIndex(db, "Sueldos", IndexDef{"idx_Empl", {"idEmpresa", "AnoMes", "idEmpl"}, true, true});
        } catch (const QsrError& e) {
            WriteLog("RepairSueldosPK: Error " + std::to_string(e.Number()) + ", " + e.what());
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// GenZip
// ---------------------------------------------------------------------------

std::string NombreZipExport(const std::string& archivo, double fecha) {
    // The archive is named after the company file's stem plus the day in yymmdd, e.g. Emp01_ plus
    // six digits plus .zip.
    return fs::path(archivo).stem().string() + "_" + FormatDate(fecha, "yymmdd") + ".zip";
}

namespace {

// A private folder for the copies, removed with everything in it.
class CarpetaTemporal {
public:
    CarpetaTemporal() {
        // mkdtemp replaces the trailing X's and creates the folder readable only by its owner. On
        // failure path_ stays empty and GenZip stops.
        std::string plantilla = (fs::path(QelEnv.TempDir.empty() ? fs::temp_directory_path().string() : QelEnv.TempDir) /
                                 "qsremu-export-XXXXXX")
                                    .string();
        std::vector<char> buf(plantilla.begin(), plantilla.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) path_ = buf.data();
    }
    ~CarpetaTemporal() {
        std::error_code ec;
        // Removal errors are swallowed into ec, so the destructor never throws.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Leaves in a copy only what the export may carry: the company's rows and
// the general ones (company id 0 or below), no stored passwords, no mail
// accounts.  The copy is then compacted so that no deleted row stays
// readable in its free pages.
void LimpiaCopia(const std::string& path, int32_t idEmpresa) {
    DbRef db = OpenDatabase(path);
    {
        DbTransaction t(db);
        for (const TablaEmpresa& tabla : TablasEmpresa(db))
            db->Execute("DELETE FROM " + tabla.nombre + " WHERE " + tabla.columna + " > 0 AND " + tabla.columna +
                        " <> ?",
                        {DbValue(idEmpresa)});
        if (db->FindObject("Usuarios").type == "table") db->Execute("UPDATE Usuarios SET Clave=NULL");
        if (db->FindObject("Email").type == "table") db->Execute("DELETE FROM Email");
        t.Commit();
    }
    // VACUUM runs after the commit because SQLite refuses it inside a transaction.
    db->Execute("VACUUM");
    db->Close();
}

}  // namespace

std::string GenZip(const std::string& archivo, const std::string& zip, int32_t idEmpresa) {
    const std::string datos = DbSession.DataDir;
    // Each copy is placed in the private folder under its name in the data
    // folder, and the archive names its entries from there.
    std::vector<std::string> nombres{kComDbName};
    // With separate company files, the company's own file is copied along with the common one.
    if (EmprSeparadas) nombres.push_back(std::string(kEmpresasFolder) + archivo);

    std::string destino = zip;
    if (destino.empty()) {
        std::string tmp = QelEnv.TempDir.empty() ? fs::temp_directory_path().string() : QelEnv.TempDir;
        destino = (fs::path(tmp) / NombreZipExport(archivo, Today())).string();
    }

    CarpetaTemporal carpeta;
    std::vector<std::string> copias;
    try {
        if (carpeta.Path().empty()) throw QsrError(kErrPathAccess, "no se pudo crear la carpeta temporal");
        for (const std::string& nombre : nombres) {
            const std::string copia = carpeta.Path() + "/" + nombre;
            // A copy under the companies folder needs that folder inside the temporary one.
            fs::create_directories(fs::path(copia).parent_path());
            CompactDatabase(datos + nombre, copia);
            LimpiaCopia(copia, idEmpresa);
            copias.push_back(copia);
        }
    } catch (const std::exception& e) {
        SetErr(e);
        WriteLog("GenZip: Error " + std::to_string(Err().Number) + ", " + e.what());
        InformaError("No se puede generar el archivo " + destino);
        return "";
    }

    int32_t sistema = 0;
    // Entry names are taken relative to the temporary folder, so they match the names in the data
    // folder.
    const int32_t code = ZipArchive(destino, static_cast<int32_t>(copias.size()), copias,
                                    ZipOpciones{carpeta.Path(), '9'}, &sistema);
    if (code != 0) {
        WriteLog("GenZip: Error " + std::to_string(code) + " al generar el archivo " + destino +
                 ", DLL_Err=" + std::to_string(sistema));
        Informa({TipoAviso::Error, "Error " + std::to_string(code) + " al generar el archivo " + destino});
        return "";
    }
    // The archive holds personal data: readable by its owner only.
    ::chmod(destino.c_str(), 0600);
    return destino;
}

// ---------------------------------------------------------------------------
// UpdFestivos
// ---------------------------------------------------------------------------

namespace {
// The year whose holidays were loaded last, 0 for none. It lets repeated calls for one year skip
// the service.
int32_t festivosCargados = 0;
}

void ResetFestivosCargados() { festivosCargados = 0; }

int32_t UpdFestivos(int32_t ano, int32_t& fechaMax, bool forzar) {
    // With forzar the year is reloaded even when it is already loaded.
    if (ano == festivosCargados && !forzar) return 0;
    const ServiciosEmpresaRecord& svc = ServiciosEmpresa();
    if (!svc.GetFeriados) return 0;
    std::vector<int32_t> fechas;
    const int32_t n = svc.GetFeriados(fechas, ano, 0, forzar);
    const int32_t desde = static_cast<int32_t>(DateSerialVb(ano, 1, 1));
    const int32_t hasta = static_cast<int32_t>(DateSerialVb(ano, 12, 31));
    std::vector<int32_t> validas;
    // At most the service's count and 101 dates are taken. Values of 1000 or below are skipped
    // silently, and other dates outside the year are logged.
    for (size_t i = 0; i < fechas.size() && static_cast<int32_t>(i) < n && i < 101; ++i) {
        const int32_t f = fechas[i];
        if (f > 1000 && f >= desde && f <= hasta) {
            validas.push_back(f);
        } else if (f > 1000) {
            WriteLog("UpdFestivos: fecha fuera del año descartada " + Txt(f) + ", " + Txt(ano));
        }
    }
    // With no usable date the table is untouched, fechaMax keeps its value, and the service's
    // count is returned.
    if (validas.empty()) return n;

    DbTransaction t(DbSession.Db);
    // The year's dates that could not be deleted: nothing is replaced, and
    // that must not be reported as the service's dates stored.
    if (DeleteJoin(DbSession.Db, "Festivos", " WHERE Fecha BETWEEN " + Txt(desde) + " And " + Txt(hasta), forzar) < 0)
        return -1;
    fechaMax = -111;
    std::set<int32_t> vistas;
    for (int32_t f : validas) {
        // A date the service repeats is inserted once.
        if (!vistas.insert(f).second) continue;
        // A date that could not be stored must not be reported as stored:
        // the year is left as it was.
        if (ExecSql(DbSession.Db, "INSERT INTO Festivos (Fecha) VALUES (" + Txt(f) + ")", forzar) < 0) {
            fechaMax = -111;
            return -1;
        }
        fechaMax = std::max(fechaMax, f);
    }
    t.Commit();
    // The year counts as loaded only after the commit, so a failed year is tried again next time.
    festivosCargados = ano;
    return n;
}

// ---------------------------------------------------------------------------
// GenNumCert
// ---------------------------------------------------------------------------

int32_t GenNumCert(const PayrollContext& ctx, int32_t idEmpl, int32_t ano, bool crear, bool* creado) {
    if (creado) *creado = false;
    // Missing employees and years below 1001 give -1 without a query.
    if (idEmpl < 1 || ano < 1001) return -1;
    const std::string emp = Txt(ctx.empresa.idEmpresa);
    const std::string empl = Txt(idEmpl);
    const std::string an = Txt(ano);
    bool hayFila = false;
    int32_t actual = 0;
    {
        Consulta q("SELECT NumCertif FROM CertifEmpl WHERE idEmpresa = " + emp + " AND IdEmpl = " + empl +
                   " AND Ano=" + an);
        if (!q.Eof()) {
            hayFila = true;
            actual = q.Lng("NumCertif");
        }
    }
    // A stored number of 1 or above is returned as it is. Without crear a missing one gives -1.
    if (actual >= 1) return actual;
    if (!crear) return -1;

    bool hayContador = false;
    int32_t contador = 0;
    {
        Consulta q("SELECT NumCertif FROM EmpresaAno WHERE IdEmpresa = " + emp + " AND Ano=" + an);
        if (!q.Eof()) {
            hayContador = true;
            contador = q.Lng("NumCertif");
        }
    }

    // The statements tell nothing themselves: a number another clerk took
    // meanwhile is passed over, and any other failure goes to the caller,
    // who tells it once in its own words.
    const auto tomado = [&](int32_t n) {
        return LeeNumero("SELECT Count(*) as N FROM CertifEmpl WHERE IdEmpresa=" + emp + " AND Ano=" + an +
                             " AND NumCertif=" + Txt(n),
                         "N") > 0;
    };
    // At most ten numbers past the counter are tried. With counter 40 and 41 given by hand, 42 is
    // taken.
    for (int32_t n = contador + 1; n <= contador + 10; ++n) {
        // A number already given to another employee is passed over.
        if (tomado(n)) continue;
        // Each try its own transaction: one refused is taken back whole.
        DbTransaction t(DbSession.Db);
        // A write refused: when the number is now another's it was taken
        // meanwhile (the answer returns), else the refusal goes on as it was.
        const auto falla = [&] {
            // The original error is captured before the rollback and the check can replace the
            // session's last error. A failing check counts as not taken.
            const QsrError e(DbSession.LastErr, DbSession.LastErrText);
            bool deOtro = false;
            try {
                t.RollbackNow();
                deOtro = tomado(n);
            } catch (const std::exception&) {
            }
            if (!deOtro) throw e;
        };
        // A row with no valid number (0 or below) is updated. An employee without a row gets one
        // inserted.
        const int32_t filas =
            hayFila ? ExecSql(DbSession.Db,
                              "UPDATE CertifEmpl SET NumCertif =" + Txt(n) + " WHERE IdEmpresa=" + emp +
                                  " And IdEmpl=" + empl + " AND Ano=" + an,
                              false)
                    : ExecSql(DbSession.Db,
                              "INSERT INTO CertifEmpl ( IdEmpresa, IdEmpl, Ano, NumCertif ) VALUES ( " + emp + ", " +
                                  empl + ", " + an + ", " + Txt(n) + " )",
                              false);
        if (filas < 0) falla();  // returns when the number was taken meanwhile
        // A write that touched no row moves on to the next number. The transaction is left
        // uncommitted.
        if (filas <= 0) continue;
        WriteLog("GenNumCert: idEmpresa=" + emp + ", IdEmpl=" + empl + " AND Ano=" + an + ", NuevoCert=" + Txt(n) +
                 ", OldCert=" + Txt(-actual));
        const int32_t mov =
            hayContador ? ExecSql(DbSession.Db,
                                  "UPDATE EmpresaAno SET NumCertif =" + Txt(n) + " WHERE IdEmpresa = " + emp +
                                      " AND Ano=" + an,
                                  false)
                        : ExecSql(DbSession.Db,
                                  "INSERT INTO EmpresaAno (IdEmpresa, Ano, NumCertif) VALUES(" + emp + ", " + an +
                                      ", " + Txt(n) + ")",
                                  false);
        if (mov < 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        if (mov == 0) return -1;  // the transaction is undone: no number without its counter
        t.Commit();
        if (creado) *creado = true;
        return n;
    }
    // Ten numbers all taken or refused give -1.
    return -1;
}

NumerosCertificado GenNumCerts(const PayrollContext& ctx, const std::vector<int32_t>& ids, int32_t ano) {
    NumerosCertificado out;
    // Every position starts at -1. Ids below 1, and employees with no free number within ten, keep
    // it.
    out.numeros.assign(ids.size(), -1);
    if (ids.empty() || ano < 1001) return out;
    const int32_t idEmpresa = ctx.empresa.idEmpresa;
    const DbParams empresaAno{DbValue(idEmpresa), DbValue(ano)};

    // The year's numbers as they stand: each employee's, and every one
    // taken (a number given by hand to another is passed over).
    std::map<int32_t, int32_t> delEmpleado;
    std::set<int32_t> tomados;
    {
        Consulta q("SELECT IdEmpl, NumCertif FROM CertifEmpl WHERE IdEmpresa=? AND Ano=?", empresaAno);
        for (; !q.Eof(); q.MoveNext()) {
            delEmpleado[q.Lng("IdEmpl")] = q.Lng("NumCertif");
            tomados.insert(q.Lng("NumCertif"));
        }
    }
    bool hayContador = false;
    int32_t contador = 0;
    {
        Consulta q("SELECT NumCertif FROM EmpresaAno WHERE IdEmpresa=? AND Ano=?", empresaAno);
        if (!q.Eof()) {
            hayContador = true;
            contador = q.Lng("NumCertif");
        }
    }

    // The numbers given in the order GenNumCert would give them: the next
    // free one within ten of the counter, the counter then on it.
    struct Nuevo {
        int32_t idEmpl, numero, antes;
        bool hayFila;
    };
    std::vector<Nuevo> nuevos;
    std::set<int32_t> numeradosAhora;
    // Whether ids[i]'s number was stored before.
    std::vector<bool> guardado(ids.size(), false);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] < 1) continue;
        const auto fila = delEmpleado.find(ids[i]);
        // A repeated id finds the number planned for its first occurrence. guardado stays false
        // for it, so the fallback below handles it again.
        const int32_t antes = fila == delEmpleado.end() ? 0 : fila->second;
        if (antes >= 1) {
            out.numeros[i] = antes;
            guardado[i] = numeradosAhora.count(ids[i]) == 0;
            continue;
        }
        for (int32_t n = contador + 1; n <= contador + 10; ++n) {
            if (tomados.count(n) != 0) continue;
            nuevos.push_back({ids[i], n, antes, fila != delEmpleado.end()});
            tomados.insert(n);
            numeradosAhora.insert(ids[i]);
            delEmpleado[ids[i]] = n;
            // The counter follows each number given, so with counter 40 and 41 taken, the next two
            // employees get 42 and 43.
            contador = n;
            out.numeros[i] = n;
            break;
        }
    }
    if (nuevos.empty()) return out;

    // One batch, taken back whole when any of it is refused.
    static const PreparedSql inserta("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (?, ?, ?, ?)");
    static const PreparedSql cambia("UPDATE CertifEmpl SET NumCertif=? WHERE IdEmpresa=? AND IdEmpl=? AND Ano=?");
    static const PreparedSql mueve("UPDATE EmpresaAno SET NumCertif=? WHERE IdEmpresa=? AND Ano=?");
    static const PreparedSql crea("INSERT INTO EmpresaAno (IdEmpresa, Ano, NumCertif) VALUES (?, ?, ?)");
    std::vector<DbParams> valores;
    std::vector<BatchedSql> lote;
    valores.reserve(nuevos.size() + 1);
    for (const Nuevo& x : nuevos)
        valores.push_back(x.hayFila ? DbParams{DbValue(x.numero), DbValue(idEmpresa), DbValue(x.idEmpl), DbValue(ano)}
                                    : DbParams{DbValue(idEmpresa), DbValue(x.idEmpl), DbValue(ano), DbValue(x.numero)});
    // The counter row comes last, written with the final counter.
    valores.push_back(hayContador ? DbParams{DbValue(contador), DbValue(idEmpresa), DbValue(ano)}
                                  : DbParams{DbValue(idEmpresa), DbValue(ano), DbValue(contador)});
    for (size_t k = 0; k < valores.size(); ++k) {
        const PreparedSql* st = k < nuevos.size() ? (nuevos[k].hayFila ? &cambia : &inserta)
                                                  : (hayContador ? &mueve : &crea);
        lote.push_back({st, &valores[k]});
    }
    bool escrito = false;
    {
        DbTransaction t(DbSession.Db);
        const std::vector<int32_t> filas = ExecSqlBatch(DbSession.Db, lote, false);
        // Every statement must touch exactly one row, or the whole batch is left uncommitted.
        escrito = filas.size() == lote.size() &&
                  std::all_of(filas.begin(), filas.end(), [](int32_t f) { return f == 1; });
        if (escrito) t.Commit();
    }
    if (escrito) {
        LogBuffer lineas;
        const std::string emp = Txt(idEmpresa), an = Txt(ano);
        for (const Nuevo& x : nuevos) {
            WriteLog("GenNumCert: idEmpresa=" + emp + ", IdEmpl=" + Txt(x.idEmpl) + " AND Ano=" + an +
                     ", NuevoCert=" + Txt(x.numero) + ", OldCert=" + Txt(-x.antes));
            out.nuevos.push_back(x.numero);
        }
        return out;
    }

    // One by one, as the certificate window takes them.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] < 1 || guardado[i]) continue;
        bool creado = false;
        out.numeros[i] = GenNumCert(ctx, ids[i], ano, true, &creado);
        if (creado) out.nuevos.push_back(out.numeros[i]);
    }
    return out;
}

}  // namespace qsr
