// The frame of the monthly entry grid windows (bonuses, bonus types, and the
// advances, loans, leave, savings, Caja credits, deductions and movements
// windows to come): the year, month and cost-centre filters with "Buscar",
// the grid of one monthly table with its hidden employee-key, record-key and
// row-state columns, the read-only month, the privilege to enter pay data,
// delete by marking, the copy from the previous month (replacing through a
// queue of stored rows, or replacing or appending), the clipboard copy, the
// print through the process-wide grid printer, resizing, and "Aceptar",
// which validates and writes every marked row in one transaction
// (monthly/GrabaGrilla.h) and keeps the window open when that fails.
//
// A window derives from it, gives its configuration and its hooks (grid
// layout, load, cell rules, validation, each row's statement) and may add
// filters and buttons.  See docs/windows.md, "The monthly entry frame".
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "monthly/FiltroMensual.h"
#include "monthly/GrabaGrilla.h"
#include "ui/DialogoEdicion.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qsr {

class FEd3Grid;
class GuardadoEnCurso;

class FrmEntradaMensual : public DialogoEdicion {
    Q_OBJECT

public:
    ~FrmEntradaMensual() override;

    // The grid's events as the clerk raises them (tests call them too).
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel);
    // Writes the marked rows in one transaction (no validation); true when
    // written.  A failure is told and nothing is stored.
    bool SaveGrid();
    // The month of the filters (year x 100 + month); -1 parts when unset.
    int32_t AnoMes() const;
    // What the window's FEdit returns: 1 after a save, 2 otherwise.
    int16_t Resultado() const { return rc_; }

    // What a window is: set once by its constructor.
    enum class ModoCopia {
        Ninguna,           // no "Copiar mes anterior"
        Reemplaza,         // the grid's stored rows are queued and the copy replaces them
        ReemplazaOAgrega,  // Yes: stored rows marked deleted; No: the copy goes below them
    };
    struct Config {
        const char* nombre = "";   // object name of the window
        std::string caption;
        bool mensual = true;       // filters, month lock and privilege; false: a catalogue
        int32_t cols = 0;          // grid columns (the hooks' InitGrid sets the layout)
        int32_t colEmpl = -1;      // hidden employee key (-1: none)
        int32_t colClave = -1;     // hidden record key
        int32_t colEstado = -1;    // hidden row state
        std::string tabla;         // the window's table and its key column
        std::string campoClave;
        ModoCopia copia = ModoCopia::Reemplaza;
        bool colaPorEmpleado = false;  // the copy queue holds employee ids (else record keys)
        bool copiaRolPrivado = true;   // the copy asks ChkCopiaRolPrivado first
        bool conCopiaExcel = true;     // button "Copiar"
        bool conInfo = false;          // the info line under the grid
        bool redimensiona = false;     // rows padded when the window grows
        bool bloqueaCCosto = false;    // an edit, delete or copy also disables the cost-centre list
        bool agregaFilas = true;       // five rows added when the last row is edited
        bool marcaRechazada = true;    // an after-edit the window refused still marks the row
        bool tituloCCosto = true;      // the clipboard title ends with the cost-centre line
        bool borraSoloLecturaPrimero = false;  // the read-only refusal before the row test
        int32_t filasExtra = 5;        // spare rows after a load in an editable month
        // Columns that store a figure typed as text: a text that is no
        // number is refused there (kMsgNumeroInvalido) before the window's
        // own rule, the cell kept and the row not marked.
        std::vector<int32_t> colsCifra;
        // Texts of the window.
        std::string msgCopiaSoloLectura;
        std::string msgBorraSoloLectura;
        std::string msgBorraPregunta;
        std::string msgSinDatosCopia = "No existen datos en el mes anterior para copiar";
        std::string queSeGraba = "los datos";  // in the failure message: "No se pudo grabar <...>"
    };


protected:
    // idEmpl, mes and ano: the FEdit arguments (0: from the menu).  The
    // derived constructor adds its controls and then calls Inicia().
    FrmEntradaMensual(QWidget* parent, Config cfg, int32_t idEmpl, int32_t mes, int32_t ano);
    // The opening: month and year lists, cost centres, InitGrid, the search.
    void Inicia();

    // ---- hooks ----
    // Column count, widths, alignments, headings, fixed rows, the lists.
    virtual void InitGrid() = 0;
    // Fills the grid from filaInicio (IniciaCarga, AgregaFila, TerminaCarga);
    // bCopia reads the previous month as new rows.
    virtual void LoadGrid(bool bCopia, int32_t filaInicio) = 0;
    // Cell rules; the frame has already refused every cell of a read-only month.
    virtual void BeforeEdit(int32_t row, int32_t col, int32_t& kind) = 0;
    // True when the row is to be marked (GridRowDel "U", rows added, filters
    // disabled); cancel above 1 refuses the text.
    virtual bool AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel);
    virtual void EditKeyPress(int16_t& key);
    // The checks of "Aceptar"; the first fault is told and its cell selected.
    virtual bool ValidaGrid() { return true; }
    // The statements of an "I" or "U" row (a "D" row is the frame's delete by
    // key, which makes the employee-month stale).
    virtual void SentenciasFila(const FilaMarcada& fila, PlanGrabacion& plan) = 0;
    // Further statements of a deleted stored row, after its deletion by key
    // (rows that hang on it).
    virtual void SentenciasBorrado(const FilaMarcada& fila, PlanGrabacion& plan);
    // Statements before the rows (after the copy's queued deletion).
    virtual void PreparaPlan(PlanGrabacion& plan);
    // After a committed save, before the window closes.
    virtual void DespuesDeGrabar() {}
    // Before a search: false stops it (the window has told why).
    virtual bool AntesDeBuscar() { return true; }
    // Fills the employee list of column 0 (default: FillListaEmpl of the
    // month, the cost centre and the FEdit employee).
    virtual void LlenaEmpleados(int32_t anoMes, int32_t idCCosto);
    // Whether the copy may go on: by default the previous month's rows
    // counted by SqlCuentaCopia (none: the window's message).
    virtual bool HayDatosCopia(int32_t mesAnterior);
    virtual int32_t CuentaCopia(int32_t mesAnterior);
    virtual void Borra();
    virtual std::vector<std::string> TitulosImpresion() const;
    // A column's printed width (twips; 0 leaves it out): its width on screen.
    virtual int32_t AnchoImpresion(int32_t col) const;
    virtual std::string TituloCopia() const;
    virtual std::string TextoInfo() const;
    virtual std::string ToolTipCelda(int32_t row, int32_t col) const;

    // ---- helpers for the windows ----
    // The grid's layout: kCols columns, no fixed column, filasTitulo title
    // rows, the listing's alignment; the columns shown from the left with
    // their widths, alignments and headings (titulo2 on the second title
    // row), every other column hidden (width 0).
    struct Columna {
        int32_t ancho = 0;
        int16_t alineacion = 0;
        const char* titulo = "";
        const char* titulo2 = "";
    };
    void ArmaColumnas(int32_t filasTitulo, const std::vector<Columna>& visibles);
    // A note under the grid with its object name.
    QLabel* AgregaNota(const std::string& nombre, const std::string& texto, bool ajusta = true);
    // The filters of a load: the month shown (the previous one for a copy),
    // the cost centre, the window's employee and the first day of the month
    // shown.
    FiltroMensual FiltroCarga(bool bCopia) const;
    // Load: redraw off and the grid cut to filaInicio; one row per record
    // (copy: state "I" and no key); then the count, the padding and redraw.
    void IniciaCarga(int32_t filaInicio);
    int32_t AgregaFila(bool bCopia, const std::string& nombre, double rut, int32_t idEmpl, int32_t clave);
    void TerminaCarga(int32_t nFilas);
    // The left-neighbour rule: false, after "Debe ingresar ordenadamente por
    // columna los datos" (the text given), when the cell to the left is empty.
    bool ColumnaEnOrden(int32_t row, int32_t col, const std::string& msg = kMsgOrden);
    // The employee cell: the list for a row without record key, else the
    // NoCambiarEmpl notice and no editing.
    int32_t KindEmpleado(int32_t row);
    // After the employee list's pick: the key column and the RUT.
    void EmpleadoElegido(int32_t row);
    // GridRowDel "U", five rows when it was the last row, filters disabled.
    void MarcaFila(int32_t row);
    // "Aceptar": validates, saves in one transaction and closes; false when
    // the window stays open (nothing to save while a search is pending, a
    // check failed or the save failed).
    bool GrabaYCierra();
    // The month and year lists (and the cost-centre list when configured)
    // disabled for the rest of the window's life.
    void BloqueaFiltros();
    // Employee of a row as a statement's stale month.
    MesEmpleado MesDe(const FilaMarcada& f) const;
    std::string Celda(int32_t row, int32_t col) const;
    // A cell as a whole number (hidden keys and codes; "" is 0).
    int32_t Num(int32_t row, int32_t col) const;
    // After a list pick: the picked item's code into its hidden column.
    void CodigoDeLista(int32_t row, int32_t col, int32_t colCodigo, int32_t porDefecto = 0);
    // A text cell opened for editing with at most largo characters.
    void EditaTexto(int32_t& kind, int32_t largo);
    // The "Mes Sig." switch of a row: "Si" once the clerk agrees to move
    // que ("este descuento") to mesSig, or cleared; true when it changed.
    bool AlternaMesSiguiente(int32_t row, int32_t col, const std::string& que, int32_t mesSig);
    // The employee cell's rule: a new employee only below a shown row whose
    // cells cols are all filled.
    bool FilaAnteriorIncompleta(int32_t row, std::initializer_list<int32_t> cols) const;
    // Whether another shown row holds the employee picked in column 0's
    // list (by id: two employees of one name are two employees).
    bool EmpleadoEnOtraFila(int32_t row) const;
    // A check of "Aceptar" failed: says why, selects the cell, false.
    bool Falla(const std::string& msg, int32_t row, int32_t col);
    // A row's statement into the plan: its grid row, and the employee-month
    // it makes stale.
    void AgregaSentencia(PlanGrabacion& plan, const FilaMarcada& f, SentenciaGrilla s) const;
    // After a search (true) or a filter change (false); windows whose
    // switches differ override them.
    virtual void SetLoaded(bool b);
    virtual void SetEditable(bool b);
    void AgregaFiltro(QWidget* w);
    void AgregaBoton(QPushButton* b);
    // A button of the window with its object name, put among the frame's;
    // alPulsar, when given, runs on a click and an error of it is told as a
    // warning.
    QPushButton* AgregaBoton(const char* nombre, const char* caption, const char* tip = "",
                             std::function<void()> alPulsar = {});
    // Below the grid (and the info line): notes of the window.
    void AgregaBajoGrilla(QWidget* w);
    int32_t PrimeraFila() const;
    bool SoloLectura() const { return soloLectura_; }
    bool Copiado() const { return copiado_; }
    ColaReemplazo& Cola() { return cola_; }
    int32_t IdEmplIni() const { return idEmpl_; }
    const Config& Cfg() const { return cfg_; }
    void Informa(const std::string& texto) const;  // a warning

    static constexpr const char* kMsgOrden = "Debe ingresar ordenadamente por columna los datos";

    FEd3Grid* Grid = nullptr;
    QComboBox* cb_Ano = nullptr;
    QComboBox* cb_Mes = nullptr;
    QComboBox* Cb_CCosto = nullptr;
    QPushButton* bt_Buscar = nullptr;
    QPushButton* bt_Ok = nullptr;
    QPushButton* bt_Cerrar = nullptr;
    QPushButton* bt_Del = nullptr;
    QPushButton* Bt_Copy = nullptr;
    QPushButton* bt_Prt = nullptr;
    QPushButton* Bt_CopyExcel = nullptr;
    QLineEdit* tx_Info = nullptr;
    QLabel* La_nRec = nullptr;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Marked rows (edited, copied or deleted) not yet saved.
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override { return GrabaYCierra(); }

private:
    void bt_Buscar_Click();
    void bt_Ok_Click();
    void bt_Del_Click();
    void Bt_Copy_Click();
    void bt_Prt_Click();
    void Bt_CopyExcel_Click();
    void Filtro_Click();
    void Rellena();
    // Keeps the shown stored rows that the month's reading did not take.
    void TomaMostradas();
    // The rows as stored: the month's search, or the whole table of a
    // window without months (also after a stale save's refusal).
    void CargaDatos();
    // SaveGrid for a save on its way since enCurso began (its checks
    // included), which it ends once its transaction is over.
    bool SaveGrid(GuardadoEnCurso& enCurso);

    Config cfg_;
    int32_t idEmpl_ = 0;
    int32_t mes_ = 0;
    int32_t ano_ = 0;
    bool soloLectura_ = false;
    bool copiado_ = false;
    bool filtrosBloqueados_ = false;
    bool cargando_ = false;
    int16_t rc_ = 2;
    ColaReemplazo cola_;
    // The table's rows as the last search loaded them, checked by the save.
    FilasCargadas cargadas_;
    QHBoxLayout* filtros_ = nullptr;
    QVBoxLayout* botones_ = nullptr;
    QVBoxLayout* bajoGrilla_ = nullptr;
    int32_t posBoton_ = 0;
    int32_t posFiltro_ = 0;
};

}  // namespace qsr
