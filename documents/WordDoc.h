// CWordDoc: the board document: a sheet of rich text in printed pages with page items and
// ink. It carries the page geometry of a board page; the page set that holds its content
// joins with the board page set.
#pragma once

#include "documents/IkoDoc.h"
#include "platform/Rect.h"

class CWordDoc : public CIkoDoc {
public:
    CWordDoc() = default;

    BOOL IsWordDoc() override { return TRUE; }
    // Left, top, right and bottom margins in millimetres.
    void GetMargins(CRect* out) const;

    int m_nLeftMargin = 20;
    int m_nTopMargin = 20;
    int m_nRightMargin = 20;
    int m_nBottomMargin = 20;
    int m_nColumnCount = 1;
    // Gap between columns in units of 210 twips.
    int m_nColumnSpacing = 1;
    CString m_strPageNumberFace = u"Times New Roman";
    int m_nPageNumberSize = 180;
    // 0 none, 1 "共 %d 页·第 %d 页", 2 "第 %d 页".
    BYTE m_nPageNumberStyle = 0;
    BYTE m_bPageNumberOnFirst = 0;
    CString m_strHeaderText;
    CString m_strHeaderFace = u"Times New Roman";
    int m_nHeaderSize = 180;
    // 0 no header, 1 single rule, 2 thin rule under a thick rule.
    BYTE m_nHeaderRuleStyle = 0;
    BYTE m_bHeaderOnFirst = 0;
};
