// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A band filled with a soft radial gradient drawn in a fixed number of concentric steps, from
// the panel colour at the rim to white in the middle, with one line of text on top.
class GradientBand : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GradientBand)

public:
    static constexpr int steps = 14;

    explicit GradientBand(const QString &text, const QColor &startColor, QWidget *parent = nullptr);

    QString text() const { return m_caption; }
    void setStartColor(const QColor &color)
    {
        m_startColor = color;
        update();
    }
    // The colour of step 0 (the rim) to steps - 1 (the middle).
    QColor stepColor(int step) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    QColor m_startColor;
};
