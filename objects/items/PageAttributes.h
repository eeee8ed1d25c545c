// CPageAttributes: the editing state of one page set, held by value in it: the current mouse
// press, the formats new text takes, the text block that holds the caret, the pending
// creation, the table cell selection, the display scale, scroll state and paste memory.
// Only the working form (schema 2) stores anything; undo snapshots carry it.
#pragma once

#include "platform/Point.h"
#include "platform/Size.h"
#include "richtext/elements/CharFormat.h"
#include "richtext/elements/ParaFormat.h"
#include "richtext/tables/CellPos.h"

#include <memory>

class CBoardObject;
class CCreateTracker;
class CTextBlock;

class CPageAttributes {
public:
    // Vertical alignment of text in text boxes and table cells.
    enum VAlign : BYTE { valignTop = 16, valignMiddle = 32, valignBottom = 64 };

    CPageAttributes();
    CPageAttributes(const CPageAttributes&) = delete;
    CPageAttributes& operator=(const CPageAttributes&) = delete;
    virtual ~CPageAttributes();

    // Schema 2 only; other schemas write and read nothing. Loading validates the vertical
    // alignment, the display scale (finite, above 0) and the scroll divisor (at least 1)
    // and raises badClass for a bad value; nothing is changed unless the whole record is good.
    void Load(CArchive& ar, int schema);
    void Store(CArchive& ar, int schema) const;

    // The text that holds the keyboard. Each text block stores whether it is that text, so a
    // change counts both the block that stops and the one that becomes it.
    void SetActiveText(CTextBlock* block);
    CTextBlock* GetActiveText() const { return m_pActiveText; }
    // Puts back the text that held the keyboard before a read that failed, and nothing else:
    // the text the read made active (if any) is thrown away with it unstored, so only the text
    // put back counts the change.
    void RestoreActiveText(CTextBlock* block);
    // Takes the keyboard from every text, without the formats that SetActiveText brings.
    void DropActiveText();

    // The pending creation, replacing (and deleting) one that was pending.
    void SetTracker(std::unique_ptr<CCreateTracker> tracker);
    CCreateTracker* GetTracker() const { return m_pTracker; }
    // Ends a pending creation; harmless when none is pending.
    void CancelCreate();
    // TRUE while a creation of an item of that type code is pending.
    BOOL IsCreating(WORD type) const;

    BYTE m_bMouseDown;
    int m_nHitCode;
    CPoint m_ptLast; // twips
    CBoardObject* m_pHitObject;
    CSize m_szNewSize;
    CCharFormat m_charFormat;
    CString m_strLatinFace;
    CString m_strEastAsianFace;
    CParaFormat m_paraFormat;
    BYTE m_nVAlign;
    CCreateTracker* m_pTracker; // owned
    // The table cell selection: the start is the current cell (the end that keys and drags
    // move, whose text holds the caret), the end is the fixed end of a range.
    CCellPos m_cellStart;
    CCellPos m_cellEnd;
    int m_nGridLine;
    double m_dScale;
    CPoint m_ptScroll;
    int m_nScrollDivisor;
    CString m_strLastCopyId;
    CSize m_szPasteOffset; // twips

private:
    // The places that need the creation tracker's and the text block's classes.
    void DeleteTracker();
    WORD TrackerItemType() const;
    void CopyActiveTextFormats();
    CTextBlock* m_pActiveText;
};
