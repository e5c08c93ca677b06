// The monthly payroll sheet's company: seven employees in March 2024 worked
// by hand (see PlanillaMensualTest.cpp for the expected figures), two of
// them again in April 2024 (a month without UF), one in October 2013 with
// bonuses stored before their values were.
#pragma once

#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "reports/FixtureReportes.h"

namespace qsr::test {

// Base for the payroll sheet tests: SetUp stores each employee's month results, credits, bonuses
// and movements through the helpers below, and the tests read back the ids kept in the fields.
class PlanillaFixture : public ReportesTest {
protected:
    using Campos = std::initializer_list<std::pair<const char*, double>>;

    // A month result with the given columns (a NaN stores NULL), in cost
    // centre cc, with the employee's health insurer of the month.
    void Res(int32_t idEmpl, int32_t anoMes, int32_t cc, int32_t idIsapre, Campos campos) {
        // Every row gets the same FVersion (2 April 2024) and Fecha (28 March 2024); each pair in
        // campos adds one column and its value, formatted by N.
        std::string cols = "idEmpresa, idEmpl, AnoMes, idCCosto, FVersion, Fecha";
        std::string vals = E() + ", " + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", " +
                           std::to_string(cc) + ", " + std::to_string(Dia(2024, 4, 2)) + ", " +
                           std::to_string(Dia(2024, 3, 28));
        for (const auto& [c, v] : campos) {
            cols += std::string(", ") + c;
            vals += ", " + N(v);
        }
        Exec("INSERT INTO Resumen (" + cols + ") VALUES (" + vals + ")");
        // Each month result also gets a salary row in the same month and centre.
        Sueldo(idEmpl, anoMes, cc);
        // An insurer id of zero or less writes no IsapreEmp row, as for Gómez.
        if (idIsapre > 0)
            Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (" +
                 std::to_string(anoMes) + ", " + std::to_string(idEmpl) + ", " + E() + ", " +
                 std::to_string(idIsapre) + ", 0, 0, 0)");
    }
    // Desde and Hasta are always 1 to 31 March 2024, whatever month anoMes names.
    void Movimiento(int32_t idEmpl, int32_t anoMes, int32_t tipo) {
        Exec("INSERT INTO MovPersonal (IdEmpl, AnoMes, TipoMov, Desde, Hasta, IdEmpresa) VALUES (" +
             std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", " + std::to_string(tipo) + ", " +
             std::to_string(Dia(2024, 3, 1)) + ", " + std::to_string(Dia(2024, 3, 31)) + ", " + E() + ")");
    }
    // The quota goes only into ValorCuotaPs; ValorCuota is 0, the fund is 1, and there are 10
    // quotas with the first current. The kind is stored in TipoDesc.
    void Credito(int32_t idEmpl, int32_t anoMes, int32_t tipo, double cuota) {
        Exec("INSERT INTO CredCaja (IdEmpl, IdCaja, AnoMes, TipoValor, ValorCuota, ValorCuotaPs, NCuotas,"
             " CuotaActual, IdEmpresa, TipoDesc) VALUES (" +
             std::to_string(idEmpl) + ", 1, " + std::to_string(anoMes) + ", 0, 0, " + N(cuota) + ", 10, 1, " +
             E() + ", " + std::to_string(tipo) + ")");
    }
    // Only the Prestamos table gets the TipoValor column; for other tables tipoValor is ignored.
    // descrip is placed between single quotes as is.
    void Monto(const char* tabla, int32_t idEmpl, int32_t anoMes, const std::string& descrip, double monto,
               int32_t tipoValor = 0) {
        Exec(std::string("INSERT INTO ") + tabla + " (idEmpresa, idEmpl, AnoMes, Descrip, Monto" +
             (std::string(tabla) == "Prestamos" ? ", TipoValor" : "") + ") VALUES (" + E() + ", " +
             std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", '" + descrip + "', " + N(monto) +
             (std::string(tabla) == "Prestamos" ? ", " + std::to_string(tipoValor) : "") + ")");
    }
    // Every bonus is stored taxable, with Gratif, HExtra and bInverso 0; each flag is written as
    // -1 when true and 0 when false.
    void BonoP(int32_t idEmpl, int32_t anoMes, const std::string& descrip, int32_t tipoValor, double monto,
               double valor, bool semCorrida, bool proporc) {
        Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Imponible, TipoValor, Monto, Valor,"
             " SemCorrida, Gratif, HExtra, Proporc, bInverso) VALUES (" +
             E() + ", " + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", '" + descrip + "', 1, " +
             std::to_string(tipoValor) + ", " + N(monto) + ", " + N(valor) + ", " + (semCorrida ? "-1" : "0") +
             ", 0, 0, " + (proporc ? "-1" : "0") + ", 0)");
    }

    // UF rows exist only for March 2024 and October 2013, so April 2024 is a month without UF, as
    // the header says.
    void SetUp() override {
        ReportesTest::SetUp();
        adm_ = CCosto("ADM", "Administración");
        ope_ = CCosto("OPE", "Operaciones");
        afp_ = static_cast<int32_t>(Num("SELECT Min(idAFP) as N FROM AFP WHERE idAFP > 0"));
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202403, 37000, 65000, 460000, 343000)");
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (201310, 23000, 40000, 210000, 157000)");
        // Passed as a column value, this NaN makes Res store NULL.
        const double nulo = std::numeric_limits<double>::quiet_NaN();

        araya_ = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
        Exec("UPDATE Empleados SET Direc='Los Aromos', DirecNro='123', DirecDpto=' ', FNacim=" +
             std::to_string(Dia(1990, 5, 7)) + " WHERE idEmpl=" + std::to_string(araya_));
        Res(araya_, kMarzo, adm_, 1,
            {{"SueldoBase", 1'000'000}, {"TotTribut", 1'000'000}, {"TotalHaberes", 1'000'000},
             {"ImponPrev", 1'000'000}, {"AFP", 110'000}, {"Isapre", 70'000}, {"CCAF", 6'000}, {"SegCes", 6'000},
             {"SegCesEmpl", 24'000}, {"CotSisEmpr", 15'000}, {"SegAcc", 9'000}, {"Impto", 10'000},
             {"BImponImpUnic", 814'000}, {"Liquido", 804'000}, {"DiasTrabLib", 30}, {"idAFP", afp_},
             {"Regimen", 0}});
        // Two credits of kind 0 fall in the same month, so the sheet meets two quotas of one kind;
        // all quotas carry fractions.
        Credito(araya_, kMarzo, 0, 10'000.4);
        Credito(araya_, kMarzo, 0, 5'000.3);
        Credito(araya_, kMarzo, 1, 2'500.5);
        Credito(araya_, kMarzo, 4, 1'999.49);
        Credito(araya_, kMarzo, 7, 9'999);  // not a kind of the sheet
        // The second bonus repeats the first description in other letter case and is proportional.
        BonoP(araya_, kMarzo, "Bono Turno", 2, 20'000, 20'000, false, false);
        BonoP(araya_, kMarzo, "bono turno", 2, 5'000, 5'000, false, true);
        BonoP(araya_, kMarzo, "Bono Cumpleaños", 3, 1, 40'000, false, false);  // 1 UF, valued when computed
        // A loan of 2 with TipoValor 3, the unit the header calls UF; March has a UF value and
        // April, which repeats it, has none.
        Monto("Prestamos", araya_, kMarzo, "Préstamo Auto", 2, 3);
        // Two advanced cost centres across which Araya's March is split 60 and 40 percent.
        Exec("INSERT INTO CCostosAdv (IdCCostoAdv, IdEmpresa, Codigo, Descripcion) VALUES (1, " + E() +
             ", 'N', 'Proyecto Norte')");
        Exec("INSERT INTO CCostosAdv (IdCCostoAdv, IdEmpresa, Codigo, Descripcion) VALUES (2, " + E() +
             ", 'S', 'Proyecto Sur')");
        for (auto [cc, p] : {std::pair{1, 60}, std::pair{2, 40}})
            Exec("INSERT INTO EmplCCostosAdv (IdEmpresa, AnoMes, IdEmpl, IdCCostoAdv, Porcentaje) VALUES (" + E() +
                 ", 202403, " + std::to_string(araya_) + ", " + std::to_string(cc) + ", " + std::to_string(p) +
                 ")");

        // Bravo has AFP id 0 and regime 1, with savings columns but no tax.
        bravo_ = Empleado({"BRAVO", "LAGOS", "BRUNO", 22222222});
        Res(bravo_, kMarzo, ope_, 2,
            {{"SueldoBase", 1'200'000}, {"TotTribut", 1'200'000}, {"TotalHaberes", 1'200'000},
             {"ImponPrev", 1'200'000}, {"AFP", 120'000}, {"Isapre", 90'000}, {"AdicIsapre", 10'000},
             {"CCAF", 5'000}, {"APV", 1'900'000}, {"APVCEmpl", 100'000}, {"SegCesEmpl", 24'000},
             {"CotSisEmpr", 15'000}, {"SegAcc", 9'000}, {"Liquido", 900'000}, {"DiasTrabLib", 30}, {"idAFP", 0},
             {"Regimen", 1}});
        Monto("Anticipos", bravo_, kMarzo, "Anticipo Quincena", 100'000);
        BonoP(bravo_, kMarzo, "BONO TURNO", 2, 30'000, 30'000, false, false);
        Exec("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, TipoValor, Valor, Proporc) VALUES (" +
             E() + ", " + std::to_string(bravo_) + ", 202403, 'Seguro Complementario', 12000, 2, 12000, 0)");

        castro_ = Empleado({"CASTRO", "DÍAZ", "CARLA", 33333333});
        // Castro is marked Patronal and her result has no ImponPrev or Isapre column.
        Exec("UPDATE Empleados SET Patronal=-1 WHERE idEmpl=" + std::to_string(castro_));
        Res(castro_, kMarzo, adm_, 1,
            {{"SueldoBase", 2'000'000}, {"TotTribut", 2'000'000}, {"TotalHaberes", 2'000'000},
             {"AFP", 110'000}, {"CotSisEmpl", 10'000}, {"CotSisEmpr", 5'000}, {"SegAcc", 9'000},
             {"SegCesEmpl", 24'000}, {"Liquido", 1'700'000}, {"DiasTrabLib", 30}, {"idAFP", afp_}, {"Regimen", 0}});
        // The bonus type is stored first so that the administered bonus below can refer to idTBono
        // 1.
        Exec("INSERT INTO TiposBono (idTBono, idEmpresa, CodTBono, Descrip, SemCorrida, Proporc) VALUES (1, " + E() +
             ", 'AG', 'Aguinaldo', 0, 0)");
        Exec("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto, Valor) VALUES (" + E() +
             ", " + std::to_string(castro_) + ", 202403, 1, 2, 25000, 25000)");

        // Díaz is paid 15 days and carries the Law 21.227 columns next to the regular ones.
        diaz_ = Empleado({"DÍAZ", "FUENTES", "DIEGO", 44444444});
        Res(diaz_, kMarzo, ope_, 3,
            {{"SueldoBase", 500'000}, {"TotTribut", 500'000}, {"TotalHaberes", 500'000}, {"AFP", 55'000},
             {"Isapre", 35'000}, {"SegCes", 3'000}, {"SegCesEmpl", 12'000}, {"CotSisEmpr", 7'500},
             {"SegAcc", 4'500}, {"CotAfp21227", 50'000}, {"CotSis21227", 7'000}, {"CotSalud21227", 35'000},
             {"CotAcc21227", 4'000}, {"CotSCesTrab21227", 3'000}, {"CotSCesEmpr21227", 12'000},
             {"Liquido", 400'000}, {"DiasTrabLib", 15}, {"idAFP", afp_}, {"Regimen", 0}});
        Movimiento(diaz_, kMarzo, 14);  // stored first: the one the calculation took
        Movimiento(diaz_, kMarzo, 13);

        espinoza_ = Empleado({"ESPINOZA", "GÓMEZ", "ELENA", 55555555});
        Res(espinoza_, kMarzo, ope_, 1,
            {{"SueldoBase", 800'000}, {"TotTribut", 800'000}, {"TotalHaberes", 800'000}, {"AFP", 88'000},
             {"Isapre", 56'000}, {"CCAF", 4'000}, {"CotCCAF21227", 1'000}, {"SegCes", 4'800},
             {"SegCesEmpl", 19'200}, {"CotSisEmpr", 12'000}, {"SegAcc", 7'200}, {"SegAccSanna", 400},
             {"CotAfp21227", 20'000}, {"CotSis21227", 2'800}, {"CotSalud21227", 14'000}, {"CotAcc21227", 1'600},
             {"CotSCesTrab21227", 1'000}, {"CotSCesEmpr21227", 4'000}, {"Liquido", 600'000}, {"DiasTrabLib", 30},
             {"idAFP", afp_}, {"Regimen", 0}});
        Movimiento(espinoza_, kMarzo, 15);

        // The trailing true puts Fuentes on the private roll, which the last line of SetUp hides
        // by default.
        fuentes_ = Empleado({"FUENTES", "HERRERA", "FELIPE", 66666666, true});
        Res(fuentes_, kMarzo, adm_, 1,
            {{"SueldoBase", 3'000'000}, {"TotTribut", 3'000'000}, {"TotalHaberes", 3'000'000},
             {"DiasTrabLib", 30}, {"idAFP", afp_}});
        BonoP(fuentes_, kMarzo, "Bono Directorio", 2, 500'000, 500'000, false, false);

        gomez_ = Empleado({"GÓMEZ", "IBÁÑEZ", "GLORIA", 77777777});
        // Gómez has no centre and no insurer row, and a NULL base salary next to a taxable
        // 900.000.
        Res(gomez_, kMarzo, 0, 0, {{"SueldoBase", nulo}, {"TotTribut", 900'000}});

        // April, a month without UF: Araya's loan in UF and Bravo's savings.
        Res(araya_, kAbril, adm_, 1,
            {{"SueldoBase", 1'000'000}, {"TotTribut", 1'000'000}, {"TotalHaberes", 1'000'000}, {"AFP", 110'000},
             {"Isapre", 70'000}, {"DiasTrabLib", 30}, {"idAFP", afp_}, {"Regimen", 0}});
        Monto("Prestamos", araya_, kAbril, "Préstamo Auto", 2, 3);
        Res(bravo_, kAbril, ope_, 2,
            {{"SueldoBase", 1'200'000}, {"TotalHaberes", 1'200'000}, {"AFP", 120'000}, {"APV", 1'900'000},
             {"APVCEmpl", 100'000}, {"DiasTrabLib", 30}, {"Regimen", 1}});

        // October 2013: bonuses without a stored value, worked out from the
        // amount with the UF, the days and the proportion.
        Res(araya_, 201310, adm_, 1,
            {{"SueldoBase", 600'000}, {"TotalHaberes", 600'000}, {"DiasTrab", 22}, {"DiasTrabLib", 22},
             {"idAFP", afp_}, {"Regimen", 0}});
        // Every October bonus is stored with value 0, so only the amount, the UF, the days and the
        // proportion can give its value.
        BonoP(araya_, 201310, "Bono Cumpleaños", 3, 1.5, 0, false, false);
        BonoP(araya_, 201310, "Bono Semana", 2, 1'000, 0, true, false);
        BonoP(araya_, 201310, "Bono Asistencia", 2, 30'000, 0, false, true);

        // Private-roll rows stay hidden until a test grants the right.
        Payroll().usuario.RolPrivado = false;
    }

    // Year and month as yyyymm, the form AnoMes holds.
    static constexpr int32_t kMarzo = 202403;
    static constexpr int32_t kAbril = 202404;
    int32_t adm_ = 0, ope_ = 0, afp_ = 0;
    int32_t araya_ = 0, bravo_ = 0, castro_ = 0, diaz_ = 0, espinoza_ = 0, fuentes_ = 0, gomez_ = 0;
};

}  // namespace qsr::test
