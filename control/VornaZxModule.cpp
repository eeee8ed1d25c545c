/*
 * Lets a host register the library, get class factories from it and ask whether it may be
 * unloaded. DllGetClassObject picks the factory for a class id, CreateInstance on it checks the
 * request and leaves the making of the control or property page to the factory's NewObject, and
 * Release ends the factory. Two counters in this module decide the unload answer. The registry
 * functions each open their own store, change it and save it, and the register and unregister
 * exports run them in turn.
 */
#include "control/VornaZxModule.h"

#include "control/VornaZxCtrl.h"
#include "control/VornaZxPropPage.h"
#include "platform/Font.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <dlfcn.h>

// The resource files of the core library; an initialiser must be named outside any namespace.
static void InitResourceFiles() {
    Q_INIT_RESOURCE(PaneBitmaps);
    Q_INIT_RESOURCE(TextBitmaps);
    Q_INIT_RESOURCE(WrapBitmaps);
}

namespace {

// Factories are not counted, so a client that holds nothing but a factory keeps the library loaded
// through LockServer.
int g_nLiveObjects = 0;
int g_nServerLocks = 0;

const CString kRoot(u"HKEY_CLASSES_ROOT\\");

// The file the module was loaded from: the shared library, or the program it is linked into.
CString ModulePath() {
    // Looking up the address of a function of this module finds the file that contains it, which
    // in a shared library differs from the program's path. The program's path is the fallback when
    // the lookup gives no name.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ModulePath), &info) && info.dli_fname)
        return CString(info.dli_fname);
    return CString::FromQString(QCoreApplication::applicationFilePath());
}

CString ClassKey(const char16_t* clsid) {
    return kRoot + u"CLSID\\" + clsid;
}

// Links the class to its ProgID and the ProgID back to the class, so either leads to the other;
// this is why UnregisterServerKeys has two roots to delete. Saving is left to the caller.
void RegisterServerKeys(CRegistry& registry, const char16_t* clsid, const CString& typeName,
                        const char16_t* progId) {
    const CString key = ClassKey(clsid);
    registry.SetValue(key, CString(), typeName);
    registry.SetValue(key + u"\\InprocServer32", CString(), ModulePath());
    registry.SetValue(key + u"\\InprocServer32", u"ThreadingModel", u"Apartment");
    registry.SetValue(key + u"\\ProgID", CString(), progId);
    registry.SetValue(kRoot + progId, CString(), typeName);
    registry.SetValue(kRoot + progId + u"\\CLSID", CString(), clsid);
}

void UnregisterServerKeys(CRegistry& registry, const char16_t* clsid, const char16_t* progId) {
    registry.DeleteKey(ClassKey(clsid));
    registry.DeleteKey(kRoot + progId);
}

BOOL UpdateTypeLibRegistry(BOOL bRegister) {
    CRegistry registry;
    const CString libKey = kRoot + u"TypeLib\\" + LIBID_VORNAZXLib;
    const CString interfaces[] = {kRoot + u"Interface\\" + IID_DVornaZx,
                                  kRoot + u"Interface\\" + IID_DVornaZxEvents};
    if (!bRegister) {
        registry.DeleteKey(libKey);
        for (const CString& key : interfaces)
            registry.DeleteKey(key);
        return registry.Save();
    }
    const CString version = libKey + u"\\1.0";
    registry.SetValue(version, CString(), u"VornaZx ActiveX Control module");
    registry.SetValue(version, u"Name", u"VORNAZXLib");
    registry.SetValue(version + u"\\0\\linux", CString(), ModulePath());
    registry.SetValue(version + u"\\HELPDIR", CString(), u"VornaZx.hlp");
    // Must keep the order of the interfaces array, as the loop pairs the two by index: names[0]
    // belongs to IID_DVornaZx.
    const char16_t* names[] = {u"_DVornaZx", u"_DVornaZxEvents"};
    for (int i = 0; i < 2; ++i) {
        registry.SetValue(interfaces[i], CString(), names[i]);
        registry.SetValue(interfaces[i] + u"\\TypeLib", CString(), LIBID_VORNAZXLib);
        registry.SetValue(interfaces[i] + u"\\TypeLib", u"Version", u"1.0");
    }
    return registry.Save();
}

class CVornaZxCtrlFactory : public CComClassFactory {
protected:
    BOOL SupportsInterface(const CString& iid) const override {
        return ControlSupportsInterface(iid);
    }
    void* NewObject() override {
        // Runs before every control is made; after the first time the flag in InitInstance turns
        // it into a no-op.
        TheVornaZxApp().InitInstance();
        return new CVornaZxCtrl;
    }
};

class CVornaZxPropPageFactory : public CComClassFactory {
protected:
    // A request for any other interface, IID_IDispatch for instance, ends in E_NOINTERFACE before
    // a page is made.
    BOOL SupportsInterface(const CString& iid) const override {
        return iid.CompareNoCase(IID_IUnknown) == 0;
    }
    void* NewObject() override { return new CVornaZxPropPage; }
};

} // namespace

CString GetLogoBitmapName() {
    return u"IDB_VORNA";
}
CString GetProductNameText() {
    return u"Vorna远程电子白板控件 V1.0";
}
CString GetCompanyNameText() {
    return u"Vorna 软件工作室";
}
CString GetAboutMenuText() {
    return u"关于《Vorna远程电子白板控件 V1.0》";
}
CString GetVersionString() {
    return u"1.0.2.0";
}

// The environment variable overrides the built-in address; set but empty, it counts as not set.
CString GetUpdateAddress() {
    const QString address = qEnvironmentVariable("VORNAZX_UPDATE_ADDRESS");
    return address.isEmpty() ? CString(u"https://www.example.org/vornazx/update")
                             : CString::FromQString(address);
}

// Ids are compared without regard to case, so lower-case hex digits match too. The events
// interface is not in the list and gets FALSE.
BOOL ControlSupportsInterface(const CString& iid) {
    for (const char16_t* known : {IID_IUnknown, IID_IDispatch, IID_DVornaZx, IID_IObjectSafety}) {
        if (iid.CompareNoCase(known) == 0)
            return TRUE;
    }
    return FALSE;
}

BOOL CVornaZxApp::InitInstance() {
    if (!m_bInitialised) {
        RegisterFontSubstitutions();
        m_strRegistryKey = u"Vorna远程电子白板控件";
        m_bInitialised = TRUE;
    }
    return TRUE;
}

// Clearing the flag makes the next InitInstance do its set-up again.
int CVornaZxApp::ExitInstance() {
    m_bInitialised = FALSE;
    return 0;
}

void InitControlResources() {
    // The initialiser of a function static runs once per process; the comma expression only gives
    // it a value to store.
    static const bool resources = (InitResourceFiles(), true);
    static_cast<void>(resources);
    // One translator per application object (a test process may make several in turn).
    static QPointer<QTranslator> translator;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object nothing is marked as done, so a later call can still install
    // the texts. The translator is a child of the application and dies with it, which empties the
    // QPointer and lets the next application get its own.
    if (!app || translator)
        return;
    translator = new QTranslator(app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

CVornaZxApp& TheVornaZxApp() {
    static CVornaZxApp app;
    return app;
}

// The count is copied first because the member is gone after the delete. A factory starts with one
// reference, so its receiver owes one Release, plus one for each AddRef.
unsigned CComClassFactory::Release() {
    const unsigned left = --m_nRefs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CComClassFactory::CreateInstance(void* outer, const CString& iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    // Checked before NewObject, so a refused request creates nothing and leaves *object null.
    if (!SupportsInterface(iid))
        return E_NOINTERFACE;
    *object = NewObject();
    return S_OK;
}

// Calls must balance: two locks and one unlock leave the count at 1, and DllCanUnloadNow still
// answers S_FALSE. Both factories share this count.
HRESULT CComClassFactory::LockServer(BOOL lock) {
    g_nServerLocks += lock ? 1 : -1;
    return S_OK;
}

void ModuleObjectCreated() {
    ++g_nLiveObjects;
}
void ModuleObjectDestroyed() {
    --g_nLiveObjects;
}

BOOL UpdateControlRegistry(BOOL bRegister) {
    CRegistry registry;
    if (!bRegister) {
        UnregisterServerKeys(registry, CLSID_VornaZx, kControlProgId);
        return registry.Save();
    }
    RegisterServerKeys(registry, CLSID_VornaZx, u"VornaZx Control", kControlProgId);
    // The extra keys below all lie under the class key, so unregistering names no further roots.
    const CString key = ClassKey(CLSID_VornaZx);
    registry.SetValue(key + u"\\Control", CString(), CString());
    registry.SetValue(key + u"\\ToolboxBitmap32", CString(), ModulePath() + u", 1");
    CString misc;
    // Written in decimal: 0x20191 becomes 131473.
    misc.Format(u"%u", kControlMiscStatus);
    registry.SetValue(key + u"\\MiscStatus", CString(), u"0");
    registry.SetValue(key + u"\\MiscStatus\\1", CString(), misc);
    registry.SetValue(key + u"\\TypeLib", CString(), LIBID_VORNAZXLib);
    registry.SetValue(key + u"\\Version", CString(), u"1.0");
    return registry.Save();
}

BOOL UpdatePropPageRegistry(BOOL bRegister) {
    CRegistry registry;
    if (bRegister)
        RegisterServerKeys(registry, CLSID_VornaZxPropPage, u"VornaZx Property Page",
                           kPropPageProgId);
    else
        UnregisterServerKeys(registry, CLSID_VornaZxPropPage, kPropPageProgId);
    return registry.Save();
}

extern "C" {

// Each step saves by itself and the first failure ends the run, so what earlier steps saved stays
// in the registry.
HRESULT DllRegisterServer(void) {
    if (!UpdateTypeLibRegistry(TRUE))
        return SELFREG_E_TYPELIB;
    if (!UpdateControlRegistry(TRUE) || !UpdatePropPageRegistry(TRUE))
        return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT DllUnregisterServer(void) {
    if (!UpdateTypeLibRegistry(FALSE))
        return SELFREG_E_TYPELIB;
    if (!UpdateControlRegistry(FALSE) || !UpdatePropPageRegistry(FALSE))
        return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT DllGetClassObject(const char16_t* clsid, const char16_t* iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!clsid || !iid)
        return E_POINTER;
    const CString requested(iid);
    if (requested.CompareNoCase(IID_IUnknown) != 0 &&
        requested.CompareNoCase(IID_IClassFactory) != 0)
        return E_NOINTERFACE;
    const CString cls(clsid);
    // The cast to the base comes before the conversion to void*, because the caller turns the
    // pointer back into a CComClassFactory*.
    if (cls.CompareNoCase(CLSID_VornaZx) == 0)
        *object = static_cast<CComClassFactory*>(new CVornaZxCtrlFactory);
    else if (cls.CompareNoCase(CLSID_VornaZxPropPage) == 0)
        *object = static_cast<CComClassFactory*>(new CVornaZxPropPageFactory);
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    return S_OK;
}

// S_FALSE is 1 and not a failure code, so compare the result with S_OK.
HRESULT DllCanUnloadNow(void) {
    return g_nLiveObjects == 0 && g_nServerLocks == 0 ? S_OK : S_FALSE;
}
}
