// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm3.h"

#include "AccessibleRole.h"
#include "DesktopColors.h"
#include "DownLeftArrow.h"
#include "EnterKeyBlocker.h"
#include "FocusMarks.h"
#include "HeadCodePane.h"
#include "HintText.h"
#include "ModernCodeFiles.h"
#include "ModernScrollbarCode.h"
#include "QtColors.h"
#include "StyleDocument.h"
#include "TColor.h"
#include "TJvAppearingLabel.h"

#include <array>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The labels that draw the HTML page around the code, in the code's own fixed-pitch font.
QLabel *sketchLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

QFrame *strip(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

} // namespace

TForm3::TForm3(StyleDocument &document, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_headPane(new HeadCodePane(this))
    , m_bodyField(new QLineEdit(this))
    , m_bodyStrip(strip(this))
    , m_bodyEndStrip(strip(this))
    , m_headHint(new TJvAppearingLabel(
          u"Copy and paste this code \r\nbetween <head> and \r\n</head> tags of target\r\nHTML page"_s,
          this))
    , m_bodyHint(
          new TJvAppearingLabel(u"Copy and paste this code \r\ninto <body ...> tag of\r\ntarget "
                                u"page, BEFORE\r\nthe closing bracket"_s,
              this))
    , m_editorHint(new TJvAppearingLabel(
          u"Create new or open some existing file in\r\ninternal HTML editor to add code"_s, this))
    , m_headArrow(new DownLeftArrow(this))
    , m_bodyArrow(new DownLeftArrow(this))
    , m_copyHeadButton(new QPushButton(u"Copy &to Clipboard"_s, this))
    , m_copyBodyButton(new QPushButton(u"Copy to Clip&board"_s, this))
    , m_openEditorButton(new QPushButton(u"&Open Internal HTML Editor"_s, this))
    , m_closeButton(new QPushButton(u"&Close"_s, this))
    , m_codeTabs(new QTabWidget(this))
    , m_modernPane(new HeadCodePane(this))
    , m_copyModernButton(new QPushButton(u"Copy &Modern Code"_s, this))
    , m_copyCssButton(new QPushButton(u"Copy CSS"_s, this))
    , m_saveFilesButton(new QPushButton(u"Save as files..."_s, this))
{
    setWindowTitle(u"Source Code Viewer"_s);
    FocusMarks::install();
    setWindowFlags(
        Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    DesktopColors::follow(*this, [this] {
        QPalette accentPalette = palette();
        accentPalette.setColor(
            QPalette::Window, DesktopColors::accent(DesktopColors::inherited(*this)));
        setPalette(accentPalette);
    });
    setAutoFillBackground(true);

    // Left: the page sketch around the code.
    auto *headBox
        = new QGroupBox(u"<!-- must be placed in <head> part of HTML document -->"_s, this);
    auto *headBoxLayout = new QVBoxLayout(headBox);
    headBoxLayout->setContentsMargins(6, 4, 6, 6);
    headBoxLayout->addWidget(m_headPane);

    auto *bodyRow = new QHBoxLayout;
    bodyRow->setSpacing(2);
    bodyRow->addWidget(sketchLabel(u"<body "_s, m_bodyStrip));
    bodyRow->addWidget(m_bodyField, 1);
    bodyRow->addWidget(sketchLabel(u">"_s, m_bodyStrip));
    m_bodyField->setParent(m_bodyStrip);
    m_bodyField->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *bodyStripLayout = new QVBoxLayout(m_bodyStrip);
    bodyStripLayout->setContentsMargins(6, 2, 6, 4);
    bodyStripLayout->setSpacing(2);
    bodyStripLayout->addWidget(sketchLabel(u"       . . . \r\n      </head>"_s, m_bodyStrip));
    bodyStripLayout->addLayout(bodyRow);

    auto *bodyEndLayout = new QVBoxLayout(m_bodyEndStrip);
    bodyEndLayout->setContentsMargins(6, 2, 6, 2);
    bodyEndLayout->addWidget(sketchLabel(u"    . . .\r\n   </body>\r\n</html>"_s, m_bodyEndStrip));

    auto *editorBox = new QGroupBox(this);
    auto *editorBoxLayout = new QHBoxLayout(editorBox);
    editorBoxLayout->setContentsMargins(6, 4, 6, 4);
    editorBoxLayout->addWidget(m_openEditorButton);
    editorBoxLayout->addSpacing(8);
    editorBoxLayout->addWidget(m_editorHint, 1);

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(sketchLabel(u"<html>\r\n      <head>"_s, this));
    left->addWidget(headBox, 1);
    left->addWidget(m_bodyStrip);
    left->addWidget(m_bodyEndStrip);
    left->addWidget(editorBox);

    // Right: what to do with each part, and the copy buttons.
    HintText::apply(*m_copyHeadButton, u"Copy <head> code to clipboard"_s);
    HintText::apply(*m_copyBodyButton, u"Copy <body> code to clipboard"_s);
    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    right->addSpacing(24);
    right->addWidget(m_headHint);
    right->addWidget(m_headArrow);
    right->addWidget(m_copyHeadButton);
    right->addStretch(1);
    right->addWidget(m_bodyHint);
    right->addWidget(m_bodyArrow);
    right->addWidget(m_copyBodyButton);
    right->addSpacing(50);

    // The classic code as the sketch shows it, and beside it the modern code for the same
    // design.
    auto *classicPage = new QWidget(this);
    classicPage->setAutoFillBackground(false);
    auto *content = new QHBoxLayout(classicPage);
    content->setContentsMargins(4, 4, 4, 4);
    content->setSpacing(10);
    content->addLayout(left, 1);
    content->addLayout(right);
    m_codeTabs->addTab(classicPage, u"Classic code"_s);
    m_codeTabs->setTabToolTip(0, classicEnginesText());
    m_codeTabs->addTab(buildModernPage(), u"Modern code"_s);
    m_codeTabs->setTabToolTip(1, modernEnginesText());
    m_codeTabs->setDocumentMode(true);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(m_codeTabs, 1);
    layout->addLayout(bottom);

    // Enter runs the focused button itself (autoDefault), never a default of the window.
    // Anywhere else (the body field) it does nothing: closing the window would drop what was
    // typed there.
    for (QPushButton *button :
        { m_copyHeadButton, m_copyBodyButton, m_openEditorButton, m_closeButton })
        button->setAutoDefault(true);
    new EnterKeyBlocker(*this);

    // Two buttons read "Copy to Clipboard"; a screen reader hears which code each copies.
    m_copyHeadButton->setAccessibleName(u"Copy head code to clipboard"_s);
    m_copyBodyButton->setAccessibleName(u"Copy body attribute to clipboard"_s);
    m_openEditorButton->setAccessibleName(u"Open Internal HTML Editor"_s);
    m_closeButton->setAccessibleName(u"Close"_s);
    m_headPane->setAccessibleName(u"Head code"_s);
    m_headPane->setAccessibleDescription(
        u"Code for the head part of the page, to read and copy. Tab leaves the pane."_s);
    // The panes are there to read and copy from: Tab goes on to the next control.
    m_headPane->setTabMovesFocus(true);
    m_modernPane->setTabMovesFocus(true);
    m_bodyField->setAccessibleName(u"Body attribute"_s);
    m_codeTabs->setAccessibleName(u"Code"_s);
    AccessibleRole::set(*m_codeTabs, QAccessible::Grouping);
    // The sketch of the page around the code, said in words rather than as markup.
    headBox->setAccessibleName(u"Must be placed in the head part of the HTML document"_s);
    const std::array<std::pair<QString, QString>, 5> sketch { {
        { u"<html>\r\n      <head>"_s, u"Start of the page and of its head part"_s },
        { u"       . . . \r\n      </head>"_s, u"End of the head part"_s },
        { u"<body "_s, u"Body tag"_s },
        { u">"_s, u"End of the body tag"_s },
        { u"    . . .\r\n   </body>\r\n</html>"_s, u"End of the page"_s },
    } };
    for (QLabel *label : findChildren<QLabel *>()) {
        for (const auto &[shown, said] : sketch) {
            if (label->text() == shown)
                label->setAccessibleName(said);
        }
    }
    AccessibleRole::nameCaptions(*this);
    m_bodyField->setAccessibleDescription(u"Code for the body tag of the page"_s);
    DesktopColors::follow(*m_bodyField, [this] { fitBodyFieldColors(); });

    // Top to bottom, each code followed by its copy button, then the editor and the bottom bar.
    const QList<QWidget *> order { m_codeTabs, m_headPane, m_copyHeadButton, m_bodyField,
        m_copyBodyButton, m_openEditorButton, m_modernPane, m_copyModernButton, m_copyCssButton,
        m_saveFilesButton, m_closeButton };
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));

    connect(m_copyHeadButton, &QPushButton::clicked, this, &TForm3::copyHeadCode);
    connect(m_copyBodyButton, &QPushButton::clicked, this, &TForm3::copyBodyAttribute);
    connect(m_openEditorButton, &QPushButton::clicked, this, &TForm3::editorRequested);
    // The editor's key works on the Modern tab too, where its button is out of sight; the
    // shortcut lives only while that page shows, so the two never meet.
    auto *openEditorKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_O), m_codeTabs->widget(1));
    connect(openEditorKey, &QShortcut::activated, this, &TForm3::editorRequested);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    resize(637, 440);
}

QString TForm3::classicEnginesText()
{
    return u"Classic code works only in the old browsers it was written for, which know the "
           u"scrollbar-*-color properties and document.all. Chrome, Edge, Opera, Firefox and "
           u"Safari today ignore it: the preview shows it through a compatibility layer."_s;
}

QString TForm3::modernEnginesText()
{
    return u"Modern code works in today's browsers: the full classic look in Chrome, Edge, "
           u"Opera and other Chromium browsers and in Safari; thumb and track colours in "
           u"Firefox (and Safari 26.2 and later). The old browsers of the classic code ignore "
           u"it."_s;
}

QWidget *TForm3::buildModernPage()
{
    auto *page = new QWidget(this);
    auto *engines = new QLabel(modernEnginesText() + u"\n"_s + classicEnginesText(), page);
    engines->setTextFormat(Qt::PlainText);
    engines->setWordWrap(true);
    auto *where = new QLabel(
        u"Put this code between <head> and </head>. Nothing goes into the <body> tag."_s, page);
    where->setTextFormat(Qt::PlainText);
    where->setWordWrap(true);
    m_modernPane->setAccessibleName(u"Modern code"_s);
    m_copyModernButton->setAutoDefault(true);
    m_copyModernButton->setAccessibleName(u"Copy modern code to clipboard"_s);
    HintText::apply(*m_copyModernButton, u"Copy the modern code to clipboard"_s);
    connect(m_copyModernButton, &QPushButton::clicked, this, &TForm3::copyModernCode);
    m_copyCssButton->setAutoDefault(true);
    m_copyCssButton->setAccessibleName(u"Copy the modern style sheet to clipboard"_s);
    HintText::apply(*m_copyCssButton, u"Copy the style sheet alone, for a site's own CSS file"_s);
    connect(m_copyCssButton, &QPushButton::clicked, this, &TForm3::copyModernCss);
    m_saveFilesButton->setAutoDefault(true);
    m_saveFilesButton->setAccessibleName(u"Save the modern code as files"_s);
    HintText::apply(*m_saveFilesButton,
        u"Save the style sheet as a .css file, and the Fader's or Blinker's script beside it "
        u"as a .js file"_s);
    connect(m_saveFilesButton, &QPushButton::clicked, this, &TForm3::saveModernFiles);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(where, 1);
    buttons->addWidget(m_copyModernButton);
    buttons->addWidget(m_copyCssButton);
    buttons->addWidget(m_saveFilesButton);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(engines);
    layout->addWidget(m_modernPane, 1);
    layout->addLayout(buttons);
    return page;
}

void TForm3::setModernCodeSource(std::function<QString()> source)
{
    m_modernSource = std::move(source);
}

QString TForm3::modernCodeText() const
{
    return m_hasModernCode ? m_modernPane->text() : QString();
}

void TForm3::copyModernCode()
{
    QGuiApplication::clipboard()->setText(m_modernPane->text());
}

void TForm3::copyModernCss()
{
    QGuiApplication::clipboard()->setText(ModernScrollbarCode::files(m_modernPane->text()).css);
}

void TForm3::saveModernFiles()
{
    const ModernScrollbarCode::Files files = ModernScrollbarCode::files(m_modernPane->text());
    QString path;
    if (m_askSavePath) {
        path = m_askSavePath();
    } else {
        const QString caption = files.script.isEmpty()
            ? u"Save as files"_s
            : u"Save as files (the script goes beside it, as .js)"_s;
        path = QFileDialog::getSaveFileName(this, caption,
            QDir::home().filePath(u"scrollbar.css"_s), u"CSS style sheets (*.css)"_s);
    }
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += u".css"_s;
    const QString error = ModernCodeFiles::save(path, files);
    if (!error.isEmpty())
        QMessageBox::warning(this, windowTitle(), error);
}

QString TForm3::headCodeText() const
{
    return m_headPane->text();
}

QString TForm3::bodyAttributeText() const
{
    return m_bodyField->text();
}

QList<QWidget *> TForm3::bodyPart() const
{
    return { m_bodyStrip, m_bodyEndStrip, m_bodyHint, m_bodyArrow, m_copyBodyButton };
}

QList<TJvAppearingLabel *> TForm3::appearingLabels() const
{
    return { m_headHint, m_bodyHint, m_editorHint };
}

void TForm3::copyHeadCode()
{
    QGuiApplication::clipboard()->setText(m_headPane->linesText());
}

void TForm3::copyBodyAttribute()
{
    QGuiApplication::clipboard()->setText(m_bodyField->text());
}

void TForm3::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        runShowSequence();
}

void TForm3::runShowSequence()
{
    for (TJvAppearingLabel *label : appearingLabels())
        label->appear();

    m_bodyField->clear();
    m_bodyField->setText(m_document.effectBodyAttribute().text());
    m_bodyField->setCursorPosition(0);
    setBodyPartEnabled(!m_bodyField->text().isEmpty());

    // The generated code's own first and last lines are its <head> and </head>, which the
    // sketch already shows; they give way to empty lines.
    m_headPane->clear();
    QStringList lines = m_document.head().lines();
    if (lines.isEmpty())
        lines.append(QString());
    lines.first().clear();
    lines.last().clear();
    m_headPane->setPaneLines(lines);

    const QString modern = m_modernSource ? m_modernSource() : QString();
    m_modernPane->setText(modern.isEmpty()
            ? u"<!-- No modern code for these settings: a Fader field is empty or the Blinker has "
              u"fewer than two colours. -->"_s
            : modern);
    m_hasModernCode = !modern.isEmpty();
    m_copyModernButton->setEnabled(m_hasModernCode);
    m_copyCssButton->setEnabled(m_hasModernCode);
    m_saveFilesButton->setEnabled(m_hasModernCode);
    // Each showing starts on the classic code, where the focus goes.
    m_codeTabs->setCurrentIndex(0);
    m_headPane->setFocus(Qt::OtherFocusReason);
}

void TForm3::setBodyPartEnabled(bool enabled)
{
    for (QWidget *widget : bodyPart())
        widget->setEnabled(enabled);
    fitBodyFieldColors();
}

void TForm3::fitBodyFieldColors()
{
    // Switched off, the field takes the panel's colour.
    QPalette fieldPalette;
    if (!m_bodyField->isEnabled()) {
        fieldPalette = m_bodyField->palette();
        fieldPalette.setColor(
            QPalette::Base, DesktopColors::accent(DesktopColors::inherited(*m_bodyField)));
    }
    m_bodyField->setPalette(fieldPalette);
}
