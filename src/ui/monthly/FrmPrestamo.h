// "Préstamos": the month's loan instalments per employee, each with its
// description, unit (pesos or UF), instalment value, instalment number and
// number of instalments, on the monthly entry frame.  The copy from the
// previous month carries every running loan with its next instalment
// (replacing or appending to the rows shown), "Mes Sig." postpones an
// instalment to the next month, and "Certificado Préstamo" fills the loan
// certificate's fields for the document dialog.
#pragma once

#include "ui/monthly/FrmEntradaMensual.h"

namespace qsr {

class FrmPrestamo : public FrmEntradaMensual {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColDescrip = 2,
        kColTipo = 3,
        kColMonto = 4,
        kColCuota = 5,
        kColNCuotas = 6,
        kColMesSig = 7,
        kColTipoValor = 8,
        kColIdEmpl = 9,
        kColId = 10,
        kColEstado = 11,
        kCols = 12,
    };

    // Loaded (the first search done), not shown; idEmpl 0 and mes, ano 0
    // open on every employee of the working month.
    explicit FrmPrestamo(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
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
    std::string TextoInfo() const override;
    void SetLoaded(bool b) override;

private:
    void MesSiguiente(int32_t row);
    void Bt_CertPrest_Click();

    QPushButton* Bt_CertPrest = nullptr;
    int32_t mesSig_ = 0;  // the month after the shown one
};

}  // namespace qsr
