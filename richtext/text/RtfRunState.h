// The state of RTF text writing. CRtfRunState is the format of the run being written, kept by
// the caller of the character writer so that only changes are written; CRtfContext is what an
// element that writes its own RTF (the date field) is handed: the block it belongs to, the
// stream, the document, the export's font and colour tables and the run state.
#pragma once

#include "platform/String.h"

#include <cstdio>

class CIkoDoc;
class CRtfColorTable;
class CRtfFontTable;
class CTextBlock;

class CRtfRunState {
public:
    CString m_strFace;
    int m_nSize = 0; // twips
    int m_bBold = 0;
    int m_bItalic = 0;
    int m_nUnderline = 0;
    COLORREF m_crColor = 0;
};

class CRtfContext {
public:
    CTextBlock* m_pBlock = nullptr;
    FILE* m_pFile = nullptr;
    CIkoDoc* m_pDocument = nullptr;
    CRtfFontTable* m_pFonts = nullptr;
    CRtfColorTable* m_pColors = nullptr;
    CRtfRunState* m_pRun = nullptr;
};
