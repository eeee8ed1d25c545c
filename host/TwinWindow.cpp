#include "host/TwinWindow.h"

#include "control/VornaZxCtrl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CTwinWindow::CTwinWindow() {
    setWindowTitle(QStringLiteral("vornazx-twin"));
    auto* sides = new QHBoxLayout;
    for (CTwinRelay::Side side : {CTwinRelay::left, CTwinRelay::right}) {
        m_ctrls[side] = new CVornaZxCtrl(this);
        m_ctrls[side]->setFixedSize(kControlWidth, kControlHeight);
        sides->addWidget(m_ctrls[side]);
    }
    m_pRelay = new CTwinRelay(m_ctrls[0], m_ctrls[1], this);
    m_pStatus = new QLabel(this);
    m_pPass = new QPushButton(QStringLiteral("交换操作权"), this);
    connect(m_pPass, &QPushButton::clicked, this, [this] {
        const auto holder =
            m_ctrls[CTwinRelay::left]->IsEnableMode() ? CTwinRelay::left : CTwinRelay::right;
        m_pRelay->GrantRight(CTwinRelay::Other(holder));
        UpdateStatus();
    });
    for (CVornaZxCtrl* ctrl : m_ctrls)
        connect(
            ctrl, &CVornaZxCtrl::Disabled, this, [this] { UpdateStatus(); }, Qt::QueuedConnection);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_pStatus, 1);
    bar->addWidget(m_pPass);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addLayout(bar);
}

CTwinWindow::~CTwinWindow() {
    // The controls go first, while the relay that listens to them still exists.
    for (CVornaZxCtrl*& ctrl : m_ctrls) {
        delete ctrl;
        ctrl = nullptr;
    }
}

bool CTwinWindow::CreateControls() {
    for (CVornaZxCtrl* ctrl : m_ctrls) {
        if (ctrl->OnCreate() != 0)
            return false;
    }
    UpdateStatus();
    return true;
}

void CTwinWindow::UpdateStatus() {
    const bool leftHolds = m_ctrls[CTwinRelay::left]->IsEnableMode();
    const bool rightHolds = m_ctrls[CTwinRelay::right]->IsEnableMode();
    m_pStatus->setText(leftHolds    ? QStringLiteral("操作权：左边")
                       : rightHolds ? QStringLiteral("操作权：右边")
                                    : QStringLiteral("操作权：无"));
}
