// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QIcon>

class GradientBand;
class LinkLabel;
class QLabel;

// The About window: product name and version, the maker's addresses, the legal notice and the
// rights line. Shown modally; the "Close " link at its lower right ends it.
class TForm5 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm5)

public:
    explicit TForm5(QWidget *parent = nullptr);

    // The program's icon in the sizes a window frame and a task bar ask for.
    static QIcon programIcon();

    LinkLabel *productNameLabel() const { return m_productName; }
    LinkLabel *versionLabel() const { return m_version; }
    LinkLabel *siteAddressLabel() const { return m_siteAddress; }
    LinkLabel *contactMailLabel() const { return m_contactMail; }
    LinkLabel *contactWebLabel() const { return m_contactWeb; }
    LinkLabel *closeLink() const { return m_closeLabel; }
    QLabel *legalNotice() const { return m_legal; }
    GradientBand *rightsBand() const { return m_rights; }

private:
    LinkLabel *m_productName;
    LinkLabel *m_version;
    LinkLabel *m_siteAddress;
    LinkLabel *m_contactMail;
    LinkLabel *m_contactWeb;
    LinkLabel *m_closeLabel;
    QLabel *m_legal;
    GradientBand *m_rights;
};
