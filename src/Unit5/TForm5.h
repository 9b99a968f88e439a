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

    LinkLabel *productNameLabel() const { return productName; }
    LinkLabel *versionLabel() const { return version; }
    LinkLabel *siteAddressLabel() const { return siteAddress; }
    LinkLabel *contactMailLabel() const { return contactMail; }
    LinkLabel *contactWebLabel() const { return contactWeb; }
    LinkLabel *closeLink() const { return closeLabel; }
    QLabel *legalNotice() const { return legal; }
    GradientBand *rightsBand() const { return rights; }

private:
    LinkLabel *productName;
    LinkLabel *version;
    LinkLabel *siteAddress;
    LinkLabel *contactMail;
    LinkLabel *contactWeb;
    LinkLabel *closeLabel;
    QLabel *legal;
    GradientBand *rights;
};
