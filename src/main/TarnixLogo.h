// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The product logo of the banner: a small coloured scroll bar and the product name.
class TarnixLogo : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TarnixLogo)

public:
    explicit TarnixLogo(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where the product name and tag line are drawn, beside the mark.
    QRect nameRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static void paintMark(QPainter &painter, const QRectF &box);
    QFont titleFont() const;
    QFont taglineFont() const;
};
