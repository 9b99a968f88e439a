// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QWidget;

// Lets the keys of a window's commands reach the commands whatever field has the focus: a
// field that claims such a key for itself (ShortcutOverride) is refused the claim. Installed on
// the application while the window shows.
class CommandKeyFilter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommandKeyFilter)

public:
    // window owns the filter.
    CommandKeyFilter(QWidget &window, const QList<QAction *> &commands);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    QList<QAction *> m_commands;
};
