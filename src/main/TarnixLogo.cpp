// SPDX-License-Identifier: GPL-3.0-or-later
#include "TarnixLogo.h"

#include "DesktopColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

const QString title = u"Tarnix Quendrel"_s;
const QString tagline = u"WYSIWYG scroll-bar designer"_s;
constexpr int markWidth = 16;

} // namespace

TarnixLogo::TarnixLogo(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(title);
}

QFont TarnixLogo::titleFont() const
{
    QFont font = this->font();
    font.setBold(true);
    font.setItalic(true);
    font.setPointSizeF(font.pointSizeF() * 1.35);
    return font;
}

QFont TarnixLogo::taglineFont() const
{
    QFont font = this->font();
    font.setPointSizeF(font.pointSizeF() * 0.8);
    return font;
}

QSize TarnixLogo::sizeHint() const
{
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics taglineMetrics(taglineFont());
    const int textWidth
        = qMax(titleMetrics.horizontalAdvance(title), taglineMetrics.horizontalAdvance(tagline));
    const int textHeight = titleMetrics.height() + taglineMetrics.height() - 2;
    return { markWidth + 10 + textWidth + 4, qMax(30, textHeight) };
}

void TarnixLogo::paintMark(QPainter &painter, const QRectF &box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal radius = w * 0.25;

    // Track.
    QLinearGradient track(box.topLeft(), box.topRight());
    track.setColorAt(0, QColor(0xB8, 0xC8, 0xEE));
    track.setColorAt(1, QColor(0xE6, 0xEC, 0xFB));
    painter.setPen(QPen(QColor(0x23, 0x3E, 0x8C), qMax(1.0, w / 16)));
    painter.setBrush(track);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    // Arrows at both ends.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD0, 0x2E, 0x2E));
    const qreal arrow = w * 0.28;
    const QPointF center(box.center().x(), 0);
    QPainterPath up;
    up.moveTo(center.x(), box.top() + h * 0.06);
    up.lineTo(center.x() - arrow, box.top() + h * 0.06 + arrow);
    up.lineTo(center.x() + arrow, box.top() + h * 0.06 + arrow);
    up.closeSubpath();
    painter.drawPath(up);
    QPainterPath down;
    down.moveTo(center.x(), box.bottom() - h * 0.06);
    down.lineTo(center.x() - arrow, box.bottom() - h * 0.06 - arrow);
    down.lineTo(center.x() + arrow, box.bottom() - h * 0.06 - arrow);
    down.closeSubpath();
    painter.drawPath(down);

    // Thumb with a colour fade, the product's subject.
    const QRectF thumb(box.left() + w * 0.2, box.top() + h * 0.3, w * 0.6, h * 0.36);
    QLinearGradient fade(thumb.topLeft(), thumb.bottomLeft());
    fade.setColorAt(0, QColor(0x2F, 0x6F, 0xE0));
    fade.setColorAt(0.5, QColor(0x3C, 0xC0, 0x8A));
    fade.setColorAt(1, QColor(0xF2, 0xA3, 0x1B));
    painter.setBrush(fade);
    painter.setPen(QPen(QColor(0x1A, 0x2C, 0x66), qMax(0.8, w / 20)));
    painter.drawRoundedRect(thumb, w * 0.12, w * 0.12);
    painter.restore();
}

QRect TarnixLogo::nameRect() const
{
    return QRect(markWidth + 10, 0, width() - markWidth - 10, height());
}

void TarnixLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int markHeight = height() - 4;
    paintMark(painter, QRectF(4, 2, markWidth, markHeight));

    const QFont titleF = titleFont();
    const QFont taglineF = taglineFont();
    const QFontMetrics titleMetrics(titleF);
    const QFontMetrics taglineMetrics(taglineF);
    const int textHeight = titleMetrics.height() + taglineMetrics.height() - 2;
    const int top = (height() - textHeight) / 2;
    const int left = markWidth + 10;

    painter.setRenderHint(QPainter::TextAntialiasing);
    // The product's navy and slate, lightened on a dark panel until they read.
    const QColor panel = palette().color(QPalette::Window);
    painter.setFont(titleF);
    painter.setPen(DesktopColors::readableOn(QColor(0x1A, 0x2C, 0x66), panel));
    painter.drawText(QPoint(left, top + titleMetrics.ascent()), title);
    painter.setFont(taglineF);
    painter.setPen(DesktopColors::readableOn(QColor(0x4A, 0x5A, 0x80), panel));
    painter.drawText(
        QPoint(left + 1, top + titleMetrics.height() - 2 + taglineMetrics.ascent()), tagline);
}
