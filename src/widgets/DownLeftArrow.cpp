// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownLeftArrow.h"

#include "DesktopColors.h"

#include <QPainter>
#include <QPainterPath>

DownLeftArrow::DownLeftArrow(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DownLeftArrow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = isEnabled() ? DesktopColors::readableOn(
                             QColor(0x00, 0x00, 0x80), palette().color(QPalette::Window), 3.0)
                                     : palette().color(QPalette::Disabled, QPalette::WindowText);

    const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    const QPointF tip(box.left(), box.bottom());
    // A bent shaft from the upper right corner down to the tip.
    QPainterPath shaft;
    shaft.moveTo(box.right(), box.top());
    shaft.quadTo(box.right(), box.bottom(), tip.x() + 7, tip.y());
    painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(shaft);

    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip.x() + 10, tip.y() - 6);
    head.lineTo(tip.x() + 10, tip.y() + 5);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(head);
}
