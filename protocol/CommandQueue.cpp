#include "protocol/CommandQueue.h"

#include "protocol/CmdAddItem.h"
#include "protocol/CmdCharFormat.h"
#include "protocol/CmdCloseDocument.h"
#include "protocol/CmdFullScreen.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CmdInk.h"
#include "protocol/CmdInsertChar.h"
#include "protocol/CmdInsertPicture.h"
#include "protocol/CmdItemGeometry.h"
#include "protocol/CmdItemLayout.h"
#include "protocol/CmdItemProperties.h"
#include "protocol/CmdItemStyle.h"
#include "protocol/CmdKeyDown.h"
#include "protocol/CmdMenuCommand.h"
#include "protocol/CmdMouseDrag.h"
#include "protocol/CmdNull.h"
#include "protocol/CmdOpenFile.h"
#include "protocol/CmdOpenWebPage.h"
#include "protocol/CmdParaFormat.h"
#include "protocol/CmdPaste.h"
#include "protocol/CmdPasteStart.h"
#include "protocol/CmdPointer.h"
#include "protocol/CmdScroll.h"
#include "protocol/CmdSelect.h"
#include "protocol/CmdSetFont.h"
#include "protocol/CmdTable.h"
#include "protocol/CmdTextColor.h"
#include "protocol/CmdTypeText.h"
#include "protocol/CmdVertex.h"
#include "protocol/CmdWeb.h"
#include "protocol/CommandTypes.h"

#include <algorithm>

namespace {
constexpr int kKeptFetched = 100;
} // namespace

CCommandQueue::~CCommandQueue() {
    RemoveAll();
}

void CCommandQueue::Append(CPeerCommand* command) {
    command->SetSequence(m_nNextNumber++);
    m_arrCommands.emplace_back(command);
}

CPeerCommand* CCommandQueue::GetNext() {
    ++m_nFetchCounter;
    const auto found =
        std::find_if(m_arrCommands.begin(), m_arrCommands.end(),
                     [this](const auto& cmd) { return cmd->GetSequence() == m_nSendCursor; });
    if (found == m_arrCommands.end())
        return nullptr;
    CPeerCommand* command = found->get();
    const int number = m_nSendCursor++;
    if (m_nFetchCounter >= kKeptFetched) {
        PurgeBefore(number - (kKeptFetched - 1));
        m_nFetchCounter = 0;
    }
    return command;
}

BOOL CCommandQueue::AppendText(const CString& text) {
    if (m_nSendCursor + 2 >= m_nNextNumber || m_arrCommands.empty())
        return FALSE;
    CPeerCommand* newest = m_arrCommands.back().get();
    if (newest->GetType() != cmdTypeText)
        return FALSE;
    return newest->AppendTypedText(text);
}

void CCommandQueue::PurgeBefore(int number) {
    std::erase_if(m_arrCommands, [number](const auto& cmd) { return cmd->GetSequence() < number; });
}

void CCommandQueue::RemoveAll() {
    m_arrCommands.clear();
}

std::unique_ptr<CPeerCommand> CCommandQueue::CreateCommand(WORD type) {
    switch (type) {
    case cmdNull:
        return std::make_unique<CCmdNull>();
    case cmdTypeText:
        return std::make_unique<CCmdTypeText>();
    case cmdInsertChar:
        return std::make_unique<CCmdInsertChar>();
    case cmdInsertWideChar:
        return std::make_unique<CCmdInsertWideChar>();
    case cmdSetFont:
        return std::make_unique<CCmdSetFont>();
    case cmdCharFormat:
        return std::make_unique<CCmdCharFormat>();
    case cmdParaAlign:
        return std::make_unique<CCmdParaAlign>();
    case cmdVertAlign:
        return std::make_unique<CCmdVertAlign>();
    case cmdLineSpacing:
        return std::make_unique<CCmdLineSpacing>();
    case cmdTextColor:
        return std::make_unique<CCmdTextColor>();
    case cmdMenuCommand:
        return std::make_unique<CCmdMenuCommand>();
    case cmdPasteStart:
        return std::make_unique<CCmdPasteStart>();
    case cmdPastePicture:
        return std::make_unique<CCmdPastePicture>();
    case cmdAddItem:
        return std::make_unique<CCmdAddItem>();
    case cmdInsertPicture:
        return std::make_unique<CCmdInsertPicture>();
    case cmdSelectRect:
        return std::make_unique<CCmdSelectRect>();
    case cmdItemProperties:
        return std::make_unique<CCmdItemProperties>();
    case cmdSelectItem:
        return std::make_unique<CCmdSelectItem>();
    case cmdItemGeometry:
        return std::make_unique<CCmdItemGeometry>();
    case cmdItemLayout:
        return std::make_unique<CCmdItemLayout>();
    case cmdLineColor:
        return std::make_unique<CCmdLineColor>();
    case cmdFillStyle:
        return std::make_unique<CCmdFillStyle>();
    case cmdSplitCell:
        return std::make_unique<CCmdSplitCell>();
    case cmdTableBorders:
        return std::make_unique<CCmdTableBorders>();
    case cmdInsertVertex:
        return std::make_unique<CCmdInsertVertex>();
    case cmdDeleteVertex:
        return std::make_unique<CCmdDeleteVertex>();
    case cmdToggleVertex:
        return std::make_unique<CCmdToggleVertex>();
    case cmdKeyDown:
        return std::make_unique<CCmdKeyDown>();
    case cmdMouseDrag:
        return std::make_unique<CCmdMouseDrag>();
    case cmdVScroll:
        return std::make_unique<CCmdVScroll>();
    case cmdVScrollRatio:
        return std::make_unique<CCmdVScrollRatio>();
    case cmdHScrollRatio:
        return std::make_unique<CCmdHScrollRatio>();
    case cmdPointer:
        return std::make_unique<CCmdPointer>();
    case cmdDoubleClick:
        return std::make_unique<CCmdDoubleClick>();
    case cmdWebMouseMove:
        return std::make_unique<CCmdWebMouseMove>();
    case cmdWebClick:
        return std::make_unique<CCmdWebClick>();
    case cmdWebScroll:
        return std::make_unique<CCmdWebScroll>();
    case cmdWebLoaded:
        return std::make_unique<CCmdWebLoaded>();
    case cmdInkStroke:
        return std::make_unique<CCmdInkStroke>();
    case cmdInkErase:
        return std::make_unique<CCmdInkErase>();
    case cmdInkBegin:
        return std::make_unique<CCmdInkBegin>();
    case cmdInkPoint:
        return std::make_unique<CCmdInkPoint>();
    case cmdInkEnd:
        return std::make_unique<CCmdInkEnd>();
    case cmdPaste:
        return std::make_unique<CCmdPaste>();
    case cmdOpenFile:
        return std::make_unique<CCmdOpenFile>();
    case cmdOpenWebPage:
        return std::make_unique<CCmdOpenWebPage>();
    case cmdCloseDocument:
        return std::make_unique<CCmdCloseDocument>();
    case cmdHandshake:
        return std::make_unique<CCmdHandshake>();
    case cmdFullScreenOn:
        return std::make_unique<CCmdFullScreenOn>();
    case cmdFullScreenOff:
        return std::make_unique<CCmdFullScreenOff>();
    default:
        return nullptr;
    }
}
