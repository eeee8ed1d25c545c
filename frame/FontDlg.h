// CFontDlg: the font dialog "字体". It offers the faces text may use (the Chinese faces and the
// allowed Latin faces, no symbol faces) and the 30 font sizes, bold, italic and one of three
// underline kinds, and previews the face's own name in the chosen font. The caller fills the
// format before running it and reads face, size, bold, italic and underline back after OK.
#pragma once

#include "frame/DrawExtDialog.h"
#include "richtext/elements/CharFormat.h"

#include <array>

class CDC;
class CRect;
class QCheckBox;
class QComboBox;
class QWidget;

class CFontDlg : public QDialog {
public:
    static constexpr UINT kTemplateId = 709;
    static constexpr int kFaceList = 1300;
    static constexpr int kSizeList = 1302;
    static constexpr int kBold = 1303;
    static constexpr int kItalic = 1304;
    static constexpr int kSingleUnderline = 1305;
    static constexpr int kDottedUnderline = 1307;
    static constexpr int kPreview = 1308;

    explicit CFontDlg(QWidget* parent);

    // Fills the face and size lists and sets the boxes from the format; runs when the dialog
    // is first shown.
    void OnInitDialog();
    void OnSelChangeFace();
    void OnSelChangeSize();
    void OnBold();
    void OnItalic();
    // A click on an underline box (1305..1307): its kind, or none when it was the current one.
    void OnUnderline(int id);
    // The preview: the face's name in the format's face, size, weight and slant, centred on
    // white, with the underline sample below it.
    void DrawPreview(CDC* dc, const CRect& client) const;

    QComboBox* GetFaceList() const { return m_pFaceList; }
    QComboBox* GetSizeList() const { return m_pSizeList; }
    QCheckBox* GetBox(int id) const;

    CCharFormat m_cf;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DrawUnderlineSample(CDC* dc, int left, int right, int y) const;
    void ShowUnderline();
    void RepaintPreview();

    QComboBox* m_pFaceList;
    QComboBox* m_pSizeList;
    std::array<QCheckBox*, 5> m_boxes{};
    QWidget* m_pPreview;
    bool m_bInitialized = false;
};
