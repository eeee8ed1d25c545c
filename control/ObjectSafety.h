// CObjectSafety: the control's answer to a script host that asks whether the control is
// safe for untrusted callers and data.
#pragma once

#include "control/VornaZxModule.h"

class CObjectSafety {
public:
    // INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA.
    static constexpr DWORD kSafeOptions = 3;

    HRESULT GetInterfaceSafetyOptions(const CString& iid, DWORD* supported, DWORD* enabled) const;
    HRESULT SetInterfaceSafetyOptions(const CString& iid, DWORD mask, DWORD enabled) const;
};
