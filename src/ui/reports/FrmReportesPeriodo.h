// Period report windows over the report frame, each built by its loader in
// reports/ReportesPeriodo.h:
//  - "Filtro Trabajadores": the month's employees with the 3 % withholding,
//    the COVID insurance or the unemployment insurance;
//  - "Fechas por Vencer": contracts, dependants, licences and examinations
//    falling due around the working month, listed as the window opens;
//  - "Reporte de Días": medical leaves or days off within a period;
//  - "Empleados por Sucursal": the year's employees counted by commune;
//  - "Diferencias de Gratificaciones": the year's gratifications against
//    the prorated yearly cap;
//  - "Reporte de Descuentos Varios": the deduction lines of a month or a
//    year, with subtotals by employee or by description.
#pragma once

#include <cstdint>
#include <string>

#include "ui/BoxEntryHook.h"
#include "ui/ClsCombo.h"
#include "ui/FrmReporte.h"

class QLineEdit;
class QLabel;

namespace qsr {

class FrmFiltroEmpleados : public FrmReporte {
    Q_OBJECT

public:
    explicit FrmFiltroEmpleados(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    void bt_Prt_Click() override;
    // The keyboard copy works whatever the state.
    bool PuedeCopiar() override { return true; }
    void SetPrtTitles() override;
    std::string TextoCopia() override;

    QComboBox* cb_Filtro;
    QLineEdit* tx_N;
    QLineEdit* tx_Info;
    QPushButton* bt_Close;
    int32_t filtroMostrado_ = 0;
    int32_t mesMostrado_ = 0;
};

class FrmFecVenc : public FrmReporte {
    Q_OBJECT

public:
    explicit FrmFecVenc(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    bool PuedeCopiar() override { return true; }
    void SetPrtTitles() override {}
    std::string TextoCopia() override;

    QLabel* la_Fecha;
    QLineEdit* tx_Info;
    QPushButton* bt_Close;
};

class FrmRepLicencias : public FrmReporte {
    Q_OBJECT

public:
    explicit FrmRepLicencias(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void bt_Buscar_Click() override;
    void Cargar() override;
    // Only after a search; silent otherwise.
    bool PuedeCopiar() override;
    void SetPrtTitles() override {}
    std::string TextoCopia() override;

    QComboBox* cb_TList;
    QLineEdit* Tx_Fecha[2];
    QLineEdit* tx_nEmpl;
    QLineEdit* tx_nDias;
    QLineEdit* tx_nHab;
    // Last, so that it goes first: the date boxes' text, rewritten when
    // they are left, calls this window.
    DesarmaGanchos desarmaGanchos_{this};
};

class FrmDJ1802 : public FrmReporte {
    Q_OBJECT

public:
    explicit FrmDJ1802(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    // Search and copy stay usable throughout.
    void EnableResult(bool) override {}
    bool PuedeCopiar() override { return true; }
    void SetPrtTitles() override {}
    std::string TextoCopia() override;

    QPushButton* bt_Close;
};

class FrmDiferGratif : public FrmReporte {
    Q_OBJECT

public:
    explicit FrmDiferGratif(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void bt_Buscar_Click() override;
    void Cargar() override;
    void EnableResult(bool) override {}
    bool PuedeCopiar() override { return true; }
    void SetPrtTitles() override {}
    std::string TextoCopia() override;

    QLineEdit* tx_Ano;
    QPushButton* bt_Close;
};

class FrmVacaciones : public FrmReporte {
    Q_OBJECT

public:
    explicit FrmVacaciones(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    void EnableResult(bool actual) override;
    void bt_Prt_Click() override;
    // Only after a search; silent otherwise.
    bool PuedeCopiar() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;

    QCheckBox* ck_Vig;
    QLabel* La_Vacac;
    QPushButton* bt_Close;
};

class FrmRepDesctos : public FrmReporte {
    Q_OBJECT

public:
    explicit FrmRepDesctos(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    // A period without month parameters is refused (the warning is shown)
    // and leaves the listing and its state as they were.
    void bt_Buscar_Click() override;
    void Cargar() override;
    // Employee and order are chosen only by a user who may enter salaries.
    void EnableResult(bool actual) override;
    // Only after a search; silent otherwise.
    bool PuedeCopiar() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    // The employees of the period and cost centre, the chosen one kept
    // when he is still listed.
    void FillEmpl();
    // yyyymm, or the year alone for "(todos)".
    int32_t Periodo() const;

    ClsCombo cEmpl_;
    QComboBox* cb_Empl;
    QComboBox* cb_Order;
    QLabel* La_nRec;
    QPushButton* bt_Close;
};

}  // namespace qsr
