// The data file cut short while the legal tables are open, as a full or
// failing disk may leave it: a save meets the damage at its first read, a
// look-up made before its transaction (the results a change makes stale,
// the UTM the tax brackets are rebuilt with).  The clerk's save was on its
// way all the same: the damage's box says it was not stored.
#include <filesystem>
#include <functional>
#include <string>

#include "TablasFixture.h"
#include "app/FallaArchivo.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "params/ValoresMensuales.h"
#include "payroll/TramosImpuesto.h"
#include "support/db/FinPorDano.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

TEST_F(TablasTest, ElDanoEnLaPrimeraLecturaDeUnaGrabacionDiceQueNoSeGrabo) {
    const std::string archivo = DbSession.Db->Name();
    const std::string sano = archivo + ".sano";
    DbSession.Db->Close();
    fs::copy_file(archivo, sano);
    const struct {
        const char* que;
        std::function<void()> graba;
    } casos[] = {
        {"the monthly values: the results a new UTM makes stale",
         [] {
             FilaValoresMes f;
             f.anoMes = 202405;
             f.lastDia = Dia(2024, 5, 31);
             f.estado = 'U';
             f.cambiado = true;
             f.dia = "31 Mayo";
             f.uf = 37438.91;
             f.utm = 66000;
             f.imm = 460000;
             f.imm18 = 343249;
             f.factor = 1.002;
             GrabaValoresMes(Payroll(), {f});
         }},
        {"the tax brackets rebuilt: the month's UTM", [] { UpdImpuestos(202405, -1); }},
    };
    InstalaAvisoArchivoDanado();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        fs::copy_file(sano, archivo, fs::copy_options::overwrite_existing);
        DbSession.Db = OpenDatabase(archivo);
        fs::resize_file(archivo, fs::file_size(archivo) / 2);
        Sink().Clear();
        Sink().answers = {vbYes, vbNo};
        const FinContado fin;
        // The program ends after the box; here, where it goes on, the
        // failure may go on out of the save.
        try {
            c.graba();
        } catch (const QsrError&) {
        }
        CompruebaCajaDeDano(fin, {.archivo = archivo, .perdido = true});
        DbSession.Db->Close();
    }
    FijaAvisoArchivoDanado(nullptr);
}

}  // namespace
}  // namespace qsr::test
