// CHtmlDoc: the document of a web page: the address both sides load, the title the browser
// reported first, and the ink-only page set drawn over the page. It is never saved.
#pragma once

#include "documents/document/IkoDoc.h"

#include <memory>

class CHtmlPageSet;

class CHtmlDoc : public CIkoDoc {
public:
    explicit CHtmlDoc(const CString& url = CString());
    ~CHtmlDoc() override;

    // Replaces the page set with a new, empty one.
    void CreatePageSet();
    CPageSet* GetPageSet() override;
    BOOL IsHtmlDoc() override { return TRUE; }

    // The address: empty until the control opens one or the first real navigation of a page
    // opened for a new window gives it.
    const CString& GetUrl() const { return m_strUrl; }
    void SetUrl(const CString& url) { m_strUrl = url; }
    // The title: empty until the browser reports the first one.
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const CString& title) { m_strTitle = title; }

private:
    std::unique_ptr<CHtmlPageSet> m_pPageSet;
    CString m_strUrl;
    CString m_strTitle;
};
