// CGdiObject: the base of pens, brushes, fonts, bitmaps and palettes. An object is empty until
// one of its Create functions succeeds; DeleteObject makes it empty again. Stock objects are
// process-wide and are never deleted.
#pragma once

#include "platform/Types.h"

class CGdiObject {
public:
    enum class Kind { Pen, Brush, Font, Bitmap, Palette };

    CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    // Whether the pointer names an object that still exists. Contexts check it before using
    // a pointer handed back for restoring, so a guard that outlived its object cannot make
    // them read freed memory.
    static bool IsLive(const CGdiObject* object);

    virtual Kind GetKind() const = 0;

    // Non-null once created: stands in for the GDI handle in tests such as "was it made".
    const void* GetSafeHandle() const { return m_created ? this : nullptr; }
    bool IsCreated() const { return m_created; }
    bool IsStock() const { return m_stock; }

    // Empties the object; FALSE when it was empty. Stock objects stay as they are.
    BOOL DeleteObject();

    // Turns the object into a process-wide stock object (used by the stock object table).
    void MarkStock() { m_stock = true; }

protected:
    void SetCreated() { m_created = true; }
    // Drops the object's data when it is deleted.
    virtual void Clear() = 0;

private:
    bool m_created = false;
    bool m_stock = false;
};

// The process-wide stock object for a stock index (WHITE_BRUSH ... DEFAULT_GUI_FONT), or null.
CGdiObject* GetStockGdiObject(int index);
