// The six human-resources registers as data (see RegistroRrHhDef.h).
#include "hr/RegistroRrHhDef.h"

#include "grid/GridModel.h"

namespace qsr {

namespace {

using T = TipoColRrHh;
// Alignment shorthands for the column tables below; a ColRrHh alignment of -1 leaves the grid's
// own default.
constexpr int16_t kCentro = kAlignCenterCenter;
constexpr int16_t kDerecha = kAlignRightCenter;

// Column 2 (kRegNombre), the employee's name. It has no field because the load takes the name from
// the employee join and the save stores idEmpl instead.
ColRrHh Empleado() { return {kRegNombre, "", "Empleado", 3000, -1, T::Empleado}; }

// A right-aligned date column of ten characters, the length of dd/mm/yyyy, whose hidden day number
// sits in the next column, col + 1. For example acc::Inicio 7 keeps its day in acc::DiaInicio 8.
ColRrHh Fecha(int32_t col, const char* t1, const char* t2, int32_t ancho, const char* campo) {
    return {col, t1, t2, ancho, kDerecha, T::Fecha, campo, 10, col + 1};
}

}  // namespace

// Linear search of the described columns. The hidden code, day-number, Id and state columns have
// no entry and give nullptr, so every caller must check the result. For example acc::CodTipo 4
// gives nullptr.
const ColRrHh* RegistroRrHhDef::Col(int32_t col) const {
    for (const ColRrHh& c : cols)
        if (c.col == col) return &c;
    return nullptr;
}

// Built once, on the first call, by the lambda that initialises the function-local static; the
// reference stays valid for the rest of the program.
const RegistroRrHhDef& RegAccidenteTrab() {
    static const RegistroRrHhDef d = [] {
        using namespace acc;
        // The column count must be one past the last named column so that ColEstado() lands on the
        // state column: 16 - 1 = 15 = acc::Estado.
        RegistroRrHhDef r{RegistroRrHh::AccidenteTrab, "FrmAccidenteTrab",
                          "Antecedentes Licencia Médicas por Accidente de Trabajo", "RH_AccidenteTrabajo", 16};
        r.cols = {
            Empleado(),
            {Tipo, "Tipo", "Accidente", 900, -1, T::Lista, "TipoAccidente", 0, CodTipo, RhTiposAccidente},
            {Clasif, "Clasif.", "Accidente", 900, kCentro, T::Lista, "ClasifAccidente", 0, CodClasif,
             RhClasifAccidente},
            Fecha(Inicio, "Fecha", "Inicio Rep.", 1000, "FechaInicio"),
            Fecha(Termino, "Fecha", "Término", 1000, "FechaTermino"),
            Fecha(Alta, "Fecha", "Alta", 1000, "FechaAlta"),
            {Reposo, "Días", "Reposo", 900, kDerecha, T::Numero, "DiasReposo", 4},
            {Patologia, "", "Patología", 8000, -1, T::Texto, "Patologia", 100},
        };
        // A new row's employee cell will not open while the nearest visible row above has any of
        // these cells blank.
        r.colsCompletas = {kRegNombre, Tipo, Inicio, Termino};
        // Choosing an employee who already has another row is refused with kMsgEmpleadoRepetido.
        r.unoPorEmpleado = true;
        // In the compact layout, opened for one employee, the load adds no empty rows and the
        // employee cell stays closed.
        r.compacto = true;
        r.colLarga = Patologia;
        r.etiquetaCaja = "Patología:";
        // The \r\n pairs break the question into paragraphs. In portrait the print drops
        // Patologia; in landscape it narrows that column by 2000.
        r.preguntaImpresion =
            "Si incluye las observaciones en el listado impreso, deberá imprimir el listado con la hoja "
            "horizontal.\r\n\r\n¿Desea incluir las observaciones en la impresión del listado?";
        return r;
    }();
    return d;
}

// Twelve grid columns, so the state column is cap::Estado 11. For Horas, the -1 and {} only fill
// the code and list slots so that the aggregate reaches fmt, where Miles asks for thousands
// grouping.
const RegistroRrHhDef& RegCapacitacion() {
    static const RegistroRrHhDef d = [] {
        using namespace cap;
        RegistroRrHhDef r{RegistroRrHh::Capacitacion, "FrmCapacitacion", "Capacitación", "RH_Capacitacion", 12};
        r.cols = {
            Empleado(),
            {Desc, "", "Descripción", 3000, -1, T::Texto, "DescCurso", 50},
            {Horas, "", "Horas", 600, kDerecha, T::Numero, "Horas", 4, -1, {}, FmtNumRrHh::Miles},
            {Institucion, "", "Institución", 3000, -1, T::Texto, "Institucion", 30},
            Fecha(Inicio, "Fecha", "Inicio", 1000, "FechaInicio"),
            Fecha(Termino, "Fecha", "Término", 1000, "FechaTermino"),
            {Sence, "", "Sence", 600, kCentro, T::SiNo, "Sence"},
        };
        // Added after the employee keys of the query's ORDER BY, so it starts with a comma; within
        // one employee the rows come out by start date.
        r.ordenExtra = ", RH_Capacitacion.FechaInicio";
        r.colsCompletas = {kRegNombre, Desc, Inicio, Institucion};
        r.colLarga = Desc;
        r.etiquetaCaja = "Descripción:";
        // These date columns show kAyudaFecha as their hint.
        r.colsAyudaFecha = {Inicio, Termino};
        return r;
    }();
    return d;
}

// Ten columns, with state at exa::Estado 9. Here each hidden day column comes before its date
// (DiaExamen 4, Examen 5), so both dates are written out with their own colDato instead of using
// Fecha(), which assumes col + 1.
const RegistroRrHhDef& RegExamenMutual() {
    static const RegistroRrHhDef d = [] {
        using namespace exa;
        RegistroRrHhDef r{RegistroRrHh::ExamenMutual, "FrmExamenMutual", "Exámenes Mutual", "RH_ExamenMutual", 10};
        r.cols = {
            Empleado(),
            {Tipo, "Tipo", "Examen", 2800, -1, T::Combo, "TipoExamen", 30},
            {Examen, "Fecha", "Exámen", 1050, kDerecha, T::Fecha, "FechaExamen", 10, DiaExamen},
            {Venc, "Fecha", "Vencim.", 1050, kDerecha, T::Fecha, "FechaVenc", 10, DiaVenc},
            {Medidas, "", "Medidas de Protección", 8000, -1, T::Texto, "MedProteccion", 100},
        };
        // The period filter uses the exam date instead of the default FechaInicio; the period kind
        // stays Fecha.
        r.campoPeriodo = "FechaExamen";
        r.etiquetaDesde = "Fecha Examen desde:";
        r.colsCompletas = {kRegNombre, Tipo, Examen};
        r.unoPorEmpleado = true;
        r.compacto = true;
        r.colLarga = Medidas;
        r.etiquetaCaja = "Medidas de Protección:";
        r.colsAyudaFecha = {Examen};
        // In portrait the print narrows the name, the exam type and Medidas so that the list fits.
        r.preguntaImpresion =
            "El listado es demasiado ancho para una hoja carta vertical.\r\n\r\n¿Desea imprimirlo en hoja "
            "horizontal para mantener el ancho de las columnas?";
        return r;
    }();
    return d;
}

// Nineteen columns, with state at fam::Estado 18. Edad has no field: it is worked out from the
// birth date on load and after an edit, and it is never saved. Sexo has no coded list, so its
// items and texts come from Sexos.
const RegistroRrHhDef& RegGrupoFamiliar() {
    static const RegistroRrHhDef d = [] {
        using namespace fam;
        RegistroRrHhDef r{RegistroRrHh::GrupoFamiliar, "FrmGrupoFamiliar", "Grupo Familiar", "RH_GrupoFamiliar", 19};
        r.cols = {
            Empleado(),
            {Rut, "", "RUT Carga", 1200, kDerecha, T::Rut, "RUTCarga", 13},
            {Nombre, "", "Nombre Carga", 3000, -1, T::Texto, "NombreCarga", 50},
            Fecha(Nacim, "Fecha", "Nacim.", 1000, "FechaNacimiento"),
            {Edad, "", "Edad", 500, kDerecha, T::Edad},
            {Sexo, "", "Sexo", 500, kCentro, T::Lista, "Sexo", 0, CodSexo},
            {Parentesco, "", "Parentesco", 2000, -1, T::Combo, "Parentesco", 30},
            {Tipo, "Tipo", "Carga", 1000, -1, T::Lista, "TipoCarga", 0, CodTipo, RhTiposCarga},
            Fecha(Inicio, "Fecha", "Inicio", 1000, "FechaInicio"),
            Fecha(Termino, "Fecha", "Término", 1000, "FechaTermino"),
            {Caja, "Registrada", "Caja Comp.", 1000, kCentro, T::SiNo, "RegistroCaja"},
        };
        // Without a period, a load for all employees filters only by company and name words, so
        // the period field and label are cleared to match.
        r.periodo = PeriodoRrHh::Ninguno;
        r.campoPeriodo = nullptr;
        r.etiquetaDesde = nullptr;
        r.ordenExtra = ", RH_GrupoFamiliar.NombreCarga";
        r.colsCompletas = {kRegNombre, Rut, Nombre, Nacim, Sexo};
        r.colLarga = Nombre;
        r.etiquetaCaja = "Descripción:";
        r.colsAyudaFecha = {Nacim, Inicio, Termino};
        // Always printed in landscape, with no question; the print widths are scaled to 0.9.
        r.imprimeApaisado = true;
        return r;
    }();
    return d;
}

// Fifteen columns, with state at his::Estado 14. CCosto's code column IdCCosto 4 comes before it;
// its text comes from the CCostos join and its items from ItemsCCostosRrHh. Normas keeps its code
// in CodNormas 12.
const RegistroRrHhDef& RegHistorialEmpresa() {
    static const RegistroRrHhDef d = [] {
        using namespace his;
        RegistroRrHhDef r{RegistroRrHh::HistorialEmpresa, "FrmHistorialEmpresa", "Historial en la Empresa",
                          "RH_HistorialEmpresa", 15};
        r.cols = {
            Empleado(),
            {Obra, "", "Nombre Obra", 2600, -1, T::Combo, "NombreObra", 30},
            {CCosto, "", "Centro de Costo", 2600, -1, T::Lista, "IdCCosto", 0, IdCCosto},
            Fecha(Inicio, "Fecha", "Inicio", 1000, "FechaInicio"),
            Fecha(Termino, "Fecha", "Término", 1000, "FechaTermino"),
            {Cargo, "", "Cargo", 2400, -1, T::Combo, "Cargo", 30},
            {Causal, "Causal de", "Finiquito", 2400, -1, T::Combo, "CausalFiniquito", 50},
            {Normas, "Cumple Normas", "de Seguridad", 1800, -1, T::Lista, "CumpleNormas", 0, CodNormas,
             RhFrecuencias},
        };
        // Within one employee the rows are ordered by start date, then by work name.
        r.ordenExtra = ", RH_HistorialEmpresa.FechaInicio, RH_HistorialEmpresa.NombreObra";
        r.colsCompletas = {kRegNombre, CCosto, Inicio, Cargo};
        // The box under the grid edits the severance cause.
        r.colLarga = Causal;
        r.etiquetaCaja = "Causal Finiquito:";
        r.colsAyudaFecha = {Inicio, Termino};
        r.imprimeApaisado = true;
        return r;
    }();
    return d;
}

// Twelve columns, with state at niv::Estado 11. The two ComoEsta year columns are loaded as plain
// numbers, so 0 shows as "0", and they keep the typed text after an edit.
const RegistroRrHhDef& RegNivelEstudios() {
    static const RegistroRrHhDef d = [] {
        using namespace niv;
        RegistroRrHhDef r{RegistroRrHh::NivelEstudios, "FrmNivelEstudios", "Nivel de Estudios", "RH_NivelEstudios",
                          12};
        r.cols = {
            Empleado(),
            {Nivel, "Nivel", "Estudios", 1200, -1, T::Lista, "NivelEstudios", 0, CodNivel, RhNivelesEstudio},
            {Completo, "", "Completo", 900, kCentro, T::SiNo, "Completo"},
            {UltCurso, "Último", "Curso", 1200, -1, T::Texto, "UltCurso", 15},
            {Carrera, "", "Carrera", 3000, -1, T::Texto, "Carrera", 80},
            {Anos, "Años", "Cursados", 900, kDerecha, T::Numero, "AnosCursados", 2, -1, {}, FmtNumRrHh::ComoEsta},
            {AnoTermino, "Año", "Término", 900, kDerecha, T::Numero, "AnoTermino", 4, -1, {}, FmtNumRrHh::ComoEsta},
            {Certif, "Certif.", "Estudios", 900, kCentro, T::SiNo, "CertifEstudios"},
        };
        // A load for all employees compares desde..hasta as years against AnoTermino instead of
        // day numbers.
        r.periodo = PeriodoRrHh::Ano;
        r.campoPeriodo = "AnoTermino";
        r.etiquetaDesde = "Año término desde:";
        // Within one employee the rows keep the order in which they were entered, by record Id.
        r.ordenExtra = ", RH_NivelEstudios.Id";
        r.colsCompletas = {kRegNombre, Nivel, Completo};
        r.colLarga = Carrera;
        r.etiquetaCaja = "Carrera:";
        return r;
    }();
    return d;
}

}  // namespace qsr
