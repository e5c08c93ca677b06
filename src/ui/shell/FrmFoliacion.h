// "Información de Folios": edits the open company's three folio counters
// (last printed, last stamped, last used) and their dates.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace qsr {

struct FoliosEmpresa;

// The six counter boxes both folio windows show.
struct CajasFolios {
    QLineEdit* Tx_UltImpreso = nullptr;
    QLineEdit* Tx_FUltImpreso = nullptr;
    QLineEdit* Tx_UltTimbrado = nullptr;
    QLineEdit* Tx_FUltTimbrado = nullptr;
    QLineEdit* Tx_UltUsado = nullptr;
    QLineEdit* Tx_FUltUsado = nullptr;

    // The counters and their dates, each in the order printed, stamped, used.
    std::array<QLineEdit*, 3> Numeros() const { return {Tx_UltImpreso, Tx_UltTimbrado, Tx_UltUsado}; }
    std::array<QLineEdit*, 3> Fechas() const { return {Tx_FUltImpreso, Tx_FUltTimbrado, Tx_FUltUsado}; }

    // Makes the boxes on the window and lays them out with their captions
    // on rows 0-2, columns 0-3 of the grid.
    void ArmaCajasFolios(QWidget* owner, QGridLayout* g);
    // Shows the counters and their dates in the boxes.
    void MuestraFolios(const FoliosEmpresa& f);
};

class FrmFoliacion : public QDialog, public CajasFolios {
    Q_OBJECT

public:
    // Loaded (boxes filled from the company's counters), not shown.
    explicit FrmFoliacion(QWidget* parent = nullptr);

    // Shows it modally: 1 when the counters were saved, 2 after "Cancelar",
    // 0 when closed any other way.
    static int32_t FEdit(QWidget* parent);

    int32_t Resultado() const { return resultado_; }
    // The counters' checks (none after "Limpiar datos"); shows the first
    // failure.
    bool ValidaFolios();
    void Bt_Ok_Click();
    void Bt_Clear_Click();

    std::array<QPushButton*, 3> Bt_SelFecha;
    QPushButton* Bt_Clear;
    QPushButton* Bt_Ok;
    QPushButton* Bt_Cancel;

private:
    int32_t resultado_ = 0;
    bool limpiado_ = false;
};

// The display rules of both folio windows: a counter of 0 shows empty, a
// date of 0 shows empty, any other as "dd mmm yyyy".
void MuestraFolio(QLineEdit* box, int32_t numero);
void MuestraFechaFolio(QLineEdit* box, int32_t fecha);
// A counter box's number (empty: 0).
int32_t NumeroFolio(const QLineEdit* box);

}  // namespace qsr
