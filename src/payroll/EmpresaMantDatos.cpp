// The company's master row and the chooser's list (see EmpresaMantDatos.h).
#include "payroll/EmpresaMantDatos.h"

#include <filesystem>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpDb.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbLinks.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace fs = std::filesystem;

namespace {

std::string Txt(int64_t n) { return std::to_string(n); }

// A text as the company row keeps it: trimmed, an empty one as one blank.
DbValue Texto(const std::string& s) {
    const std::string t = TrimBlanks(s);
    return DbValue(t.empty() ? std::string(" ") : t);
}
// An optional text: NULL when empty.
DbValue TextoNulo(const std::string& s) {
    const std::string t = TrimBlanks(s);
    return t.empty() ? DbValue::Null() : DbValue(t);
}

// The statement and values that write every edited column of the row.
void EscribeEmpresa(int32_t idEmpresa, const DatosEmpresa& d) {
    const DbParams p{Txt(d.Rut),         Texto(d.RazonSoc),  Texto(d.Giro),     Texto(d.Direccion),
                     TextoNulo(d.DirecNro), TextoNulo(d.DirecOfi), Texto(d.Telefono), Texto(d.Fax),
                     Texto(d.Email),     Texto(d.Web),       Txt(d.RutRep > 0 ? d.RutRep : 0),
                     Texto(d.NomRep),    Texto(d.Region),    DbValue(d.CodRegion), DbValue(d.CodCiudad),
                     DbValue(d.CodComuna), Texto(d.xdtConvenio), Texto(d.CtaBanco), DbValue(d.Vigente ? 0 : 1),
                     DbValue(idEmpresa)};
    if (ExecSql(DbSession.Db,
                "UPDATE Empresas SET Rut=?, RazonSoc=?, Giro=?, Direccion=?, DirecNro=?, DirecOfi=?, Telefono=?, "
                "Fax=?, email=?, Web=?, RutRep=?, NomRep=?, Region=?, CodRegion=?, CodCiudad=?, CodComuna=?, "
                "xdtConvenio=?, CtaBanco=?, Estado=? WHERE idEmpresa=?",
                p, true) < 1)
        throw QsrError(kErrInternal, "no se pudieron grabar los datos de la empresa");
}

// The first month row and the cost centres, on the database given (the
// combined file, or the new company's own file).
void EscribeMesYCCostos(const DbRef& db, int32_t id, const DatosEmpresa& d, const std::vector<CCostoExt>& ccostos) {
    if (ExecSql(db,
                "INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, AsigFamPorTramo) VALUES(" + Txt(id) + "," +
                    Txt(d.AnoMes) + ", 0, 1)",
                true) < 1)
        throw QsrError(kErrInternal, "no se pudo crear el primer mes de la empresa");
    for (const CCostoExt& c : ccostos) {
        if (c.codigo.empty()) break;
        if (ExecSql(db, "INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente ) VALUES ( ?, ?, ?, ? )",
                    DbParams{DbValue(id), Texto(c.codigo), Texto(c.descripcion), DbValue(c.vigente < 0 ? -c.vigente : c.vigente)},
                    true) < 1)
            throw QsrError(kErrInternal, "no se pudieron crear los centros de costo");
    }
}

// The creation, recorded under the new company: the one open until now (if
// any) has nothing to do with it.
void LogCreacion(int32_t id, const DatosEmpresa& d, OrigenEmpresa origen) {
    const LogDeEmpresa empresa(id);
    const std::string rut = FmtRut(d.Rut);
    switch (origen) {
        case OrigenEmpresa::Manual:
            WriteLog("Crea empresa " + rut + " " + TrimBlanks(d.RazonSoc) + ", mes inicial " + Txt(d.AnoMes) + ".");
            break;
        case OrigenEmpresa::Contabilidad:
            WriteLog("Importa empresa " + rut + " desde contabilidad.");
            break;
        case OrigenEmpresa::ProductoNR:
            WriteLog("Importa empresa " + rut + " desde Nuvex Renta.");
            break;
    }
}

void Fallo(const std::string& log, const std::string& msg) {
    WriteLog("FrmEmpresa: " + log);
    Informa({TipoAviso::Advertencia, msg});
}

}  // namespace

bool LeeDatosEmpresa(int32_t idEmpresa, DatosEmpresa& d) {
    Consulta q("SELECT Rut, RazonSoc, Direccion, Web, Email, Telefono, Fax, AnoMes, RutRep, NomRep, Giro, Region, "
               "Ciudad, Comuna, CodComuna, CodCiudad, CodRegion, xdtConvenio, CtaBanco, Estado, DirecNro, DirecOfi "
               "FROM Empresas WHERE idEmpresa=" +
               Txt(idEmpresa));
    if (q.Eof()) return false;
    d.Rut = CLngVb(Val(q.Txt("Rut")));
    d.RazonSoc = q.Txt("RazonSoc");
    d.Giro = q.Txt("Giro");
    d.Direccion = q.Txt("Direccion");
    d.DirecNro = q.Txt("DirecNro");
    d.DirecOfi = q.Txt("DirecOfi");
    d.Telefono = q.Txt("Telefono");
    d.Fax = q.Txt("Fax");
    d.Email = q.Txt("Email");
    d.Web = q.Txt("Web");
    d.RutRep = CLngVb(Val(q.Txt("RutRep")));
    d.NomRep = q.Txt("NomRep");
    d.Region = q.Txt("Region");
    d.Ciudad = q.Txt("Ciudad");
    d.Comuna = q.Txt("Comuna");
    d.CodRegion = q.Lng("CodRegion");
    d.CodCiudad = q.Lng("CodCiudad");
    d.CodComuna = q.Lng("CodComuna");
    d.xdtConvenio = q.Txt("xdtConvenio");
    d.CtaBanco = q.Txt("CtaBanco");
    d.Vigente = q.Lng("Estado") == 0;
    d.AnoMes = q.Lng("AnoMes");
    return true;
}

RutEmpresa BuscaRutEmpresa(int32_t rut, const std::string& razonSoc, EmpresaExistente* existente) {
    const std::string r = Txt(rut);
    if (existente) {
        *existente = EmpresaExistente{};
        Consulta q("SELECT idEmpresa, RazonSoc FROM Empresas WHERE Rut='" + r + "' ORDER BY idEmpresa");
        if (!q.Eof()) *existente = EmpresaExistente{q.Lng("idEmpresa"), q.Txt("RazonSoc")};
    }
    if (LeeNumero("SELECT Count(*) as N FROM Empresas WHERE Rut='" + r + "' And RazonSoc='" + SqlText(razonSoc) + "'",
                  "N") > 0)
        return RutEmpresa::MismoNombre;
    if (LeeNumero("SELECT Count(*) as N FROM Empresas WHERE Rut='" + r + "'", "N") > 0) return RutEmpresa::OtroNombre;
    return RutEmpresa::Libre;
}

std::string MsgRutRepetido(int32_t rut, const EmpresaExistente& existente) {
    return "Ya existe la empresa '" + TrimBlanks(existente.razonSoc) + "' con el RUT " + FmtRut(rut) +
           ".\r\nNo se puede crear otra empresa con el mismo RUT.";
}

namespace {

// The creation's check of the RUT, which is on its way from this read.
RutEmpresa RutLibre(const DatosEmpresa& d, EmpresaExistente& existente) {
    const GuardadoEnCurso enCurso(DbSession.Db);
    return BuscaRutEmpresa(d.Rut, d.RazonSoc, &existente);
}

}  // namespace

int32_t CreaEmpresa(const DatosEmpresa& d, const std::vector<CCostoExt>& ccostos, OrigenEmpresa origen) {
    // The RUT is unique among the companies: a second one is refused here,
    // before any database is let go or any row written.
    EmpresaExistente existente;
    if (RutLibre(d, existente) != RutEmpresa::Libre) {
        Informa({TipoAviso::Advertencia, MsgRutRepetido(d.Rut, existente)});
        return 0;
    }
    // With separate files the new row goes to the common database; the
    // company open until now is opened again when the creation fails.
    const int32_t anterior = EmprSeparadas ? EmpresaActual.idEmpresa : 0;
    if (EmprSeparadas) {
        CloseObj(DbSession.Db);
        if (!OpenComDb()) return 0;
    }
    auto vuelve = [&]() {
        if (anterior <= 0) return;
        const LogDeEmpresa previa(anterior);
        OpenEmpDb(anterior, false);
    };

    int32_t id = 0;
    std::string archivo;  // the new company's own file once it is in place
    try {
        DbTransaction t(DbSession.Db);
        TableRecordsetPtr rs = OpenLinkDb(DbSession.Db, "Empresas");
        if (!rs) throw QsrError(kErrInternal, "no se pudo abrir la tabla Empresas");
        rs->AddNew();
        id = rs->Fields("idEmpresa").Value().Lng();
        rs->SetValue("AnoMes", DbValue(d.AnoMes));
        rs->SetValue("Rut", DbValue(Txt(d.Rut)));
        try {
            rs->Update();
        } catch (const QsrError& e) {
            rs->CancelUpdate();
            rs->Close();
            SetErr(e);
            InformaError(FmtRut(d.Rut));
            WriteLog("FrmEmpresa: Error al registrar la empresa " + FmtRut(d.Rut) + ": " + e.what());
            vuelve();
            return 0;
        }
        rs->Close();
        if (id < 1) {
            Fallo("Error al registrar la empresa.", "Error al registrar la empresa.");
            vuelve();
            return 0;
        }
        EscribeEmpresa(id, d);
        if (!EmprSeparadas) {
            EscribeMesYCCostos(DbSession.Db, id, d, ccostos);
        } else {
            // The company's own file, complete with its first month, is put
            // in place before its row is committed: whenever the program
            // stops, there is either no company or a whole one (at worst a
            // file that no row names, which the next creation sets aside).
            archivo = EmpFilePath(Txt(d.Rut), id);
            if (!CreaArchivoEmpresa(archivo, [&](const DbRef& db) { EscribeMesYCCostos(db, id, d, ccostos); })) {
                archivo.clear();
                throw QsrError(kErrInternal, "no se pudo crear el archivo de la empresa");
            }
        }
        t.Commit();
    } catch (const QsrError& e) {
        // The row was not stored: the file put in place for it goes too.
        // (Separate files are the embedded engine's, whose commit always
        // answers.)
        if (!archivo.empty()) {
            std::error_code ec;
            fs::remove(archivo, ec);
        }
        // A commit whose answer never came may have created the company:
        // its own words alone.
        Fallo("Error al registrar la empresa " + FmtRut(d.Rut) + ": " + e.what(),
              MensajeFallaGrabacion(e, "Error al registrar la empresa.\r\n" + std::string(e.what()) + "."));
        vuelve();
        return 0;
    }
    if (!EmprSeparadas) {
        LogCreacion(id, d, origen);
        return id;
    }

    // The company is opened; should that fail, the row and the file go
    // again (the row first, so that no row is ever left without its file).
    auto deshace = [&](const std::string& log) {
        Fallo(log, "Error al abrir la empresa.");
        CloseObj(DbSession.Db);
        if (OpenComDb() && ExecSql(DbSession.Db, "DELETE FROM Empresas WHERE idEmpresa=" + Txt(id), true) >= 0) {
            std::error_code ec;
            fs::remove(archivo, ec);
        }
        vuelve();
        return 0;
    };
    // What is logged from here on concerns the new company.
    const LogDeEmpresa empresa(id);
    if (!OpenEmpDb(id, true)) return deshace("Error al abrir la empresa " + Txt(id));
    LogCreacion(id, d, origen);
    return id;
}

int32_t CreaEmpresaLote(const DatosEmpresa& d, const MesInicialEmpresa& mes, std::string& error) {
    error.clear();
    EmpresaExistente existente;
    if (RutLibre(d, existente) != RutEmpresa::Libre) {
        error = MsgRutRepetido(d.Rut, existente);
        return 0;
    }
    const int32_t anterior = EmprSeparadas ? EmpresaActual.idEmpresa : 0;
    if (EmprSeparadas) {
        CloseObj(DbSession.Db);
        if (!OpenComDb()) {
            error = "no se pudo abrir la base de datos común";
            if (anterior > 0) OpenEmpDb(anterior, false);
            return 0;
        }
    }
    // Whatever happens, the company open before stays the open one.
    auto vuelve = [&]() {
        if (anterior <= 0) return;
        const LogDeEmpresa previa(anterior);
        OpenEmpDb(anterior, false);
    };
    const auto escribeMes = [&](const DbRef& db, int32_t id) {
        const DbValue caja = mes.idCaja > 0 ? DbValue(mes.idCaja) : DbValue::Null();
        const DbValue porcCaja = mes.idCaja > 0 ? DbValue(mes.PorcCaja) : DbValue::Null();
        if (ExecSql(db,
                    "INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, AsigFamPorTramo, RangoSIS, Seguro, "
                    "PorcSeguro, idCaja, PorcCaja) VALUES (?, ?, 0, 1, 2, ?, ?, ?, ?)",
                    DbParams{DbValue(id), DbValue(d.AnoMes), DbValue(mes.Seguro), DbValue(mes.PorcSeguro), caja,
                             porcCaja},
                    false) < 1)
            throw QsrError(kErrInternal, "no se pudo crear el primer mes de la empresa");
    };
    int32_t id = 0;
    std::string archivo;
    try {
        DbTransaction t(DbSession.Db);
        if (ExecSql(DbSession.Db, "INSERT INTO Empresas (Rut, AnoMes) VALUES (?, ?)",
                    DbParams{DbValue(Txt(d.Rut)), DbValue(d.AnoMes)}, false) < 1)
            throw QsrError(kErrInternal, "no se pudo registrar la empresa");
        {
            Consulta q("SELECT idEmpresa FROM Empresas WHERE Rut=?", {DbValue(Txt(d.Rut))});
            if (!q.Eof()) id = q.Lng("idEmpresa");
        }
        if (id < 1) throw QsrError(kErrInternal, "no se pudo registrar la empresa");
        EscribeEmpresa(id, d);
        if (!EmprSeparadas) {
            escribeMes(DbSession.Db, id);
        } else {
            archivo = EmpFilePath(Txt(d.Rut), id);
            if (!CreaArchivoEmpresa(archivo, [&](const DbRef& db) { escribeMes(db, id); })) {
                archivo.clear();
                throw QsrError(kErrInternal, "no se pudo crear el archivo de la empresa");
            }
        }
        t.Commit();
    } catch (const QsrError& e) {
        if (!archivo.empty()) {
            std::error_code ec;
            fs::remove(archivo, ec);
        }
        error = e.what();
        WriteLog("Importa empresa " + FmtRut(d.Rut) + ": " + error);
        vuelve();
        return 0;
    }
    {
        const LogDeEmpresa empresa(id);
        WriteLog("Importa empresa " + FmtRut(d.Rut) + " " + TrimBlanks(d.RazonSoc) + " desde archivo, mes inicial " +
                 Txt(d.AnoMes) + ".");
    }
    vuelve();
    return id;
}

bool ActualizaEmpresa(int32_t idEmpresa, const DatosEmpresa& d) {
    try {
        DbTransaction t(DbSession.Db);
        EscribeEmpresa(idEmpresa, d);
        t.Commit();
        return true;
    } catch (const QsrError& e) {
        WriteLog("FrmEmpresa: " + std::string(e.what()) + ", empresa " + Txt(idEmpresa));
        // A commit whose answer never came is not a failure: the window
        // tells it.
        if (EsConfirmacionIncierta(e)) throw;
        return false;
    }
}

int32_t NormalizaRutEmpresas() {
    int32_t n = 0;
    struct Fila {
        int32_t id;
        std::string rut;
        std::string rutRep;
    };
    std::vector<Fila> filas;
    {
        Consulta q("SELECT idEmpresa, RUT, RutRep FROM Empresas WHERE " + SqlLike(DbSession.Db, "-", "Rut", 3) +
                   " or " + SqlLike(DbSession.Db, "-", "RutRep", 3));
        for (; !q.Eof(); q.MoveNext()) filas.push_back({q.Lng("idEmpresa"), q.Txt("RUT"), q.Txt("RutRep")});
    }
    for (const Fila& f : filas) {
        // The number ends where the dash and check digit begin.
        const std::string rut = Txt(static_cast<int64_t>(Val(StrReplace(f.rut, ".", "", vbBinaryCompare))));
        const int64_t rep = static_cast<int64_t>(Val(StrReplace(f.rutRep, ".", "", vbBinaryCompare)));
        const DbValue repVal = rep == 0 ? DbValue::Null() : DbValue(Txt(rep));
        if (ExecSql(DbSession.Db, "UPDATE Empresas SET Rut=?, RutRep=? WHERE idEmpresa=?",
                    DbParams{DbValue(rut), repVal, DbValue(f.id)}, true) > 0)
            ++n;
    }
    return n;
}

std::string SqlListaEmpresas(const SesionUsuarioRecord& usuario, int32_t rutBuscado, const std::string& nombreBuscado,
                             bool noVigentes, bool ordenRut) {
    std::string sql = "SELECT e.Rut, e.RazonSoc, e.idEmpresa FROM Empresas as e";
    if (usuario.FiltroEmpresa)
        sql += " INNER JOIN PrivEmpresa p ON e.idEmpresa = p.idEmpresa WHERE p.idUsuario=" + Txt(usuario.idUsuario);
    else
        sql += " WHERE 1=1";
    std::string cond;
    if (rutBuscado >= 0) cond += " Or e.Rut='" + Txt(rutBuscado) + "'";
    if (!TrimBlanks(nombreBuscado).empty()) cond += " or " + SqlLike(DbSession.Db, nombreBuscado, "e.RazonSoc", 3);
    if (!cond.empty()) sql += " And (1=0" + cond + " )";
    sql += noVigentes ? " And Estado<>0" : " And Estado=0";
    if (ordenRut)
        sql += " ORDER BY Right(" + SqlConcat(0, "'0000000000000000'", "e.Rut") + ", 13), e.idEmpresa";
    else
        sql += " ORDER BY e.RazonSoc, e.idEmpresa";
    return sql;
}

}  // namespace qsr
