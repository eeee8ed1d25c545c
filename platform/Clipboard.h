// The system clipboard. Registered formats get a number from 0xC000 up, the same number for
// the same name for the life of the process; on the desktop's clipboard a registered format
// travels as a MIME type of its own ("Rich Text Format" as text/rtf). The standard formats map
// to the desktop's: Unicode text to text/plain, code page 936 text to text/plain;charset=GBK,
// a bitmap to the desktop's image, an enhanced metafile to image/x-emf (offered with the same
// picture as image/png, which most programs of the desktop paste).
#pragma once

#include "platform/String.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class QMimeData;

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_ENHMETAFILE = 14;

UINT RegisterClipboardFormat(const CString& name);
// The MIME type of a registered format; empty for a number that was never registered.
QString ClipboardMimeType(UINT format);

// The clipboard for one operation: opened when made, closed when destroyed. What is set after
// Empty reaches the desktop's clipboard when it closes, all formats together.
class CClipboard {
public:
    // Fails (IsOpen FALSE) without a GUI application.
    CClipboard();
    ~CClipboard();
    CClipboard(const CClipboard&) = delete;
    CClipboard& operator=(const CClipboard&) = delete;

    BOOL IsOpen() const { return m_bOpen; }
    // Starts new content; until then SetData adds to nothing.
    void Empty();
    // The bytes of a format as a program puts them: Unicode text as zero-terminated UTF-16LE,
    // code page 936 text zero-terminated, metafiles and registered formats as they are.
    BOOL SetData(UINT format, std::vector<BYTE> data);
    // A picture as image/png, the form in which most programs of the desktop paste one.
    BOOL SetPicture(const QImage& image);
    // Publishes what was set since Empty; TRUE when the clipboard now holds it.
    BOOL Close();

    static BOOL IsFormatAvailable(UINT format);
    // The bytes of a format in the same form as SetData takes them; FALSE when absent.
    BOOL GetData(UINT format, std::vector<BYTE>* out) const;
    BOOL GetBitmap(QImage* out) const;
    // The desktop's form of the standard formats.
    static QString MimeTypeOf(UINT format);

private:
    BOOL m_bOpen = FALSE;
    std::unique_ptr<QMimeData> m_pPending;
};
