// A control that shows one board page, kept across the inputs of a command target: creating a
// control with its frame costs far more than the commands of an input.
#pragma once

#include "frame/IkoMain.h"
#include "platform/Point.h"
#include "platform/Size.h"

#include <QPointer>

#include <tuple>
#include <vector>

class CVornaZxCtrl;
class CWordDoc;

namespace vzxfuzz {

// The board of a control that shows one board page, or null.
CWordDoc* OnlyBoard(CVornaZxCtrl& ctrl);

class FuzzControl {
public:
    // holder: the control holds the operating right (else it is the follower).
    explicit FuzzControl(bool holder) : m_bHolder(holder) {}
    FuzzControl(const FuzzControl&) = delete;
    FuzzControl& operator=(const FuzzControl&) = delete;

    // The control, created on first use.
    CVornaZxCtrl& Get();
    // Brings the control back to the state it was created in, so every input meets the same
    // control whatever ran before it: its page goes back to the empty stored form it began
    // with, the page's attributes (typing format, cell selection, scale, scroll) and the
    // frame's drawing attributes to theirs, a stroke being drawn ends and a paste target is
    // forgotten. A control that changed beyond that (another frame, full screen, the right, a
    // reception, waiting commands) is replaced by a fresh one.
    void Reset();
    // The stored form of the empty page (page setup first) the control began with.
    const std::vector<BYTE>& EmptyPage() const { return m_emptyPage; }

private:
    void Make();
    bool IsAsCreated();

    bool m_bHolder;
    CVornaZxCtrl* m_pCtrl = nullptr;
    QPointer<CIkoMain> m_pFrame;
    std::vector<BYTE> m_emptyPage;
    // The frame's drawing attributes for new shapes and text, which a peer's menu commands set.
    std::tuple<int, COLORREF, short, COLORREF, short, COLORREF> m_drawing;
    std::vector<BYTE> m_pageAttributes;
    // The page attributes their stored form leaves out.
    std::tuple<CString, CString, BYTE, int, CPoint, CSize, int> m_unstored;
    bool m_bTeardownRegistered = false;
};

// The page setup and stored form of the board page, as FuzzControl::EmptyPage holds it.
std::vector<BYTE> StoreBoard(CWordDoc& board);

} // namespace vzxfuzz
