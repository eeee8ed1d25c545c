// CIkoMain: the inner frame of one page. It owns the page's document, holds the current
// drawing attributes that new shapes take, refreshes its bars every 200 ms while it is the
// shown page, and is the way from the page's objects to the control.
#pragma once

#include "platform/Types.h"

#include <QWidget>

class CIkoCat;
class CIkoDoc;
class CHtmlViewExt;
class CPageAttributes;
class CPageSet;
class CVornaZxCtrl;
class CWordView;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

class CIkoMain : public QWidget {
    Q_OBJECT
public:
    // The resource the frame is loaded from (menu, accelerators, icon).
    static constexpr UINT kResourceId = 613;
    // The refresh timer's id and period.
    static constexpr UINT kRefreshTimerId = 1000;
    static constexpr int kRefreshMilliseconds = 200;

    CIkoMain();
    ~CIkoMain() override;

    void SetOwnerCtrl(CVornaZxCtrl* ctrl) { m_pOwnerCtrl = ctrl; }
    // Takes ownership; a document attached before is deleted.
    void SetDocument(CIkoDoc* document);
    // Builds the frame's window from its resource as a child of parent; FALSE on failure.
    BOOL LoadFrame(UINT resourceId, QWidget* parent);
    // The frame's own destroy handling, run before the frame list deletes it.
    void OnDestroy();

    CVornaZxCtrl* GetOwnerCtrl() const { return m_pOwnerCtrl; }
    CIkoDoc* GetDocument() const { return m_pDocument; }
    CPageSet* GetActivePageSet() const;
    CPageAttributes* GetPageAttributes() const;
    CWordView* GetWordView() const { return m_pWordView; }
    CHtmlViewExt* GetHtmlView() const { return m_pHtmlView; }
    CIkoCat* GetCatView() const { return m_pCatView; }
    BOOL IsControlEnabled() const;
    int GetShowDimensions() const;

    // After a dialog or a tool change: the control takes the focus again, but only on the
    // side that holds the operating right.
    void ReactivateControl();
    void ShowFrame(int nCmdShow);
    // Posts a command id to the frame, as a menu item or accelerator would.
    void PostCommand(UINT id);
    // Routes a command id to its handler.
    BOOL OnCommand(UINT id);
    void SetRefreshTimer();
    void KillRefreshTimer();
    bool IsRefreshTimerRunning() const { return m_nTimer != 0; }
    // The side pane and the pen panel come with the frame's bars and panes; until then there
    // is nothing to hide.
    void HideResourceDir() {}
    void HidePenPanel() {}
    void LeavePenMode() {}

    // Current drawing attributes of new and recoloured shapes and text boxes.
    int m_nLastUnderline = 0;
    COLORREF m_crCharColor = 0xFF0000;
    short m_nLineStyle = 2;
    COLORREF m_crLineColor = 0x000000;
    short m_nFillStyle = 1000;
    COLORREF m_crFillColor = 0x00FFFF;
    // Copied into the transparent-white flag of every new picture item; never changed.
    int m_nPictureDefault = 0;

signals:
    // Every routed command id; the frame's command handlers connect here.
    void CommandRouted(UINT id);

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int OnCreate();
    void OnTimer(UINT id);

    CIkoDoc* m_pDocument = nullptr;
    CVornaZxCtrl* m_pOwnerCtrl = nullptr;
    CWordView* m_pWordView = nullptr;
    CHtmlViewExt* m_pHtmlView = nullptr;
    CIkoCat* m_pCatView = nullptr;
    int m_nTimer = 0;
};
