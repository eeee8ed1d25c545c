/*
 * Wraps a progress bar whose range, step and position the owner drives; the bar itself holds range
 * and position, the dialog only the step.
 */
#include "control/TransferDlg.h"

#include <QProgressBar>
#include <QVBoxLayout>

CTransferDlg::CTransferDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("正在传输..."));
    setModal(false);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pProgress);
    resize(300, 60);
}

void CTransferDlg::SetRange(int lower, int upper) {
    m_pProgress->setRange(lower, upper);
    // A new range starts again from its lower end.
    m_pProgress->setValue(lower);
}

void CTransferDlg::StepIt() {
    // In a range of 0 to 100 with step 10, 90 moves to 100, while 95 wraps to 5.
    const int next = m_pProgress->value() + m_nStep;
    m_pProgress->setValue(next > m_pProgress->maximum()
                              ? m_pProgress->minimum() + (next - m_pProgress->maximum())
                              : next);
}

int CTransferDlg::GetLower() const {
    return m_pProgress->minimum();
}
int CTransferDlg::GetUpper() const {
    return m_pProgress->maximum();
}
int CTransferDlg::GetPos() const {
    return m_pProgress->value();
}
