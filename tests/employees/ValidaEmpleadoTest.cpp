// The employee record's check: every refusal with its step, the control it
// leaves the focus on, its tab and its message; the warnings that let the
// save go on; the questions; and the deletion after the contract's end,
// which the check only hands back (a later refusal deletes nothing).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EmpleadosFixture.h"
#include "common/Rut.h"
#include "employees/ValidaEmpleado.h"

namespace qsr::test {
namespace {

// Every case starts from one record that passes and changes only what it tests, with the
// questions' answers queued beforehand and today's date held fixed.
class ValidaEmpleadoTest : public EmpleadosTest {
protected:
    // The values of a record that passes without a word.
    CamposValida Valido() const {
        // Each field set here is one the check reads. baseVacaTexto "15" is the lowest value
        // accepted, since "14" is refused at step 26.
        CamposValida c;
        c.d = Juan();
        c.rutTexto = FmtRut(c.d.Rut);
        c.fNacimTexto = "10 Jun 1985";
        c.baseVacaTexto = "15";
        c.posAFP = 1;
        return c;
    }
    // The sink is cleared first so that Sink().Last() and Sink().shown hold only this call's
    // messages. The answers are handed to the questions the check asks, in the order it asks them.
    // The record goes by reference because the check may rewrite it, as it trims the e-mail.
    ResultadoValida Valida(CamposValida& c, std::initializer_list<int16_t> respuestas = {}) {
        Sink().Clear();
        Sink().answers = respuestas;
        return ValidaEmpleado(Payroll(), DbSession.Db, c, Hoy());
    }
    // A fixed day, 15 May 2024, keeps the date rules stable: the ten-year birth limit, the future
    // first contribution and the expired contract.
    static int32_t Hoy() { return Dia(2024, 5, 15); }
};

// A passing record returns ok with no month to delete after and shows no message at all.
TEST_F(ValidaEmpleadoTest, RegistroValidoPasaSinMensajes) {
    CamposValida c = Valido();
    const ResultadoValida r = Valida(c);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.borrarDespuesDe, 0);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

// Each refusal is checked on four things: the step that stopped it, the control given the focus,
// the tab (-1 where none is chosen) and the start of the last message.
TEST_F(ValidaEmpleadoTest, Rechazos) {
    struct Caso {
        const char* nombre;
        std::function<void(CamposValida&)> cambia;
        std::initializer_list<int16_t> respuestas;
        int32_t paso;
        CampoFicha foco;
        int32_t tab;
        const char* mensaje;  // the start of the last message shown
    };
    // Taken once so the lambdas can capture it by value. 3649 days back is refused, while 3650
    // passes in the warnings test below.
    const int32_t hoy = Hoy();
    const Caso casos[] = {
        {"sin RUT, No", [](CamposValida& c) { c.rutTexto = ""; }, {vbNo}, 1, CampoFicha::Ninguno, -1,
         "¡Atención!. El RUT de este empleado no ha sido ingresado."},
        {"RUT con dígito errado", [](CamposValida& c) { c.rutTexto = "12.345.678-0"; }, {}, 2, CampoFicha::Rut, -1,
         "El Rut ingresado es inválido."},
        {"RUT que no es RUT", [](CamposValida& c) { c.rutTexto = "abc"; }, {}, 2, CampoFicha::Rut, -1,
         "El Rut ingresado es inválido."},
        {"nombre corto", [](CamposValida& c) { c.d.Nombres = "J"; }, {}, 3, CampoFicha::Nombre, -1,
         "El largo de Nombre debe ser mayor o igual que 2."},
        {"apellido con número", [](CamposValida& c) { c.d.ApPaterno = "1Pérez"; }, {}, 4, CampoFicha::ApPaterno, -1,
         "El primer caracter de Apellido Paterno debe ser alfabético."},
        {"chileno sin segundo apellido", [](CamposValida& c) { c.d.ApMaterno = ""; }, {}, 5, CampoFicha::ApMaterno, -1,
         "El largo de Apellido Materno"},
        {"sin sexo", [](CamposValida& c) { c.d.Sexo = -1; }, {}, 6, CampoFicha::Sexo, -1, "Debe seleccionar el sexo."},
        {"sin nacionalidad", [](CamposValida& c) { c.d.Nacional = -1; }, {}, 7, CampoFicha::Nacionalidad, -1,
         "Debe seleccionar la nacionalidad."},
        {"sin inicio", [](CamposValida& c) { c.d.FIngreso = 0; }, {}, 8, CampoFicha::FIngreso, -1,
         "Debe ingresar la fecha de inicio del contrato."},
        {"fijo sin término", [](CamposValida& c) { c.d.Indefinido = 0; }, {}, 9, CampoFicha::FTermino, -1,
         "Si no tiene término indefinido y no es Por Proyecto"},
        {"término antes del inicio", [](CamposValida& c) { c.d.FTermino = Dia(2020, 1, 1); }, {}, 9,
         CampoFicha::FTermino, -1, "La fecha de inicio del contrato no puede ser posterior a la fecha de término."},
        {"sin nacimiento", [](CamposValida& c) { c.fNacimTexto = " "; }, {}, 11, CampoFicha::FNacim, -1,
         "Debe ingresar la fecha de nacimiento."},
        {"menor de diez años", [hoy](CamposValida& c) { c.d.FNacim = hoy - 3649; }, {}, 12, CampoFicha::FNacim, -1,
         "Fecha de nacimiento inválida."},
        {"primera cotización futura", [hoy](CamposValida& c) { c.d.FIngAFP = hoy + 1; }, {}, 13, CampoFicha::FIngAFP,
         -1, "Fecha de primera cotización inválida."},
        {"sin cargo", [](CamposValida& c) { c.d.Cargo = " "; }, {}, 14, CampoFicha::Cargo, -1, "Debe ingresar el cargo"},
        {"sindicato sin fecha", [](CamposValida& c) { c.posSindic = 1; }, {}, 15, CampoFicha::FDesdeSindic, -1,
         "Debe ingresar la fecha de ingreso al sindicato."},
        {"sin salud", [](CamposValida& c) { c.d.idIsapre = -1; }, {}, 16, CampoFicha::Isapre, 0,
         "Debe seleccionar una Isapre o FONASA."},
        {"sin AFP", [](CamposValida& c) { c.posAFP = 0; }, {}, 16, CampoFicha::AFP, 0,
         "Debe seleccionar una AFP o puede seleccionar '(sin AFP)' si está pensionado o si tiene más de 65 años."},
        {"pensionado sin nada elegido",
         [](CamposValida& c) {
             // posAFP -1 means nothing chosen. With Pensionado and Sexo 1, the message names 60
             // years instead of the 65 of the plain "sin AFP" case.
             c.posAFP = -1;
             c.d.Pensionado = true;
             c.d.Sexo = 1;
         },
         {}, 16, CampoFicha::AFP, 0, "Debe seleccionar una AFP o puede seleccionar '(sin AFP)' si está pensionado o si "
                                      "tiene más de 60 años."},
        {"régimen antiguo sin ex-caja",
         [](CamposValida& c) {
             // With Regimen 1, empty health and AFP choices do not stop the check at step 16; it
             // goes on to ask for the ex-caja at step 17.
             c.d.Regimen = 1;
             c.d.idIsapre = -1;
             c.posAFP = -1;
         },
         {}, 17, CampoFicha::ExCaja, 0, "Debe seleccionar una Ex-Caja Régimen."},
        {"sin seguro de cesantía", [](CamposValida& c) { c.d.ConSegCes = -1; }, {}, 18, CampoFicha::SegCes, 1,
         "Seleccione una opción para el Seguro de Cesantía."},
        {"más de 11 años sin tenerlos", [](CamposValida& c) { c.d.ConSegCes = 7; }, {}, 19, CampoFicha::Ninguno, -1,
         "El empleado no tiene más de 11 años cotizando en esta empresa"},
        {"sin AFP recaudadora",
         [](CamposValida& c) {
             // posAFP 0 alone is refused at step 16. With Nacional 2 it passes that step and is
             // stopped at step 20 for want of a receiving AFP.
             c.d.Nacional = 2;
             c.posAFP = 0;
         },
         {}, 20, CampoFicha::AFPRec, 1, "Debe seleccionar una AFP Recepcionadora del Seguro de Cesantía"},
        {"patronal con seguro, No",
         [](CamposValida& c) {
             // The Patronal flag alone is not enough to raise the question; patronalClick must
             // also be set. Answering No refuses the record.
             c.d.Patronal = true;
             c.patronalClick = true;
         },
         {vbNo}, 20, CampoFicha::Ninguno, -1, "Sueldo Patronal indica que es dueño o socio"},
        {"pensionado con seguro, No", [](CamposValida& c) { c.d.Pensionado = true; }, {vbNo}, 20, CampoFicha::Ninguno,
         -1, "Un trabajador pensionado no puede estar acogido a Seguro de Cesantía."},
        {"agrícola y profesor",
         [](CamposValida& c) {
             // Each flag passes on its own; only the two together are refused, with no focus and
             // no tab.
             c.agricola = true;
             c.profesor = true;
         },
         {}, 21, CampoFicha::Ninguno, -1, "No puede marcar Agrícola y Profesor simultaneamente."},
        {"afiliado voluntario incompleto",
         [](CamposValida& c) {
             // The RUT and first names are given, but the maternal surname is not, so the focus
             // goes to that control on tab 3.
             c.d.AfVolActivo = true;
             c.rutAfVolTexto = "11.111.111-1";
             c.d.NombresAfVol = "Ana";
         },
         {}, 22, CampoFicha::ApMaternoAfVol, 3, "Falta completar los datos del Afiliado Voluntario"},
        {"mail inválido", [](CamposValida& c) { c.d.email = "juan.correo.cl"; }, {}, 24, CampoFicha::Ninguno, -1,
         "El mail del trabajador es inválido."},
        {"base de vacaciones baja", [](CamposValida& c) { c.baseVacaTexto = "14"; }, {}, 26, CampoFicha::BaseVaca, -1,
         "La base de vacaciones no puede ser menos de 15 días al año."},
    };
    // A fresh record for each case keeps one case's change from leaking into the next.
    for (const Caso& k : casos) {
        CamposValida c = Valido();
        k.cambia(c);
        const ResultadoValida r = Valida(c, k.respuestas);
        EXPECT_FALSE(r.ok) << k.nombre;
        EXPECT_EQ(r.paso, k.paso) << k.nombre;
        EXPECT_EQ(r.foco, k.foco) << k.nombre;
        EXPECT_EQ(r.tab, k.tab) << k.nombre;
        // rfind from position 0 matches only a prefix, so a message may continue past the text in
        // the table.
        EXPECT_EQ(Sink().Last().rfind(k.mensaje, 0), 0u) << k.nombre << ": " << Sink().Last();
    }
}

// A second employee with the same RUT is allowed when its code differs. The code comparison
// ignores case, so "a1" clashes with the saved "A1".
TEST_F(ValidaEmpleadoTest, RutRepetidoSoloConElMismoCodigo) {
    DatosEmpleado otro = Juan();
    otro.Nombres = "Juana";
    otro.Codigo = "A1";
    Graba(otro);
    CamposValida c = Valido();
    EXPECT_TRUE(Valida(c).ok);  // another code: a parallel contract
    c.d.Codigo = "a1";
    const ResultadoValida r = Valida(c);
    EXPECT_EQ(r.paso, 2);
    EXPECT_EQ(Sink().Last(), "Ya existe otro empleado con el mismo RUT y código (Pérez Soto, Juana (A1)).\r\n"
                             "Si es la misma persona, puede utilizar el código para diferenciarlos.");
    // The employee itself is not another.
    c.d.idEmpl = static_cast<int32_t>(Num("SELECT idEmpl as N FROM Empleados"));
    // With idEmpl set to the saved row's id, the duplicate search does not count the record
    // against itself.
    EXPECT_TRUE(Valida(c).ok);
    // Without a RUT, on the user's word, the search does not run.
    CamposValida sinRut = Valido();
    // An empty RUT asks a question; answering Yes lets the record pass and skips the duplicate
    // search.
    sinRut.rutTexto = "";
    EXPECT_TRUE(Valida(sinRut, {vbYes}).ok);
}

// Each case must pass and show exactly the listed messages in order. An empty list means no
// message at all.
TEST_F(ValidaEmpleadoTest, AvisosQueNoDetienen) {
    struct Caso {
        const char* nombre;
        std::function<void(CamposValida&)> cambia;
        std::vector<std::string> mensajes;  // the start of each message, in order
    };
    const int32_t hoy = Hoy();
    const Caso casos[] = {
        {"fijo de 365 días",
         [](CamposValida& c) {
             // From 1 Jan 2024, 365 days later is 31 Dec 2024 and raises no warning, while 366
             // days, reaching 1 Jan 2025, does.
             c.d.Indefinido = 0;
             c.d.FIngreso = Dia(2024, 1, 1);
             c.d.FTermino = Dia(2024, 1, 1) + 365;
         },
         {}},
        {"fijo de 366 días",
         [](CamposValida& c) {
             c.d.Indefinido = 0;
             c.d.FIngreso = Dia(2024, 1, 1);
             c.d.FTermino = Dia(2024, 1, 1) + 366;
         },
         {"El contrato fijo no debería tener una duración de más de un año"}},
        {"por proyecto sin término", [](CamposValida& c) { c.d.Indefinido = 2; },
         {"El Contrato por Proyecto o Faena no requiere fecha de término"}},
        {"vigente con contrato vencido", [](CamposValida& c) { c.d.FTermino = Dia(2024, 4, 30); },
         {"Este empleado está marcado como Vigente pero su contrato ya expiró."}},
        {"nacido hace justo diez años", [hoy](CamposValida& c) { c.d.FNacim = hoy - 3650; }, {}},
        {"extranjero sin segundo apellido",
         [](CamposValida& c) {
             // A foreigner's empty maternal surname raises nothing unless apMaternoCambiado is
             // set, as it is below.
             c.d.Nacional = 1;
             c.d.ApMaterno = "";
         },
         {}},
        {"1,11 % con seguro", [](CamposValida& c) { c.tasaIndemTexto = "1,11"; },
         {"Desde la remunueración de octubre 2020"}},
        {"1,11 % sin seguro", [](CamposValida& c) {
             // With ConSegCes 6 the expected rate range is [4,11%; 8,33%], so 1,11 warns. With
             // unemployment insurance, 1,11 warns only about October 2020, and 6 falls outside
             // [1,11%; 5,33%].
             c.tasaIndemTexto = "1,11";
             c.d.ConSegCes = 6;
         },
         {"La tasa indemnización a todo evento debería estar en el rango\r\n[4,11% ; 8,33%]."}},
        {"6 % con seguro", [](CamposValida& c) { c.tasaIndemTexto = "6"; },
         {"La tasa indemnización a todo evento debería estar en el siguiente rango:\r\n[1,11% ; 5,33%]"}},
        {"casa particular con seguro y 1,11 %",
         [](CamposValida& c) {
             // Both warnings come in order: the rate note first, then the domestic-worker advice.
             c.casaParticular = true;
             c.tasaIndemTexto = "1,11";
         },
         {"Desde la remunueración de octubre 2020",
          "Si seleccionó Trabajador de Casa Particular debería seleccionar 'Otros Sin Seguro de Cesantía' y 1,11%"}},
    };
    for (const Caso& k : casos) {
        CamposValida c = Valido();
        k.cambia(c);
        EXPECT_TRUE(Valida(c).ok) << k.nombre << ": " << Sink().Last();
        // ASSERT stops the test when the count differs, so the loop below never indexes past the
        // messages shown.
        ASSERT_EQ(Sink().shown.size(), k.mensajes.size()) << k.nombre << ": " << Sink().Last();
        for (size_t i = 0; i < k.mensajes.size(); ++i)
            EXPECT_EQ(Sink().shown[i].text.rfind(k.mensajes[i], 0), 0u) << k.nombre << ": " << Sink().shown[i].text;
    }

    // The foreigner is asked when he typed the short surname, and may keep it.
    CamposValida f = Valido();
    f.d.Nacional = 1;
    f.d.ApMaterno = "";
    // With the flag set the check asks a question: Yes keeps the short surname and passes, No
    // refuses the record.
    f.apMaternoCambiado = true;
    EXPECT_TRUE(Valida(f, {vbYes}).ok);
    EXPECT_FALSE(Valida(f, {vbNo}).ok);
}

// Salary rows of May, June and July exist, so a deletion after May would remove two of them. The
// check only reports that month and leaves the rows in place.
TEST_F(ValidaEmpleadoTest, BajaSoloSeEntregaAlGrabar) {
    const int32_t id = Graba(Juan());
    for (int32_t m : {202405, 202406, 202407}) Sueldo(id, m);
    CamposValida c = Valido();
    c.d.idEmpl = id;
    c.d.Activo = false;
    // Inactive with the contract ending on 31 May 2024, which lies before today, so the check
    // offers to delete what follows.
    c.d.FTermino = Dia(2024, 5, 31);

    // Yes to the deletion, then a refusal at the e-mail: nothing deleted.
    c.d.email = "malo";
    // The Yes is spent on the deletion question, but the bad e-mail refuses the record at step 24
    // and no month is handed back.
    ResultadoValida r = Valida(c, {vbYes});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.paso, 24);
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + std::to_string(id)), 3);

    // Yes and a record that passes: the month after which the save deletes.
    c.d.email = "  juan@correo.cl ";
    // The check trims the e-mail's spaces in c itself and returns 202405, the month of FTermino,
    // after which the save deletes. All three rows are still there afterwards.
    r = Valida(c, {vbYes});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.borrarDespuesDe, 202405);
    EXPECT_EQ(c.d.email, "juan@correo.cl");
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + std::to_string(id)), 3);
    // No: nothing to delete.
    r = Valida(c, {vbNo});
    // Answering No still passes the record but gives back 0, so the save deletes nothing.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.borrarDespuesDe, 0);
}

}  // namespace
}  // namespace qsr::test
