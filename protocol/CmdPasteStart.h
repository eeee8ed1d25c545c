// The commands around a paste of the own rich-text format: CCmdPasteStart (0x120, no payload)
// makes the receiver remember its active text and caret as the paste target before the paste
// command arrives; CCmdPastePicture (0x121) then gives one pasted picture element the sender's
// picture: its name and image-store entry.
#pragma once

#include "platform/String.h"
#include "protocol/PeerCommand.h"

#include <vector>

class CImageStore;
class CPictureElement;

class CCmdPasteStart : public CPeerCommand {
public:
    CCmdPasteStart();
    int Execute(CVornaZxCtrl* ctrl) override;
};

class CCmdPastePicture : public CPeerCommand {
public:
    CCmdPastePicture();
    // Copies what it sends (the element's picture name and its store entry) at once, so the
    // queued command never refers to the element or the store.
    CCmdPastePicture(int index, const CPictureElement* element, const CImageStore* store);
    // Keeps the whole message; the fields are read when the pasted text is in place.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    // Nothing changes for an index outside the remembered element list, an element that is
    // not a picture, no remembered paste target, no store entry under the element's picture
    // name, or a damaged record.
    int Execute(CVornaZxCtrl* ctrl) override;

    int m_nIndex = 0;
    CString m_strName;

private:
    std::vector<BYTE> m_entry; // the entry's stored form (schema 3)
};
