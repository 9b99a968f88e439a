// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A drawn arrow pointing down and to the left, from an instruction to the control it is about.
class DownLeftArrow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownLeftArrow)

public:
    explicit DownLeftArrow(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 34, 30 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
