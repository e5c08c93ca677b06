// A month's table that holds one row per item (the AFPs' commission and SIS
// rates, the zones' rebate parameters) as its window edits it: the items
// whose results a save reaches, and the save in one transaction with the
// stored results it leaves computed on old values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DbValue.h"
#include "params/Invalidacion.h"
#include "params/MesParametros.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

// The table: its key, the column of the item and the columns of the values
// each row holds besides it.
struct DefFilasPorItem {
    const char* tabla;                 // "ComisAFP"
    const char* clave;                 // "idComisAFP"
    const char* columnaItem;           // "IdAFP"
    std::vector<const char*> valores;  // "Comision", "ComPens", "ComSIS"
    const char* item;                  // the item as the clerk reads it: "la AFP"
    FiltroResultados filtro;           // the results an item's employees have
    const char* origen;                // the save in the log ("Tasas AFP")
};

// A row of the window: the stored row (0 for a new one), its item, the
// item's name ("" for a row with none, which the save passes over), its
// state ('I', 'U', 'D' or 0 untouched) and its values in the table's order.
struct FilaPorItem {
    int32_t id = 0;
    int32_t item = 0;
    std::string nombre;
    char estado = 0;
    DbParams valores;
};

// The row as the clerk knows it: its item and month ("la AFP Capital en
// Marzo de 2024").
std::string NombreFilaPorItem(const DefFilasPorItem& d, const std::string& nombre, int32_t anoMes);

// Writes the marked rows in one transaction: first the stored rows of the
// items a copy replaces, then each row by its state.  The results of the
// items reached are removed when DecideBorrarResultados says so (asked
// before the transaction), and with separate company files the month to
// recompute is named afterwards.  With cargadas (as the month's reading
// kept them), a changed or deleted row, or with a copy any row of the
// month, that another user changed or deleted since, or a row another user
// added since for the same item, throws FilaCambiada: nothing is written.
GrabacionTabla GrabaFilasPorItem(PayrollContext& ctx, const DefFilasPorItem& d, int32_t anoMes,
                                 const std::vector<FilaPorItem>& filas, const std::vector<int32_t>& reemplazadas,
                                 FilasCargadas* cargadas);

}  // namespace qsr
