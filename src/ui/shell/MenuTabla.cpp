// The main window's command table (see MenuTabla.h).  Captions are the
// program's own, access letters included; the destination names the window
// a command shows, as other modules register it with SetAbreVentana.
#include "ui/shell/MenuTabla.h"

#include "payroll/Privilegios.h"

namespace qsr {

namespace {

// Both bits together, because ReglaHabilitada demands every bit of an item's mask. A user holding
// only PrivVerRemu fails the test: (mask & kRemu) != kRemu, so every item guarded by kRemu stays
// disabled for that user.
constexpr int32_t kRemu = PrivVerRemu | PrivIngRemu;  // see and enter pay data

// Makes a menu-bar entry with no control index (-1), no flags, no destination and no shortcut. A
// menu may carry privilege bits for its rule. The default rule Diseno keeps the menu enabled
// whatever company is open.
MenuDef Menu(const char* nombre, const char* caption, Regla regla = Regla::Diseno, int32_t priv = 0) {
    return {MenuTipo::Menu, nombre, -1, caption, regla, priv, 0, "", ""};
}

// Opens a submenu whose entries run up to the next FinSub, so each Sub in the table needs its own
// FinSub after its entries. It takes flags (kOculto hides it) but no privilege bits. A Priv or
// AbiertaPriv rule here would therefore test an empty mask, which always passes.
MenuDef Sub(const char* nombre, const char* caption, Regla regla = Regla::Diseno, uint16_t flags = 0) {
    return {MenuTipo::Sub, nombre, -1, caption, regla, 0, flags, "", ""};
}

// Closes the submenu most recently opened by Sub. It has an empty name and index -1, like a
// separator.
MenuDef FinSub() { return {MenuTipo::FinSub, "", -1, "", Regla::Diseno, 0, 0, "", ""}; }

MenuDef Sep() { return {MenuTipo::Sep, "", -1, "", Regla::Diseno, 0, 0, "", ""}; }

// Makes a plain item with index -1, so BuscaMenuDef finds it with the default index. An empty
// destination means the command runs itself and opens no registered window.
MenuDef Item(const char* nombre, const char* caption, const char* destino, Regla regla = Regla::Diseno,
             int32_t priv = 0, uint16_t flags = 0) {
    return {MenuTipo::Item, nombre, -1, caption, regla, priv, flags, destino, ""};
}

// Makes a member of a control array. Several entries share one name and differ only by indice,
// e.g. MH_DOC 1 to 5. The privilege bits are always 0, so these items rely on rules that need no
// privilege.
MenuDef ItemIdx(const char* nombre, int16_t indice, const char* caption, const char* destino,
                Regla regla = Regla::Diseno, uint16_t flags = 0) {
    return {MenuTipo::Item, nombre, indice, caption, regla, 0, flags, destino, ""};
}

// Shorthands of the rules most items use.
constexpr Regla A = Regla::Abierta;
// AP is the usual rule for data entry and reports: an open company plus the item's bits.
constexpr Regla AP = Regla::AbiertaPriv;

// Builds the menu bar top to bottom. Order is the structure: each item belongs to the last Menu
// above it, or to the open Sub until its FinSub. Moving a line therefore moves the command to
// another menu.
std::vector<MenuDef> ConstruyeMenus() {
    std::vector<MenuDef> t;
    // Appends a copy of the entry to the table.
    auto add = [&t](MenuDef d) { t.push_back(d); };

    add(Menu("ME__Empresas", "&Empresas"));
    // Priv without "Abierta": the command is enabled with no company open, as long as PrivEmpresas
    // is held.
    add(Item("ME_New", "&Nueva...", "", Regla::Priv, PrivEmpresas));
    add(Item("ME_Open", "&Abrir...", ""));
    // The destination text must match the name another module passed to SetAbreVentana, as the
    // shell does for "FrmCompactDb.Compact".
    add(Item("ME_Contab", "Empresas en DoDazezuviziri...", "FrmEmpContab.GetEmpresa", Regla::Priv, PrivEmpresas));
    add(Item("ME_EmpNR", "Empresas Nuvex Renta...", "FrmEmpNR.GetEmpresa", Regla::Priv, PrivEmpresas));
    add(Item("ME_ListEmp", "Lista de Empresas...", "FrmEmpresas"));
    add(Sep());
    add(Item("ME_Mod", "&Datos Empresa...", "FrmEmpresa.FEdit", A));
    add(Item("ME_Config", "Confi&gurar...", "FrmConfigEmpr", A));
    add(Item("ME_InfoMens", "Parámetros mensuales...", "FrmEmpresaMes", A));
    add(Item("ME_CCostos", "Centros de Costo...", "FrmCCostos", A));
    add(Item("ME_Sucursales", "Sucursales...", "FrmSucursales", A));
    add(Item("ME_Sindicatos", "Sindicatos...", "FrmSindicat", A));
    add(Sep());
    add(Item("ME_Alertas", "Alertas...", "FrmAlertas", A));
    add(Sep());
    add(Item("ME_ImportEmpr", "Importar desde archivo...", "FrmImpEmpresa"));
    // Hidden items stay in the table, so code can still find them by name, but they are never
    // shown.
    add(Item("ME_ImportEmprAcc", "Importar desde versión Access...", "", Regla::Diseno, 0, kOculto));
    add(Item("ME_Del", "&Eliminar...", "FrmListaEmpr.FDel", Regla::Priv, PrivEmpresas));
    add(Item("ME_Cerrar", "&Cerrar", "", A));
    add(Sep());
    // Propia makes ReglaHabilitada answer true, so the general pass leaves the recent-company slot
    // alone. Index 0 gives it the key "ME_LastOpen(0)".
    add(ItemIdx("ME_LastOpen", 0, "&0", "", Regla::Propia));
    add(Sep());
    add(Item("ME_Salir", "&Salir", ""));

    // The menu's rule A disables the whole Empleados menu when no company is open. The items
    // inside still apply their own rules on top of it.
    add(Menu("ML__Empleados", "Emplea&dos", A));
    add(Item("MD_FichaMensual", "&Ficha Mensual de Sueldos...", "FrmFichaSueldo.FEdit", AP, kRemu));
    add(Sep());
    add(Item("MD_Sueldo", "&Detalle de Sueldos...", "FrmSueldos", AP, kRemu));
    add(Item("MD_DetIsapre", "Cotizaciones de Salud...", "FrmIsapreEmpl", AP, kRemu));
    add(Item("MD_CalcBonoAjuste", "Calcular Bono Ajuste...", "FrmCalcBonoAjuste", AP, kRemu));
    add(Item("MD_Anticipos", "&Anticipos...", "FrmAnticipo", AP, kRemu));
    add(Item("MD_Prestamos", "&Préstamos...", "FrmPrestamo", AP, kRemu));
    add(Item("MD_BonosAdm", "Bonos Centralizados...", "FrmBonosCentr", A));
    add(Item("MD_Bonos", "&Bonos No Centralizados...", "FrmBonos", AP, kRemu, kRecordatorio));
    add(Item("MD_HrsDomingo", "Horas en Domingo...", "FrmDomingo", AP, kRemu));
    add(Item("MD_Descuentos", "Descuentos &Varios...", "FrmDescuentos", AP, kRemu, kRecordatorio));
    add(Item("MD_CargasRetroactivas", "Cargas &Retroactivas...", "FrmCargasRetroactivas", AP, kRemu));
    add(Item("ML_Reliqus", "Reliquidaciones...", "FrmReliquidaciones", AP, kRemu, kRecordatorio));
    add(Sep());
    add(Item("MD_PorcCuenta2", "Ahorro Voluntario AFP (Cuenta &2)...", "FrmPorcCuenta2", AP, kRemu, kRecordatorio));
    add(Item("MD_PorcAPV", "APVI y Depósito Convenido...", "FrmPorcAPVI", AP, kRemu));
    add(Item("MD_PorcAPVC", "Ahorro Previsional Voluntario &Colectivo...", "FrmPorcAPVC", AP, kRemu,
             kRecordatorio));
    add(Item("MD_PorcAfVol", "&Afiliado Voluntario (cónyuge)...", "FrmPorcAfilVoluntario", AP, kRemu,
             kRecordatorio));
    add(Item("MD_CredCaja", "Descuentos Caja Compensación...", "FrmCredCajaComp", AP, kRemu, kRecordatorio));
    add(Sep());
    add(Item("MD_Asistencia", "Asistencia Sueldos Diarios...", "FrmAsistencia", AP, kRemu));
    add(Item("MD_Licencias", "Licencias Médicas...", "FrmLicencias", AP, kRemu));
    add(Item("MD_Vacac", "Días no trabajados...", "FrmDiasLibres", AP, kRemu));
    add(Item("MD_MovPersonal", "Movimientos de Personal (Previred)...", "FrmMovPersonal", AP, kRemu));
    add(Sep());
    // This rule shuts out only a mask that equals PrivRrHh. A user holding PrivRrHh plus any other
    // bit passes, provided a company is open.
    add(Item("MD_Empleados", "Mantención de Trabajadores...", "FrmListaEmpl", Regla::AbiertaNoRrHh));
    add(Item("MD_PrtCertificados", "Imprimir Certificados...", "FrmCertificados", AP, kRemu));

    add(Menu("MP__Procesos", "&Procesos", A));
    // A hidden array member at index 1, so its key is "M_Test(1)".
    add(ItemIdx("M_Test", 1, "Test 1", "", A, kOculto));
    add(Item("MP_Preparar", "Revisar datos previo a emisión de liquidación...", "FrmPrepararDatos", AP,
             PrivEmitirLiq, kReloj));
    add(Item("MP_EmitirLiq", "Emitir Liquidaciones...", "FrmEmitirLiq", AP, PrivEmitirLiq, kReloj));
    add(Sep());
    // This submenu needs an open company. Its entries are the items from here up to the FinSub
    // after MP_IngresoMin.
    add(Sub("MP_ExpData", "Generar Archivo", A));
    // This destination and the next share the text before the colon and differ only after it,
    // PREVIRED or DT.
    add(Item("MP_ExpPrevired", "Previred...", "FrmGenFPrevired.FGenFile:PREVIRED", AP, PrivPrevired));
    add(Item("MP_ExpDT", "Dirección del Trabajo...", "FrmGenFPrevired.FGenFile:DT", AP, PrivPrevired));
    add(Item("MP_ExpLRE", "LRE para DT...", "FrmLreDT", A));
    add(Item("MP_ExpCAndes", "Caja Los Andes...", "FrmGenFCajaAndes", AP, PrivPrevired, kOculto));
    add(Item("MP_ExpCAraucana", "Caja La Araucana...", "FrmGenFCajaAraucana", AP, PrivPrevired, kOculto));
    add(Item("MP_IngresoMin", "Ingreso Mínimo Garantizado...", "FrmIngresoMin", A));
    add(FinSub());
    add(Item("MP_Export2NRCert", "Exportar a DA Ravuzidaruro...", "FrmNRCertif", A));
    add(Sep());
    add(Item("MP_ProcFunes", "Procesar FUNes...", "FrmFunes", A));
    add(Item("MP_Foliador", "Imprimir Folios...", "FrmPrtFoliacion", A));
    add(Sep());
    add(Item("MP_ContrMasiv", "Contratos Masivos DT...", "FrmContrMasiv", A));
    add(Sep());
    add(Item("MP_Importar", "Importar...", "FrmImport", AP, kRemu));
    add(Item("MP_ImportTratos", "Importar Tratos...", "", A, 0, kOculto));
    add(Sep());
    // The close works on the open company: without one it is not offered,
    // whatever the menu around it.
    add(Item("MP_CierreMes", "Cierre &mes...", "", AP, PrivCierreMes));
    // Reopening uses Priv rather than AbiertaPriv, so it stays enabled without an open company,
    // unlike the month close above.
    add(Item("MP_ReOpenMes", "Re abrir mes...", "FrmReOpen", Regla::Priv, PrivCierreMes));

    add(Menu("MR__Reportes", "&Reportes", A));
    add(Item("MR_ResAFPIsapre", "Resumen Cotizaciones...", "FrmResIsapAFP", AP, PrivReportes));
    add(Sep());
    // kAvisoExcel asks the user before a window that fills spreadsheets opens.
    add(Item("MR_PlanAFP", "Planillas AFP...", "FrmPlanillaAFP", AP, PrivReportes, kAvisoExcel));
    add(Item("MR_PlanIsapre", "Planillas Isapre...", "FrmPlanillaIsapres", AP, PrivReportes, kAvisoExcel));
    add(Sep());
    add(Item("MR_Empleados", "Listado de Trabajadores...", "FrmRepEmpleados", AP, PrivReportes));
    add(Item("MR_Finiquitados", "Finiquitados o Contratados...", "FrmFiniquitados", AP, PrivReportes));
    add(Item("MR_FecVenc", "Fechas por Vencer...", "FrmFecVenc", A));
    add(Item("MR_Filtros", "Filtro Trabajadores...", "FrmFiltroEmpleados", A));
    add(Sep());
    add(Item("MR_LRemu", "Libro de Remuneraciones...", "FrmLRemuneraciones.FLibMensual", AP, PrivReportes,
             kReloj));
    add(Item("MR_LRemuRes", "Resumen anual Libro de Remuneraciones...", "FrmLRemuneraciones.FResAnual", AP,
             PrivReportes));
    add(Sep());
    add(Item("MR_PlanillaMes", "Planilla Mensual de Sueldos...", "FrmPlanillaMensual", AP, PrivReportes, kReloj));
    add(Item("MR_DifReliq", "Diferencias Reliquidaciones...", "FrmRepDifReliq", A));
    add(Item("MR_DifGratif", "Diferencias Gratificaciones...", "FrmDiferGratif", A, 0, kOculto));
    add(Item("MR_RepRentas", "Listado de Rentas...", "FrmRepRenta", AP, PrivReportes));
    add(Item("MR_Nomina", "Nómina de Sueldos...", "FrmNomina", AP, PrivReportes));
    add(Item("MR_Banco", "Listado para Banco...", "FrmNomina.FBanco", AP, PrivReportes));
    add(Item("MR_Bonos", "Bonos...", "FrmRepBonos", A));
    add(Item("MR_Desctos", "Descuentos Varios...", "FrmRepDesctos", A));
    add(Sep());
    add(Item("MR_ResSueldos", "Remuneraciones mensuales...", "FrmResumenSueldos", AP, PrivReportes));
    add(Item("MR_CertSueldos", "Certificado de Sueldos... ", "FrmCertifSueldos", AP, PrivReportes));
    add(Item("MR_RentaAct", "Rentas Actualizadas según Factor...", "FrmResRemuAct", AP, PrivReportes));
    add(Item("MR_DJ1802", "Empleados por Sucursal...", "FrmDJ1802", A));
    add(Item("MR_DiasNoTrab", "Días No Trabajados...", "FrmRepNoTrab", AP, PrivReportes));
    add(Item("MR_Vacaciones", "Vacaciones...", "FrmVacaciones", AP, PrivReportes));
    add(Item("MR_Dias", "Licencias y Ausencias...", "FrmRepLicencias", A));
    add(Sep());
    add(Item("MR_AsientoRem", "Asiento de Remuneraciones...", "FrmAsientoContable", AP, PrivReportes));
    add(Sep());
    add(Item("MR_AnexoINP", "Anexo IPS...", "FrmAnexoINP", AP, PrivReportes));
    add(Item("MR_AnexoMutual", "Anexo Mutual...", "FrmAnexoMutual", AP, PrivReportes));
    add(Item("MR_AnexoCaja", "Anexo Caja Compensación...", "FrmAnexoCaja", AP, PrivReportes));
    add(Item("MR_AnexoAPV", "Anexo APV...", "FrmAnexoAPV", AP, PrivReportes));

    add(Menu("MCA_CCostosAdv", "C. Costos Avanzado", Regla::AbiertaNoRrHh));
    add(Item("MCA_DiagCCostosAdv", "Diagrama de Centros de Costo Avanzado...", "FrmTrCCostosAdv.FEdit"));
    add(Item("MCA_PartCCostosAdv", "Ingreso de Participaciones en C. Costos...", "FrmPartCCostos"));
    add(Item("MCA_RepCCostos", "Reporte por Centro de Costos...", "FrmRepCCostosAdv"));
    add(Item("MCA_RepEmpleados", "Reporte por Empleados...", "FrmEmplCCAdv.FShow"));

    // The whole human-resources menu needs an open company plus PrivRrHh. Its items use Diseno, so
    // the menu's rule alone gates them.
    add(Menu("MH_RrHh", "Recursos &Humanos", AP, PrivRrHh));
    add(Item("MH_AdicEmpl", "Información Complementaria Empleado...", "FrmAdicEmpl"));
    add(Sep());
    add(Item("MH_AntecedConducir", "Antecedentes de Conducir...", "FrmAntecedConducir"));
    add(Item("MH_AccidentesTrabajo", "Accidentes de Trabajo...", "FrmAccidenteTrab"));
    add(Item("MH_ExamenMutual", "Exámenes Mutual...", "FrmExamenMutual"));
    add(Sep());
    add(Item("MH_NivelEstudios", "Nivel de Estudios...", "FrmNivelEstudios"));
    add(Item("MH_Capacitacion", "Capacitación...", "FrmCapacitacion"));
    add(Sep());
    add(Item("MH_HistorialEmpresa", "Historial en la Empresa...", "FrmHistorialEmpresa"));
    add(Sep());
    add(Item("MH_GrupoFamiliar", "&Grupo Familiar...", "FrmGrupoFamiliar"));

    // No rule is given, so Diseno applies and these tables stay enabled with or without a company.
    add(Menu("MM__Mantencion", "&Mantención"));
    add(Item("MD_ComisionAFP", "&Tasas Cotización AFP y SIS...", "FrmComiAFP"));
    add(Item("MM_UF", "&Valores mensuales...", "FrmValMens"));
    add(Item("MD_Impuesto", "&Impuestos...", "FrmImpuesto"));
    add(Item("MM_AsigFam", "Tramos Asignación Familiar...", "FrmAsigFam"));
    add(Item("MM_Festivos", "Festivos...", "FrmFestivos"));
    add(Item("MM_ParamZonas", "Parámetros de Rebaja por Zona...", "FrmParamZonas"));
    add(Item("MM_TiposBono", "Tipos de Bono...", "FrmTiposBono", A));
    add(Sep());
    add(Item("MM_AFP", "A.F.P...", "FrmListaAfp"));
    add(Item("MM_Isapre", "Isapres...", "FrmListaIsapre"));
    add(Item("MM_Cajas", "Ca&jas de Compensación...", "FrmListaCajas"));
    add(Item("MM_APV", "&Entidades Financieras APV...", "FrmListaAPV"));
    add(Item("MM_Mutual", "Mutuales de Seguridad...", "FrmListaMutual"));
    add(Item("MM_ExCajaReg", "Cajas ex Régimen...", "FrmListaExCajaReg"));
    add(Item("MM_SegCovid", "Seguros Covid...", "FrmListaSegsCovid"));
    add(Item("MM_Bancos", "Bancos...", "FrmListaBancos"));
    add(Sep());
    add(Item("MM_Zonas", "Zonas...", "FrmListaZonas"));
    add(Item("MM_Regiones", "Regiones, Provincias y Comunas...", "FrmRegiones"));
    add(Item("MM_Paises", "Países...", "FrmListaPaises"));

    add(Menu("MC__Configuracion", "&Configuración"));
    add(Sub("MC_Docs", "&Documentos"));
    // kRelojSinEventos shows the hourglass without letting pending events run while the window
    // opens.
    add(Item("MC_CamposDocs", "&Campos documentos...", "FrmFieldDocum", Regla::Diseno, 0, kRelojSinEventos));
    // The same name appears twice, at indexes 0 and 1. BuscaMenuDef needs the index to tell them
    // apart, and their rules differ: Diseno for index 0, an open company for index 1.
    add(ItemIdx("MC_PlantillasDocs", 0, "&Plantillas documentos...", "FrmPlantillasDocs.FEdit:0", Regla::Diseno,
                kReloj));
    add(ItemIdx("MC_PlantillasDocs", 1, "Plantillas Empresa...", "FrmPlantillasDocs.FEdit:1", A, kReloj));
    add(Item("MC_ProcTexto", "Definir procesador de texto...", ""));
    add(FinSub());
    add(Item("MC_PrepPrt", "Preparar &Impresora...", ""));
    add(Item("MC_PrtCheque", "&Impresión de Cheques...", "FrmConfigCheque"));
    add(Sep());
    add(Item("MC_Usuarios", "Usu&arios...", "FrmUsuarios"));
    add(Item("MC_CompactDb", "Compactar base de datos...", "FrmCompactDb.Compact"));
    add(Item("MC_Mail", "Cuenta Correo...", "FrmEmailAccount.EditAccount"));

    add(Menu("MH__Ayuda", "Ayuda"));
    // No builder takes a shortcut, so this entry is built first and its atajo set afterwards. It
    // is the only entry with shortcut text.
    MenuDef help = Item("MH_Help", "Contenido...", "");
    help.atajo = "F1";
    add(help);
    add(Item("MH_Respaldo", "Ayuda respaldo...", "FrmBackup"));
    add(Sub("MH_Docs", "Documentos"));
    add(ItemIdx("MH_DOC", 1, "SIS y Seguro Cesantía", ""));
    add(ItemIdx("MH_DOC", 2, "Semana Corrida", ""));
    add(ItemIdx("MH_DOC", 3, "Fracción de Mes", ""));
    add(ItemIdx("MH_DOC", 4, "Gratificación", ""));
    add(ItemIdx("MH_DOC", 5, "Ley 21227", ""));
    add(FinSub());
    add(Sep());
    add(Item("MH_RepErr", "&Reporte Problema...", "FrmRepError"));
    // AbiertaExport needs an open company together with either PrivUsuarios or dialect 1.
    add(Item("MH_Export", "Exportar empresa...", "", Regla::AbiertaExport));
    add(Sep());
    add(Item("MH_DownLast", "Descargar actualización...", ""));
    add(Item("MH_Acerca", "&Acerca de...", "FrmAbout"));
    // A hidden submenu holding a hidden item, closed by the FinSub that follows.
    add(Sub("MH_Test", "Test", Regla::Diseno, kOculto));
    add(Item("MH_Clean", "Limpia Base...", "", Regla::Diseno, 0, kOculto));
    add(FinSub());
    return t;
}

}  // namespace

// A function-local static, built on first call and never changed afterwards. The reference it
// returns, and the pointers BuscaMenuDef hands out into it, stay valid for the rest of the run.
const std::vector<MenuDef>& MenuTabla() {
    static const std::vector<MenuDef> tabla = ConstruyeMenus();
    return tabla;
}

// Each button names the menu item whose command it runs. It carries its own rule and bits, so its
// enabling is computed separately from that item's.
const std::vector<BotonDef>& BotonTabla() {
    static const std::vector<BotonDef> tabla = {
        {"bt_Empresa", "Empresa", "Datos Empresa", "ME_Mod", A, 0},
        {"bt_Empleados", "Empleados", "Lista de Empleados", "MD_Empleados", Regla::AbiertaNoRrHh, 0},
        {"bt_Sueldos", "&Sueldos", "Detalle de Sueldos", "MD_Sueldo", AP, kRemu},
        {"bt_Bonos", "&Bonos", "Detalle de Bonos", "MD_BonosAdm", AP, kRemu},
        {"Bt_InfoMens", "Parám. Mes", "Parámetros mensuales", "ME_InfoMens", A, 0},
        {"Bt_Licencias", "Licencias", "Licencias Médicas", "MD_Licencias", AP, kRemu},
        {"bt_UF", "&U.F.", "Valores Mensuales", "MM_UF", Regla::Diseno, 0},
        {"bt_Preparar", "Revisar &datos", "Revisar Datos para remuneración", "MP_Preparar", AP, PrivEmitirLiq},
        {"Bt_EmitirLiq", "&Liquidaciones", "Emitir liquidaciones", "MP_EmitirLiq", AP, PrivEmitirLiq},
        {"Bt_LibroRem", "Libro Remun.", "Libro de Remuneraciones", "MR_LRemu", AP, PrivReportes},
        {"Bt_ResSueldos", "Planilla Mes", "Planilla Mensual de Sueldos", "MR_PlanillaMes", AP, PrivReportes},
        {"Bt_ExpPrevired", "Previred", "Exportar a Previred", "MP_ExpPrevired", AP, PrivPrevired},
    };
    return tabla;
}

// A linear search that returns the first entry matching both name and index. Array members need
// their index: BuscaMenuDef("MH_DOC") with the default -1 returns nullptr, while index 3 finds
// "Fracción de Mes".
const MenuDef* BuscaMenuDef(const std::string& nombre, int16_t indice) {
    for (const MenuDef& d : MenuTabla()) {
        if (nombre == d.nombre && d.indice == indice) return &d;
    }
    return nullptr;
}

// Only a negative index leaves the bare name: ("ME_Mod", -1) gives "ME_Mod", ("MH_DOC", 3) gives
// "MH_DOC(3)", and index 0 still gives "(0)".
std::string MenuClave(const std::string& nombre, int16_t indice) {
    return indice < 0 ? nombre : nombre + "(" + std::to_string(indice) + ")";
}

bool ReglaHabilitada(Regla regla, int32_t priv, bool abierta, int32_t mask, int16_t dialect) {
    // True only when the mask holds every requested bit. With mask 6 (binary 110), bits 2 pass but
    // bits 3 fail. A request of 0 bits always passes.
    auto tiene = [mask](int32_t bits) { return (mask & bits) == bits; };
    switch (regla) {
        // These two rules ignore the company, the mask and the dialect alike.
        case Regla::Diseno:
        case Regla::Propia:
            return true;
        case Regla::Abierta:
            return abierta;
        case Regla::Priv:
            return tiene(priv);
        case Regla::AbiertaPriv:
            return abierta && tiene(priv);
        case Regla::AbiertaNoRrHh:
            // A mask of exactly PrivRrHh is the human-resources-only user.
            return abierta && mask != PrivRrHh;
        case Regla::AbiertaExport:
            // Either condition is enough here, but only when a company is open.
            return abierta && (tiene(PrivUsuarios) || dialect == 1);
    }
    // Reached only if regla holds a value outside the listed enumerators; such an entry is
    // disabled.
    return false;
}

}  // namespace qsr
