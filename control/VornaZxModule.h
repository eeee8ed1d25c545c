// The control's module: product texts, the class and interface ids, the start-up and
// shut-down of the library, and a minimal component layer (class factories, registration in
// our own registry, the four library exports).
#pragma once

#include "platform/String.h"

#include <cstdint>

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
inline constexpr HRESULT SELFREG_E_TYPELIB = static_cast<HRESULT>(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201);

// Class, type library and interface ids, as registry texts.
inline constexpr char16_t CLSID_VornaZx[] = u"{5D2E7A41-93C6-4F1B-A8E2-7C40B9D1E356}";
inline constexpr char16_t CLSID_VornaZxPropPage[] = u"{5D2E7A42-93C6-4F1B-A8E2-7C40B9D1E356}";
inline constexpr char16_t LIBID_VORNAZXLib[] = u"{5D2E7A40-93C6-4F1B-A8E2-7C40B9D1E356}";
inline constexpr char16_t IID_DVornaZx[] = u"{5D2E7A43-93C6-4F1B-A8E2-7C40B9D1E356}";
inline constexpr char16_t IID_DVornaZxEvents[] = u"{5D2E7A44-93C6-4F1B-A8E2-7C40B9D1E356}";
inline constexpr char16_t IID_IUnknown[] = u"{00000000-0000-0000-C000-000000000046}";
inline constexpr char16_t IID_IClassFactory[] = u"{00000001-0000-0000-C000-000000000046}";
inline constexpr char16_t IID_IDispatch[] = u"{00020400-0000-0000-C000-000000000046}";
inline constexpr char16_t IID_IObjectSafety[] = u"{CB5BDC81-93C1-11CF-8F20-00805F2CD064}";

inline constexpr char16_t kControlProgId[] = u"VORNAZX.VornaZxCtrl.1";
inline constexpr char16_t kPropPageProgId[] = u"VORNAZX.VornaZxPropPage.1";
// OLEMISC_SETCLIENTSITEFIRST | ACTIVATEWHENVISIBLE | INSIDEOUT | CANTLINKINSIDE |
// RECOMPOSEONRESIZE.
inline constexpr DWORD kControlMiscStatus = 0x20191;

// Product texts.
CString GetLogoBitmapName();
CString GetProductNameText();
CString GetCompanyNameText();
CString GetAboutMenuText();
CString GetVersionString();
// Where the version warning sends the user for updates.
CString GetUpdateAddress();

// The control's interfaces (what QueryInterface would answer).
BOOL ControlSupportsInterface(const CString& iid);

// The module object: one per loaded library.
class CVornaZxApp {
public:
    BOOL InitInstance();
    int ExitInstance();
    BOOL IsInitialised() const { return m_bInitialised; }
    // The registry key the module names itself under; nothing is kept there.
    const CString& GetRegistryKey() const { return m_strRegistryKey; }

private:
    BOOL m_bInitialised = FALSE;
    CString m_strRegistryKey;
};
CVornaZxApp& TheVornaZxApp();

// Class factories of the control and the property page.
class CComClassFactory {
public:
    virtual ~CComClassFactory() = default;
    unsigned AddRef() { return ++m_nRefs; }
    unsigned Release();
    HRESULT LockServer(BOOL lock);
    // Creates a new object; *object receives the CVornaZxCtrl or CVornaZxPropPage pointer.
    // Aggregation is not supported.
    HRESULT CreateInstance(void* outer, const CString& iid, void** object);

protected:
    virtual BOOL SupportsInterface(const CString& iid) const = 0;
    virtual void* NewObject() = 0;

private:
    unsigned m_nRefs = 1;
};

// Live objects and server locks; the library may unload when both are zero.
// What every control of the process needs once, whatever the host: the compiled-in pictures
// (kept when the core is linked statically into a program) and Qt's own Chinese texts for
// its dialogs (file dialogs, standard buttons), so the whole interface speaks one language.
void InitControlResources();

void ModuleObjectCreated();
void ModuleObjectDestroyed();

// Registers or unregisters one class in the registry store.
BOOL UpdateControlRegistry(BOOL bRegister);
BOOL UpdatePropPageRegistry(BOOL bRegister);

extern "C" {
HRESULT DllRegisterServer(void);
HRESULT DllUnregisterServer(void);
// Class and interface ids are registry texts (UTF-16, zero-terminated); *object receives a
// CComClassFactory that the caller releases.
HRESULT DllGetClassObject(const char16_t* clsid, const char16_t* iid, void** object);
HRESULT DllCanUnloadNow(void);
}
