#include "host/TwinWindow.h"

#include "control/VornaZxCtrl.h"
#include "control/VornaZxModule.h"
#include "host/TwinPointerMark.h"
#include "platform/Font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The font of the bar under the controls. Its texts are Chinese, which the application's sans
// face (DejaVu Sans) lacks: named with the control's Chinese face as the next family, they look
// as in the application font, without the font system trying its fallback fonts one by one
// for the first Chinese text of the process.
QFont BarFont(QFont font) {
    font.setFamilies({QStringLiteral("DejaVu Sans"), ResolveFontFamily(QStringLiteral("SimSun"))});
    return font;
}

} // namespace

CTwinWindow::CTwinWindow() {
    setWindowTitle(QStringLiteral("vornazx-twin"));
    auto* sides = new QHBoxLayout;
    for (CTwinRelay::Side side : {CTwinRelay::left, CTwinRelay::right}) {
        m_ctrls[side] = new CVornaZxCtrl(this);
        m_ctrls[side]->setFixedSize(kControlWidth, kControlHeight);
        m_ctrls[side]->SetScreenArea([this, side] { return ScreenArea(side); });
        m_ctrls[side]->SetPointerMover([this, side](QWidget* window, const QPoint& point) {
            ShowPeerPointer(side, window, point);
        });
        m_ctrls[side]->SetPointerHider([this, side] {
            if (m_marks[side])
                m_marks[side]->hide();
        });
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
    m_pStatus->setFont(BarFont(font()));
    m_pPass->setFont(BarFont(font()));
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

std::unique_ptr<CTwinWindow> CTwinWindow::Open() {
    TheVornaZxApp().InitInstance();
    auto window = std::make_unique<CTwinWindow>();
    if (!window->CreateControls())
        return nullptr;
    window->show();
    window->Relay()->GrantRight(CTwinRelay::left);
    window->UpdateStatus();
    return window;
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

// The window's place with its window manager's frame, from the native window when there is one:
// QWidget keeps the frame's size from its first reading, which a window manager that is still
// making its frame can answer with a frame of one pixel, and the halves would then be empty.
QRect CTwinWindow::ScreenArea(CTwinRelay::Side side) const {
    const QWindow* native = windowHandle();
    const QRect whole = native ? native->frameGeometry() : frameGeometry();
    const int half = whole.width() / 2;
    return side == CTwinRelay::left
               ? QRect(whole.left(), whole.top(), half, whole.height())
               : QRect(whole.left() + half, whole.top(), whole.width() - half, whole.height());
}

void CTwinWindow::ShowPeerPointer(CTwinRelay::Side side, QWidget* window, const QPoint& point) {
    QPointer<CTwinPointerMark>& mark = m_marks[side];
    if (mark && mark->parentWidget() != window)
        delete mark;
    if (!mark)
        mark = new CTwinPointerMark(window);
    mark->MoveTo(point);
}
