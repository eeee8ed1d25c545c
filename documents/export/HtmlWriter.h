// CHtmlWriter: the writer of one web-page export. Page items and inline elements that have no
// text form write themselves through it: it holds the output (UTF-16 text appended to the HTML
// file), the device context that converts twips to pixels, the export's name and the picture
// folder beside the HTML file, and it saves their renderings there as numbered JPEG files
// referenced by image elements.
#pragma once

#include "platform/Rect.h"
#include "platform/String.h"
#include "richtext/elements/ParaFormat.h"

class CArchive;
class CBitmap;
class CBoardItem;
class CDC;
class CIkoDoc;
class CInlineElement;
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
    CString GetPicturePath(int number) const {
        return PicturePath(m_strPictureFolder, m_strName, number);
    }
    // "<folder>/<name><number as 8 digits>.jpg".
    static CString PicturePath(const CString& folder, const CString& name, int number);
    // How many pictures could not be saved so far.
    int GetFailedPictures() const { return m_nFailedPictures; }

    CIkoDoc* GetDocument() const { return m_pDocument; }
    CPageSet* GetPageSet() const { return m_pPageSet; }
    CArchive* GetOutput() const { return m_pOutput; }
    CDC* GetDC() const { return m_pDC; }
    const CString& GetName() const { return m_strName; }

    // & < > and the double quote as entities.
    static CString EscapeHtml(const CString& text);
    // For attribute values in single quotes: the apostrophe too.
    static CString EscapeHtmlAttribute(const CString& text);
    // A font face as the value of font-family in a style attribute: as it is when it is a
    // list of plain names (letters, digits, hyphens and underscores, each name starting with a
    // letter, an underscore or a character beyond ASCII, one space between names); any other
    // face as one CSS string, so that no character of it can end the value. Not yet escaped
    // for the attribute.
    static CString CssFontFamily(const CString& face);

    // The page text (HtmlWriterText.cpp). Every line of the board's layout is one DIV with its
    // own indent and line height; runs of one format are spans.

    // One line from the element at *index: its elements up to the next line, a paragraph or
    // page break (included) or the end-of-text mark. A lone break is a line break. *index
    // moves past the line; TRUE when the line ended its paragraph. Only the first line of a
    // paragraph (firstLine) keeps the first-line indent.
    BOOL WriteParagraph(const CParaFormat& format, int* index, int* counter, BOOL firstLine);
    // An item with the text beside it: a table of three cells, the lines left of the item,
    // the item's picture, the lines right of it. textTwips is the page's text area, textPixels
    // the same in pixels. TRUE when the last line written ended its paragraph; *firstLine
    // follows the lines written.
    BOOL WriteTextBox(int* index, int* counter, BOOL* firstLine, CBoardItem* item,
                      const CRect& textTwips, const CRect& textPixels);
    // Switches the open span to the element's format (ASCII letters italic also by the
    // letter-italic flag).
    void WriteElement(CInlineElement* element);
    // Closes the open span and opens one with these values when any of them differs.
    void SwitchSpan(const CString& face, int size, int bold, int italic, int underline,
                    COLORREF color);
    // The elements first .. end-1 of a line.
    void WriteText(int first, int end, int* counter);
    // The element drawn with its baseline in the middle of a picture.
    void WritePicture(CInlineElement* element, int* counter);

private:
    CIkoDoc* m_pDocument;
    CPageSet* m_pPageSet;
    CArchive* m_pOutput;
    CDC* m_pDC;
    CString m_strName;
    CString m_strPictureFolder;
    int m_nFailedPictures = 0;

    // The open span; no span is open while m_bSpanOpen is FALSE.
    BOOL m_bSpanOpen = FALSE;
    CString m_strFace;
    int m_nSize = 0;
    int m_nColor = 0; // 0xRRGGBB
    int m_bBold = 0;
    int m_bItalic = 0;
    int m_bUnderline = 0;

    void OpenSpan(const CString& face, int size, int bold, int italic, int underline,
                  COLORREF color);
    void CloseSpan();
    // Lines while the element at *index lies in the region; *ended tells whether the last
    // line written ended its paragraph.
    void WriteRegion(const CRect& region, int* index, int* counter, BOOL* firstLine, BOOL* ended);
    void WriteSymbol(CInlineElement* element, int* counter);
    int ToPixels(int twips) const;
};
