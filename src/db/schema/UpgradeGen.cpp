// The common-database ladder engine (see UpgradeGen.h).
#include "db/schema/UpgradeGen.h"

#include <exception>
#include <string>

#include "common/Log.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/SchemaChanges.h"
#include "db/DbText.h"
#include "db/schema/UpgradeCodigosDT.h"

namespace qsr {

namespace {

const char kVerKey[] = "VERSIONBD";
// From this version on the version row carries the time of the last step.
constexpr int16_t kUpdFrom = 125;
// The version after the step that adds CodDT to the institution tables:
// the directorate codes are refreshed from there on only.
constexpr int16_t kConCodDT = 136;

const char kNewerText[] =
    "¡ATENCIÓN!\r\n\r\nDebe bajar la última actualización de esta aplicación, la versión de la base de "
    "datos es superior a la que soporta este programa.\r\nSi no lo hace puede dañar la información.";

const char kCodigosDTText[] =
    "No se pudieron grabar los códigos de la Dirección del Trabajo de las instituciones (A.F.P., Isapres, Cajas "
    "de Compensación, Mutuales de Seguridad, Cajas ex Régimen); se grabarán la próxima vez que se abra el "
    "programa.";

std::string EndLine(int16_t oldVersion, int16_t version) {
    return "CorrigeBaseGen: oVersion=" + std::to_string(oldVersion) + ", Version=" + std::to_string(version) +
           ", Last=" + std::to_string(kLastVersionBd);
}

}  // namespace

bool EnsureCommonIndexes(const DbRef& db) {
    const TableDef* want = FindTableDef("Impuestos");
    TableDef have;
    if (!want || !ReadTableDef(db, "Impuestos", have)) return false;
    const IndexDef* target = nullptr;
    for (const IndexDef& i : want->indexes)
        if (EqualNoCase(i.name, "ix_AnoMes")) target = &i;
    if (!target) return false;
    const IndexDef* present = nullptr;
    for (const IndexDef& i : have.indexes)
        if (EqualNoCase(i.name, target->name)) present = &i;
    bool same = present && present->fields.size() == target->fields.size() && present->unique == target->unique;
    for (size_t k = 0; same && k < target->fields.size(); ++k) same = EqualNoCase(present->fields[k], target->fields[k]);
    if (same) return false;
    DbTransaction tx(db);
    if (present) DropIndex(db, "Impuestos", target->name);
    CreateIndex(db, "Impuestos", *target);
    tx.Commit();
    return true;
}

UpgradeResult CorrigeBaseGen(const DbRef& db) { return CorrigeBaseGen(db, CommonUpgradeSteps()); }

UpgradeResult CorrigeBaseGen(const DbRef& db, const UpgradeSteps& steps) {
    UpgradeRun run(db, "Param", kVerKey, 0, kUpdFrom);
    if (!run.ReadVersion("Versión B.D.")) return run.Result(UpgradeStatus::Error);
    DbgLog("5844: CorrigeBaseGen: VersionBD=" + std::to_string(run.version));

    // A file written by a newer program is refused before anything in it
    // changes: no step, no code refresh, no program-version row.
    if (run.version > kLastVersionBd) {
        WriteLog(EndLine(run.version, run.version));
        ReportNewerFile(kNewerText);
        return run.Result(UpgradeStatus::Newer);
    }

    RunUpgradeSteps(run, steps);
    if (run.ok && run.version == kLastVersionBd) {
        try {
            if (EnsureCommonIndexes(db)) WriteLog("CorrigeBaseGen: índice de meses de los tramos de impuesto creado");
        } catch (const std::exception& e) {
            // Only reading is slower without it: the file stays usable.
            WriteLog(std::string("CorrigeBaseGen: índice de meses de los tramos de impuesto: ") + e.what());
        }
    }
    // A file the steps left without the code columns is refreshed at the
    // opening that brings them, and one whose codes did not all go in at
    // the next: neither counts as refreshed, nor the run as a success.
    const bool codigos = run.version < kConCodDT || UpdCodigosDT(db);
    WriteLog(EndLine(run.oldVersion, run.version));
    WriteProgramVersion(db, "Param", "idEmpresa=-1 AND Tipo='VERSION'");
    UpgradeResult result = run.Finished(kLastVersionBd);
    if (result.Ok() && !codigos) result.status = UpgradeStatus::StepFailed;
    // This session works without the codes that did not go in: a file made
    // now would lack them, so the clerk is told.
    if (!codigos) MsgLog(kCodigosDTText, vbExclamation);
    return result;
}

}  // namespace qsr
