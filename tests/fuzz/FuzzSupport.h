// What the fuzz targets share: the Qt application that picture readers, fonts and controls
// need (created once, offscreen), and small documents that loaders can fill.
#pragma once

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "objects/items/ItemList.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vzxfuzz {

// Creates the offscreen Qt application once, unless one exists (the replay driver makes its
// own).
void EnsureApplication();

// Work to do while the application is still whole, before the process ends: deleting the
// controls a target keeps (their widgets must go before the application's devices). The
// replay driver runs it before its application goes. A libFuzzer run ends in exit, where Qt's
// own statics may already be gone: the controls are left to the process's end there, reachable
// from the target's globals.
void AtTeardown(std::function<void()> work);
void RunTeardown();

// A board document whose page set's item list is the parent of loaded items.
class FuzzPageSet : public CPageSet {
public:
    explicit FuzzPageSet(CIkoDoc* doc) : m_list(doc, nullptr) {}
    CBoardObject* GetParent() override { return &m_list; }
    CItemList m_list;
};

class FuzzDoc : public CIkoDoc {
public:
    FuzzDoc() : m_pageSet(this) {}
    CPageSet* GetPageSet() override { return &m_pageSet; }
    BOOL IsWordDoc() override { return TRUE; }
    FuzzPageSet m_pageSet;
};

// Loads data into the page set's item list, the first byte picking the schema (1 to 3); returns
// the schema, or 0 when the list did not load.
int LoadItemList(FuzzDoc& doc, const uint8_t* data, size_t size);

} // namespace vzxfuzz
