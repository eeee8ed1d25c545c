// CTableBorderDlg: the table-border dialog "设置表格边框线". It edits a border set: the line
// style and colour of the six border groups of a cell selection (top, inner horizontal,
// bottom, left, inner vertical, right). A mode, chosen by a radio button or by clicking an
// edge of the preview, names the borders that style and colour changes affect.
#pragma once

#include "frame/DrawExtDialog.h"
#include "platform/Point.h"
#include "platform/Rect.h"
#include "richtext/tables/BorderSet.h"

#include <functional>
#include <map>

class CDC;
class QAbstractButton;
class QComboBox;
class QWidget;

class CTableBorderDlg : public CDrawExtDialog {
public:
    static constexpr UINT kTemplateId = 743;
    // Owner-drawn controls: the line-style list, the preview edges and the colour button.
    static constexpr int kStyleList = 1930;
    static constexpr int kPreviewTop = 1931;
    static constexpr int kPreviewHorz = 1932;
    static constexpr int kPreviewBottom = 1933;
    static constexpr int kPreviewLeft = 1934;
    static constexpr int kPreviewRight = 1935;
    static constexpr int kPreviewVertUpper = 1936;
    static constexpr int kPreviewVertLower = 1937;
    static constexpr int kColorButton = 1938;
    // Height of a line-style list item, in pixels.
    static constexpr int kStyleItemHeight = 32;

    explicit CTableBorderDlg(QWidget* parent);

    // Hides the preview edges and disables the choices of inner lines the selection lacks,
    // fills the style list and starts in mode 1 (mode 2 without inner lines); runs when the
    // dialog is first shown.
    void OnInitDialog();
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    // The border the current mode shows; the default border for an unknown mode.
    CTableBorder GetModeBorder() const;
    // Set the style (colour) of every border the current mode changes.
    void SetModeStyle(int style);
    void SetModeColor(COLORREF colour);
    // The style list's selection: item i is line style i + 1.
    void OnSelEndOkStyle();
    // Opens the colour picker 4 pixels below the colour button.
    void OnColor();
    // Draws an owner-drawn control into rect: a style list item, a preview edge (outlined red
    // and filled white while the mode includes it) or the colour button.
    void OnDrawItem(int id, CDC* dc, const CRect& rect, int item);
    // A line of a style code in a colour; codes 0 and 1 draw the text "无" centred on it.
    static void DrawLineSample(CDC* dc, int x1, int y1, int x2, int y2, int code, COLORREF colour);
    // Whether the current mode includes the edge a preview button shows.
    bool IsEdgeHighlighted(int id) const;

    // The picker the colour button opens (the colour grid unless replaced): starting colour
    // in and picked colour out, and the screen point of its top-left corner; TRUE when a
    // colour was picked.
    void SetColorPicker(std::function<BOOL(COLORREF*, CPoint)> picker) {
        m_pickColor = std::move(picker);
    }
    // The radio buttons, preview edges and colour button by control id; null for others.
    QAbstractButton* GetButton(int id) const;
    QComboBox* GetStyleList() const { return m_pStyleList; }

    CBorderSet m_borders;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddRadio(int id, const char* text, int x, int y);
    void AddOwnerDrawn(int id, int x, int y, int width, int height);
    void RepaintOwnerDrawn();
    // Applies a change to every border the current mode changes.
    void ForModeBorders(const std::function<void(CTableBorder&)>& change);

    int m_nMode = 0;
    std::map<int, QAbstractButton*> m_buttons;
    QComboBox* m_pStyleList = nullptr;
    std::function<BOOL(COLORREF*, CPoint)> m_pickColor; // the colour grid by default
    bool m_bInitialized = false;
};
