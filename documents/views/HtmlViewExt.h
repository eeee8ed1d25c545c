// CHtmlViewExt: the view of a web page in the right-hand pane of its inner frame: the browser
// showing the document's address, with the control's ink overlay kept over it. It decides
// which navigations the page may make (refused downloads, links clicked through the overlay
// that become pages of their own, pages asking for a new window), names the document after
// its first title, and polls the page body until it stops growing, which ends the control's
// wait for the page.
#pragma once

#include "documents/views/IkoView.h"
#include "platform/Point.h"
#include "platform/Size.h"
#include "platform/String.h"

#include "documents/views/WebReadyPoll.h"

#include <QTimer>

#include <memory>

class CHtmlDoc;
class CHtmlInkWnd;
class CWebBrowser;

class CHtmlViewExt : public CIkoView {
public:
    // The control commands the view posts: open the pending link, finish a new window's page.
    static constexpr UINT kOpenLinkId = 35008;
    static constexpr UINT kReloadWebPageId = 35009;
    // Values of the control's last-open kind the view sets and reads.
    static constexpr short kKindLoaded = 2;
    static constexpr short kKindOpened = 3;
    static constexpr short kKindNewWindow = 4;
    static constexpr short kKindClickedThrough = 5;
    static constexpr short kKindRefreshing = 6;

    explicit CHtmlViewExt(CIkoMain* frame, QWidget* parent = nullptr);
    ~CHtmlViewExt() override;

    // After the frame made the view: the control's overlay is made, or re-targeted to this
    // view's frame. 0 on success.
    int OnCreate();

    CHtmlDoc* GetDocument() const;
    // The control's overlay, or null.
    CHtmlInkWnd* GetInkWnd() const;
    CWebBrowser* GetBrowser() const { return m_pBrowser; }

    // Loads an address in the browser (no flags, target, post data or headers).
    void Navigate(const CString& url);
    // The page was named by the peer: it may request nothing on this machine or its local
    // network, apart from the origins the host application trusts.
    void KeepOffLocalNetwork();
    // The frame command "刷新网页" and its repetition from the peer: reload, wait for the
    // control's load wait, show the page from the top again.
    void RefreshPage();
    // The browser's reload; level 0 is a normal reload, anything else bypasses the cache.
    void Refresh2(int level);
    // Scrolls the page to (0, y) and repaints the overlay at that position.
    void ScrollToY(int y);
    int GetScrollY() const { return m_nScrollY; }
    // No scroll of the page is under way and the page stands where the view keeps it.
    BOOL IsScrollAtRest() const;
    // The browser goes to an address (or reloads it) whose load has not finished yet.
    BOOL IsLoading() const;
    // A vertical position the page can show: between 0 and the expected page height less the
    // view's height, once the page size is known (before that, only raised to 0).
    int ClampScrollY(int y) const;
    // Keeps the overlay exactly over the view; unless forced only when the view moved.
    void SyncInkWnd(BOOL force);

    // The page body's size at the last poll (or the peer's after a synchronised load);
    // (0, 0) before the first poll and after a refresh.
    CSize GetExpectedPageSize() const { return m_szExpected; }
    void SetExpectedPageSize(const CSize& size) { m_szExpected = size; }

    // The ready poll: started when a document completes, stopped by each navigation. The
    // page counts as loaded when two polls in a row see the same body size, or when the
    // poll's bound is reached; it is then scrolled to the top and the control's local loading
    // flag cleared.
    void StartReadyPoll(int ms) { m_pPoll->Start(ms); }
    void StopReadyPoll() { m_pPoll->Stop(); }
    BOOL IsReadyPollRunning() const { return m_pPoll->IsRunning(); }
    // The poll period every view and preview uses; hosts and tests shorten it.
    static void SetReadyPollPeriod(int ms) { CWebReadyPoll::SetPeriod(ms); }

    // The browser's events. OnBeforeNavigate2 returns TRUE to cancel the navigation;
    // OnNewWindow2 returns the browser of the new frame that takes the new window, or null.
    BOOL OnBeforeNavigate2(const CString& url, bool followed);
    void OnTitleChange(const CString& text);
    CWebBrowser* OnNewWindow2();
    void OnDocumentComplete(bool ok);

    // Whether the address ends in one of the endings of files the board never opens
    // (documents, archives, programs, media), compared without regard to case.
    static BOOL IsBlockedDownload(const CString& url);

    // The wheel is the overlay's: the view itself never scrolls.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnSize() override;

private:
    // The body size measured by a poll.
    void OnReadyPoll(CSize size);
    // The page's scroll position once it has stopped moving: see the definition.
    void OnScrollSettled();
    // A loaded page asks to move to another address; TRUE cancels that.
    BOOL MoveElsewhere(const CString& url);
    // Another open web page (not the current one) already shows the address.
    BOOL IsOpenElsewhere(const CString& url) const;
    // The document has its address and title: it is named after them.
    void NameDocument();
    // The first title of the document, with what follows from it.
    void TakeTitle(const CString& text);
    // The engine reports the address as the title until the page's own title is parsed.
    BOOL IsAddressTitle(const CString& text) const;

    CWebBrowser* m_pBrowser = nullptr;
    CPoint m_ptLastOverlay;
    int m_nScrollY = 0;
    CSize m_szExpected;
    // The page's own load (the address navigated to, or a reload) has finished: a navigation
    // now would move it elsewhere.
    bool m_bLanded = false;
    std::unique_ptr<CWebReadyPoll> m_pPoll;
    // Restarted by every scroll of the page; OnScrollSettled when it runs out.
    QTimer m_scrollSettle;
};
