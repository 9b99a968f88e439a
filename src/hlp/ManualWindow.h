// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QTextBrowser;

// The program's manual, built into the program: a modeless window that shows the HTML manual
// kept in the resources. One per parent; showing it again brings the open one forward.
class ManualWindow : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManualWindow)

public:
    // The manual's address in the resources.
    static QUrl manualUrl();

    // Shows the manual over parent, making the window on first use. False when the manual
    // cannot be read (nothing is shown then).
    static bool showFor(QWidget *parent);

    QTextBrowser *browser() const { return m_browser; }

private:
    explicit ManualWindow(QWidget *parent);

    QTextBrowser *m_browser;
};
