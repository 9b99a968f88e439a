// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm5.h"

#include "AccessibleRole.h"
#include "DesktopColors.h"
#include "FocusMarks.h"
#include "GradientBand.h"
#include "Identity.h"
#include "LinkLabel.h"
#include "QtColors.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

const QString makerName = QStringLiteral(QUENDREL_MAKER);
const QString programName = QStringLiteral(QUENDREL_PRODUCT_NAME);
// The addresses as the window has always shown them, with the web's old scheme.
const QString productPage = u"http://www.orrinvale.example.com/quendrel/"_s;
const QString makerMail = QStringLiteral(QUENDREL_CONTACT);
const QString makerWeb = u"http://www.orrinvale.example.com"_s;

QColor linkBlue()
{
    return QColor(0x00, 0x00, 0xFF);
}

QColor navy()
{
    return QColor(0x00, 0x00, 0x80);
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Adjusts the widget's inherited font by a number of points, and makes it bold if asked.
void setFontStyle(QWidget *widget, qreal pointDelta, bool bold)
{
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() + pointDelta);
    font.setBold(bold);
    widget->setFont(font);
}

// A picture of the artwork, drawn for the screen's pixel ratio: from the SVG when the SVG
// image plugin is installed, so that it stays sharp at any scale, else from the PNG.
QPixmap artwork(const QString &name, const QSize &size)
{
    static const bool scalable = QImageReader::supportedImageFormats().contains("svg");
    QIcon icon;
    if (scalable)
        icon.addFile(u":/unit5/%1.svg"_s.arg(name));
    else
        icon.addFile(u":/unit5/%1.png"_s.arg(name), size);
    return icon.pixmap(size, qGuiApp->devicePixelRatio());
}

QLabel *pictureLabel(
    const QString &artworkName, const QSize &size, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(artwork(artworkName, size));
    label->setFixedSize(size);
    label->setAccessibleName(name);
    return label;
}

} // namespace

TForm5::TForm5(QWidget *parent)
    : QDialog(parent)
    , m_productName(new LinkLabel(programName, this))
    , m_version(new LinkLabel(QStringLiteral("v." QUENDREL_VERSION), this))
    , m_siteAddress(new LinkLabel(productPage, this))
    , m_contactMail(new LinkLabel(u"E-mail: "_s + makerMail, this))
    , m_contactWeb(new LinkLabel(u"Web: "_s + makerWeb, this))
    , m_closeLabel(new LinkLabel(u"Close "_s, this))
    , m_legal(new QLabel(this))
    , m_rights(new GradientBand(u"\u00A9 2002-2005 "_s + makerName + u". All rights reserved."_s,
          DesktopColors::accent(QPalette()), this))
{
    setWindowTitle(u"About "_s + programName);
    FocusMarks::install();
    setModal(true);
    setFixedSize(416, 341);
    setAutoFillBackground(true);

    auto *strip = pictureLabel(u"strip"_s, QSize(56, 341), QString(), this);
    auto *icon = pictureLabel(u"quendrel"_s, QSize(48, 48), programName + u" icon"_s, this);
    auto *contactIcon = pictureLabel(u"contact"_s, QSize(32, 32), u"Contact"_s, this);

    for (LinkLabel *label : { m_productName, m_version, m_closeLabel })
        setFontStyle(label, 0, true);
    setFontStyle(m_productName, 5, true);

    auto *siteLine = new QLabel(u"Visit "_s + makerName + u" on the web:"_s, this);
    setFontStyle(siteLine, 0, true);

    m_legal->setText(u"Warning: this program is protected by copyright law and international "
                     "agreements. Copying or passing on this program, or any part of it, without "
                     "the written consent of "_s
        + makerName + u" is not allowed and will be pursued to the full extent the law permits."_s);
    m_legal->setWordWrap(true);
    setFontStyle(m_legal, -1, false);

    // The panel and the text colours on it, derived from the desktop's palette.
    DesktopColors::follow(*this, [this] {
        const QColor accent = DesktopColors::accent(DesktopColors::inherited(*this));
        QPalette panel = palette();
        panel.setColor(QPalette::Window, accent);
        setPalette(panel);
        for (LinkLabel *label : { m_productName, m_version, m_closeLabel })
            setTextColor(label, DesktopColors::readableOn(linkBlue(), accent));
        for (LinkLabel *label : { m_siteAddress, m_contactMail, m_contactWeb })
            setTextColor(label, DesktopColors::readableOn(navy(), accent));
        setTextColor(m_legal, DesktopColors::readableOn(QColor(0x40, 0x40, 0x40), accent));
        m_rights->setStartColor(accent);
    });

    setFontStyle(m_rights, -1, false);
    m_rights->setFixedHeight(30);

    m_closeLabel->setIcon(artwork(u"close"_s, QSize(16, 16)));
    m_closeLabel->setCursor(Qt::PointingHandCursor);
    // The one control of the window: reached by Tab, pressed with Enter or Space.
    m_closeLabel->setActivatable(true);
    AccessibleRole::set(*m_closeLabel, QAccessible::Button);
    connect(m_closeLabel, &LinkLabel::clicked, this, &QDialog::accept);

    // Product name and version beside the icon.
    auto *title = new QVBoxLayout;
    title->setSpacing(0);
    title->addWidget(m_productName, 0, Qt::AlignLeft);
    title->addWidget(m_version, 0, Qt::AlignLeft);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(icon, 0, Qt::AlignTop);
    header->addLayout(title);
    header->addStretch();

    auto *site = new QVBoxLayout;
    site->setSpacing(1);
    site->addWidget(siteLine);
    site->addWidget(m_siteAddress, 0, Qt::AlignLeft);

    auto *contactLines = new QVBoxLayout;
    contactLines->setSpacing(1);
    contactLines->addWidget(m_contactMail, 0, Qt::AlignLeft);
    contactLines->addWidget(m_contactWeb, 0, Qt::AlignLeft);
    auto *contact = new QHBoxLayout;
    contact->setSpacing(8);
    contact->addWidget(contactIcon, 0, Qt::AlignVCenter);
    contact->addLayout(contactLines);
    contact->addStretch();

    auto *footer = new QHBoxLayout;
    footer->addStretch();
    footer->addWidget(m_closeLabel);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(14, 12, 12, 8);
    content->setSpacing(8);
    content->addLayout(header);
    content->addLayout(site);
    content->addLayout(contact);
    content->addStretch();
    content->addWidget(m_legal);
    content->addStretch();
    content->addWidget(m_rights);
    content->addLayout(footer);

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(strip);
    root->addLayout(content);
}

QIcon TForm5::programIcon()
{
    QIcon icon;
    for (int size : { 16, 32, 48, 64, 128, 256 })
        icon.addFile(u":/unit5/quendrel-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}
