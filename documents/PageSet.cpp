/*
 * Gives the base page set's layout area: one twip square at the origin.
 */
#include "documents/PageSet.h"

CRect* CPageSet::GetLayoutBounds(CRect* out) {
    out->SetRect(0, 0, 1, 1);
    return out;
}
