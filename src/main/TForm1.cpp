// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm1.h"

#include "AccessibleRole.h"
#include "BlinkerPage.h"
#include "ColorRow.h"
#include "DesktopColors.h"
#include "FaderPage.h"
#include "FocusMarks.h"
#include "FrameStyle.h"
#include "ManualWindow.h"
#include "PreviewView.h"
#include "TarnixLogo.h"
#include "TJvAppearingLabel.h"
#include "TJvColorComboBox.h"
#include "TJvColorDialog.h"
#include "TJvColorSquare.h"
#include "TJvGammaPanel.h"

#include <array>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// The focusable controls of the window from first to last, in their present Tab order.
QList<QWidget *> focusChain(QWidget *window)
{
    QList<QWidget *> chain;
    for (QWidget *widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            chain.append(widget);
    }
    return chain;
}

QLabel *boxLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(false);
    return label;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"Form1"_s);
    FocusMarks::install();
    setWindowTitle(u"Tarnix WYSIWYG Quendrel"_s);
    // A plain QWidget would say "filler"; this is the program's main frame.
    AccessibleRole::set(*this, QAccessible::Window);
    DesktopColors::follow(*this, [this] {
        QPalette white = palette();
        white.setColor(QPalette::Window, DesktopColors::page(DesktopColors::inherited(*this)));
        setPalette(white);
    });
    setAutoFillBackground(true);

    TJvColorDialog::resetCustomColors();

    // The browser first: its engine's renderer then starts up while the pages are built.
    m_previewView = new PreviewView(this);
    m_previewView->warmUp();
    // After the view's own handling of the load, which makes the page take changes in place.
    connect(m_previewView, &QWebEngineView::loadFinished, &m_livePreview,
        &LiveColorPreview::previewLoaded, Qt::QueuedConnection);
    m_colorDialog = new TJvColorDialog(this);

    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(u"PageControl1"_s);
    // All five tabs stay in sight; the window widens when the font needs it.
    m_pageControl->setUsesScrollButtons(false);
    // The tabs take the focus for the page control, which a screen reader names as well.
    AccessibleRole::set(*m_pageControl, QAccessible::Grouping);
    m_pageControl->tabBar()->setAccessibleName(u"Mode"_s);

    auto *standard3D = new TJvAppearingLabel(
        u"Use this mode to set overall fasion of scrollbars quickly.\r\nTarget browser will choose respective colors and 3d look\r\nwhen visualising scrollbar in accordance with selected color.\r\n\r\n"_s,
        TJvAppearingLabel::Direction::FromBelow);
    standard3D->setAppearsWhenShown(true);
    standard3D->setObjectName(u"AboutStandard3DText"_s);
    m_pageControl->addTab(
        buildColorPage(Generator::Standard3D, u" About <Standard 3D> "_s, standard3D),
        u"&Standard 3D"_s);
    m_pageControl->addTab(
        buildColorPage(Generator::FlatStyle, u" About <Flat Style> "_s,
            boxLabel(
                u"Use this mode to set only the main settings needed to\r\nbe produced \"flat\" style fasion. Use <Advanced>\r\nmode to get access to all possible scrollbar properties."_s)),
        u"&Flat Style"_s);
    m_pageControl->addTab(
        buildColorPage(Generator::Advanced3D, u" About <Advanced> "_s,
            boxLabel(
                u"In this mode you may set manually all CSS values.\r\nUse all these properties to ajust exact look for\r\nscrollbars in your page."_s)),
        u"A&dvanced 3D"_s);

    m_faderPage = new FaderPage;
    m_pageControl->addTab(m_faderPage, u"Fad&er"_s);

    m_blinkerPage = new BlinkerPage;
    std::array<ColorRow *, BlinkerEffect::slotCount> slotRows {};
    int slot = 0;
    for (const ColorRowDefinition &definition : colorRowTable) {
        if (definition.generator == Generator::Blinker)
            slotRows.at(slot++) = &m_rows.add(definition, m_blinkerPage);
    }
    m_blinkerPage->setSlotRows(slotRows);
    m_pageControl->addTab(m_blinkerPage, u"&Blinker"_s);

    const std::array<const char *, 5> pageNames { "TabSheet1", "TabSheet2", "TabSheet3",
        "TabSheet4", "TabSheet5" };
    for (int i = 0; i < m_pageControl->count(); ++i) {
        QWidget *page = m_pageControl->widget(i);
        page->setObjectName(QString::fromLatin1(pageNames.at(i)));
        page->setAccessibleName(QString(m_pageControl->tabText(i)).remove(u'&'));
        page->installEventFilter(this);
    }

    m_previewPanel = new PreviewPanel(m_session, m_previewView, m_rows, this);
    connect(m_previewPanel, &PreviewPanel::viewCodeRequested, this, &TForm1::viewCodeRequested);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(4, 4, 4, 4);
    middle->setSpacing(4);
    middle->addWidget(m_pageControl, 0);
    middle->addWidget(m_previewPanel, 1);

    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(buildBanner());
    frame->addLayout(middle, 1);
    frame->addWidget(buildHintsStrip());
    frame->addWidget(buildBottomBar());

    // The session reads the inputs; the window tells it what the user changed.
    for (const auto &row : m_rows.rows())
        connectRow(*row);
    m_session.setFaderInputs(*m_faderPage);
    m_session.setBlinkerInputs(*m_blinkerPage);
    connect(m_faderPage, &FaderPage::fieldChanged, &m_session,
        [this] { m_session.run(Generator::Fader); });
    connect(m_faderPage, &FaderPage::presetChosen, &m_session, &DesignSession::applyFaderPreset);
    connect(m_faderPage, &FaderPage::gradientChanged, &m_session,
        [this] { m_session.pickFaderStartColor(m_faderPage->gammaPanel()->foregroundColor()); });
    connect(
        m_blinkerPage, &BlinkerPage::countChanged, &m_session, &DesignSession::blinkerCountChanged);
    connect(m_pageControl, &QTabWidget::currentChanged, this, &TForm1::activePageChanged);
    connect(qApp, &QApplication::focusChanged, this, &TForm1::focusMoved);

    // Slots above the initial count start hidden; their squares follow in the show sequence.
    for (int i = 3; i <= BlinkerEffect::slotCount; ++i) {
        m_blinkerPage->slotRow(i).label()->hide();
        m_blinkerPage->slotRow(i).comboBox()->hide();
    }

    // Every list announces its initial value, which runs its generator once; the preview
    // colours come last and leave the sample body in place.
    for (const auto &row : m_rows.rows())
        row->comboBox()->setColorValue(row->definition().initial);

    // The buttons that open another window take the focus by Tab only: a click leaves it in the
    // field being typed in, which a focus move would bring into range (TJvSpinEdit).
    for (const QString &name : { u"ViewCode"_s, u"InfoButton"_s, u"Help"_s, u"About"_s })
        findChild<QPushButton *>(name)->setFocusPolicy(Qt::TabFocus);
    setNaturalTabOrder();
    connect(m_previewView, &PreviewView::focusTargetChanged, this, &TForm1::setNaturalTabOrder);
    // Hints are read out as plain text, and stay readable when the Hints box clears them.
    AccessibleRole::nameCaptions(*this);
    nameModePages();
    const QList<QWidget *> described = findChildren<QWidget *>();
    for (QWidget *widget : described) {
        if (!widget->toolTip().isEmpty() && widget->accessibleDescription().isEmpty())
            AccessibleRole::describe(*widget, widget->toolTip());
    }

    resize(602, 476);
}

TForm1::~TForm1()
{
    // Nothing runs from here on. The page set goes first, while the rest of the window still
    // stands.
    m_session.detachInputs();
    disconnect(qApp, &QApplication::focusChanged, this, &TForm1::focusMoved);
    delete m_pageControl;
    m_pageControl = nullptr;
}

void TForm1::connectRow(ColorRow &row)
{
    const Generator generator = row.definition().generator;
    m_session.addColorInput(generator, row);
    connect(row.comboBox(), &TJvColorComboBox::changed, &m_session,
        [this, generator] { m_session.run(generator); });
    connect(row.square(), &TJvColorSquare::clicked, this, [this, &row] { pickThroughSquare(row); });
    connect(
        row.comboBox(), &TJvColorComboBox::otherColorFollowed, this, [this, &row](TColor color) {
            if (!m_livePreview.isActive())
                m_livePreview.begin(m_session.liveDraft(row));
            m_livePreview.follow(color);
        });
    connect(row.comboBox(), &TJvColorComboBox::otherDialogClosed, &m_livePreview,
        &LiveColorPreview::end);
}

void TForm1::setNaturalTabOrder()
{
    // Top to bottom, left to right: the mode tabs and the active page, the preview panel, the
    // Hints box, then the bottom bar. The browser was made first (it starts early) and so would
    // otherwise come first.
    const QList<QWidget *> present = focusChain(this);
    QList<QWidget *> order { m_pageControl->tabBar() };
    for (int i = 0; i < m_pageControl->count(); ++i) {
        QWidget *page = m_pageControl->widget(i);
        for (QWidget *widget : present) {
            if (page->isAncestorOf(widget))
                order.append(widget);
        }
    }
    order << m_previewPanel->tabOrder();
    order << m_hints << findChild<QPushButton *>(u"Help"_s) << findChild<QPushButton *>(u"About"_s)
          << findChild<QPushButton *>(u"Close"_s);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

QWidget *TForm1::buildBanner()
{
    auto *banner = new QFrame(this);
    banner->setObjectName(u"Banner"_s);
    banner->setFrameShape(QFrame::Panel);
    banner->setFrameShadow(QFrame::Raised);
    banner->setMinimumHeight(38);
    FrameStyle::useAccent(*banner);
    auto *layout = new QHBoxLayout(banner);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new TarnixLogo(banner));
    layout->addStretch(1);
    return banner;
}

QWidget *TForm1::buildColorPage(Generator generator, const QString &boxCaption, QWidget *boxText)
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int line = 0;
    for (const ColorRowDefinition &definition : colorRowTable) {
        if (definition.generator != generator)
            continue;
        ColorRow &input = m_rows.add(definition, page);
        grid->addWidget(input.label(), line, 0);
        grid->addWidget(input.comboBox(), line, 1);
        grid->addWidget(input.square(), line, 2);
        ++line;
    }
    if (generator == Generator::Advanced3D) {
        QPushButton *info = FrameStyle::button(u"&Info..."_s, u"InfoButton"_s, page);
        info->setAccessibleDescription(
            u"Opens Help on Scrollbar Parts: the parts of a scroll bar, named"_s);
        grid->addWidget(info, line - 1, 3);
        connect(info, &QPushButton::clicked, this, &TForm1::partsReferenceRequested);
    }
    grid->setColumnStretch(4, 1);

    auto *box = new QGroupBox(boxCaption, page);
    box->setObjectName(u"About"_s + QString::number(int(generator)));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(boxText);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(box);
    return page;
}

QWidget *TForm1::buildHintsStrip()
{
    auto *strip = new QFrame(this);
    strip->setObjectName(u"HintsStrip"_s);
    strip->setMinimumHeight(20);
    FrameStyle::useAccent(*strip);
    m_hints = new QCheckBox(u"Hin&ts"_s, strip);
    m_hints->setObjectName(u"Hints"_s);
    m_hints->setAccessibleName(u"Hints"_s);
    m_hints->setChecked(true);
    m_hints->setToolTip(u"Uncheck this box to \r\nturn off  hints"_s);
    connect(m_hints, &QCheckBox::toggled, this, &TForm1::setHintsShown);
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(6, 1, 6, 1);
    layout->addWidget(m_hints);
    layout->addStretch(1);
    return strip;
}

QWidget *TForm1::buildBottomBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(u"BottomBar"_s);
    bar->setMinimumHeight(29);
    bar->setFrameShape(QFrame::StyledPanel);
    FrameStyle::useAccent(*bar);
    QPushButton *help = FrameStyle::button(u"&Help"_s, u"Help"_s, bar);
    QPushButton *about = FrameStyle::button(u"&About"_s, u"About"_s, bar);
    QPushButton *closeButton = FrameStyle::button(u"&Close"_s, u"Close"_s, bar);
    connect(help, &QPushButton::clicked, this, &TForm1::openHelp);
    connect(about, &QPushButton::clicked, this, &TForm1::aboutRequested);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(help);
    layout->addWidget(about);
    layout->addStretch(1);
    layout->addWidget(closeButton);
    return bar;
}

Generator TForm1::pageGenerator(int pageIndex)
{
    static constexpr std::array<Generator, 5> generators { Generator::Standard3D,
        Generator::FlatStyle, Generator::Advanced3D, Generator::Fader, Generator::Blinker };
    return generators.at(pageIndex);
}

void TForm1::pickThroughSquare(ColorRow &input)
{
    // The preview follows the dialog's colour until it closes, then shows what is committed.
    std::function<void(TColor)> follow;
    if (LiveColorPreview::Builder builder = m_session.liveDraft(input)) {
        m_livePreview.begin(std::move(builder));
        follow = [this](TColor color) { m_livePreview.follow(color); };
    }
    const bool accepted = m_colorDialog->execute(follow);
    if (accepted) {
        input.comboBox()->setColorValue(m_colorDialog->color());
        m_session.run(input.definition().generator);
    }
    m_livePreview.end();
}

void TForm1::activePageChanged(int index)
{
    nameModePages();
    if (index >= 0)
        m_session.pageActivated(pageGenerator(index));
}

void TForm1::nameModePages()
{
    // The page shown is part of the name, which a screen reader is told of as it changes.
    const int index = m_pageControl->currentIndex();
    const QString page
        = index >= 0 ? QString(m_pageControl->tabText(index)).remove(u'&') : QString();
    m_pageControl->setAccessibleName(page.isEmpty() ? u"Mode pages"_s : u"Mode pages: "_s + page);
    // Qt names the tab list after its current tab, and says nothing when that changes.
    QAccessibleEvent tabsRenamed(m_pageControl->tabBar(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&tabsRenamed);
}

void TForm1::focusMoved(QWidget *, QWidget *now)
{
    if (!now || now->window() != this)
        return;
    const QPointer<QWidget> previous = m_lastFocus;
    m_lastFocus = now;
    for (int i = 0; i < m_pageControl->count(); ++i) {
        QWidget *page = m_pageControl->widget(i);
        if (page->isAncestorOf(now) && !(previous && page->isAncestorOf(previous)))
            m_session.pageEntered(pageGenerator(i));
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !event->spontaneous() && m_pageControl) {
        const int index = m_pageControl->indexOf(static_cast<QWidget *>(watched));
        if (index >= 0)
            m_session.pageShown(pageGenerator(index));
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || m_shownOnce)
        return;
    m_shownOnce = true;
    runShowSequence();
}

void TForm1::runShowSequence()
{
    for (int i = 3; i <= BlinkerEffect::slotCount; ++i)
        m_blinkerPage->slotRow(i).square()->hide();
    m_session.start();
    m_pageControl->setCurrentIndex(Standard3DPage);
    m_session.run(Generator::Standard3D);
    // The keyboard starts on the mode tabs.
    m_pageControl->tabBar()->setFocus(Qt::OtherFocusReason);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT closed();
}

void TForm1::setHintsShown(bool shown)
{
    if (shown == m_hintsShown)
        return;
    m_hintsShown = shown;
    if (!shown) {
        QList<QWidget *> widgets = findChildren<QWidget *>();
        widgets.prepend(this);
        for (QWidget *widget : std::as_const(widgets)) {
            // The other windows are children of this one; their hints are their own.
            if (widget->toolTip().isEmpty() || widget->window() != this)
                continue;
            m_storedHints.emplace_back(widget, widget->toolTip());
            widget->setToolTip(QString());
        }
        return;
    }
    for (const auto &[widget, hint] : m_storedHints) {
        if (widget)
            widget->setToolTip(hint);
    }
    m_storedHints.clear();
}

void TForm1::openHelp()
{
    const QString path = QDir::current().absoluteFilePath(u"help.chm"_s);
    if (!QFileInfo(path).isFile()) {
        // No help document in the working folder: the manual built into the program.
        if (ManualWindow::showFor(this))
            return;
        QMessageBox::information(this, windowTitle(),
            u"The help file \"help.chm\" was not found in the folder\n%1"_s.arg(
                QDir::toNativeSeparators(QDir::currentPath())));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        QMessageBox::information(this, windowTitle(),
            u"No program is available to open the help file\n%1"_s.arg(
                QDir::toNativeSeparators(path)));
    }
}
