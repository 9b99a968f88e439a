// SPDX-License-Identifier: GPL-3.0-or-later
#include "ManualWindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QUrl ManualWindow::manualUrl()
{
    return QUrl(u"qrc:/manual/manual.html"_s);
}

bool ManualWindow::showFor(QWidget *parent)
{
    if (!QFile::exists(u":/manual/manual.html"_s))
        return false;
    auto *window = parent ? parent->findChild<ManualWindow *>(QString(), Qt::FindDirectChildrenOnly)
                          : nullptr;
    if (!window)
        window = new ManualWindow(parent);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

ManualWindow::ManualWindow(QWidget *parent)
    : QDialog(parent)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(u"ManualWindow"_s);
    setWindowTitle(u"Tarnix Quendrel Manual"_s);
    // Beside the designer window, which stays usable while the manual is open.
    setModal(false);
    setSizeGripEnabled(true);

    m_browser->setObjectName(u"ManualText"_s);
    m_browser->setAccessibleName(u"Manual"_s);
    // Links to other places go to the desktop's browser; the manual's own move within it.
    m_browser->setOpenExternalLinks(true);
    m_browser->setSource(manualUrl());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 40);
}
