// What the logged-in user may do, and whether a month may still be changed:
// the named privilege bits with the captions the user editor lists, the
// all-bits test that windows ask before enabling a command, the any-bit test
// of the user editor, and the closed-month guard of the monthly entry
// windows.  Nothing here keeps state; the user's mask is the one the login
// and the company opening left in the payroll context.
#pragma once

#include <array>
#include <cstdint>

namespace qsr {

struct PayrollContext;

// The fifteen named privileges.
inline constexpr int32_t PrivUsuarios = 0x0001;
inline constexpr int32_t PrivEmpresas = 0x0002;
inline constexpr int32_t PrivEmpleados = 0x0004;
inline constexpr int32_t PrivVerRemu = 0x0008;
inline constexpr int32_t PrivIngRemu = 0x0010;
inline constexpr int32_t PrivEmitirLiq = 0x0020;
inline constexpr int32_t PrivReportes = 0x0040;
inline constexpr int32_t PrivPrevired = 0x0080;
inline constexpr int32_t PrivDatosBasicos = 0x0100;
inline constexpr int32_t PrivMesCerrado = 0x0200;
inline constexpr int32_t PrivCierreMes = 0x0400;
inline constexpr int32_t PrivCCostosAdv = 0x0800;
inline constexpr int32_t PrivRolPrivado = 0x1000;
inline constexpr int32_t PrivRrHh = 0x2000;
inline constexpr int32_t PrivCCostos = 0x4000;

// The built-in superuser's mask: the low 28 bits, every named privilege and
// room for later ones.
inline constexpr int32_t kPrivSuperusuario = 0x0FFFFFFF;

// One named privilege as the user editor lists it.
struct PrivilegioDef {
    int32_t bit;
    const char* nombre;   // the constant's name
    const char* caption;  // the text of its list item
};
inline constexpr int kNumPrivilegios = 15;
// The named privileges in bit order.
const std::array<PrivilegioDef, kNumPrivilegios>& PrivilegiosDef();

// True when every bit of mask is held by the logged-in user (mask 0: always).
bool TienePriv(const PayrollContext& ctx, int32_t mask);
// True when the two masks share at least one bit (the user editor's test).
bool TienePrivilegio(int32_t privilegios, int32_t mask);

// Whether a month is to be treated as closed, so that the caller locks its
// editing: with bSoloEmpresa the open company's month, otherwise the month
// closed in any company.  A user holding both PrivEmitirLiq and
// PrivMesCerrado is warned and may answer Yes to edit anyway (false).  With
// separate company files and no company open the answer is false, without
// a query.  A failing query throws QsrError (already logged).
bool ChkMesCerrado(const PayrollContext& ctx, int32_t anoMes, bool bSoloEmpresa);

}  // namespace qsr
