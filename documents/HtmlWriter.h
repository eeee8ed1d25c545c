// CHtmlWriter: the writer of one web-page export. Page items and inline elements that have no
// text form write themselves through it: it holds the output (UTF-16 text appended to the HTML
// file), the device context that converts twips to pixels, the export's name and the picture
// folder beside the HTML file, and it saves their renderings there as numbered JPEG files
// referenced by image elements.
#pragma once

#include "platform/String.h"

class CArchive;
class CBitmap;
class CDC;
class CIkoDoc;
class CPageSet;

class CHtmlWriter {
public:
    // name: the HTML file's name without folder and extension; pictureFolder: the folder the
    // export made for the pictures ("<name>.files" beside the HTML file), where they are saved
    // whatever the process's current folder.
    CHtmlWriter(CIkoDoc* document, CPageSet* pageSet, CArchive* output, CDC* dc,
                const CString& name, const CString& pictureFolder);
    virtual ~CHtmlWriter();

    // Appends text as it is.
    void Write(const CString& text);
    // Appends text with the characters that HTML reads as markup replaced by their entities.
    void WriteEscaped(const CString& text);
    // Saves the bitmap as picture number *counter in the picture folder and writes its image
    // element with the given pixel size and the source "./<name>.files/<name><8 digits>.jpg",
    // relative to the HTML file; the counter advances either way. FALSE, with nothing
    // written, when the picture cannot be saved (a null bitmap stands for a rendering that
    // could not be made); the writer counts these failures.
    BOOL WriteImage(CBitmap* bitmap, int cx, int cy, int* counter);

    // The picture's file path in the picture folder.
    CString GetPicturePath(int number) const;
    // How many pictures could not be saved so far.
    int GetFailedPictures() const { return m_nFailedPictures; }

    CIkoDoc* GetDocument() const { return m_pDocument; }
    CPageSet* GetPageSet() const { return m_pPageSet; }
    CArchive* GetOutput() const { return m_pOutput; }
    CDC* GetDC() const { return m_pDC; }
    const CString& GetName() const { return m_strName; }

    // & < > and the double quote as entities.
    static CString EscapeHtml(const CString& text);

private:
    CIkoDoc* m_pDocument;
    CPageSet* m_pPageSet;
    CArchive* m_pOutput;
    CDC* m_pDC;
    CString m_strName;
    CString m_strPictureFolder;
    int m_nFailedPictures = 0;
};
