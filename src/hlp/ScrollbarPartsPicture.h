// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

// The picture of the reference window: the upper end of a vertical scroll bar in the default
// Advanced 3D colours, with a pink leader line from each part's name to a pixel of that part.
class ScrollbarPartsPicture : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrollbarPartsPicture)

public:
    struct Callout
    {
        QString name; // the part's name, as the Advanced 3D page labels its input
        QColor color; // the colour the part wears in the picture
        QRect labelRect; // where the name is written
        QList<QPoint> leader; // the leader line, from the name towards the part
        QPoint target; // the pixel of the part the leader line points at
    };

    static constexpr int pictureWidth = 326;
    static constexpr int pictureHeight = 415;
    static constexpr int ringWidth = 6;

    explicit ScrollbarPartsPicture(QWidget *parent = nullptr);

    // The seven callouts, top to bottom.
    static QList<Callout> callouts();
    static QColor leaderColor();
    static QColor backgroundColor();

    // Rectangles of the drawn parts of the bar, in picture coordinates.
    static QRect arrowButtonRect();
    static QRect thumbRect();
    static QRect trackRect();

    // The picture as a 24-bit image.
    static QImage render();
    static void paintPicture(QPainter &painter);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
