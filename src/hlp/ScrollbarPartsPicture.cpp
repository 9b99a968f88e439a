// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScrollbarPartsPicture.h"

#include "QtColors.h"
#include "TColor.h"

#include <cmath>
#include <QFont>
#include <QPainter>
#include <QPolygonF>

using namespace Qt::StringLiterals;

namespace {

// The Advanced 3D page's starting colours: each part is drawn in the colour of its input.
QColor arrowColor()
{
    return toQColor(clRed);
}
QColor shadowColor()
{
    return toQColor(clAqua);
}
QColor darkShadowColor()
{
    return toQColor(clGreen);
}
QColor faceColor()
{
    return toQColor(clSilver);
}
QColor lightColor()
{
    return toQColor(clBlack);
}
QColor highlightColor()
{
    return toQColor(clMoneyGreen);
}
QColor trackColor()
{
    return toQColor(clGray);
}

constexpr int barLeft = 190;
constexpr int barWidth = 112;
constexpr int buttonTop = 20;
constexpr int thumbHeight = 160;

// Names are right-aligned in one column; every leader line leaves the column at the same x,
// runs a short level stub and then turns straight towards its part.
constexpr int labelLeft = 8;
constexpr int labelWidth = 76;
constexpr int labelHeight = 18;
constexpr int leaderStart = 88;
constexpr int leaderElbow = 112;
// The line stops this far before the pixel it points at, so that pixel keeps the part's colour.
constexpr double leaderGap = 2.0;

QPoint leaderEnd(QPoint from, QPoint target)
{
    const double dx = target.x() - from.x();
    const double dy = target.y() - from.y();
    const double length = std::hypot(dx, dy);
    return QPoint(int(std::lround(target.x() - dx / length * leaderGap)),
        int(std::lround(target.y() - dy / length * leaderGap)));
}

ScrollbarPartsPicture::Callout makeCallout(
    const QString &name, const QColor &color, int labelY, QPoint target)
{
    const QPoint elbow(leaderElbow, labelY);
    return { name, color, QRect(labelLeft, labelY - labelHeight / 2, labelWidth, labelHeight),
        { QPoint(leaderStart, labelY), elbow, leaderEnd(elbow, target) }, target };
}

// One button of the bar: two bevelled rings of ringWidth pixels around a flat face. Top and
// left edges take the light colours, bottom and right the dark ones, mitred at the corners.
void paintButton(QPainter &painter, const QRect &rect)
{
    const int ring = ScrollbarPartsPicture::ringWidth;
    const QColor topLeft[2] = { lightColor(), highlightColor() };
    const QColor bottomRight[2] = { darkShadowColor(), shadowColor() };
    for (int k = 0; k < 2; ++k) {
        // Pixel edges, not pixel centres: an aliased fill then covers whole pixels.
        const QRectF outer = QRectF(rect).adjusted(k * ring, k * ring, -k * ring, -k * ring);
        const QRectF inner = outer.adjusted(ring, ring, -ring, -ring);
        painter.setBrush(topLeft[k]);
        painter.drawPolygon(QPolygonF({ outer.topLeft(), outer.topRight(), inner.topRight(),
            inner.bottomLeft(), outer.bottomLeft() }));
        painter.setBrush(bottomRight[k]);
        painter.drawPolygon(QPolygonF({ outer.topRight(), outer.bottomRight(), outer.bottomLeft(),
            inner.bottomLeft(), inner.topRight() }));
    }
    painter.fillRect(rect.adjusted(2 * ring, 2 * ring, -2 * ring, -2 * ring), faceColor());
}

} // namespace

ScrollbarPartsPicture::ScrollbarPartsPicture(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(pictureWidth, pictureHeight);
    setAccessibleName(u"Scroll-bar parts picture"_s);
    QStringList names;
    for (const Callout &callout : callouts())
        names << callout.name;
    setAccessibleDescription(u"The upper end of a vertical scroll bar with its parts named: "_s
        + names.join(u", "_s) + u'.');
}

QRect ScrollbarPartsPicture::arrowButtonRect()
{
    return QRect(barLeft, buttonTop, barWidth, barWidth);
}

QRect ScrollbarPartsPicture::thumbRect()
{
    return QRect(barLeft, arrowButtonRect().bottom() + 1, barWidth, thumbHeight);
}

QRect ScrollbarPartsPicture::trackRect()
{
    const int top = thumbRect().bottom() + 1;
    return QRect(barLeft, top, barWidth, pictureHeight - top);
}

QList<ScrollbarPartsPicture::Callout> ScrollbarPartsPicture::callouts()
{
    const QRect button = arrowButtonRect();
    const QRect thumb = thumbRect();
    const int half = ringWidth / 2;
    const QPoint buttonCentre = button.center();
    return {
        makeCallout(u"Arrow"_s, arrowColor(), 50, buttonCentre + QPoint(0, 4)),
        // The two dark rings along the foot of the arrow button.
        makeCallout(u"Shadow"_s, shadowColor(), 100,
            QPoint(button.left() + 4 * ringWidth, button.bottom() - ringWidth - half + 1)),
        makeCallout(u"3D-shadow"_s, darkShadowColor(), 150,
            QPoint(button.left() + 3 * ringWidth, button.bottom() - half + 1)),
        makeCallout(u"Face"_s, faceColor(), 200, QPoint(thumb.center().x() - 10, 200)),
        // The two light rings down the left side of the thumb.
        makeCallout(u"3D-light"_s, lightColor(), 250, QPoint(thumb.left() + half, 240)),
        makeCallout(
            u"Highlight"_s, highlightColor(), 300, QPoint(thumb.left() + ringWidth + half, 268)),
        makeCallout(u"Trackbar"_s, trackColor(), 350, QPoint(trackRect().center().x() - 6, 350)),
    };
}

QColor ScrollbarPartsPicture::leaderColor()
{
    return QColor(0xFF, 0x69, 0xB4);
}

QColor ScrollbarPartsPicture::backgroundColor()
{
    return toQColor(clWhite);
}

void ScrollbarPartsPicture::paintPicture(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, pictureWidth, pictureHeight), backgroundColor());

    painter.fillRect(trackRect(), trackColor());
    painter.setPen(Qt::NoPen);
    paintButton(painter, arrowButtonRect());
    paintButton(painter, thumbRect());

    // The up arrow: a solid triangle in the middle of the button's face.
    const QPointF centre = QRectF(arrowButtonRect()).center();
    painter.setBrush(arrowColor());
    painter.drawPolygon(QPolygonF(
        { centre + QPointF(-24, 12), centre + QPointF(24, 12), centre + QPointF(0, -12) }));

    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    for (const Callout &callout : callouts()) {
        painter.setPen(QPen(leaderColor(), 1));
        painter.drawPolyline(callout.leader.constData(), int(callout.leader.size()));
        painter.setPen(Qt::black);
        painter.drawText(callout.labelRect, Qt::AlignRight | Qt::AlignVCenter, callout.name);
    }
    painter.restore();
}

QImage ScrollbarPartsPicture::render()
{
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB888);
    QPainter painter(&image);
    paintPicture(painter);
    return image;
}

QSize ScrollbarPartsPicture::sizeHint() const
{
    return QSize(pictureWidth, pictureHeight);
}

void ScrollbarPartsPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPicture(painter);
}
