// The control's keyboard input: characters type into the active text of the current board
// page, editing and navigation keys act on its page set.
#include "control/VornaZxCtrl.h"

#include "documents/IkoDoc.h"
#include "documents/PageSet.h"
#include "frame/IkoMain.h"

#include <QKeyEvent>

namespace {

enum VirtualKey : UINT {
    VK_BACK = 8,
    VK_RETURN = 13,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_DELETE = 46,
    VK_DEL_CHAR = 127,
};

// The keys the control keeps for itself, as their virtual key codes; 0 for any other key.
UINT VirtualKeyOf(int key) {
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

} // namespace

void CVornaZxCtrl::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (const UINT key = VirtualKeyOf(event->key())) {
        OnKeyDown(key, modifiers.testFlag(Qt::ControlModifier),
                  modifiers.testFlag(Qt::ShiftModifier));
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnChar(VK_RETURN);
        return;
    }
    // Other keys reach the current frame's accelerators, only on the side with the right.
    CIkoMain* frame = GetActiveFrame();
    if (m_bEnableMode && frame && frame->PreTranslateMessage(event))
        return;
    const QString text = event->text();
    if (text.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    for (const QChar ch : text)
        OnChar(ch.unicode());
}

// Characters go into the active text of a board page, only on the side that holds the
// operating right and never while a package travels or the mouse is down.
void CVornaZxCtrl::OnChar(UINT ch) {
    CIkoMain* frame = GetActiveFrame();
    if (!frame || m_bPackageBusy || !frame->GetDocument() || !frame->GetDocument()->IsWordDoc())
        return;
    CPageSet* pageSet = frame->GetActivePageSet();
    CPageAttributes* attributes = frame->GetPageAttributes();
    if (!pageSet || !attributes || attributes->m_bMouseDown || !m_bEnableMode ||
        !pageSet->HasActiveTextBlock())
        return;
    if ((ch < 32 && ch != VK_RETURN) || ch == VK_DEL_CHAR)
        return;
    pageSet->InsertText(CString(static_cast<char16_t>(ch)), attributes->m_strLatinFace,
                        attributes->m_strEastAsianFace, attributes->m_charFormat);
}

// Navigation keys move the caret on both sides; Backspace and Delete act only with the
// operating right.
void CVornaZxCtrl::OnKeyDown(UINT key, BOOL ctrlDown, BOOL shiftDown) {
    CIkoMain* frame = GetActiveFrame();
    if (!frame || m_bPackageBusy || !frame->GetDocument() || !frame->GetDocument()->IsWordDoc())
        return;
    CIkoDoc* document = frame->GetDocument();
    CPageSet* pageSet = frame->GetActivePageSet();
    CPageAttributes* attributes = frame->GetPageAttributes();
    if (!pageSet || !attributes || attributes->m_bMouseDown)
        return;
    switch (key) {
    case VK_BACK:
        if (m_bEnableMode && pageSet->CanBackspace())
            pageSet->Backspace();
        break;
    case VK_DELETE:
        if (m_bEnableMode && pageSet->CanDelete())
            pageSet->Delete();
        break;
    case VK_PRIOR:
        pageSet->PageUp(shiftDown, document->PixelsToTwips(200));
        break;
    case VK_NEXT:
        pageSet->PageDown(shiftDown, document->PixelsToTwips(200));
        break;
    case VK_END:
        ctrlDown ? pageSet->MoveToDocEnd(shiftDown) : pageSet->MoveToLineEnd(shiftDown);
        break;
    case VK_HOME:
        ctrlDown ? pageSet->MoveToDocStart(shiftDown) : pageSet->MoveToLineStart(shiftDown);
        break;
    case VK_LEFT:
        pageSet->MoveLeft(shiftDown);
        break;
    case VK_UP:
        pageSet->MoveUp(shiftDown);
        break;
    case VK_RIGHT:
        pageSet->MoveRight(shiftDown);
        break;
    case VK_DOWN:
        pageSet->MoveDown(shiftDown);
        break;
    default:
        break;
    }
}
