// "Procesar FUNes": the Isapre notifications (FUN) of one month of the open
// company, fetched from the X-Data portal.  The clerk accepts or rejects
// each pending FUN (a rejection with its cause), opens its image, and
// "Procesar..." reports the answers to the portal and writes the accepted
// plans into the month's health plans in one transaction.  FUNs of
// employees the user may not see (private roll, other cost centres) stay
// hidden and are never applied.  Answers the clerk gave and has not
// reported are not closed away unasked (DialogoEdicion).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/xdata/XData.h"
#include "ui/DialogoEdicion.h"

class QComboBox;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmFunes : public DialogoEdicion {
    Q_OBJECT

public:
    explicit FrmFunes(QWidget* parent = nullptr);
    ~FrmFunes() override;
    // Shows it modally; always 2 (what it stores it stores by itself).
    static int16_t FEdit(QWidget* parent);

    // The grid's events, also for tests that answer as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);

    // The FUN shown in a grid row (nullptr for a row without one).
    const RegFun* FunDeFila(int32_t row) const;

protected:
    bool HayCambiosSinGrabar() override;
    // "Procesar...", with its own question; true when the answers went out.
    bool GrabaAlCerrar() override;

private:
    void CreaControles();
    void bt_Buscar_Click();
    void LoadFunes();
    void bt_AcepFunes_Click();
    void bt_Proc_Click();
    void ProcFunes();
    void bt_OpenDir_Click();
    void FiltroCambiado();
    void LockPeriod(bool bloqueado);
    int32_t IndiceDeFila(int32_t row) const;

    QComboBox* cb_Mes = nullptr;
    QComboBox* cb_Ano = nullptr;
    QComboBox* Cb_CCosto = nullptr;
    QComboBox* cb_Motivo = nullptr;
    QPushButton* bt_Buscar = nullptr;
    QPushButton* bt_AcepFunes = nullptr;
    QPushButton* bt_Proc = nullptr;
    QPushButton* bt_OpenDir = nullptr;
    QPushButton* bt_Close = nullptr;
    FEd3Grid* Grid = nullptr;

    std::vector<RegFun> funes_;
    int32_t nFunes_ = 0;
    int32_t porProcesar_ = 0;
    int32_t anoMesBuscado_ = 0;
    std::string carpeta_;
    bool avisoMostrado_ = false;
    bool bloqueado_ = false;
    bool respuestasPendientes_ = false;  // the clerk answered FUNs not yet reported
};

}  // namespace qsr
