/*
 * Builds the side pane as a plain widget that fills itself with the pale style colour.
 */
#include "documents/IkoCat.h"

#include "frame/DrawExtStyle.h"

CIkoCat::CIkoCat(CIkoMain* frame, QWidget* parent) : QWidget(parent), m_pMainFrame(frame) {
    QPalette pale = palette();
    pale.setColor(QPalette::Window, StylePale());
    setPalette(pale);
    setAutoFillBackground(true);
}
