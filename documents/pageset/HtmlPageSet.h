// CHtmlPageSet: the page set of a web page. Only its ink and its page attributes are used; it
// holds no text and no items.
#pragma once

#include "documents/pageset/PageSet.h"

class CHtmlPageSet : public CPageSet {
public:
    explicit CHtmlPageSet(CIkoDoc* document);
    ~CHtmlPageSet() override;
};
