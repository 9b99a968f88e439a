// SPDX-License-Identifier: GPL-3.0-or-later
#include "GradientBand.h"

#include "DesktopColors.h"

#include <QPainter>

GradientBand::GradientBand(const QString &text, const QColor &startColor, QWidget *parent)
    : QWidget(parent)
    , m_caption(text)
    , m_startColor(startColor)
{
    setAccessibleName(text);
}

QColor GradientBand::stepColor(int step) const
{
    const QColor end = DesktopColors::page(palette());
    const auto mix = [step](int from, int to) { return from + (to - from) * step / (steps - 1); };
    return QColor(mix(m_startColor.red(), end.red()), mix(m_startColor.green(), end.green()),
        mix(m_startColor.blue(), end.blue()));
}

QSize GradientBand::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_caption) + 24, fontMetrics().height() + 14);
}

void GradientBand::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), stepColor(0));

    // Each step is an ellipse a little smaller than the last, the first one just inside the
    // band, so the rim along the edges and in the corners keeps the starting colour.
    const QPointF centre = QRectF(rect()).center();
    const double rimX = width() / 2.0;
    const double rimY = height() / 2.0;
    painter.setPen(Qt::NoPen);
    for (int step = 1; step < steps; ++step) {
        const double scale = 1.0 - double(step) / steps;
        painter.setBrush(stepColor(step));
        painter.drawEllipse(centre, rimX * scale, rimY * scale);
    }

    const QColor navy(0x00, 0x00, 0x80);
    painter.setPen(DesktopColors::readableOn(
        DesktopColors::readableOn(navy, stepColor(0)), stepColor(steps - 1)));
    painter.drawText(rect(), Qt::AlignCenter, m_caption);
}
