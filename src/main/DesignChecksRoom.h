// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>
#include <QStringList>

class QLabel;

// The design checks' room under the preview: a height of whole lines that stays, however many
// warnings come, so that the preview above keeps its size and no line shows cut in half. It is
// a Tab stop: the arrow keys, Page Up and Down, Home and End scroll it, and a screen reader
// hears its name and, as its description, the warnings, told when they change.
class DesignChecksRoom : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesignChecksRoom)

public:
    static constexpr int shownLines = 3;

    // Shows `label`, which draws the warnings.
    explicit DesignChecksRoom(QLabel *label, QWidget *parent = nullptr);

    void setWarnings(const QStringList &warnings);
    QStringList warnings() const { return m_warnings; }
    QLabel *label() const { return m_label; }

    // The text a screen reader reads for these warnings.
    static QString spokenText(const QStringList &warnings);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void fitToLines();

    QLabel *m_label;
    QStringList m_warnings;
};
