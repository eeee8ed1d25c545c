// CSetupApp: the installer's work. It finds the messenger's folder in our registry, writes the
// files it carries there (the control library with the modules it loads: the browser engine, the
// Word parser, the PDF writer, the TIFF reader and the JPEG coder; the activity entry and the
// help page),
// registers the control through the library's own DllRegisterServer, creates one control and
// destroys it again, reports the outcome and opens the help page.
#pragma once

#include "platform/String.h"

#include <QByteArray>

#include <functional>

class CSetupApp {
public:
    // The files the installer carries, by resource id (the activity entry is written from
    // installer/ActivityEntry.h).
    static constexpr int kControlResource = 131;
    static constexpr int kHelpResource = 132;
    static constexpr int kWebModuleResource = 133;
    static constexpr int kWordModuleResource = 134;
    static constexpr int kPdfModuleResource = 135;
    static constexpr int kTiffModuleResource = 136;
    static constexpr int kJpegModuleResource = 137;

    // What the installer needs of its surroundings: the carried files, a message box with an
    // OK button, and the desktop's opener for the help page. The program gives its embedded
    // files, Qt's message box and xdg-open; tests give their own.
    struct Environment {
        std::function<QByteArray(int resource)> resource;
        std::function<void(const CString& text)> message;
        std::function<void(const CString& path)> openFile;
    };

    explicit CSetupApp(Environment environment) : m_env(std::move(environment)) {}

    // The whole installation, with its messages; TRUE when it was completed.
    BOOL InitInstance();

    // The folder from the first of the messenger's two keys that names one; empty when neither
    // does.
    CString FindMessengerDir() const;
    // The value "InstallationDirectory" under HKEY_LOCAL_MACHINE\key, or empty.
    static CString QueryInstallationDirectory(const CString& key);
    static BOOL FileExists(const CString& path);
    // Deletes an existing file, a read-only one too; FALSE when there was none or it stays.
    static BOOL DeleteExistingFile(const CString& path);
    // Writes the browser engine module and the control library beside it, loads the library and
    // registers it (its DllRegisterServer must
    // succeed), then creates one control and destroys it. The library stays loaded.
    BOOL InstallControl(const CString& folder);
    // Writes the activity entry, keeping the other activities' entries of an existing file.
    BOOL WriteActivityFile(const CString& folder);
    BOOL WriteHelpFile(const CString& folder);
    static CString GetHelpFilePath(const CString& folder);
    void OpenHelpFile(const CString& path);

    // A folder and a file name joined by one separator.
    static CString JoinPath(const CString& folder, const CString& name);

    static constexpr char16_t kControlFileName[] = u"VornaZx.ocx";
    static constexpr char16_t kActivityFileName[] = u"MSGRP2P.XML";
    static constexpr char16_t kHelpFileName[] = u"IkoZxStart.htm";

private:
    BOOL RegisterAndCreateControl(const CString& path);
    // Replaces the file with the bytes: an existing file is deleted first, and a link there is
    // never followed.
    static BOOL WriteFile(const CString& path, const QByteArray& bytes);

    Environment m_env;
};
