// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewPanel.h"

#include "ColorRow.h"
#include "ColorRowSet.h"
#include "DesignChecksRoom.h"
#include "DesignSession.h"
#include "DesktopColors.h"
#include "FrameStyle.h"
#include "ModernOptionsPanel.h"
#include "ModernPreviewView.h"
#include "PreviewView.h"
#include "SamplePageLength.h"
#include "TJvColorComboBox.h"
#include "TJvColorSquare.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineScript>

using namespace Qt::StringLiterals;

namespace {

// A room that scrolls `content` up and down on the panel's own background, without a frame or
// a stop of its own: the content's controls take the focus.
QScrollArea *plainRoom(QWidget *content, const QString &name, QWidget *parent)
{
    auto *room = new QScrollArea(parent);
    room->setObjectName(name);
    room->setFocusPolicy(Qt::NoFocus);
    room->setFrameShape(QFrame::NoFrame);
    room->setWidgetResizable(true);
    room->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    room->setWidget(content);
    room->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return room;
}

} // namespace

PreviewPanel::PreviewPanel(
    DesignSession &session, PreviewView *previewView, ColorRowSet &rows, QWidget *parent)
    : QFrame(parent)
    , m_session(session)
    , m_previewView(previewView)
{
    setObjectName(u"PreviewPanel"_s);
    setFrameShape(QFrame::StyledPanel);
    FrameStyle::useAccent(*this);

    auto *caption = new QLabel(u"Preview:"_s, this);
    m_previewView->setParent(this);
    m_previewView->setObjectName(u"WebBrowser1"_s);
    m_previewView->setAccessibleName(u"Preview"_s);
    m_previewView->setMinimumSize(120, 120);
    caption->setBuddy(m_previewView);

    QWidget *colors = buildColors(rows);

    // The classic view with the compatibility layer, or the modern code as today's engines
    // show it.
    m_previewStack = new QStackedWidget(this);
    m_previewStack->addWidget(m_previewView);
    m_modernView = new ModernPreviewView(m_previewStack);
    m_modernView->setObjectName(u"ModernPreview"_s);
    m_modernView->setAccessibleName(u"Modern code preview"_s);
    m_previewStack->addWidget(m_modernView);
    // The sample page stays longer than the preview, whatever the window's size.
    SamplePageLength::applyTo(m_previewView->page());
    SamplePageLength::applyTo(m_modernView->page());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(caption);
    layout->addWidget(m_previewStack, 2);
    layout->addWidget(buildModernTools());
    // Open, the modern options take at most a third of the room they share with the preview.
    layout->addWidget(buildModernOptions(), 1);
    layout->addWidget(colors);

    // The browsers draw no focus ring of their own; the panel draws one around them.
    connect(qApp, &QApplication::focusChanged, this, &PreviewPanel::focusMoved);
    m_session.document().setPreviewBrowser(m_previewView);
}

PreviewPanel::~PreviewPanel()
{
    // The views go with the panel, and the focus leaves them as they go.
    disconnect(qApp, &QApplication::focusChanged, this, &PreviewPanel::focusMoved);
}

QWidget *PreviewPanel::buildColors(ColorRowSet &rows)
{
    auto *colors = new QFrame(this);
    colors->setObjectName(u"PreviewColorsPanel"_s);
    colors->setMinimumHeight(114);
    FrameStyle::useAccent(*colors);
    auto *grid = new QGridLayout(colors);
    grid->setContentsMargins(2, 4, 2, 2);
    grid->setHorizontalSpacing(4);
    // Each caption above its list, so that the panel stays narrow.
    int line = 0;
    for (const ColorRowDefinition &definition : colorRowTable) {
        if (definition.generator != Generator::PreviewColors)
            continue;
        ColorRow &input = rows.add(definition, colors);
        grid->addWidget(input.label(), line, 0, 1, 2);
        grid->addWidget(input.comboBox(), line + 1, 0);
        grid->addWidget(input.square(), line + 1, 1);
        input.comboBox()->setToolTip(
            line == 0 ? u"Preview panel text color "_s : u"Previe panel background color "_s);
        m_colorControls << input.comboBox() << input.square();
        line += 2;
    }
    grid->setColumnStretch(0, 1);
    QPushButton *viewCode = FrameStyle::button(u"&View Code"_s, u"ViewCode"_s, colors);
    grid->addWidget(viewCode, line, 0, 1, 2);
    connect(viewCode, &QPushButton::clicked, this, &PreviewPanel::viewCodeRequested);
    m_viewCode = viewCode;
    return colors;
}

QWidget *PreviewPanel::buildModernTools()
{
    auto *tools = new QFrame(this);
    tools->setObjectName(u"ModernTools"_s);
    m_modernPreviewBox = new QCheckBox(u"Modern code, la&yer off"_s, tools);
    m_modernPreviewBox->setObjectName(u"ModernPreviewBox"_s);
    m_modernPreviewBox->setToolTip(
        u"Show the modern code as Chrome, Edge and other Chromium browsers show it, without "
        u"the compatibility layer.\r\nClassic code works only in old browsers; the classic view "
        u"shows it through the layer."_s);
    m_pauseBox = new QCheckBox(u"&Pause effects"_s, tools);
    m_pauseBox->setObjectName(u"PauseEffects"_s);
    m_pauseBox->setToolTip(u"Hold the Fader and Blinker in the preview"_s);
    QPushButton *open = FrameStyle::button(u"Ope&n in browser"_s, u"OpenInBrowser"_s, tools);
    open->setToolTip(u"Open the previewed page in the desktop's default browser"_s);
    m_openButton = open;
    m_checksLabel = new QLabel(tools);
    m_checksLabel->setObjectName(u"DesignChecks"_s);
    DesktopColors::follow(*m_checksLabel, [label = m_checksLabel] {
        QPalette warning = label->palette();
        warning.setColor(QPalette::WindowText,
            DesktopColors::readableOn(
                QColor(0x99, 0x33, 0x00), DesktopColors::accent(DesktopColors::inherited(*label))));
        label->setPalette(warning);
    });
    // A room of whole lines that scrolls: however many warnings come and go, the preview
    // above keeps its size.
    m_checksRoom = new DesignChecksRoom(m_checksLabel, tools);

    // The modern code's options and a line on what the modern view shows, with that view.
    m_modernSummary = new QLabel(tools);
    m_modernSummary->setObjectName(u"ModernSummary"_s);
    m_modernSummary->setTextFormat(Qt::PlainText);
    m_modernSummary->setWordWrap(true);
    m_modernSummary->setAccessibleName(u"What the modern preview shows"_s);
    m_modernSummary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // In a room of three lines of its own, as the checks: a line that wraps does not take its
    // height from the views above.
    m_modernSummaryRoom = plainRoom(m_modernSummary, u"ModernSummaryRoom"_s, tools);
    fitModernSummaryRoom();
    m_modernSummary->installEventFilter(this);
    m_modernSummaryRoom->hide();
    connect(
        &m_session, &DesignSession::modernCodeChanged, this, &PreviewPanel::scheduleDesignUpdate);

    m_classicPause = new EffectPause(m_previewView);
    m_modernPause = new EffectPause(m_modernView);
    connect(m_modernPreviewBox, &QCheckBox::toggled, this, &PreviewPanel::setModernPreview);
    connect(m_pauseBox, &QCheckBox::toggled, this, [this](bool paused) {
        m_classicPause->setPaused(paused);
        m_modernPause->setPaused(paused);
    });
    connect(open, &QPushButton::clicked, this, &PreviewPanel::openInBrowser);
    StyleDocument &document = m_session.document();
    connect(&document.head(), &CodeSlot::changed, this, &PreviewPanel::scheduleDesignUpdate);
    connect(&document.body(), &CodeSlot::changed, this, &PreviewPanel::scheduleDesignUpdate);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_modernPreviewBox);
    row->addWidget(m_pauseBox);
    row->addStretch(1);
    row->addWidget(open);
    auto *layout = new QVBoxLayout(tools);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(row);
    layout->addWidget(m_modernSummaryRoom);
    layout->addWidget(m_checksRoom);
    return tools;
}

// The "Modern options" group under a heading that folds it away, in a room of its own that
// scrolls: the bar being designed keeps most of the height.
QWidget *PreviewPanel::buildModernOptions()
{
    auto *section = new QWidget(this);
    section->setObjectName(u"ModernOptionsSection"_s);
    m_modernOptionsSection = section;
    m_modernOptionsToggle = new QToolButton(section);
    m_modernOptionsToggle->setObjectName(u"ModernOptionsToggle"_s);
    m_modernOptionsToggle->setText(u"Modern options"_s);
    m_modernOptionsToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_modernOptionsToggle->setAutoRaise(true);
    m_modernOptionsToggle->setCheckable(true);
    m_modernOptionsToggle->setChecked(true);
    m_modernOptionsToggle->setFocusPolicy(Qt::StrongFocus);
    m_modernOptionsToggle->setAccessibleName(u"Modern options"_s);
    m_modernOptionsToggle->setToolTip(u"Show or hide the options of the modern code"_s);

    m_modernOptions = new ModernOptionsPanel(
        m_session,
        [this](const QString &selector, std::function<void(bool)> done) {
            checkSelector(selector, std::move(done));
        },
        section);
    // The heading shows the group's name; a screen reader still hears the group by it.
    m_modernOptions->setTitle(QString());
    m_modernOptions->setAccessibleName(u"Modern options"_s);
    m_modernOptions->setFlat(true);
    m_modernOptionsRoom = plainRoom(m_modernOptions, u"ModernOptionsRoom"_s, section);

    const auto showOptions = [this](bool open) {
        m_modernOptionsToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_modernOptionsToggle->setAccessibleDescription(open
                ? u"Open: the options follow. Space folds them away."_s
                : u"Folded away. Space shows the options."_s);
        m_modernOptionsRoom->setVisible(open);
        fitModernOptionsRoom();
    };
    connect(m_modernOptionsToggle, &QToolButton::toggled, this, showOptions);
    showOptions(true);
    // The options grow and shrink as their parts show (the selector's message, the Firefox
    // offer).
    m_modernOptions->installEventFilter(this);
    // A control that takes the focus is scrolled into view.
    connect(
        qApp, &QApplication::focusChanged, m_modernOptionsRoom, [this](QWidget *, QWidget *now) {
            if (now && m_modernOptions->isAncestorOf(now))
                m_modernOptionsRoom->ensureWidgetVisible(now, 0, 4);
        });

    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_modernOptionsToggle, 0, Qt::AlignLeft);
    layout->addWidget(m_modernOptionsRoom, 1);
    section->hide();
    return section;
}

bool PreviewPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_modernOptions && event->type() == QEvent::LayoutRequest)
        fitModernOptionsRoom();
    if (watched == m_modernSummary && event->type() == QEvent::FontChange)
        fitModernSummaryRoom();
    return QFrame::eventFilter(watched, event);
}

// Three whole lines at the summary's font, also after the font changes.
void PreviewPanel::fitModernSummaryRoom()
{
    m_modernSummaryRoom->setFixedHeight(3 * m_modernSummary->fontMetrics().lineSpacing() + 4);
}

// The room is never taller than the options: what the preview does not need stays its own.
void PreviewPanel::fitModernOptionsRoom()
{
    const int full = m_modernOptions->sizeHint().height();
    m_modernOptionsRoom->setMaximumHeight(full);
    // A few rows at least, the rest by scrolling.
    m_modernOptionsRoom->setMinimumHeight(
        std::min(full, 5 * m_modernOptions->fontMetrics().height() + 20));
    m_modernOptionsSection->setMaximumHeight(!m_modernOptionsRoom->isHidden()
            ? m_modernOptionsToggle->sizeHint().height() + full
            : m_modernOptionsToggle->sizeHint().height());
}

QList<QWidget *> PreviewPanel::tabOrder() const
{
    QList<QWidget *> order { m_previewView };
    if (m_previewView->focusTarget() != m_previewView)
        order.append(m_previewView->focusTarget());
    // In the same place, shown instead of the classic preview; then the preview's tools.
    order << m_modernView << m_modernPreviewBox << m_pauseBox << m_openButton << m_checksRoom;
    order << m_modernOptionsToggle << m_modernOptions->tabOrder();
    order << m_colorControls << m_viewCode;
    return order;
}

void PreviewPanel::focusMoved(QWidget *old, QWidget *now)
{
    for (QWidget *moved : { old, now }) {
        if (moved && m_previewStack->isAncestorOf(moved))
            update();
    }
}

void PreviewPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const QWidget *focus = QApplication::focusWidget();
    if (focus && m_previewStack->isAncestorOf(focus)) {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(m_previewStack->geometry().adjusted(-2, -2, 1, 1));
    }
}

QString PreviewPanel::previewCopyPath(const QString &name) const
{
    return m_previewFolder.isValid() ? m_previewFolder.filePath(name) : QString();
}

void PreviewPanel::scheduleDesignUpdate()
{
    if (m_designUpdatePending)
        return;
    m_designUpdatePending = true;
    QTimer::singleShot(0, this, &PreviewPanel::updateDesignSide);
}

void PreviewPanel::updateDesignSide()
{
    m_designUpdatePending = false;
    const QStringList warnings = m_session.designWarnings();
    if (warnings != m_checksRoom->warnings()) {
        m_checksRoom->setWarnings(warnings);
        announceDesignChecks(warnings);
    }
    m_modernOptions->refresh();
    m_modernSummary->setText(m_session.modernPreviewSummary());
    if (m_modernPreviewBox->isChecked()) {
        m_modernView->showDocument(
            previewCopyPath(u"modern-preview.html"_s), m_session.modernDocument());
    }
}

void PreviewPanel::announceDesignChecks(const QStringList &warnings)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Said when the listener is free, as a polite live region would be.
    if (!warnings.isEmpty()) {
        QAccessibleAnnouncementEvent event(m_checksRoom, DesignChecksRoom::spokenText(warnings));
        event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
        QAccessible::updateAccessibility(&event);
    }
#else
    // Qt before 6.8 has no announcements: the description change above is what a screen
    // reader hears of, and reads when it comes to the checks.
    Q_UNUSED(warnings);
#endif
}

void PreviewPanel::setModernPreview(bool modern)
{
    m_previewStack->setCurrentWidget(
        modern ? static_cast<QWidget *>(m_modernView) : static_cast<QWidget *>(m_previewView));
    // The modern view keeps room for the page's bar and the inner scroller's beside it, with
    // the options and the line above them under it: the window grows for them if it must.
    m_previewStack->setMinimumHeight(modern ? modernPreviewMinimumHeight : 0);
    m_modernOptionsSection->setVisible(modern);
    m_modernSummaryRoom->setVisible(modern);
    m_modernSummary->setText(m_session.modernPreviewSummary());
    if (modern) {
        m_modernView->showDocument(
            previewCopyPath(u"modern-preview.html"_s), m_session.modernDocument());
    }
}

void PreviewPanel::checkSelector(const QString &selector, std::function<void(bool)> done)
{
    // The modern view's engine parses it as its style sheets would: as a selector list of its
    // own (querySelectorAll throws where any of it is not one) and inside the :is() the code
    // writes it in (selector() takes a single selector: the list goes in whole only that way).
    const QString text
        = QString::fromUtf8(QJsonDocument(QJsonArray { selector }).toJson(QJsonDocument::Compact));
    const QString script
        = u"(function (s) { try { document.querySelectorAll(s); } catch (e) { return false; } "
          u"return CSS.supports('selector(:is(' + s + '))'); })(%1[0])"_s.arg(text);
    QPointer<QObject> guard(this);
    m_modernView->page()->runJavaScript(
        script, QWebEngineScript::ApplicationWorld, [guard, done](const QVariant &valid) {
            if (guard)
                done(valid.toBool());
        });
}

bool PreviewPanel::modernPreviewShown() const
{
    return m_modernPreviewBox->isChecked();
}

void PreviewPanel::openInBrowser()
{
    // A copy with an .html name, which the desktop hands to its browser (the preview file's
    // own name is not one).
    const bool modern = m_modernPreviewBox->isChecked();
    const QString path
        = previewCopyPath(modern ? u"modern-preview.html"_s : u"classic-preview.html"_s);
    QFile file(path);
    StyleDocument &document = m_session.document();
    if (!modern)
        document.flushPreview();
    const QByteArray page
        = modern ? m_session.modernDocument() : document.previewPage().text().toLocal8Bit();
    QWidget *frame = window();
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(page) != page.size()) {
        QMessageBox::warning(frame, frame->windowTitle(),
            u"The page could not be written for the browser: %1"_s.arg(file.errorString()));
        return;
    }
    file.close();
    m_openedInBrowser = QUrl::fromLocalFile(path);
    const bool opened
        = m_openUrl ? m_openUrl(m_openedInBrowser) : QDesktopServices::openUrl(m_openedInBrowser);
    if (!opened) {
        QMessageBox::warning(frame, frame->windowTitle(),
            u"No browser could be started for %1."_s.arg(QDir::toNativeSeparators(path)));
    }
}
