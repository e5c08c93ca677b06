// "Tipos de Bonos Centralizados": the open company's catalogue of bonus
// types (code, name, class, LRE item, weekly-rest, gratification and hourly
// effects, prorating, severance, fixed, in force), on the monthly entry
// frame without its month: no filters, never locked.  A type in use by a
// centralised bonus cannot be deleted; "Aceptar" writes every change in one
// transaction and makes stale the stored payslips of the open months whose
// centralised bonuses use a type whose calculation attributes changed.
#pragma once

#include <map>
#include <set>

#include "monthly/Bonos.h"
#include "ui/monthly/FrmEntradaMensual.h"

namespace qsr {

class FrmTiposBono : public FrmEntradaMensual {
    Q_OBJECT

public:
    enum : int32_t {
        kColCodigo = 0,
        kColDescrip = 1,
        kColLre = 2,
        kColClase = 3,
        kColSemCorr = 4,
        kColGratif = 5,
        kColHExtra = 6,
        kColProporc = 7,
        kColFiniq = 8,
        kColFijo = 9,
        kColVigente = 10,
        kColCodLre = 11,
        kColImponTrib = 12,
        kColNumProporc = 13,
        kColId = 14,
        kColEstado = 15,
        kCols = 16,
    };

    // Loaded with the types in force, not shown.
    explicit FrmTiposBono(QWidget* parent = nullptr);
    // Shows it modally: 1 after "Aceptar" saved, 2 otherwise.
    static int16_t Muestra(QWidget* parent);

protected:
    void InitGrid() override;
    void LoadGrid(bool bCopia, int32_t filaInicio) override;
    void BeforeEdit(int32_t row, int32_t col, int32_t& kind) override;
    bool AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) override;
    bool ValidaGrid() override;
    void SentenciasFila(const FilaMarcada& fila, PlanGrabacion& plan) override;
    void DespuesDeGrabar() override;
    void Borra() override;
    std::string TextoInfo() const override;
    std::string ToolTipCelda(int32_t row, int32_t col) const override;

private:
    void cb_Estado_Click();
    void Voltea(int32_t row, int32_t col, bool avisa);
    TipoBonoFila Fila(int32_t row) const;

    QComboBox* cb_Estado = nullptr;
    bool cargando_ = false;
    // What each stored type held when loaded, and the adjustment types.
    std::map<int32_t, AtributosTipoBono> cargados_;
    std::set<int32_t> ajustes_;
    std::vector<std::string> bitacora_;
};

}  // namespace qsr
