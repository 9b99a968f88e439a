#include "TForm1.h"

#include "AccessibleRole.h"
#include "BlinkerPage.h"
#include "DesignChecks.h"
#include "FaderPage.h"
#include "ModernPreviewView.h"
#include "ModernScrollbarCode.h"
#include "PreviewView.h"
#include "QtColors.h"
#include "ScrollbarColours.h"
#include "ScrollbarCssStyles.h"
#include "TarnixLogo.h"
#include "TJvAppearingLabel.h"
#include "TJvColorComboBox.h"
#include "TJvColorDialog.h"
#include "TJvColorSquare.h"
#include "TJvGammaPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

void useAccent(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, accentColor());
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The caption may carry a mnemonic ("&Help"); the name a screen reader hears does not.
QPushButton *makeButton(const QString &caption, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(QString(caption).remove(u'&'));
    return button;
}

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
    setWindowTitle(u"Tarnix WYSIWYG Quendrel"_s);
    // A plain QWidget would say "filler"; this is the program's main frame.
    AccessibleRole::set(*this, QAccessible::Window);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    TJvColorDialog::resetCustomColors();

    // The browser first: its engine's renderer then starts up while the pages are built.
    m_previewView = new PreviewView(this);
    m_previewView->warmUp();
    m_colorDialog = new TJvColorDialog(this);

    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(u"PageControl1"_s);
    // All five tabs stay in sight; the window widens when the font needs it.
    m_pageControl->setUsesScrollButtons(false);
    // The tabs take the focus for the page control, which a screen reader names as well.
    m_pageControl->setAccessibleName(u"Mode pages"_s);
    AccessibleRole::set(*m_pageControl, QAccessible::Grouping);
    m_pageControl->tabBar()->setAccessibleName(u"Mode"_s);

    auto *standard3D = new TJvAppearingLabel(
        u"Use this mode to set overall fasion of scrollbars quickly.\r\nTarget browser will choose respective colors and 3d look\r\nwhen visualising scrollbar in accordance with selected color.\r\n\r\n"_s,
        TJvAppearingLabel::Direction::FromBelow);
    standard3D->setAppearsWhenShown(true);
    standard3D->setObjectName(u"AboutStandard3DText"_s);
    m_pageControl->addTab(
        buildColorPage(Generator::Standard3D, u" About <Standard 3D> "_s, standard3D),
        u"Standard 3D"_s);
    m_pageControl->addTab(
        buildColorPage(Generator::FlatStyle, u" About <Flat Style> "_s,
            boxLabel(
                u"Use this mode to set only the main settings needed to\r\nbe produced \"flat\" style fasion. Use <Advanced>\r\nmode to get access to all possible scrollbar properties."_s)),
        u"Flat Style"_s);
    m_pageControl->addTab(
        buildColorPage(Generator::Advanced3D, u" About <Advanced> "_s,
            boxLabel(
                u"In this mode you may set manually all CSS values.\r\nUse all these properties to ajust exact look for\r\nscrollbars in your page."_s)),
        u"Advanced 3D"_s);

    m_faderPage = new FaderPage;
    m_pageControl->addTab(m_faderPage, u"Fader"_s);

    m_blinkerPage = new BlinkerPage;
    std::array<ColorRow *, BlinkerEffect::slotCount> slotRows {};
    int slot = 0;
    for (const ColorRowDefinition &definition : colorRowTable) {
        if (definition.generator == Generator::Blinker)
            slotRows.at(slot++) = &addColorRow(definition, m_blinkerPage);
    }
    m_blinkerPage->setSlotRows(slotRows);
    m_pageControl->addTab(m_blinkerPage, u"Blinker"_s);

    const std::array<const char *, 5> pageNames { "TabSheet1", "TabSheet2", "TabSheet3",
        "TabSheet4", "TabSheet5" };
    for (int i = 0; i < m_pageControl->count(); ++i) {
        QWidget *page = m_pageControl->widget(i);
        page->setObjectName(QString::fromLatin1(pageNames.at(i)));
        page->setAccessibleName(m_pageControl->tabText(i));
        page->installEventFilter(this);
    }

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(4, 4, 4, 4);
    middle->setSpacing(4);
    middle->addWidget(m_pageControl, 0);
    middle->addWidget(buildPreviewPanel(), 1);

    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(buildBanner());
    frame->addLayout(middle, 1);
    frame->addWidget(buildHintsStrip());
    frame->addWidget(buildBottomBar());

    m_document.setPreviewBrowser(m_previewView);

    // Wiring of the inputs to what they run.
    for (const auto &input : m_rows) {
        ColorRow *row = input.get();
        connect(row->comboBox(), &TJvColorComboBox::changed, this,
            [this, row] { runGenerator(row->definition().generator); });
        connect(row->square(), &TJvColorSquare::clicked, this,
            [this, row] { pickThroughSquare(*row); });
        connect(row->comboBox(), &TJvColorComboBox::otherColorFollowed, this,
            [this, row](TColor color) {
                if (!m_livePreview.isActive())
                    m_livePreview.begin(liveBuilder(*row));
                m_livePreview.follow(color);
            });
        connect(row->comboBox(), &TJvColorComboBox::otherDialogClosed, &m_livePreview,
            &LiveColorPreview::end);
    }
    connect(
        m_faderPage, &FaderPage::fieldChanged, this, [this] { runGenerator(Generator::Fader); });
    connect(m_faderPage, &FaderPage::presetChosen, this, [this](const FaderPreset &preset) {
        if (!m_destroying)
            FaderEffect::applyPreset(*m_faderPage, preset);
    });
    connect(m_faderPage, &FaderPage::gradientChanged, this, [this] {
        if (m_destroying)
            return;
        FaderEffect::pickStartColor(
            m_document, *m_faderPage, m_faderPage->gammaPanel()->foregroundColor());
        m_lastGenerator = m_lastCodeGenerator = Generator::Fader;
    });
    connect(m_blinkerPage, &BlinkerPage::countChanged, this, [this] {
        if (m_destroying)
            return;
        BlinkerEffect::countChanged(m_document, *m_blinkerPage);
        m_lastGenerator = m_lastCodeGenerator = Generator::Blinker;
    });
    connect(m_pageControl, &QTabWidget::currentChanged, this, &TForm1::activePageChanged);
    connect(qApp, &QApplication::focusChanged, this, &TForm1::focusMoved);

    // Slots above the initial count start hidden; their squares follow in the show sequence.
    for (int i = 3; i <= BlinkerEffect::slotCount; ++i) {
        m_blinkerPage->slotRow(i).label()->hide();
        m_blinkerPage->slotRow(i).comboBox()->hide();
    }

    // Every list announces its initial value, which runs its generator once; the preview
    // colours come last and leave the sample body in place.
    for (const auto &input : m_rows)
        input->comboBox()->setColorValue(input->definition().initial);

    // The buttons that open another window take the focus by Tab only: a click leaves it in the
    // field being typed in, which a focus move would bring into range (TJvSpinEdit).
    for (const QString &name : { u"ViewCode"_s, u"InfoButton"_s, u"Help"_s, u"About"_s })
        findChild<QPushButton *>(name)->setFocusPolicy(Qt::TabFocus);
    setNaturalTabOrder();
    connect(m_previewView, &PreviewView::focusTargetChanged, this, &TForm1::setNaturalTabOrder);
    // Hints are read out as plain text, and stay readable when the Hints box clears them.
    const QList<QWidget *> described = findChildren<QWidget *>();
    for (QWidget *widget : described) {
        if (!widget->toolTip().isEmpty() && widget->accessibleDescription().isEmpty())
            AccessibleRole::describe(*widget, widget->toolTip());
    }

    resize(602, 476);
}

void TForm1::setNaturalTabOrder()
{
    // Top to bottom, left to right: the mode tabs and the active page, the preview panel and its
    // tools, the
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
    order.append(m_previewView);
    if (m_previewView->focusTarget() != m_previewView)
        order.append(m_previewView->focusTarget());
    // In the same place, shown instead of the classic preview; then the preview's tools.
    order << m_modernView << m_modernPreviewBox << m_pauseBox
          << findChild<QPushButton *>(u"OpenInBrowser"_s);
    for (const auto &input : m_rows) {
        if (input->definition().generator == Generator::PreviewColors)
            order << input->comboBox() << input->square();
    }
    order << findChild<QPushButton *>(u"ViewCode"_s) << m_hints
          << findChild<QPushButton *>(u"Help"_s) << findChild<QPushButton *>(u"About"_s)
          << findChild<QPushButton *>(u"Close"_s);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

TForm1::~TForm1()
{
    m_destroying = true;
    disconnect(qApp, &QApplication::focusChanged, this, &TForm1::focusMoved);
    // The page set goes first, while the rest of the window still stands.
    delete m_pageControl;
    m_pageControl = nullptr;
}

ColorRow &TForm1::addColorRow(const ColorRowDefinition &definition, QWidget *parent)
{
    const int number = int(m_rows.size()) + 1;
    m_rows.push_back(std::make_unique<ColorRow>(definition, number, parent));
    return *m_rows.back();
}

QWidget *TForm1::buildBanner()
{
    auto *banner = new QFrame(this);
    banner->setObjectName(u"Banner"_s);
    banner->setFrameShape(QFrame::Panel);
    banner->setFrameShadow(QFrame::Raised);
    banner->setMinimumHeight(38);
    useAccent(banner);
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
        ColorRow &input = addColorRow(definition, page);
        grid->addWidget(input.label(), line, 0);
        grid->addWidget(input.comboBox(), line, 1);
        grid->addWidget(input.square(), line, 2);
        ++line;
    }
    if (generator == Generator::Advanced3D) {
        QPushButton *info = makeButton(u"&Info..."_s, u"InfoButton"_s, page);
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

QWidget *TForm1::buildPreviewPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(u"PreviewPanel"_s);
    panel->setFrameShape(QFrame::StyledPanel);
    useAccent(panel);
    // The browser draws no focus ring of its own; the panel draws one around it.
    panel->installEventFilter(this);

    auto *caption = new QLabel(u"Preview:"_s, panel);
    m_previewView->setParent(panel);
    m_previewView->setObjectName(u"WebBrowser1"_s);
    m_previewView->setAccessibleName(u"Preview"_s);
    m_previewView->setMinimumSize(120, 120);
    caption->setBuddy(m_previewView);

    auto *colors = new QFrame(panel);
    colors->setObjectName(u"PreviewColorsPanel"_s);
    colors->setMinimumHeight(114);
    useAccent(colors);
    auto *grid = new QGridLayout(colors);
    grid->setContentsMargins(2, 4, 2, 2);
    grid->setHorizontalSpacing(4);
    // Each caption above its list, so that the panel stays narrow.
    int line = 0;
    for (const ColorRowDefinition &definition : colorRowTable) {
        if (definition.generator != Generator::PreviewColors)
            continue;
        ColorRow &input = addColorRow(definition, colors);
        grid->addWidget(input.label(), line, 0, 1, 2);
        grid->addWidget(input.comboBox(), line + 1, 0);
        grid->addWidget(input.square(), line + 1, 1);
        input.comboBox()->setToolTip(
            line == 0 ? u"Preview panel text color "_s : u"Previe panel background color "_s);
        line += 2;
    }
    grid->setColumnStretch(0, 1);
    QPushButton *viewCode = makeButton(u"&View Code"_s, u"ViewCode"_s, colors);
    grid->addWidget(viewCode, line, 0, 1, 2);
    connect(viewCode, &QPushButton::clicked, this, &TForm1::viewCodeRequested);

    // The classic view with the compatibility layer, or the modern code as today's engines
    // show it.
    m_previewStack = new QStackedWidget(panel);
    m_previewStack->addWidget(m_previewView);
    m_modernView = new ModernPreviewView(m_previewStack);
    m_modernView->setObjectName(u"ModernPreview"_s);
    m_modernView->setAccessibleName(u"Modern code preview"_s);
    m_previewStack->addWidget(m_modernView);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(caption);
    layout->addWidget(m_previewStack, 1);
    layout->addWidget(buildModernTools(panel));
    layout->addWidget(colors);
    return panel;
}

QWidget *TForm1::buildModernTools(QWidget *parent)
{
    auto *tools = new QFrame(parent);
    tools->setObjectName(u"ModernTools"_s);
    m_modernPreviewBox = new QCheckBox(u"Modern code, layer off"_s, tools);
    m_modernPreviewBox->setObjectName(u"ModernPreviewBox"_s);
    m_modernPreviewBox->setToolTip(
        u"Show the modern code as Chrome, Edge and other Chromium browsers show it, without "
        u"the compatibility layer.\r\nClassic code works only in old browsers; the classic view "
        u"shows it through the layer."_s);
    m_pauseBox = new QCheckBox(u"Pause effects"_s, tools);
    m_pauseBox->setObjectName(u"PauseEffects"_s);
    m_pauseBox->setToolTip(u"Hold the Fader and Blinker in the preview"_s);
    QPushButton *open = makeButton(u"Open in browser"_s, u"OpenInBrowser"_s, tools);
    open->setToolTip(u"Open the previewed page in the desktop's default browser"_s);
    m_checksLabel = new QLabel(tools);
    m_checksLabel->setObjectName(u"DesignChecks"_s);
    m_checksLabel->setTextFormat(Qt::PlainText);
    m_checksLabel->setWordWrap(true);
    m_checksLabel->setAccessibleName(u"Design checks"_s);
    QPalette warning = m_checksLabel->palette();
    warning.setColor(QPalette::WindowText, QColor(0x99, 0x33, 0x00));
    m_checksLabel->setPalette(warning);

    m_classicPause = new EffectPause(m_previewView);
    m_modernPause = new EffectPause(m_modernView);
    connect(m_modernPreviewBox, &QCheckBox::toggled, this, &TForm1::setModernPreview);
    connect(m_pauseBox, &QCheckBox::toggled, this, [this](bool paused) {
        m_classicPause->setPaused(paused);
        m_modernPause->setPaused(paused);
    });
    connect(open, &QPushButton::clicked, this, &TForm1::openInBrowser);
    connect(&m_document.head(), &CodeSlot::changed, this, &TForm1::scheduleDesignUpdate);
    connect(&m_document.body(), &CodeSlot::changed, this, &TForm1::scheduleDesignUpdate);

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
    layout->addWidget(m_checksLabel);
    return tools;
}

QString TForm1::modernCode()
{
    if (!m_lastCodeGenerator)
        return QString();
    std::vector<TColor> colors;
    for (const auto &input : m_rows) {
        if (input->definition().generator == *m_lastCodeGenerator)
            colors.push_back(input->colorValue());
    }
    switch (*m_lastCodeGenerator) {
    case Generator::Standard3D:
        return ModernScrollbarCode::standard3D(colors.at(0));
    case Generator::FlatStyle:
        return ModernScrollbarCode::flatStyle(
            colors.at(0), colors.at(1), colors.at(2), colors.at(3));
    case Generator::Advanced3D:
        return ModernScrollbarCode::advanced3D(colors.at(0), colors.at(1), colors.at(2),
            colors.at(3), colors.at(4), colors.at(5), colors.at(6));
    case Generator::Fader:
        return ModernScrollbarCode::fader(m_faderPage->fieldText(FaderField::Delay),
            m_faderPage->fieldText(FaderField::Start), m_faderPage->fieldText(FaderField::Range),
            m_faderPage->fieldText(FaderField::Step));
    case Generator::Blinker:
        return ModernScrollbarCode::blinker(
            m_blinkerPage->countText(), m_blinkerPage->intervalText(), blinkerColors());
    case Generator::PreviewColors:
        break;
    }
    return QString();
}

std::array<TColor, 12> TForm1::blinkerColors() const
{
    std::array<TColor, 12> colors {};
    for (int slot = 1; slot <= BlinkerEffect::slotCount; ++slot)
        colors.at(std::size_t(slot - 1)) = m_blinkerPage->slotRow(slot).colorValue();
    return colors;
}

QStringList TForm1::designWarnings()
{
    if (!m_lastCodeGenerator)
        return {};
    std::vector<TColor> c;
    for (const auto &input : m_rows) {
        if (input->definition().generator == *m_lastCodeGenerator)
            c.push_back(input->colorValue());
    }
    switch (*m_lastCodeGenerator) {
    case Generator::Standard3D:
        return DesignChecks::contrastWarnings(ScrollbarColours::standard3DColors(c.at(0)));
    case Generator::FlatStyle:
        return DesignChecks::contrastWarnings(
            ScrollbarColours::flatStyleColors(c.at(0), c.at(1), c.at(2), c.at(3)));
    case Generator::Advanced3D:
        return DesignChecks::contrastWarnings(ScrollbarColours::advanced3DColors(
            c.at(0), c.at(1), c.at(2), c.at(3), c.at(4), c.at(5), c.at(6)));
    case Generator::Fader: {
        const auto settings = FaderSettings::read(m_faderPage->fieldText(FaderField::Delay),
            m_faderPage->fieldText(FaderField::Start), m_faderPage->fieldText(FaderField::Range),
            m_faderPage->fieldText(FaderField::Step));
        if (!settings)
            return {};
        QStringList warnings = DesignChecks::faderWarnings(*settings);
        warnings << DesignChecks::endlessMotionWarning();
        return warnings;
    }
    case Generator::Blinker: {
        const auto settings = BlinkerSettings::read(
            m_blinkerPage->countText(), m_blinkerPage->intervalText(), blinkerColors());
        if (!settings)
            return {};
        QStringList warnings = DesignChecks::contrastWarnings(
            ScrollbarColours::derivedColors(settings->colors.first()));
        warnings << DesignChecks::blinkerWarnings(*settings);
        warnings << DesignChecks::endlessMotionWarning();
        return warnings;
    }
    case Generator::PreviewColors:
        break;
    }
    return {};
}

// The page the modern preview and "Open in browser" show: the modern code in a standards-mode
// page around the preview's body, without the classic onload call (the modern scripts start
// themselves).
QByteArray TForm1::modernDocument()
{
    QString body = m_document.body().text();
    for (const QString &classic :
        { u"<body onload=\"fader()\">"_s, u"<body onload=\"blinker()\">"_s }) {
        if (body.startsWith(classic))
            body = u"<body>"_s + body.mid(classic.size());
    }
    return (u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Preview</title>\r\n"_s + modernCode()
        + u"</head>\r\n"_s + body + u"</body>\r\n</html>\r\n"_s)
        .toUtf8();
}

QString TForm1::previewCopyPath(const QString &name) const
{
    return m_previewFolder.isValid() ? m_previewFolder.filePath(name) : QString();
}

void TForm1::scheduleDesignUpdate()
{
    if (m_designUpdatePending || m_destroying)
        return;
    m_designUpdatePending = true;
    QTimer::singleShot(0, this, &TForm1::updateDesignSide);
}

void TForm1::updateDesignSide()
{
    m_designUpdatePending = false;
    if (m_destroying)
        return;
    const QStringList warnings = designWarnings();
    m_checksLabel->setText(warnings.join(u'\n'));
    m_checksLabel->setVisible(!warnings.isEmpty());
    if (m_modernPreviewBox->isChecked())
        m_modernView->showDocument(previewCopyPath(u"modern-preview.html"_s), modernDocument());
}

void TForm1::setModernPreview(bool modern)
{
    m_previewStack->setCurrentWidget(
        modern ? static_cast<QWidget *>(m_modernView) : static_cast<QWidget *>(m_previewView));
    if (modern)
        m_modernView->showDocument(previewCopyPath(u"modern-preview.html"_s), modernDocument());
}

bool TForm1::modernPreviewShown() const
{
    return m_modernPreviewBox->isChecked();
}

void TForm1::openInBrowser()
{
    // A copy with an .html name, which the desktop hands to its browser (the preview file's
    // own name is not one).
    const bool modern = m_modernPreviewBox->isChecked();
    const QString path
        = previewCopyPath(modern ? u"modern-preview.html"_s : u"classic-preview.html"_s);
    QFile file(path);
    if (!modern)
        m_document.flushPreview();
    const QByteArray document = modern ? modernDocument() : m_document.Memo2().text().toLocal8Bit();
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly)
        || file.write(document) != document.size()) {
        QMessageBox::warning(this, windowTitle(),
            u"The page could not be written for the browser: %1"_s.arg(file.errorString()));
        return;
    }
    file.close();
    m_openedInBrowser = QUrl::fromLocalFile(path);
    const bool opened
        = m_openUrl ? m_openUrl(m_openedInBrowser) : QDesktopServices::openUrl(m_openedInBrowser);
    if (!opened) {
        QMessageBox::warning(this, windowTitle(),
            u"No browser could be started for %1."_s.arg(QDir::toNativeSeparators(path)));
    }
}

QWidget *TForm1::buildHintsStrip()
{
    auto *strip = new QFrame(this);
    strip->setObjectName(u"HintsStrip"_s);
    strip->setMinimumHeight(20);
    useAccent(strip);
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
    useAccent(bar);
    QPushButton *help = makeButton(u"&Help"_s, u"Help"_s, bar);
    QPushButton *about = makeButton(u"&About"_s, u"About"_s, bar);
    QPushButton *closeButton = makeButton(u"&Close"_s, u"Close"_s, bar);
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

void TForm1::runGenerator(Generator generator)
{
    if (m_destroying)
        return;
    m_lastGenerator = generator;
    if (generator != Generator::PreviewColors)
        m_lastCodeGenerator = generator;

    switch (generator) {
    case Generator::Fader:
        FaderEffect::generate(m_document, *m_faderPage);
        break;
    case Generator::Blinker:
        BlinkerEffect::generate(m_document, *m_blinkerPage);
        break;
    default: {
        std::vector<ColorInput *> inputs;
        for (const auto &input : m_rows) {
            if (input->definition().generator == generator)
                inputs.push_back(input.get());
        }
        runColorGenerator(m_document, generator, inputs);
        break;
    }
    }
}

void TForm1::runColorGenerator(
    StyleDocument &document, Generator generator, const std::vector<ColorInput *> &inputs)
{
    switch (generator) {
    case Generator::Standard3D:
        ScrollbarCssStyles::standard3DGenerate(document, *inputs.at(0));
        break;
    case Generator::FlatStyle:
        ScrollbarCssStyles::flatStyleGenerate(
            document, { *inputs.at(0), *inputs.at(1), *inputs.at(2), *inputs.at(3) });
        break;
    case Generator::Advanced3D:
        ScrollbarCssStyles::advanced3DGenerate(document,
            { *inputs.at(0), *inputs.at(1), *inputs.at(2), *inputs.at(3), *inputs.at(4),
                *inputs.at(5), *inputs.at(6) });
        break;
    case Generator::PreviewColors:
        // Inputs in table order: text colour, then background.
        document.applyPreviewColors(*inputs.at(1), *inputs.at(0));
        break;
    case Generator::Fader:
    case Generator::Blinker:
        break;
    }
}

LiveColorPreview::Builder TForm1::liveBuilder(const ColorRow &row)
{
    const Generator generator = row.definition().generator;
    if (generator == Generator::Fader || generator == Generator::Blinker)
        return {};
    return [this, &row, generator](TColor color) {
        // The same inputs as the generator takes, as values, the chosen row with the colour
        // under consideration; run against a draft of the slots.
        std::vector<ColorValueInput> values;
        for (const auto &input : m_rows) {
            if (input->definition().generator == generator)
                values.emplace_back(input.get() == &row ? color : input->colorValue());
        }
        std::vector<ColorInput *> inputs;
        for (ColorValueInput &value : values)
            inputs.push_back(&value);
        const std::unique_ptr<StyleDocument> draft = m_document.draft();
        runColorGenerator(*draft, generator, inputs);
        return draft->Memo2().text();
    };
}

void TForm1::pickThroughSquare(ColorRow &input)
{
    // The preview follows the dialog's colour until it closes, then shows what is committed.
    std::function<void(TColor)> follow;
    if (LiveColorPreview::Builder builder = liveBuilder(input)) {
        m_livePreview.begin(std::move(builder));
        follow = [this](TColor color) { m_livePreview.follow(color); };
    }
    const bool accepted = m_colorDialog->execute(follow);
    if (accepted) {
        input.comboBox()->setColorValue(m_colorDialog->color());
        runGenerator(input.definition().generator);
    }
    m_livePreview.end();
}

void TForm1::activePageChanged(int index)
{
    if (index == BlinkerPageIndex)
        runGenerator(Generator::Blinker);
    else if (index == FaderPageIndex)
        runGenerator(Generator::Fader);
}

void TForm1::focusMoved(QWidget *old, QWidget *now)
{
    if (m_destroying)
        return;
    for (QWidget *moved : { old, now }) {
        if (moved && m_previewStack && m_previewStack->isAncestorOf(moved))
            m_previewStack->parentWidget()->update();
    }
    if (!now || now->window() != this)
        return;
    const QPointer<QWidget> previous = m_lastFocus;
    m_lastFocus = now;
    for (int i = 0; i < m_pageControl->count(); ++i) {
        QWidget *page = m_pageControl->widget(i);
        if (!page->isAncestorOf(now) || (previous && page->isAncestorOf(previous)))
            continue;
        const Generator generator = pageGenerator(i);
        if (!codeIsCurrent(generator))
            runGenerator(generator);
    }
}

bool TForm1::codeIsCurrent(Generator generator) const
{
    // Running the generator again would write the very same code: its inputs rerun it on every
    // change. The style-sheet modes leave body alone, so preview colours set since do not
    // matter; the script modes write body and would take it back from the preview colours.
    if (m_lastCodeGenerator != generator)
        return false;
    const bool writesBody = generator == Generator::Fader || generator == Generator::Blinker;
    return !writesBody || m_lastGenerator == generator;
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The browsers draw no focus ring themselves: the panel draws one around the preview.
    if (event->type() == QEvent::Paint && m_previewStack
        && watched == m_previewStack->parentWidget()) {
        const QWidget *focus = QApplication::focusWidget();
        if (focus && m_previewStack->isAncestorOf(focus)) {
            QPainter painter(m_previewStack->parentWidget());
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawRect(m_previewStack->geometry().adjusted(-2, -2, 1, 1));
        }
        return false;
    }
    if (event->type() == QEvent::Show && !event->spontaneous() && m_pageControl) {
        const int index = m_pageControl->indexOf(static_cast<QWidget *>(watched));
        // The Fader page has no handler of its own; the active-page rule covers it.
        if (index >= 0 && index != FaderPageIndex)
            runGenerator(pageGenerator(index));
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
    // The start preview carries a Standard 3D head in the colour the converter holds now.
    ScrollbarCssStyles::writeStandard3DHead(m_document, m_document.converter().HtmlColor());
    m_document.buildStartPreview();
    m_document.head().setText(u"<head></head>"_s);
    m_lastGenerator.reset();
    m_lastCodeGenerator.reset();
    m_pageControl->setCurrentIndex(Standard3DPage);
    runGenerator(Generator::Standard3D);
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
