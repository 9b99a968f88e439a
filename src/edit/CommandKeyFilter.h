// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QWidget;

// Lets the keys of a window's commands reach the commands from the controls of the window that
// would otherwise swallow them (ShortcutOverride): the claim is refused. A text field other than
// the commands' own target keeps its keys: it cuts, copies, pastes and undoes in itself.
// Installed on the application while the window shows.
class CommandKeyFilter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommandKeyFilter)

public:
    // window owns the filter; target is the field the commands act on.
    CommandKeyFilter(QWidget &window, QWidget &target, const QList<QAction *> &commands);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    QWidget &m_target;
    QList<QAction *> m_commands;
};
