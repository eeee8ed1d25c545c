// CTextFrameElement: an inline element (kind 0xFF65) that draws a frame in one of eight
// styles around a short run of text held in its own one-line group. The import makes such
// frames for hyperlinks and keeps the link in the frame.
#pragma once

#include "richtext/elements/InlineElement.h"

#include <memory>

class CInlineGroup;

class CTextFrameElement : public CInlineElement {
public:
    // A frame without its group: the creator adds one (CreateGroup) or Load reads one.
    CTextFrameElement(CIkoDoc* document, CBoardObject* parent);
    ~CTextFrameElement() override;

    // The common record, style, link kind and target, the second kind and text, the colour,
    // then the group's block record. Nothing changes when the record is damaged or nests
    // frames deeper than CInlineGroup::kMaxNesting.
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    // The frame's own format, then the group's.
    void RegisterFormats(int mode) override;
    // Pictures inside the group are in use too.
    void MarkImagesUsed(int mode) override;
    // The frame, then the group's text.
    void Draw(CDC* dc, double scale, int dx, int dy, int mode, CTextMeasure* measure) override;
    // Measures the group; the frame adds room around it (style 2: an underline, others a box
    // on a 210-twip grid).
    void Measure() override;
    void SetPosition(int x, int y) override;
    void ApplyFormat(WORD attribute, const CString& face, WORD size, BYTE letterItalic, BYTE bold,
                     BYTE italic, BYTE underline, COLORREF colour) override;
    CElementBlock* FindBlock(const CTextPosition& position) override;
    // The position inside the group under or nearest to the point.
    BOOL HitTest(int x, int y, CTextPosition* out) override;

    // Gives the frame a new group at the level for its parent block, replacing any group, and
    // returns it (empty: the caller adds the marks and text).
    CInlineGroup* CreateGroup();
    CInlineGroup* GetGroup() const { return m_pGroup.get(); }

    // The stored fields change only through these, which count the change.
    int GetStyle() const { return m_nFrameStyle; }
    void SetStyle(int style) { SetStoredField(m_nFrameStyle, style); }
    COLORREF GetColor() const { return m_crFrame; }
    void SetColor(COLORREF color) { SetStoredField(m_crFrame, color); }
    WORD GetLinkKind() const { return m_nLink; }
    void SetLinkKind(WORD kind) { SetStoredField(m_nLink, kind); }
    const CString& GetLinkTarget() const { return m_strLink; }
    void SetLinkTarget(const CString& target) { SetStoredField(m_strLink, target); }
    WORD GetSecondKind() const { return m_nSecond; }
    void SetSecondKind(WORD kind) { SetStoredField(m_nSecond, kind); }
    const CString& GetSecondText() const { return m_strSecond; }
    void SetSecondText(const CString& text) { SetStoredField(m_strSecond, text); }

private:
    int m_nFrameStyle = 8; // 1..8 (DrawStyledFrame)
    COLORREF m_crFrame = 0xFFFF00;
    WORD m_nLink = 12; // 2: a hyperlink
    CString m_strLink;
    WORD m_nSecond = 0; // carried through storage unchanged
    CString m_strSecond;

    // The level of a group nested in the parent block.
    BYTE GetGroupLevel() const;

    std::unique_ptr<CInlineGroup> m_pGroup;
};
