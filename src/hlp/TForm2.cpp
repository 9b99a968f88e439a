#include "TForm2.h"

#include "ScrollbarPartsPicture.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TForm2::TForm2(QWidget *parent)
    : QDialog(parent)
    , Image1(new ScrollbarPartsPicture(this))
    , Button1(new QPushButton(u"&Close"_s, this))
{
    setWindowTitle(u"Help on Scrollbar Parts"_s);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    setFixedSize(334, 440);

    // The picture fills the window; the button sits on the blank lower left of the picture.
    Image1->move(4, 4);
    Button1->setAccessibleName(u"Close"_s);
    // Enter on the focused button closes, as a click does.
    Button1->setAutoDefault(true);
    Button1->setGeometry(12, height() - 12 - 25, 75, 25);
    Button1->raise();

    connect(Button1, &QPushButton::clicked, this, &QWidget::hide);
}

void TForm2::showReference()
{
    if (!isVisible())
        show();
    raise();
    activateWindow();
}
