// Field titles of the Caja Los Andes files (see AndesTitulos.h).
#include "filings/AndesTitulos.h"

#include <array>
#include <mutex>

namespace qsr {

namespace {

// Titles of the remuneration file in field order; the array's bound is kAndesCamposRemu, so
// Arreglo turns it into a vector of kAndesCamposRemu + 1 entries.
constexpr const char* kRemu[kAndesCamposRemu] = {
    "Mes", "RUT", "Nombres", "Apellidos", "Sexo", "Cód. Sucursal", "Cód. AFP", "Cód. Isapre", "Número FUN",
    "Cód. Ex Caja Reg.", "Cód. Reg. Impositivo", "Tramo Asignación Familiar", "Nº Cargas Simples",
    "Nº Cargas Inválidas", "Nº Cargas Maternales", "Días Trabajados", "Código Movimiento Personal",
    "Fecha de Inicio", "Fecha de Termino", "R.U.T Pagador Subsidio", "Total Haberes Tributables",
    "Remuneración Imponible", "Asig. Familiar CCAF / INP simple", "Asignación Familiar Retroactiva",
    "Reintegro Asignación Familiar", "Cotización Obligatoria Salud", "Porcentaje Ley 18566",
    "Bonificación Ley 18566", "Cotización Pactada Salud", "Cotización Adicional Salud",
    "Cotización Obligatoria Previsional", "Cotización Voluntaria Previsional", "Cuenta ahorro voluntario AFP",
    "Afecto a Impuesto", "Impuesto Único", "Bonificación Ley 15386", "Fondo Desahucio INP", "Otros Aportes INP",
    "Créditos Personales CCAF", "Convenios Dentales CCAF", "Programa Ahorro Leasing", "Seguro de Vida CCAF",
    "Serv.Legales Prepagados", "Código Dato Usuario", "Renta Imponible Seguro de Cesantía",
    "Aporte Trabajador Seg. Cesantía", "Aporte Empleador Seg. Cesantía", "Renta Imponible Fondo Desahucio INP",
    "Asig. Fam. Inválida", "Asig. Fam. Maternal", "Tramo de Asig. Fam. Retroactiva",
    "Nº Carg. Fam. Simples Retroactiva", "Nº Carg. Fam. Invalidez Retroactiva", "Cód. Adm.Fondo de Cesantía",
    "Cargas Fam.Mat.Retroactiva", "Fecha de Inicio Retroactiva", "Fecha de Término Retroactiva",
    "Días Trabajados Retroactiva", "Tipo de Reintegro", "Tramo Asig.Fam.Cargas Reintegro",
    "Nº Cargas Fam. Simples Reintegro", "Nº Cargas Fam. Invalidez Reintegro", "Nº Cargas Fam. Maternal Reintegro",
    "Fecha de Inicio Reintegro", "Fecha de Termino Reintegro", "Días Trabajado Reintegro", "Aporte Servicio Medico",
    "Crédito Servicio Medico", "Nacionalidad", "Tipo de Contrato", "Remuneración Imponible AFP",
    "S.I.S. Aporte Empleador",
};

// Titles of the agreed-deposit file in field order; once Arreglo adds the empty slot 0,
// kDepConv[3] ("Depósito Convenido") becomes index 4, the file's fourth field.
constexpr const char* kDepConv[kAndesCamposDepConv] = {
    "Mes", "RUT", "Remuneración Imponible", "Depósito Convenido", "Tipo Reg. PRevisional", "Tasa Pactada",
    "Aporte Indemización", "Fecha Inicio", "Fecha Término", "N° período depos", "Nombres", "Apellidos", "Sexo",
    "Código Isapre", "Código APV", "Código ExCaja Prev", "Código Regimen Impos", "Código Sucursal",
    "Código Dato Usuario", "Rem. Imp. Cot. Vol.Dep.Conv, APV", "Cotización voluntaria APV (monto)",
    "Código Forma de Pago", "APV Tasa Pactada", "APV Pactado UF", "Código AFP (Reg. Previsión)",
    "Beneficio Tributario",
};

// Titles of the collective voluntary savings file, bound by kAndesCamposApvc.
constexpr const char* kApvc[kAndesCamposApvc] = {
    "Mes", "RUT", "Nombres", "Apellidos", "Sexo", "Código Sucursal", "Código Entidad", "Remuneración Imponible",
    "Aporte Empleador", "Aporte Trabajador", "N° contrato", "Código Mov. Personal", "Fecha Inicio",
    "Fecha Término", "RUT Entidad Pagadora", "Código Dato Usuario", "Beneficio Tributario",
};

// One title vector per ArchivoAndes value, indexed by the enum's underlying value (Remuneraciones
// 0, DepConvenidos 1, Apvc 2).
std::array<std::vector<std::string>, 3> gTitulos;
// Guards the single fill, so concurrent first callers neither fill twice nor read a half-filled
// vector.
std::once_flag gLlenos;

// Copies a title array into a 1-based vector; N comes from the array's bound, so 17 titles give a
// vector of 18 with slot 0 empty.
template <size_t N>
std::vector<std::string> Arreglo(const char* const (&titulos)[N]) {
    std::vector<std::string> v;
    // Room for the N titles plus slot 0, so the fill never reallocates.
    v.reserve(N + 1);
    v.emplace_back();  // index 0 is not a field
    for (const char* t : titulos) v.emplace_back(t);
    return v;
}

}  // namespace

// May be called any number of times: only the first call runs the lambda, and later callers wait
// for it to finish or return at once.
void InitAndesTitulos() {
    std::call_once(gLlenos, [] {
        // These indices must follow ArchivoAndes's declaration order, because AndesTitulos casts
        // the enum straight to the index.
        gTitulos[0] = Arreglo(kRemu);
        gTitulos[1] = Arreglo(kDepConv);
        gTitulos[2] = Arreglo(kApvc);
    });
}

// The reference points into the static table, which is filled once and never changed afterwards,
// so it stays valid for the program's life.
const std::vector<std::string>& AndesTitulos(ArchivoAndes archivo) {
    // Fills the titles when the start-up hook has not run yet.
    InitAndesTitulos();
    return gTitulos[static_cast<size_t>(archivo)];
}

}  // namespace qsr
