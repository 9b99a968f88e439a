// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TColor.h"

#include <QWidget>

// A colour picker over a vertical spectrum: the hue runs down the panel, lightness runs from
// white at the left edge through the full colour to black at the right. A left click picks the
// foreground colour, a right click the background colour; both show in the swatches below.
// colorsChanged() follows every pick and every colour set by the program. From the keyboard the
// arrow keys move the pick (Shift for bigger steps) and pick the foreground colour there, as a
// left click does; Page Up and Page Down move along the hues by a tenth of the panel, Home and
// End go to the lightest and the darkest end. With Ctrl the same keys move the second pick and
// pick the background colour, as a right click does.
class TJvGammaPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJvGammaPanel)

public:
    static constexpr int panelWidth = 65;
    static constexpr int panelHeight = 250;

    explicit TJvGammaPanel(QWidget *parent = nullptr);

    TColor foregroundColor() const { return m_foreground; }
    TColor backgroundColor() const { return m_background; }
    void setForegroundColor(TColor color);
    void setBackgroundColor(TColor color);

    // The part of the panel that shows the spectrum, and the colour at a point of it.
    QRect gradientRect() const;
    TColor colorAt(const QPoint &point) const;
    // Where the last foreground pick was made, in widget coordinates.
    QPoint pickPoint() const { return m_pick; }
    // Where the last background pick was made.
    QPoint backgroundPickPoint() const { return m_backPick; }
    // The number of pixels a Page key moves along the hues.
    int pageStep() const;

    static constexpr int smallStep = 1;
    static constexpr int bigStep = 10;

    QSize sizeHint() const override { return { panelWidth, panelHeight }; }

Q_SIGNALS:
    void colorsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void renderGradient();
    void pickForeground(const QPoint &point);
    void pickBackground(const QPoint &point);
    QPoint clamped(const QPoint &point) const;
    void updateAccessibleValue();

    TColor m_foreground = clBlack;
    TColor m_background = clWhite;
    QImage m_gradient;
    QPoint m_pick;
    QPoint m_backPick;
};
