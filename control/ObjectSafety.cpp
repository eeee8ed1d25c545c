/*
 * Answers a host's questions about interface safety options with one fixed set, for the interfaces
 * the control supports.
 */
#include "control/ObjectSafety.h"

HRESULT CObjectSafety::GetInterfaceSafetyOptions(const CString& iid, DWORD* supported,
                                                 DWORD* enabled) const {
    if (!supported || !enabled)
        return E_POINTER;
    *supported = kSafeOptions;
    *enabled = kSafeOptions;
    return ControlSupportsInterface(iid) ? S_OK : E_NOINTERFACE;
}

HRESULT CObjectSafety::SetInterfaceSafetyOptions(const CString& iid, DWORD mask,
                                                 DWORD enabled) const {
    if (!ControlSupportsInterface(iid))
        return E_NOINTERFACE;
    // Options can be confirmed but not switched off: mask 1 with enabled 1 succeeds, with enabled
    // 0 fails.
    if ((mask & ~kSafeOptions) == 0 && (mask & enabled) == mask)
        return S_OK;
    return E_FAIL;
}
