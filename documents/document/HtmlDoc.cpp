#include "documents/document/HtmlDoc.h"

#include "documents/pageset/HtmlPageSet.h"

CHtmlDoc::CHtmlDoc(const CString& url) : m_strUrl(url) {
    CreatePageSet();
}

// The pointer is cleared before the page set goes, so that nothing destroyed with it finds a
// half-destroyed page set through the document.
CHtmlDoc::~CHtmlDoc() {
    std::unique_ptr<CHtmlPageSet> pageSet = std::move(m_pPageSet);
}

void CHtmlDoc::CreatePageSet() {
    std::unique_ptr<CHtmlPageSet> previous = std::move(m_pPageSet);
    previous.reset();
    m_pPageSet = std::make_unique<CHtmlPageSet>(this);
}

CPageSet* CHtmlDoc::GetPageSet() {
    return m_pPageSet.get();
}
