// CIkoCat: the side pane of a page (the resource directory) in the left column of the inner
// frame's splitter; CWordCat is the board page's. The pane's tabs and gallery are not part of
// the system yet: it shows an empty pane in the style's pale colour.
#pragma once

#include <QWidget>

class CIkoMain;

class CIkoCat : public QWidget {
public:
    explicit CIkoCat(CIkoMain* frame, QWidget* parent = nullptr);
    CIkoMain* GetMainFrame() const { return m_pMainFrame; }

private:
    CIkoMain* m_pMainFrame;
};

class CWordCat : public CIkoCat {
public:
    using CIkoCat::CIkoCat;
};
