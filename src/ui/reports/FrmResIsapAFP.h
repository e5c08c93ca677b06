// "Resumen Cotizaciones Previsionales y de Salud": what the open company owes
// each social-security institution for a month and cost centre, built by
// LlenaResIsapAFP (reports/ResCotizaciones.h) in the report frame.
#pragma once

#include <string>

#include "ui/FrmReporte.h"

class QPushButton;

namespace qsr {

class FrmResIsapAFP : public FrmReporte {
    Q_OBJECT

public:
    // Loaded (the working month's summary built), not shown.
    explicit FrmResIsapAFP(QWidget* parent = nullptr);
    // Shows it modally.
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;

    QPushButton* bt_Cerrar;
};

}  // namespace qsr
