// CPictureElement: an inline element (kind 0xFF63) that shows a picture of the document's
// image store inside the text flow. It names the picture by its store id; the store owns the
// file. Its size is fixed when it is made and stored with it.
#pragma once

#include "richtext/elements/InlineElement.h"

#include <memory>

class CPictureObject;

class CPictureElement : public CInlineElement {
public:
    // Loaded sizes (twips) outside 0 .. this are refused.
    static constexpr int kMaxSize = 0x100000;
    // Twips of room after a picture inserted from a file.
    static constexpr int kSpaceAfter = 105;

    // With a file path: adds the file to the document's store (under id, or a fresh id) and
    // takes its pixel size at 15 twips per pixel, plus the room after it. With an empty path:
    // an element that loading fills.
    CPictureElement(CIkoDoc* document, CBoardObject* parent, const CString& path,
                    const CString& id);
    // As above, with the picture already decoded from the file: a new store entry keeps it
    // instead of decoding its copy of the file again.
    CPictureElement(CIkoDoc* document, CBoardObject* parent, const CString& path, const CString& id,
                    std::unique_ptr<CPictureObject> decoded);
    // A picture already in the store, of a known size.
    CPictureElement(CIkoDoc* document, CBoardObject* parent, const CString& id, int width,
                    int height);
    ~CPictureElement() override;

    // The common record, id, width, height, ascent, transparent flag; schema 1 adds four zero
    // words, schema 3 the path of the picture's private copy. Loading a clipboard record whose
    // picture the store lacks adds the copy again when the path lies in our private folder.
    // Nothing changes when the record is damaged (sizes outside 0 .. kMaxSize included).
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    void MarkImagesUsed(int mode) override;
    // The picture as the export's next JPEG and its image element; nothing without a picture.
    void WriteHtml(CHtmlWriter* writer, int* pictureCounter) override;
    // The picture stretched over the element's box; nothing without a picture.
    void Draw(CDC* dc, double scale, int dx, int dy, int mode, CTextMeasure* measure) override;

    // The stored fields (with the size) change only through these, which count the change.
    const CString& GetImageId() const { return m_strImage; }
    void SetImageId(const CString& id) { SetStoredField(m_strImage, id); }
    int GetTransparent() const { return m_bTransparentWhite; }
    void SetTransparent(int transparent) { SetStoredField(m_bTransparentWhite, transparent); }

private:
    CString m_strImage;
    int m_bTransparentWhite = 1; // white pixels are left transparent when not 0
};
