// The installer into temporary folders with a temporary registry: which key names the folder,
// the files it writes (read-only ones replaced), the registration's result, the messages and
// the help page opened after the last one. A small stand-in library (fake/FakeControl.c) plays
// the control where its registration must fail; the real library registers itself once.
#include "installer/SetupApp.h"
#include "installer/ActivityEntry.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>

namespace {

const QString kFailed = QStringLiteral("IkoBoard Remote on MSN 安装失败");
const QString kControlFailed =
    QStringLiteral("IkoBoard Remote on MSN 安装失败。请退出MSN再进行安装。");
const QString kCompleted = QStringLiteral("IkoBoard Remote on MSN (V1.0.2.0) 安装完成");

// The modules the installer writes beside the control library: resource id and file name.
const std::pair<int, QString> kModules[] = {
    {CSetupApp::kWebModuleResource, QStringLiteral("VornaZxWeb.so")},
    {CSetupApp::kWordModuleResource, QStringLiteral("VornaZxWord.so")},
    {CSetupApp::kPdfModuleResource, QStringLiteral("VornaZxPdf.so")},
    {CSetupApp::kTiffModuleResource, QStringLiteral("VornaZxTiff.so")},
    {CSetupApp::kJpegModuleResource, QStringLiteral("VornaZxJpeg.so")}};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// An environment variable set for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name) { qputenv(name, value); }
    ~ScopedEnv() { qunsetenv(m_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
};

class SetupAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_registry = m_dir.filePath(QStringLiteral("registry.json"));
        qputenv("VORNAZX_REGISTRY", QFile::encodeName(m_registry));
        m_control = ReadAll(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/vzx_fake_control.so"));
        ASSERT_NE(m_control, QByteArray("(missing)"));
    }
    void TearDown() override { qunsetenv("VORNAZX_REGISTRY"); }

    // A folder of the test, made, and named under the given registry key.
    QString MessengerFolder(const QString& name, const char16_t* key) {
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        CRegistry registry;
        registry.SetValue(CString(u"HKEY_LOCAL_MACHINE\\") + key, u"InstallationDirectory",
                          CString::FromQString(folder));
        EXPECT_TRUE(registry.Save());
        return folder;
    }

    // Runs the installer; its messages and the files it opened go to the log, in order.
    BOOL Install() {
        CSetupApp setup({
            [this](int resource) {
                switch (resource) {
                case CSetupApp::kControlResource:
                    return m_control;
                case CSetupApp::kHelpResource:
                    return m_help;
                default:
                    return m_modules.value(resource);
                }
            },
            [this](const CString& text) { m_log << QStringLiteral("message ") + text.ToQString(); },
            [this](const CString& path) { m_log << QStringLiteral("open ") + path.ToQString(); },
        });
        return setup.InitInstance();
    }

    QTemporaryDir m_dir;
    QString m_registry;
    QByteArray m_control;
    QByteArray m_help = "<p>help</p>";
    QMap<int, QByteArray> m_modules = {{CSetupApp::kWebModuleResource, "web module"},
                                       {CSetupApp::kWordModuleResource, "word module"},
                                       {CSetupApp::kPdfModuleResource, "pdf module"},
                                       {CSetupApp::kTiffModuleResource, "tiff module"},
                                       {CSetupApp::kJpegModuleResource, "jpeg module"}};
    QStringList m_log;
};

const char16_t kMessengerKey[] = u"SOFTWARE\\Microsoft\\MSNMessenger";
const char16_t kLiveKey[] = u"SOFTWARE\\Microsoft\\Windows Live\\Messenger";

} // namespace

TEST_F(SetupAppTest, InstallsItsFilesAndOpensTheHelpAfterTheLastMessage) {
    const QString folder = MessengerFolder(QStringLiteral("msn"), kMessengerKey);
    EXPECT_TRUE(Install());
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/VornaZx.ocx")), m_control);
    for (const auto& [resource, name] : kModules)
        EXPECT_EQ(ReadAll(folder + u'/' + name), m_modules.value(resource)) << name.toStdString();
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/MSGRP2P.XML")), ActivityEntryFile());
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/IkoZxStart.htm")), QByteArray("<p>help</p>"));
    // The registry's folder has no trailing separator; the files go inside it all the same.
    EXPECT_EQ(m_log,
              QStringList({QStringLiteral("message ") + kCompleted,
                           QStringLiteral("open ") + folder + QStringLiteral("/IkoZxStart.htm")}));
}

TEST_F(SetupAppTest, TheFirstKeyWinsAndTheSecondServesAlone) {
    const QString live = MessengerFolder(QStringLiteral("live"), kLiveKey);
    EXPECT_TRUE(Install());
    EXPECT_TRUE(QFile::exists(live + QStringLiteral("/VornaZx.ocx")));

    const QString msn = MessengerFolder(QStringLiteral("msn"), kMessengerKey);
    QFile::remove(live + QStringLiteral("/MSGRP2P.XML"));
    EXPECT_TRUE(Install());
    EXPECT_TRUE(QFile::exists(msn + QStringLiteral("/MSGRP2P.XML")));
    EXPECT_FALSE(QFile::exists(live + QStringLiteral("/MSGRP2P.XML")));
}

TEST_F(SetupAppTest, WithoutAMessengerFolderNothingIsWritten) {
    EXPECT_FALSE(Install());
    EXPECT_EQ(m_log, QStringList(QStringLiteral("message 没有找到MSN Messenger")));
    CRegistry registry;
    registry.SetValue(CString(u"HKEY_LOCAL_MACHINE\\") + kMessengerKey, u"InstallationDirectory",
                      CString());
    ASSERT_TRUE(registry.Save());
    m_log.clear();
    EXPECT_FALSE(Install());
    EXPECT_EQ(m_log, QStringList(QStringLiteral("message 没有找到MSN Messenger")));
}

TEST_F(SetupAppTest, ReadOnlyCopiesAreReplaced) {
    const QString folder = MessengerFolder(QStringLiteral("msn"), kMessengerKey);
    for (const char* name : {"VornaZx.ocx", "MSGRP2P.XML", "IkoZxStart.htm"}) {
        QFile old(folder + u'/' + QLatin1String(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        old.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadOther);
    }
    EXPECT_TRUE(Install());
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/VornaZx.ocx")), m_control);
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/MSGRP2P.XML")), ActivityEntryFile());
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/IkoZxStart.htm")), QByteArray("<p>help</p>"));
}

TEST_F(SetupAppTest, AFailedRegistrationIsReportedAndStopsTheInstallation) {
    const QString folder = MessengerFolder(QStringLiteral("msn"), kMessengerKey);
    {
        ScopedEnv failing("VZX_FAKE_REGISTER_RESULT", "0x80040201");
        EXPECT_FALSE(Install());
    }
    EXPECT_EQ(m_log, QStringList(QStringLiteral("message ") + kControlFailed));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/MSGRP2P.XML")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/IkoZxStart.htm")));

    m_log.clear();
    {
        ScopedEnv failing("VZX_FAKE_CREATE_FAILS", "1");
        EXPECT_FALSE(Install());
    }
    EXPECT_EQ(m_log, QStringList(QStringLiteral("message ") + kControlFailed));
}

TEST_F(SetupAppTest, ALibraryThatDoesNotLoadOrAFolderThatCannotBeWrittenFails) {
    const QString folder = MessengerFolder(QStringLiteral("msn"), kMessengerKey);
    m_control = "not a library";
    EXPECT_FALSE(Install());
    EXPECT_EQ(m_log, QStringList(QStringLiteral("message ") + kControlFailed));

    MessengerFolder(QStringLiteral("missing/folder"), kMessengerKey);
    QDir(m_dir.filePath(QStringLiteral("missing"))).removeRecursively();
    m_log.clear();
    EXPECT_FALSE(Install());
    EXPECT_EQ(m_log, QStringList(QStringLiteral("message ") + kControlFailed));
}

TEST_F(SetupAppTest, AnActivityOrHelpFileThatCannotBeWrittenIsReported) {
    const QString folder = MessengerFolder(QStringLiteral("msn"), kMessengerKey);
    QDir(folder).mkdir(QStringLiteral("MSGRP2P.XML"));
    EXPECT_FALSE(Install());
    EXPECT_EQ(m_log, QStringList(QStringLiteral("message ") + kFailed));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/VornaZx.ocx")));

    QDir(folder).rmdir(QStringLiteral("MSGRP2P.XML"));
    m_help.clear();
    m_log.clear();
    EXPECT_FALSE(Install()) << "a help page the program does not carry";
    EXPECT_EQ(m_log, QStringList(QStringLiteral("message ") + kFailed));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/IkoZxStart.htm")));
}

TEST_F(SetupAppTest, AnActivityListKeepsTheOtherActivities) {
    const QString folder = MessengerFolder(QStringLiteral("msn"), kMessengerKey);
    const QByteArray other = "<Entries>\r\n<Entry><EntryID>3</EntryID></Entry>";
    QFile list(folder + QStringLiteral("/MSGRP2P.XML"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(other + "\r\n</Entries>");
    list.close();
    EXPECT_TRUE(Install());
    EXPECT_EQ(ReadAll(list.fileName()),
              other + "\r\n" + ActivityEntryFile().mid(23) + "\r\n</Entries>");
}

// The real control library, installed into a folder, registers that copy of itself.
TEST_F(SetupAppTest, TheControlRegistersItsInstalledCopy) {
    const QFileInfo built(QCoreApplication::applicationDirPath() + u'/' +
                          QStringLiteral(VZX_CONTROL_LIBRARY_FROM_EXE));
    m_control = ReadAll(built.filePath());
    ASSERT_NE(m_control, QByteArray("(missing)"));
    for (const auto& [resource, name] : kModules) {
        m_modules[resource] = ReadAll(built.dir().filePath(name));
        ASSERT_NE(m_modules[resource], QByteArray("(missing)")) << name.toStdString();
    }
    const QString folder = MessengerFolder(QStringLiteral("msn"), kMessengerKey);
    EXPECT_TRUE(Install());
    CRegistry registry;
    CString server;
    EXPECT_TRUE(registry.GetValue(
        u"HKEY_CLASSES_ROOT\\CLSID\\{5D2E7A41-93C6-4F1B-A8E2-7C40B9D1E356}\\InprocServer32",
        CString(), server));
    EXPECT_EQ(server.ToQString(), folder + QStringLiteral("/VornaZx.ocx"));
}
