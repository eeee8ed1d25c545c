// The reference of the start-up benchmark: a plain Qt widgets program that opens one window of
// the given size, holding a label and a button, and ends after its first paint.
//   vzx_bare_window WIDTH HEIGHT
#include "FirstPaintEnd.h"
#include "LabelAndButton.h"

#include <QApplication>
#include <QWidget>

namespace {

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        EndAfterThisPaint();
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    Window window;
    AddLabelAndButton(&window);
    window.resize(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]).toInt());
    window.show();
    return app.exec();
}
