// Internal to the contribution files (GenPrevired.h, GenReliqPrevired.h): the
// monthly generator's state for one run and one worker, shared by the run
// (GenPrevired.cpp) and the field steps (PreviredCamposTrab.cpp,
// PreviredCamposInst.cpp), and what the differences file shares with it.  No
// other module includes it.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/Msg.h"
#include "db/Recordset.h"
#include "filings/GenPrevired.h"
#include "filings/PreviredRecord.h"
#include "payroll/MesEmpr.h"
#include "payroll/RegLiquidacion.h"

namespace qsr {

struct PayrollContext;

namespace prev {

// Boxes with one button shown while the run lasts are kept as the run's
// notices; every box still reaches the sink that was in place.
class RegistroAvisos : public MsgSink {
public:
    explicit RegistroAvisos(std::vector<Aviso>& avisos) : avisos_(avisos), anterior_(GetMsgSink()) {
        SetMsgSink(this);
    }
    ~RegistroAvisos() override { SetMsgSink(&anterior_); }
    RegistroAvisos(const RegistroAvisos&) = delete;
    RegistroAvisos& operator=(const RegistroAvisos&) = delete;

    void Beep(int32_t kind) override { anterior_.Beep(kind); }
    int16_t Show(const std::string& text, int32_t style) override {
        if ((style & 7) == vbOKOnly) avisos_.push_back({static_cast<TipoAviso>(style & 112), text});
        return anterior_.Show(text, style);
    }

private:
    std::vector<Aviso>& avisos_;
    MsgSink& anterior_;
};

// The month's selection from the FROM on: each stored payslip of the
// payroll book with its month result, worker, health insurer, snapshot,
// AFPs, cost centre, former-regime fund and the Law 21.227 movements read
// from movs21227 (a table or a parenthesised query, joined as qm); the
// company and month as five bound values, then the cost-centre filter.
std::string SqlDesdeMes(const PayrollContext& ctx, int32_t idCCosto, const std::string& movs21227);

// One run of a contribution file, its notices kept as RegistroAvisos does.
// A failure outside a worker (a query of the run) writes no file and keeps
// the previous one: it is logged under quien and told with mensaje.
ResultadoArchivo CorreArchivo(const char* quien, const std::string& mensaje,
                              const std::function<void(ResultadoArchivo& res)>& corre);

// The month's folder of the file, made only once there is a file to write
// in it: a run with nothing to write leaves no empty folder behind.  False
// after telling why it could not be made.
bool CreaCarpetaArchivo(const OpcionesPrevired& op);

// The closing messages of a month's file: the Law 21.227 advice, the
// workers left out, no payslips to declare, or where the file was written.
// avisaSinLineas adds the notice for a file in which no worker stayed.
void MensajesFinalesMes(const ResultadoArchivo& res, bool avisaSinLineas,
                        const std::function<void(TipoAviso tipo, const std::string& texto)>& avisa);

// How a worker ends: written, left out by a check, or excluded by the
// user's answer (not counted at all).
enum class FinTrabajador { Valido, Invalido, Excluido };

class GenPrev {
public:
    GenPrev(PayrollContext& ctx, const OpcionesPrevired& op, ObservacionesSink& obs, ResultadoArchivo& res);
    void Corre();

    // ---- field steps, in file order (PreviredCamposTrab.cpp) ----
    void CampoRut();            // 1, 2
    void CamposNombre();        // 3 to 5
    void CamposSexoPeriodo();   // 6 to 10
    void CampoRegimen();        // 11
    void CampoTipoTrabajador(); // 12
    void CampoDias();           // 13 (the stored payslip is read here)
    void Movimientos();         // 14 to 17, the movement lines
    void CamposAsigFam();       // 18 to 25
    void BloqueAFP();           // 26 to 28, the Law 21.227 line's 26 to 31
    void CampoSIS();            // 29, the employer-salary question, 26
    void CampoCuenta2();        // 30 and the Cuenta 2 AFP
    void CamposSustitutiva();   // 31 to 34
    void CamposTrabPesado();    // 35 to 39
    void ContratosAPVI();       // 40 to 44 and the COVID-19 line
    void ContratosAPVC();       // 45 to 49
    void AfiliadoVoluntario();  // 50 to 61
    // ---- (PreviredCamposInst.cpp) ----
    void ExCaja();              // 62 to 65
    void Desahucio();           // 66 to 69
    void Fonasa();              // 70
    void AccidenteISL();        // 71
    void Campos72a74();
    void CodigoSalud();         // 75
    void Isapre();              // 76 to 82
    void CajaEmpresa();         // 83, 84, 90, 91
    void CreditosCaja();        // 85 to 89 and their lines
    void Campos92a99();
    void Mutual();              // 96 to 98
    void SeguroCesantia();      // 100 to 102
    void PagadorSubsidio();     // 103, 104
    void CentroCosto();         // 105

private:
    // ---- run ----
    bool Chequeos();
    void ObservaPatronales();
    void LeeLey21227Repetidos();
    FinTrabajador Trabajador();
    void FinValido();
    void OrdenaYEscribe();
    void MensajesFinales();
    bool EscribeArchivo();
    void Avisa(TipoAviso tipo, const std::string& texto);

    // ---- worker ----
    // The selection's column as the database gives it (NULL numbers 0,
    // NULL texts ""), its text as the file writes a read value, as a number.
    DbValue Col(const char* nombre) const;
    std::string Leido(const char* nombre) const;
    double Num(const char* nombre) const;
    // A code column read by its leading number.
    double NumCod(const char* nombre) const;
    std::string& F(int linea, int campo) { return rec_[static_cast<size_t>(linea)][static_cast<size_t>(campo)]; }
    std::string& M(int campo) { return F(0, campo); }
    std::string& L(int campo) { return F(kLinea21227, campo); }
    bool Tiene21227() const { return l21227_ > 0; }
    bool Terminado() const { return !noTerminado_; }
    // A field increased by a re-liquidation sum.
    static void Suma(std::string& campo, double suma);
    // An observation row for the worker; with bExcluye the worker is left out.
    void Observa(const std::string& texto, bool bExcluye);
    // The next free line after the cursor for a kind of repeated data; false
    // (with the worker left out) when none is left.
    bool SiguienteLinea(int& cursor, std::string_view tipo);
    void RegistroPorDefecto();

    static constexpr int kLinea21227 = 15;

    PayrollContext& ctx_;
    const OpcionesPrevired& op_;
    ObservacionesSink& obs_;
    ResultadoArchivo& res_;

    // Month values.
    int32_t anoMes_ = 0;
    std::string periodo_;        // mmaaaa
    int32_t ultimoDia_ = 0;
    int32_t largoMes_ = 0;
    double uf_ = 0;
    double imm_ = 0;             // read at the first employer salary that needs it
    MesEmpr mes_;
    std::string codCCAF_;

    // Run state.
    int32_t rutAnteriorNum_ = -1;
    std::string rutAnteriorTxt_;
    bool avisoRolPrivado_ = false;
    int32_t avisosCargasRetro_ = 0;
    std::set<int32_t> repetidos21227_;
    std::set<int32_t> vistos21227_;
    std::string contenido_;      // the file's bytes, Windows-1252

    // Worker state.
    RecordsetPtr rs_;
    PrevRecord rec_;
    RegLiquidacion liq_;
    int32_t idEmpl_ = 0;
    int32_t rut_ = 0;
    std::string nombre_;         // display name as read
    bool valido_ = true;
    bool excluido_ = false;
    bool mismoRut_ = false;
    bool noTerminado_ = true;
    bool edadPension_ = false;
    int32_t diasTrab_ = 0;
    int l21227_ = 0;
    int extra_ = 0;
    int32_t retiroHasta_ = 0;    // end of the worker's last retiro movement; 0 none
    bool conRetiro_ = false;
};

}  // namespace prev
}  // namespace qsr
