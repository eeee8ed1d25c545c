// CIkoCat: the side pane of a page (the resource directory) in the left column of the inner
// frame's splitter. It draws a header band with a grip and a bottom band with the logo, keeps a
// close button at the top right and lays its tab window out between the bands. CWordCat, the
// board page's pane, puts the shape and symbol gallery on the tab "图形"; CHtmlCat, the web
// page's, leaves its tab window empty.
#pragma once

#include "frame/DrawExtButton.h"
#include "frame/DrawExtSplitterWnd.h"
#include "frame/DrawExtTabWnd.h"
#include "platform/Point.h"
#include "platform/Types.h"

#include <QWidget>

class CDC;
class CIkoMain;
class CWsGraphList;
class CWsGraphTree;

class CIkoCat : public QWidget {
public:
    // Child ids, the close button's picture and the height of the logo band.
    static constexpr UINT kTabWndId = 10000;
    static constexpr UINT kGallerySplitterId = 10010;
    static constexpr UINT kCloseButtonId = 35102;
    static constexpr UINT kCloseBitmap = 194;
    static constexpr int kLogoBandHeight = 40;
    static constexpr UINT kAboutCommand = 57664;

    explicit CIkoCat(CIkoMain* frame, QWidget* parent = nullptr);

    // Builds the pane's children; -1 when one cannot be made.
    virtual int OnCreate();
    CIkoMain* GetMainFrame() const { return m_pMainFrame; }
    // The gallery list of a board pane; null in a web pane. The pane is hidden when a control
    // starts: its gallery is built when the pane is first shown or at the first call here.
    CWsGraphList* GetGalleryList();
    // The gallery list when it has been built, else null.
    CWsGraphList* GetBuiltGalleryList() const;

    CDrawExtTabWnd* GetTabWnd() { return &m_wndTab; }
    // The gallery's tree and list, built as above.
    CDrawExtSplitterWnd* GetGallerySplitter();
    CDrawExtButton* GetCloseButton() { return &m_btnClose; }
    int GetHeaderHeight() const { return m_nHeaderHeight; }

    // The pane's handlers (client pixels).
    void OnSize(int cx, int cy);
    void OnDraw(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnCloseResourceDir();

    void setVisible(bool visible) override;

protected:
    // The first steps of both panes' creation: the close button and the tab window.
    int CreateBand();
    // Puts the gallery's tree and list into the gallery splitter; a web pane has none.
    virtual void BuildGallery() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    CDrawExtTabWnd m_wndTab;
    CDrawExtSplitterWnd m_wndGallery;
    CDrawExtButton m_btnClose;
    int m_nButtonWidth = 0;
    int m_nHeaderHeight = 0;

private:
    void EnsureGallery();

    CIkoMain* m_pMainFrame;
    bool m_bGalleryBuilt = false;
};

class CWordCat : public CIkoCat {
public:
    using CIkoCat::CIkoCat;
    int OnCreate() override;

protected:
    void BuildGallery() override;
};

class CHtmlCat : public CIkoCat {
public:
    using CIkoCat::CIkoCat;
    int OnCreate() override;
};
