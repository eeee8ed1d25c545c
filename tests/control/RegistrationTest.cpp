#include "control/VornaZxCtrl.h"
#include "control/VornaZxModule.h"
#include "control/VornaZxPropPage.h"
#include "platform/Registry.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Every test here works on a registry file of its own.
class Registration : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = PrivateTempFolder() + u"/registry-test.json";
        QFile::remove(m_path.ToQString());
        qputenv("VORNAZX_REGISTRY", m_path.ToQString().toUtf8());
    }
    void TearDown() override {
        qunsetenv("VORNAZX_REGISTRY");
        QFile::remove(m_path.ToQString());
    }
    CString m_path;
};

TEST_F(Registration, RegisterThenUnregisterLeavesNothing) {
    ASSERT_EQ(DllRegisterServer(), S_OK);
    CRegistry registry;
    CString value;
    const CString root(u"HKEY_CLASSES_ROOT\\");
    ASSERT_TRUE(registry.GetValue(root + u"VORNAZX.VornaZxCtrl.1\\CLSID", CString(), value));
    EXPECT_EQ(value, CString(CLSID_VornaZx));
    ASSERT_TRUE(registry.GetValue(root + u"VORNAZX.VornaZxPropPage.1\\CLSID", CString(), value));
    EXPECT_EQ(value, CString(CLSID_VornaZxPropPage));
    const CString cls = root + u"CLSID\\" + CLSID_VornaZx;
    ASSERT_TRUE(registry.GetValue(cls + u"\\InprocServer32", u"ThreadingModel", value));
    EXPECT_EQ(value, CString(u"Apartment"));
    ASSERT_TRUE(registry.GetValue(cls + u"\\MiscStatus\\1", CString(), value));
    EXPECT_EQ(value, CString(u"131473"));
    ASSERT_TRUE(
        registry.GetValue(root + u"TypeLib\\" + LIBID_VORNAZXLib + u"\\1.0", u"Name", value));
    EXPECT_EQ(value, CString(u"VORNAZXLib"));

    ASSERT_EQ(DllUnregisterServer(), S_OK);
    CRegistry after;
    EXPECT_TRUE(after.KeysUnder(u"HKEY_CLASSES_ROOT").empty());
}

TEST_F(Registration, UnrelatedKeysSurviveAndADamagedStoreIsNotOverwritten) {
    {
        CRegistry registry;
        registry.SetValue(u"HKEY_CURRENT_USER\\Software\\Other", u"Value", u"kept");
        ASSERT_TRUE(registry.Save());
    }
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    CString value;
    EXPECT_TRUE(CRegistry().GetValue(u"HKEY_CURRENT_USER\\Software\\Other", u"Value", value));
    EXPECT_EQ(value, CString(u"kept"));

    QFile file(m_path.ToQString());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{ not json");
    file.close();
    EXPECT_EQ(DllRegisterServer(), SELFREG_E_TYPELIB);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{ not json"));
}

TEST_F(Registration, ClassFactoriesCreateTheControlAndThePage) {
    void* object = nullptr;
    EXPECT_EQ(
        DllGetClassObject(u"{00000000-1111-2222-3333-444444444444}", IID_IClassFactory, &object),
        CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(DllGetClassObject(CLSID_VornaZx, IID_IClassFactory, &object), S_OK);
    auto* factory = static_cast<CComClassFactory*>(object);
    void* created = nullptr;
    EXPECT_EQ(factory->CreateInstance(&created, IID_IDispatch, &created), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, u"{00000000-0000-0000-0000-000000000001}", &created),
              E_NOINTERFACE);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &created), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    delete static_cast<CVornaZxCtrl*>(created);
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    ASSERT_EQ(DllGetClassObject(CLSID_VornaZxPropPage, IID_IUnknown, &object), S_OK);
    factory = static_cast<CComClassFactory*>(object);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &created), S_OK);
    auto* page = static_cast<CVornaZxPropPage*>(created);
    EXPECT_EQ(page->windowTitle(), QString("General"));
    delete page;
    factory->Release();
}

TEST(ProductTexts, AreTheSystemsOwn) {
    EXPECT_EQ(GetVersionString(), CString(u"1.0.2.0"));
    EXPECT_EQ(GetProductNameText(), CString(u"Vorna远程电子白板控件 V1.0"));
    EXPECT_EQ(GetAboutMenuText(), CString(u"关于《Vorna远程电子白板控件 V1.0》"));
    EXPECT_EQ(GetLogoBitmapName(), CString(u"IDB_VORNA"));
}

} // namespace
