// CCharElement: one character of rich text (kinds 0xFF13..0xFF1E and 0xFF20..0xFF24). The
// code is a UTF-16 code unit, or a symbol code for kind 0xFF21.
#pragma once

#include "richtext/elements/InlineElement.h"

class CCharElement : public CInlineElement {
public:
    // The creator sets the kind and the code.
    CCharElement(CIkoDoc* document, CBoardObject* parent);
    ~CCharElement() override;

    // The common record and the code; full and clipboard records go in one write, as they make
    // up most of a stored text. Loading a full or clipboard record maps the faces of Latin
    // characters to allowed faces and moves Wingdings symbols into their symbol range.
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    void StoreWithKind(CArchive& ar, int schema) override;
    // The character on its baseline through the text measure (underlines are the block's).
    void Draw(CDC* dc, double scale, int dx, int dy, int mode, CTextMeasure* measure) override;
    void Measure() override;

    WORD GetCode() const { return m_nCharCode; }
    void SetCode(WORD code) { SetStoredField(m_nCharCode, code); }

private:
    WORD m_nCharCode = 0;

    // The full or clipboard record, after the kind when one is given, in one write.
    template <typename... Kind>
    void StoreRecord(CArchive& ar, const Kind&... kind) const;
};
