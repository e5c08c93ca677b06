// The human-resources tables of the company catalogue, column by column and
// index by index, and the three payroll columns that come with them.
#include <gtest/gtest.h>

#include <string>

#include "db/schema/Catalogue.h"

namespace qsr {
namespace {

// Maps a field to the short label used in the expected strings. A Long with autoIncrement reads
// "Auto", and a Text carries its size, so a 100-character Text is "Text100". Any other JetType
// reads "?", so an unexpected type makes the comparison fail instead of being skipped.
std::string Tipo(const FieldDef& f) {
    switch (f.type) {
        case JetType::Long: return f.autoIncrement ? "Auto" : "Long";
        case JetType::Integer: return "Integer";
        case JetType::Byte: return "Byte";
        case JetType::Boolean: return "YesNo";
        case JetType::Text: return "Text" + std::to_string(f.size);
        default: return "?";
    }
}

// "Name Type[=default]" for each column, in order, separated by ", ".
std::string Columnas(const TableDef& t) {
    std::string s;
    for (const FieldDef& f : t.fields) {
        if (!s.empty()) s += ", ";
        s += f.name + " " + Tipo(f);
        // The "=default" part is added only for a non-empty default. TipoVisa with default "0"
        // reads "TipoVisa Byte=0", while IdEmpl with no default reads "IdEmpl Long".
        if (!f.defaultValue.empty()) s += "=" + f.defaultValue;
    }
    return s;
}

// Renders each index as "name [PK|UNIQUE] (field,field)", with indexes joined by "; ". Primary is
// tested first, so an index that is both reads only "PK". Example: "EmpEmpl UNIQUE
// (IdEmpresa,IdEmpl)". Indexes and their fields keep their stored order, so order is checked too.
std::string Indices(const TableDef& t) {
    std::string s;
    for (const IndexDef& ix : t.indexes) {
        if (!s.empty()) s += "; ";
        s += ix.name + (ix.primary ? " PK" : ix.unique ? " UNIQUE" : "") + " (";
        for (size_t i = 0; i < ix.fields.size(); ++i) s += (i ? "," : "") + ix.fields[i];
        s += ")";
    }
    return s;
}

// Each of the eight tables must live in the company file and match its expected column and index
// strings exactly, order included.
TEST(TablasRrHh, ColumnasEIndicesDeLasOchoTablas) {
    struct Caso {
        const char* tabla;
        const char* columnas;
        const char* indices;
    };
    const Caso casos[] = {
        {"RH_AdicEmpl",
         "Id Auto, IdEmpl Long, IdEmpresa Long, EstadoCivil Byte, NroCalzado Byte, TallaRopa Byte, "
         "GrupoSangre Byte, Alergico Byte, PersonalDestacado Byte, Obs Text100, TipoVisa Byte=0, "
         "Pais Text25, Pasaporte Text15, idPais Integer=0",
         "IdAdicEmpl PK (Id); EmpEmpl UNIQUE (IdEmpresa,IdEmpl)"},
        {"RH_AntecedConducir",
         "Id Auto, IdEmpl Long, IdEmpresa Long, TipoLicencia Byte, Municipalidad Text30, FechaUltControl Long, "
         "FechaVencim Long, Restricciones Text100, HojaVidaConducir Byte",
         "IdAntecedConducir PK (Id); EmpEmpl UNIQUE (IdEmpresa,IdEmpl)"},
        {"RH_AccidenteTrabajo",
         "Id Auto, IdEmpl Long, IdEmpresa Long, TipoAccidente Byte, Patologia Text100, ClasifAccidente Byte, "
         "FechaInicio Long, FechaTermino Long, FechaAlta Long, DiasReposo Integer",
         "IdAccidenteTrabajo PK (Id); EmpEmpl (IdEmpresa,IdEmpl)"},
        {"RH_ExamenMutual",
         "Id Auto, IdEmpl Long, IdEmpresa Long, TipoExamen Text30, FechaExamen Long, MedProteccion Text100, "
         "FechaVenc Long=0",
         "IdExamenMutual PK (Id); EmpEmpl (IdEmpresa,IdEmpl)"},
        {"RH_NivelEstudios",
         "Id Auto, IdEmpl Long, IdEmpresa Long, NivelEstudios Byte, Completo Byte, UltCurso Text15, "
         "Carrera Text80, AnosCursados Byte, CertifEstudios Byte, AnoTermino Integer",
         "IdNivelEstudios PK (Id); EmpEmpl (IdEmpresa,IdEmpl)"},
        {"RH_HistorialEmpresa",
         "Id Auto, IdEmpl Long, IdEmpresa Long, NombreObra Text30, IdCCosto Long, FechaInicio Long, "
         "FechaTermino Long, Cargo Text30, CausalFiniquito Text50, CumpleNormas Byte",
         "IdHistorialEmpresa PK (Id); EmpEmpl (IdEmpresa,IdEmpl)"},
        {"RH_Capacitacion",
         "Id Auto, IdEmpl Long, IdEmpresa Long, DescCurso Text50, Horas Integer, Institucion Text30, "
         "FechaInicio Long, FechaTermino Long, Sence Byte",
         "IdCapacitacion PK (Id); EmpEmpl (IdEmpresa,IdEmpl)"},
        {"RH_GrupoFamiliar",
         "Id Auto, IdEmpl Long, IdEmpresa Long, RUTCarga Text12, NombreCarga Text50, FechaNacimiento Long, "
         "Sexo Byte, Parentesco Text30, TipoCarga Byte, FechaInicio Long, FechaTermino Long, RegistroCaja Byte",
         "IdGrupoFamiliar PK (Id); EmpEmpl (IdEmpresa,IdEmpl)"},
    };
    for (const Caso& c : casos) {
        const TableDef* t = FindTableDef(c.tabla);
        // ASSERT ends the test at the first missing table, because the lines below dereference t;
        // the streamed name says which table it was.
        ASSERT_NE(t, nullptr) << c.tabla;
        EXPECT_EQ(t->file, DbFileKind::Company) << c.tabla;
        EXPECT_EQ(Columnas(*t), c.columnas) << c.tabla;
        EXPECT_EQ(Indices(*t), c.indices) << c.tabla;
    }
}

// Only the presence and JetType of each payroll column are checked, not its position, size or
// default.
TEST(TablasRrHh, ColumnasDeRemuneraciones) {
    struct Caso {
        const char* tabla;
        const char* columna;
        JetType tipo;
    };
    const Caso casos[] = {
        {"Bonos", "bInverso", JetType::Byte},
        {"Sueldos", "LiquidoEsp", JetType::Long},
        {"Sueldos", "LiquidoObt", JetType::Long},
    };
    for (const Caso& c : casos) {
        const TableDef* t = FindTableDef(c.tabla);
        ASSERT_NE(t, nullptr) << c.tabla;
        const FieldDef* hallado = nullptr;
        // The loop keeps scanning after a match, so with duplicate names the last field found is
        // the one checked.
        for (const FieldDef& f : t->fields)
            if (f.name == c.columna) hallado = &f;
        ASSERT_NE(hallado, nullptr) << c.tabla << "." << c.columna;
        EXPECT_EQ(hallado->type, c.tipo) << c.tabla << "." << c.columna;
    }
}

}  // namespace
}  // namespace qsr
