#include "documents/views/WebWaitDlg.h"

#include <QLabel>
#include <QVBoxLayout>

CWebWaitDlg::CWebWaitDlg(QWidget* parent) : CDrawExtDialog(kTemplateId, parent) {
    setWindowTitle(QString());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 18, 24, 18);
    auto* text = new QLabel(QString::fromUtf16(u"正在打开网页中，请等待..."), this);
    text->setObjectName(QStringLiteral("text"));
    column->addWidget(text);
    // The wait may be given up: the page is then shown as far as it has loaded.
    auto* cancel = new CDrawExtButton2(QString::fromUtf16(u"取消"), this);
    cancel->setObjectName(QStringLiteral("2"));
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
