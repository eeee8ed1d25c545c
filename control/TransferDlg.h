// CTransferDlg: the modeless progress dialog "正在传输..." shown while a package travels.
#pragma once

#include <QDialog>

class QProgressBar;

class CTransferDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTransferDlg(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    void SetStep(int step) { m_nStep = step; }
    // Advances the bar by one step, wrapping to the start past the end as a progress
    // control does.
    void StepIt();

    int GetLower() const;
    int GetUpper() const;
    int GetStep() const { return m_nStep; }
    int GetPos() const;

private:
    QProgressBar* m_pProgress = nullptr;
    int m_nStep = 10;
};
