// The data file cut short while the program has it open, as a full or
// failing disk may leave it: a save or a run of the company meets the
// damage at its first read, a check or a look-up made before its
// transaction (the re-liquidation's row, the next month's values of a
// close, a new company's RUT).  It was on its way all the same: the
// damage's box says it was not stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "StoreEmpresaPrueba.h"
#include "app/AppState.h"
#include "app/FallaArchivo.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "payroll/EmpresaMantCierre.h"
#include "payroll/EmpresaMantDatos.h"
#include "payroll/Privilegios.h"
#include "payroll/Reliquidacion.h"
#include "support/db/FinPorDano.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

TEST_F(EmpresaPrueba, ElDanoEnLaPrimeraLecturaDeUnaGrabacionDiceQueNoSeGrabo) {
    if (OnServer()) GTEST_SKIP() << "a server database is no file to be cut";
    ctx.empresa.AnoMes = 202404;
    ctx.usuario.Privilegios = kPrivSuperusuario;
    Mes(202404);
    Empleado(1);
    Sueldo(1, 202404);
    Exec("INSERT INTO Reliquidacion (idReliq, idEmpresa, idEmpl, AnoMes, Monto, AnoMesInicio, AnoMesTermino, ImpTrib) "
         "VALUES (1, 1, 1, 202404, 100000, 202401, 202403, 1)");
    const std::string archivo = DbSession.Db->Name();
    const std::string sano = archivo + ".sano";
    DbSession.Db->Close();
    fs::copy_file(archivo, sano);
    PayrollContext& c = ctx;
    const struct {
        const char* que;
        std::function<void()> graba;
    } casos[] = {
        {"a re-liquidation: its row", [&c] { CalcReliquidacion(c, 1, 1, true, "Juan"); }},
        {"a close of the month: the next month's values", [&c] { CierreMes(c); }},
        {"a new company: its RUT",
         [] {
             DatosEmpresa d;
             d.Rut = 76543210;
             d.RazonSoc = "NUEVA LTDA.";
             d.AnoMes = 202404;
             CreaEmpresa(d, {});
         }},
    };
    InstalaAvisoArchivoDanado();
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        fs::copy_file(sano, archivo, fs::copy_options::overwrite_existing);
        DbSession.Db = OpenDatabase(archivo);
        fs::resize_file(archivo, fs::file_size(archivo) / 2);
        Sink().Clear();
        Sink().answers = {vbYes, vbYes};
        const FinContado fin;
        // The program ends after the box; here, where it goes on, the
        // failure may go on out of the save.
        try {
            k.graba();
        } catch (const QsrError&) {
        }
        // The damage's box, after the close's question when there is one.
        EXPECT_EQ(fin.veces, 1);
        ASSERT_GE(fin.cajas, 1u);
        const std::string caja = Sink().shown[fin.cajas - 1].text;
        EXPECT_EQ(caja.rfind("El archivo de datos está dañado:\r\n" + archivo + "\r\n", 0), 0u) << caja;
        EXPECT_NE(caja.find("no se completó y no se grabó"), std::string::npos) << caja;
        DbSession.Db->Close();
    }
    FijaAvisoArchivoDanado(nullptr);
}

}  // namespace
}  // namespace qsr::test
