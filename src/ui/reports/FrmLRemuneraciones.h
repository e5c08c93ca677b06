// "Libro de Remuneraciones": the payroll book of a month, or its annual
// summary (grouped by employee and with re-liquidations on request), in the
// book grid with its totals line below.  Beyond the report frame it keeps a
// check list of 25 display and print options per company (QsRemu.ini,
// section "Opt-LR-" and the company's RUT number), prints each cost centre
// on its own pages on request, and hands its totals to the summary window.
// The book itself is built by LlenaLibro (reports/LibroRemu.h).
#pragma once

#include <cstdint>
#include <string>

#include "reports/LibroRemu.h"
#include "ui/FrmReporte.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qsr {

class FrmLRemuneraciones : public FrmReporte {
    Q_OBJECT

public:
    // Loaded (the first book built), not shown.
    FrmLRemuneraciones(QWidget* parent, bool modoAnual);
    // The monthly book, shown modally.
    static int32_t FLibMensual(QWidget* parent);
    // The annual summary, shown modally.
    static int32_t FResAnual(QWidget* parent);
    // "Imprimir Fecha": for the program's run, never stored.
    static bool FechaImpresa();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Cargar() override;
    void EnableResult(bool actual) override;
    bool PuedeCopiar() override;
    void Grid_KeyDown(int32_t keyCode, int32_t shift) override;
    void bt_Prt_Click() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;

    // Applies one option between the list, its flag, the INI file and the
    // grid: mode 0 from the list (the user), any other from the flag.
    void ApplyBookOption(int16_t id, int16_t modo);
    void ls_Opt_ItemCheck(QListWidgetItem* item);
    void Bt_Opciones_Click();
    void Bt_MvRight_Click();
    void Bt_Resumen_Click();
    void Form_Resize();
    std::string Periodo(const char* separador) const;

    bool modoAnual_;
    bool cargando_ = true;
    int32_t mesLibro_ = 0;
    int32_t anoLibro_ = 0;
    int32_t nEmpl_ = 0;
    TitLibro tit_;

    QLabel* Lb_Mes;
    QCheckBox* Ck_Agrup;
    QCheckBox* Ck_Reliq;
    QPushButton* Bt_Opciones;
    QPushButton* Bt_Resumen;
    QPushButton* bt_Close;
    FlexGrid* GridTot;
    QGroupBox* Fr_Opciones;
    QListWidget* ls_Opt;
    QPushButton* Bt_MvRight;
    QPushButton* Bt_CerarOpt;
};

}  // namespace qsr
