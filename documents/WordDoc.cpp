/*
 * Packs the four margins into one CRect: four distances, not an area.
 */
#include "documents/WordDoc.h"

void CWordDoc::GetMargins(CRect* out) const {
    out->SetRect(m_nLeftMargin, m_nTopMargin, m_nRightMargin, m_nBottomMargin);
}
