// "Valores mensuales": the UF, UTM, minimum incomes and update factor of
// each month of a year, typed or fetched (parameter service, tax
// authority, Previred), with the month's taxable caps in pesos.  "Aceptar"
// checks every row and writes the changed months in one transaction; a
// change of UF, UTM or minimum incomes rebuilds the month's tax brackets,
// fetches its family-allowance brackets again and reaches its stored
// results (ValoresMensuales.h).
#pragma once

#include <cstdint>
#include <string>

#include "payroll/FilasCargadas.h"
#include "ui/DialogoEdicion.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace qsr {

class FEd3Grid;
enum class CampoUF;

class FrmValMens : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int32_t {
        kColDia = 0,
        kColUF = 1,
        kColUTM = 2,
        kColIMM = 3,
        kColIMM18 = 4,
        kColFactor = 5,
        kColTopeAFP = 6,
        kColTopeAFC = 7,
        kColLastDia = 8,  // hidden
        kColCambio = 9,   // hidden: "1" when UF, UTM, IMM or IMM18 changed
        kColClave = 10,   // hidden: AnoMes of the stored row
        kColEstado = 11,  // hidden
        kCols = 12,
    };

    explicit FrmValMens(QWidget* parent = nullptr);
    // Shows it modally: 1 when "Aceptar" saved, 2 otherwise.
    static int16_t Muestra(QWidget* parent);

    // "Aceptar" without closing; true when written.
    bool SaveGrid();

    // The grid's events, for tests that edit as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);

protected:
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override { return SaveGrid(); }

private:
    void SetUpGrid();
    void LoadGrid();
    int32_t Ano() const;
    int32_t MesDeFila(int32_t row) const;
    void ChkVariacion(int32_t anoMes, int32_t col, double valor);
    void MarcaFila(int32_t row);
    // Writes a fetched UTM or UF into its cell as the rules say; true when written.
    bool PonObtenido(int32_t row, int32_t col, double valor, const std::string& nombre);

    void cb_Ano_Click();
    void Bt_GetData_Click();
    void Bt_GetFact_Click();
    void bt_Ok_Click();
    void La_Url_Click(int index);
    void Grid_KeyDown(int32_t code, int32_t shift);

    QComboBox* cb_Ano;
    FEd3Grid* Grid;
    QPushButton* Bt_GetData;
    QPushButton* Bt_GetFact;
    QPushButton* bt_Ok;
    QPushButton* bt_Cerrar;
    QLabel* Label3;
    QLabel* La_Url[4];

    bool cargando_ = false;
    // The month of the last change warning.
    int32_t mesAvisado_ = 0;
    FilasCargadas cargadas_;  // the year's rows as loaded, checked by the save
};

}  // namespace qsr
