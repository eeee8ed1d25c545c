// CSplitCellDlg: the split-cell dialog "拆分单元". It offers the numbers of rows and columns
// into which the selected cell can be split; the caller fills the choices before running it
// and reads the chosen pair after OK.
#pragma once

#include "frame/DrawExtDialog.h"

#include <array>
#include <vector>

class QComboBox;

class CSplitCellDlg : public CDrawExtDialog {
public:
    static constexpr UINT kTemplateId = 744;
    static constexpr int kRowList = 1960;
    static constexpr int kColumnList = 1961;

    explicit CSplitCellDlg(QWidget* parent);

    // Copies the counts offered (at most 60 rows, 40 columns).
    void SetRowChoices(const std::vector<WORD>& choices);
    void SetColumnChoices(const std::vector<WORD>& choices);
    // Fills both lists with their counts as decimal texts and selects the first of each;
    // runs when the dialog is first shown.
    void OnInitDialog();
    // The counts at the selected entries become the result; the dialog ends with OK.
    void OnOK();

    QComboBox* GetRowList() const { return m_pRowList; }
    QComboBox* GetColumnList() const { return m_pColumnList; }

    WORD m_nRowChoiceCount = 1;
    WORD m_nColumnChoiceCount = 1;
    WORD m_nRows = 1;
    WORD m_nColumns = 1;
    std::array<WORD, 60> m_rowChoices{1};
    std::array<WORD, 40> m_columnChoices{1};

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* m_pRowList;
    QComboBox* m_pColumnList;
    bool m_bInitialized = false;
};
