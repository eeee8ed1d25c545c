// The vertex commands of a shape named by its id, one layout for three types: CCmdInsertVertex
// (0x214), CCmdDeleteVertex (0x215) and CCmdToggleVertex (0x216, a curve point's smoothness).
// On a polygon or star the first two add or remove a corner whatever the index.
#pragma once

#include "platform/String.h"
#include "protocol/PeerCommand.h"

class CCmdVertex : public CPeerCommand {
public:
    // Longer ids than any this system gives refuse the message.
    static constexpr UINT kMaxIdLength = 260;

    // A negative index refuses the message; one beyond the shape's points changes nothing.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    // An id that names no shape changes nothing.
    int Execute(CVornaZxCtrl* ctrl) override;

    CString m_strId;
    int m_nIndex;

protected:
    CCmdVertex(WORD type, const CString& id, int index);
};

class CCmdInsertVertex : public CCmdVertex {
public:
    CCmdInsertVertex() : CCmdInsertVertex(CString(), 0) {}
    CCmdInsertVertex(const CString& id, int index);
};

class CCmdDeleteVertex : public CCmdVertex {
public:
    CCmdDeleteVertex() : CCmdDeleteVertex(CString(), 0) {}
    CCmdDeleteVertex(const CString& id, int index);
};

class CCmdToggleVertex : public CCmdVertex {
public:
    CCmdToggleVertex() : CCmdToggleVertex(CString(), 0) {}
    CCmdToggleVertex(const CString& id, int index);
};
