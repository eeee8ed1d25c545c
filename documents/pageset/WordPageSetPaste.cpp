// Pasting on a board page: the first form the clipboard offers decides (the block of items,
// table cells, the own rich text, RTF, Unicode text, code page 936 text, a metafile, a bitmap).
// Text and items reach the peer as the clipboard bytes themselves in a paste command, so the
// peer, whose clipboard holds something else, pastes the same; pictures reach it as an
// inserted picture. A paste that fails, or whose command cannot be sent, leaves the page as it
// was, so that no side has a paste the other lacks.
#include "control/VornaZxCtrl.h"
#include "control/WaitCursor.h"
#include "convert/ImportSink.h"
#include "documents/document/ContentLimits.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "objects/gdi/FileUtils.h"
#include "objects/pictures/ImageFileWriter.h"
#include "platform/Clipboard.h"
#include "protocol/CmdItemGeometry.h"
#include "protocol/CmdPaste.h"
#include "richtext/elements/Gbk.h"
#include "richtext/text/TextBlock.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Long text goes in by chunks of at most this many units; a chunk is cut once it holds more
// than kChunkFull, never inside a CR LF pair or a double-byte character.
constexpr size_t kChunkSize = 10240;
constexpr size_t kChunkFull = 10200;

UINT BlockFormat() {
    return RegisterClipboardFormat(u"IKOBOARD-REMOTE-BLOCK");
}
UINT UnitFormat() {
    return RegisterClipboardFormat(u"IKOBOARD-REMOTE-UNIT");
}
UINT TextFormat() {
    return RegisterClipboardFormat(u"IKOBOARD-REMOTE-TEXT");
}
UINT RtfFormat() {
    return RegisterClipboardFormat(u"Rich Text Format");
}

int Length(const std::vector<BYTE>& bytes) {
    return static_cast<int>(std::min<size_t>(bytes.size(), 0x7FFFFFFF));
}

} // namespace

BOOL CWordPageSet::CanPaste() {
    if (CClipboard::IsFormatAvailable(BlockFormat()))
        return TRUE;
    if (CClipboard::IsFormatAvailable(UnitFormat()))
        return GetSelectedTableItem() != nullptr;
    for (UINT format : {TextFormat(), RtfFormat(), CF_UNICODETEXT, CF_TEXT}) {
        if (CClipboard::IsFormatAvailable(format))
            return HasActiveTextBlock();
    }
    return CClipboard::IsFormatAvailable(CF_BITMAP) ||
           CClipboard::IsFormatAvailable(CF_ENHMETAFILE);
}

BOOL CWordPageSet::Paste() {
    CClipboard clipboard;
    if (!clipboard.IsOpen())
        return FALSE;
    const auto available = [](UINT format) { return CClipboard::IsFormatAvailable(format); };
    BOOL pasted = FALSE;
    if (available(BlockFormat())) {
        pasted = PasteBlock(clipboard);
    } else if (available(UnitFormat())) {
        pasted = GetSelectedTableItem() ? PasteUnit(clipboard) : FALSE;
    } else if (available(TextFormat())) {
        pasted = HasActiveTextBlock() ? PasteTextNative(clipboard) : FALSE;
    } else if (available(RtfFormat())) {
        pasted = HasActiveTextBlock() && PasteBytes(clipboard, RtfFormat(), CCmdPaste::formatRtf,
                                                    &CWordPageSet::PasteRtfData);
    } else if (available(CF_UNICODETEXT)) {
        pasted = HasActiveTextBlock() &&
                 PasteBytes(clipboard, CF_UNICODETEXT, CCmdPaste::formatUnicodeText,
                            &CWordPageSet::PasteUnicodeTextData);
    } else if (available(CF_TEXT)) {
        pasted = HasActiveTextBlock() && PasteBytes(clipboard, CF_TEXT, CCmdPaste::formatAnsiText,
                                                    &CWordPageSet::PasteAnsiTextData);
    } else if (available(CF_ENHMETAFILE)) {
        pasted = PastePicture(clipboard, FALSE);
    } else if (available(CF_BITMAP)) {
        pasted = PastePicture(clipboard, TRUE);
    } else {
        return FALSE;
    }
    SendViewState(TRUE, FALSE);
    return pasted;
}

// A paste made while a package of the peer's still arrives could not be sent: it is refused,
// the user told, before the page changes.
BOOL CWordPageSet::CanSendPaste(const std::vector<BYTE>& data) {
    CVornaZxCtrl* ctrl = GetControl();
    return !ctrl || ctrl->CanSendPackageOf(data.size());
}

BOOL CWordPageSet::SendPaste(int format, const std::vector<BYTE>& data) {
    CVornaZxCtrl* ctrl = GetControl();
    if (!ctrl || !ctrl->CanSend())
        return TRUE;
    return ctrl->SendCommandAsPackage(new CCmdPaste(format, data.data(), Length(data)));
}

BOOL CWordPageSet::PasteBytes(CClipboard& clipboard, UINT format, int code,
                              BOOL (CWordPageSet::*paste)(const BYTE*, int)) {
    std::vector<BYTE> data;
    if (!RoomForPastedText() || !clipboard.GetData(format, &data) || !FitsAPaste(code, data) ||
        !CanSendPaste(data))
        return FALSE;
    CVornaZxCtrl* ctrl = GetControl();
    const int names = ctrl ? ctrl->m_nIdCounter : 0;
    const BOOL pasted = (this->*paste)(data.data(), Length(data));
    if (pasted && SendPaste(code, data))
        return TRUE;
    if (pasted)
        RevertLastStep();
    // The tables and pictures of a paste draw their names from a counter the two sides keep
    // alike; the peer never drew them for a paste it never saw.
    if (ctrl)
        ctrl->m_nIdCounter = names;
    return FALSE;
}

BOOL CWordPageSet::PasteTextNative(CClipboard& clipboard) {
    std::vector<BYTE> data;
    if (!RoomForPastedText() || !clipboard.GetData(TextFormat(), &data) ||
        !FitsAPaste(CCmdPaste::formatText, data) || !CanSendPaste(data))
        return FALSE;
    CVornaZxCtrl* ctrl = GetControl();
    if (ctrl)
        ctrl->SetPasteTarget(GetActiveTextBlock());
    if (!PasteTextNativeData(data.data(), Length(data)))
        return FALSE;
    if (!SendPaste(CCmdPaste::formatText, data)) {
        RevertLastStep();
        return FALSE;
    }
    if (ctrl)
        ctrl->SendPastedPictures();
    return TRUE;
}

BOOL CWordPageSet::PasteUnit(CClipboard& clipboard) {
    return PasteBytes(clipboard, UnitFormat(), CCmdPaste::formatUnit, &CWordPageSet::PasteUnitData);
}

BOOL CWordPageSet::PasteBlock(CClipboard& clipboard) {
    std::vector<BYTE> data;
    if (!clipboard.GetData(BlockFormat(), &data) || !FitsAPaste(CCmdPaste::formatBlock, data) ||
        !CanSendPaste(data))
        return FALSE;
    CVornaZxCtrl* ctrl = GetControl();
    const bool send = ctrl && ctrl->CanSend();
    // The peer takes this side's name, last copy id and paste offset before it pastes, so it
    // places the block as this side does.
    if (send) {
        const CPageAttributes* attributes = GetPageAttributes();
        if (!ctrl->SendCommandAsPackage(
                new CCmdPaste(CCmdPaste::formatBlock, data.data(), Length(data), GetPageSetName(),
                              attributes->m_strLastCopyId, attributes->m_szPasteOffset)))
            return FALSE;
    }
    if (!PasteBlockData(data.data(), Length(data)))
        return FALSE;
    if (send)
        ctrl->SendCommandAsPackage(new CCmdItemGeometry(&m_itemList));
    SendViewState(TRUE, FALSE);
    Relayout();
    m_pDocument->SetModifiedFlag();
    if (CPageWnd* wnd = m_pDocument->GetPageWnd()) {
        wnd->HideCaret();
        wnd->Refresh();
    }
    return TRUE;
}

// A bitmap becomes a JPEG, a metafile stays one; either goes in as an inserted picture named
// "粘贴", which carries itself to the peer. The file lives in the private folder meanwhile.
BOOL CWordPageSet::PastePicture(CClipboard& clipboard, BOOL bitmap) {
    const CString path = MakeTempPath() + (bitmap ? u".jpg" : u".emf");
    BOOL written = FALSE;
    if (bitmap) {
        QImage image;
        written = clipboard.GetBitmap(&image) && CImageFileWriter::SaveImage(image, path);
    } else {
        std::vector<BYTE> bytes;
        if (clipboard.GetData(CF_ENHMETAFILE, &bytes)) {
            QFile file(path.ToQString());
            written =
                file.open(QIODevice::WriteOnly) &&
                file.write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
        }
    }
    const BOOL inserted = written && InsertImageFile(path, u"粘贴");
    DeleteFileForce(path);
    return inserted;
}

// ---- Text data ----------------------------------------------------------------------------

void CWordPageSet::ShowTooMuchToPaste() {
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->ShowMessage(kTooMuchToPasteMessage);
}

// A paste whose text runs past the last page the layout covers is taken back.
BOOL CWordPageSet::AllTextShown() {
    if (!HasTextPastThePages())
        return TRUE;
    RevertLastStep();
    Layout(TRUE);
    ShowTooMuchToPaste();
    return FALSE;
}

// Text pasted where the page's text already runs past the last page would be taken back, and
// the take-back cannot give the text beyond the pages the positions it kept (the peer, which
// never sees the paste, still has them): such a paste is refused before the page changes.
BOOL CWordPageSet::RoomForPastedText() {
    if (!HasTextPastThePages())
        return TRUE;
    ShowTooMuchToPaste();
    return FALSE;
}

// Clipboard data larger than the peer takes in its paste command are refused before any work.
BOOL CWordPageSet::FitsAPaste(int code, const std::vector<BYTE>& data) {
    if (data.size() <= CCmdPaste::MaxBytes(code))
        return TRUE;
    ShowTooMuchToPaste();
    return FALSE;
}

BOOL CWordPageSet::PasteTextNativeData(const BYTE* data, int length) {
    return InsertSerializedText(data, length, 3);
}

BOOL CWordPageSet::PasteRtfData(const BYTE* data, int length) {
    CTextBlock* text = GetActiveTextBlock();
    if (!text || !data || length <= 0)
        return FALSE;
    CWaitCursor wait;
    SaveUndo();
    if (text->HasSelection())
        text->DeleteSelection();
    CTextPosition caret = text->GetCaret();
    text->LiftToTopLevel(&caret);
    text->SetSelection(caret, caret);
    // The RTF text ends at its first zero byte, or with the data.
    const BYTE* end = static_cast<const BYTE*>(std::memchr(data, 0, static_cast<size_t>(length)));
    const size_t size = end ? static_cast<size_t>(end - data) : static_cast<size_t>(length);
    if (!CImportSink::ReadRtfText(m_pDocument, data, size, text)) {
        if (CImportSink::LastImportWasTooLarge())
            ShowTooMuchToPaste();
        else
            qWarning("VornaZx: the pasted RTF cannot be read; nothing is pasted");
        RevertLastStep();
        return FALSE;
    }
    text->SetCaret(text->GetCaret());
    // The page text is laid out from the start below: a partial layout first would look for
    // the new paragraphs' places, which they do not have yet.
    if (text != this)
        text->Layout(FALSE);
    RelayoutTextOwner(text, TRUE);
    Reflow();
    Layout(TRUE);
    if (!AllTextShown())
        return FALSE;
    RefreshPageWnd();
    m_pDocument->SetModifiedFlag();
    return TRUE;
}

BOOL CWordPageSet::PasteUnicodeTextData(const BYTE* data, int length) {
    if (!HasActiveTextBlock())
        return FALSE;
    int chars = 0;
    while (chars < length / 2 && (data[2 * chars] | data[2 * chars + 1]) != 0)
        ++chars;
    if (chars > kMaxContentChars) {
        ShowTooMuchToPaste();
        return FALSE;
    }
    BeginTextInsert(TRUE);
    CPageAttributes* attributes = GetPageAttributes();
    const auto insert = [&](const std::u16string& chunk) {
        InsertTextChunk(CString(chunk.c_str(), static_cast<int>(chunk.size())),
                        attributes->m_strLatinFace, attributes->m_strEastAsianFace,
                        attributes->m_charFormat);
    };
    const int units = length / 2;
    const auto unit = [data](int i) {
        return static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    };
    std::u16string chunk;
    chunk.reserve(kChunkSize);
    for (int i = 0; i < units && unit(i) != 0; ++i) {
        chunk += unit(i);
        if (unit(i) == u'\r' && i + 1 < units && unit(i + 1) == u'\n')
            chunk += unit(++i);
        if (chunk.size() > kChunkFull) {
            insert(chunk);
            chunk.clear();
        }
    }
    if (!chunk.empty())
        insert(chunk);
    EndTextInsert();
    return AllTextShown();
}

BOOL CWordPageSet::PasteAnsiTextData(const BYTE* data, int length) {
    if (!HasActiveTextBlock())
        return FALSE;
    int chars = 0;
    for (int i = 0; i < length && data[i] != 0 && chars <= kMaxContentChars; ++chars)
        i += data[i] >= 0x80 ? 2 : 1;
    if (chars > kMaxContentChars) {
        ShowTooMuchToPaste();
        return FALSE;
    }
    BeginTextInsert(TRUE);
    CPageAttributes* attributes = GetPageAttributes();
    const auto insert = [&](const std::string& chunk) {
        InsertTextChunk(GbkToWide(chunk.c_str()), attributes->m_strLatinFace,
                        attributes->m_strEastAsianFace, attributes->m_charFormat);
    };
    std::string chunk;
    chunk.reserve(kChunkSize);
    for (int i = 0; i < length && data[i] != 0; ++i) {
        chunk += static_cast<char>(data[i]);
        const bool pair = (data[i] & 0x80) || (data[i] == '\r');
        if (pair && i + 1 < length && data[i + 1] != 0 && ((data[i] & 0x80) || data[i + 1] == '\n'))
            chunk += static_cast<char>(data[++i]);
        if (chunk.size() > kChunkFull) {
            insert(chunk);
            chunk.clear();
        }
    }
    if (!chunk.empty())
        insert(chunk);
    EndTextInsert();
    return AllTextShown();
}
