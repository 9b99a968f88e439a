// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPixmap>

// A line of text that underlines itself while the mouse is over it, optionally with a small
// icon in front. It reports a click; whether a click does anything is up to its owner. An
// activatable link also takes the keyboard focus, shows a focus frame and reports Enter and
// Space as a click.
class LinkLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkLabel)

public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

    void setIcon(const QPixmap &icon);
    bool isHovered() const { return m_hovered; }
    void setActivatable(bool on);

public slots:
    void click();

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(bool on);

    QPixmap m_icon;
    bool m_hovered = false;
    bool m_pressed = false;
};
