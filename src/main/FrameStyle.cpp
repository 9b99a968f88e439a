// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrameStyle.h"

#include "DesktopColors.h"
#include "QtColors.h"

#include <QPushButton>

namespace FrameStyle {

void useAccent(QWidget &widget)
{
    DesktopColors::follow(widget, [&widget] {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, DesktopColors::accent(DesktopColors::inherited(widget)));
        widget.setPalette(palette);
    });
    widget.setAutoFillBackground(true);
}

QPushButton *button(const QString &caption, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(QString(caption).remove(u'&'));
    return button;
}

} // namespace FrameStyle
