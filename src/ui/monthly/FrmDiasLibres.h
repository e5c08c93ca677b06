// "Días no trabajados": the month's periods in which employees did not work
// (vacations, permits with and without pay, absences without permission),
// one row per period inside the month, with its calendar and working days
// and its hours, on the monthly entry frame.  Unpaid permits and absences
// are registered as personnel movements for the contribution file in the
// same transaction as their rows.  "Certificado Vacaciones" issues the
// vacation certificate of a vacation row (saving first, the window staying
// open).
#pragma once

#include <string>
#include <vector>

#include "ui/monthly/FrmEntradaMensual.h"

namespace qsr {

class FrmDiasLibres : public FrmEntradaMensual {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColDiaInicio = 2,
        kColDias = 3,
        kColHabiles = 4,
        kColHoras = 5,
        kColTipo = 6,
        kColCodTipo = 7,
        kColAnoVac = 8,
        kColHabilesFijos = 9,
        kColIdEmpl = 11,
        kColIdMov = 12,
        kColIdInicio = 13,
        kColFIngreso = 14,
        kColId = 15,
        kColEstado = 16,
        kCols = 17,
    };

    // Loaded (the first search done), not shown; idEmpl 0 and mes, ano 0
    // open on every employee of the working month.
    explicit FrmDiasLibres(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
    // Shows it modally: 1 after "Aceptar" saved, 2 otherwise.
    static int16_t FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano);

protected:
    void InitGrid() override;
    void LoadGrid(bool bCopia, int32_t filaInicio) override;
    void BeforeEdit(int32_t row, int32_t col, int32_t& kind) override;
    bool AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) override;
    void EditKeyPress(int16_t& key) override;
    bool ValidaGrid() override;
    void SentenciasFila(const FilaMarcada& fila, PlanGrabacion& plan) override;
    void PreparaPlan(PlanGrabacion& plan) override;
    void SentenciasBorrado(const FilaMarcada& fila, PlanGrabacion& plan) override;
    void DespuesDeGrabar() override;
    bool AntesDeBuscar() override;
    void LlenaEmpleados(int32_t anoMes, int32_t idCCosto) override;
    void SetLoaded(bool b) override;
    void SetEditable(bool b) override;

private:
    void bt_CertVacaciones_Click();
    // The save of the certificate: the window stays open, the rows are read
    // again and the row of the same period stays current.
    bool GrabaYRecarga(int32_t& row);
    double Dbl(int32_t row, int32_t col) const;

    QPushButton* bt_CertVacaciones = nullptr;
    int32_t diasMes_ = 30;
    bool notaHabiles_ = false;
    std::vector<std::string> logBorrados_;  // the log lines of the rows the save deletes
};

}  // namespace qsr
