// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm2.h"

#include "FocusMarks.h"
#include "ScrollbarPartsPicture.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TForm2::TForm2(QWidget *parent)
    : QDialog(parent)
    , m_picture(new ScrollbarPartsPicture(this))
    , m_closeButton(new QPushButton(u"&Close"_s, this))
{
    setWindowTitle(u"Help on Scrollbar Parts"_s);
    FocusMarks::install();
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    setFixedSize(334, 440);

    // The picture fills the window; the button sits on the blank lower left of the picture.
    m_picture->move(4, 4);
    m_closeButton->setAccessibleName(u"Close"_s);
    // Enter on the focused button closes, as a click does.
    m_closeButton->setAutoDefault(true);
    m_closeButton->setGeometry(12, height() - 12 - 25, 75, 25);
    m_closeButton->raise();

    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
}

void TForm2::showReference()
{
    if (!isVisible())
        show();
    raise();
    activateWindow();
}
