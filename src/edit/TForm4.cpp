// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm4.h"

#include "AccessibleRole.h"
#include "CommandKeyFilter.h"
#include "DownLeftArrow.h"
#include "EditorIcons.h"
#include "EnterKeyBlocker.h"
#include "FocusMarks.h"
#include "HeadCodePane.h"
#include "HintText.h"
#include "HtmlDocumentEditor.h"
#include "HtmlDocumentSession.h"
#include "LoadingIndication.h"
#include "PreviewView.h"
#include "TagSearch.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

const QString captionStart = u"Internal HTML Editor - ["_s;
constexpr int codeColumnWidth = 173;

// A label of plain text; a screen reader hears it by the name given, where there is one.
QLabel *plainLabel(const QString &text, QWidget *parent, const QString &accessibleName = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!accessibleName.isEmpty())
        label->setAccessibleName(accessibleName);
    return label;
}

} // namespace

TForm4::TForm4(QWidget *parent)
    : QDialog(parent)
    , m_dialogs(*this)
    , m_menuBar(new QMenuBar(this))
    , m_toolBar(new QToolBar(this))
    , m_tabs(new QTabWidget(this))
    , m_editor(new HtmlDocumentEditor(this))
    , m_session(new HtmlDocumentSession(*m_editor, m_dialogs, this))
    , m_preview(new PreviewView(this))
    , m_headPane(new HeadCodePane(this))
    , m_bodyField(new QLineEdit(this))
    , m_goToHeadButton(new QPushButton(u"&Go to <head> tag"_s, this))
    , m_goBeforeHeadEndButton(new QPushButton(u"Go &before closing </head> tag"_s, this))
    , m_goInsideBodyButton(new QPushButton(u"Go inside <bod&y> tag"_s, this))
    , m_insertHeadButton(new QPushButton(u"&Insert ..."_s, this))
    , m_insertBodyButton(new QPushButton(u"I&nsert ..."_s, this))
    , m_closeButton(new QPushButton(u"&Close"_s, this))
    , m_insertModernButton(new QPushButton(u"Insert &modern code"_s, this))
    , m_leaveHint(plainLabel(u"Ctrl+Tab: next control"_s, this))
{
    setWindowTitle(u"Internal HTML Editor"_s);
    FocusMarks::install();
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    buildCommands();
    buildMenus();
    buildToolBar();

    // Centre: the document in two views.
    m_tabs->addTab(m_editor, EditorIcons::icon(u"codeview"_s), u"Code View"_s);
    m_tabs->addTab(m_preview, EditorIcons::icon(u"preview"_s), u"Preview"_s);
    m_tabs->setAccessibleName(u"HTML File"_s);
    AccessibleRole::set(*m_tabs, QAccessible::Grouping);
    m_tabs->tabBar()->setAccessibleName(u"HTML File"_s);
    auto *fileBox = new QGroupBox(u" HTML File: "_s, this);
    auto *fileBoxLayout = new QVBoxLayout(fileBox);
    fileBoxLayout->setContentsMargins(4, 4, 4, 4);
    fileBoxLayout->addWidget(m_tabs);

    auto *navigation = new QHBoxLayout;
    navigation->setSpacing(3);
    for (QPushButton *button : navigationButtons()) {
        button->setAccessibleName(QString(button->text()).remove(u'&'));
        navigation->addWidget(button);
    }
    navigation->addStretch(1);
    // Tab indents in the document; while it has the focus, this says how to leave it, beside
    // the document's tabs, where there is room at any font size.
    m_leaveHint->setObjectName(u"LeaveDocumentHint"_s);
    m_leaveHint->hide();
    m_tabs->setCornerWidget(m_leaveHint, Qt::TopRightCorner);
    connect(qApp, &QApplication::focusChanged, m_leaveHint,
        [this](QWidget *, QWidget *now) { m_leaveHint->setVisible(now == m_editor); });

    auto *centre = new QVBoxLayout;
    centre->addWidget(fileBox, 1);
    centre->addLayout(navigation);

    // Right column: the code to insert.
    m_headPane->setFixedSize(156, 106);
    HintText::apply(
        *m_insertHeadButton, u"Isert <head> code to html file\r\n(where cursor is placed)"_s);
    HintText::apply(
        *m_insertBodyButton, u"Isert <body ...> code to html file\r\n(where cursor is placed)"_s);
    // Two buttons read "Insert ..."; a screen reader hears which code each inserts.
    m_insertHeadButton->setAccessibleName(u"Insert head code"_s);
    m_insertBodyButton->setAccessibleName(u"Insert body attribute"_s);
    m_editor->setAccessibleName(u"HTML document"_s);
    m_editor->setAccessibleDescription(
        u"Tab indents. Ctrl+Tab leaves the document, Ctrl+Shift+Tab goes back."_s);
    m_headPane->setAccessibleName(u"Head code"_s);
    m_bodyField->setAccessibleName(u"Body attribute"_s);
    m_preview->setAccessibleName(u"Preview of the HTML file"_s);

    auto *headInsertRow = new QHBoxLayout;
    m_insertRows << headInsertRow;
    headInsertRow->addWidget(new DownLeftArrow(this));
    headInsertRow->addWidget(m_insertHeadButton, 1);

    auto *bodyRow = new QHBoxLayout;
    bodyRow->setSpacing(2);
    bodyRow->addWidget(plainLabel(u"<body "_s, this, u"Body tag"_s));
    bodyRow->addWidget(m_bodyField, 1);
    bodyRow->addWidget(plainLabel(u">"_s, this, u"End of the body tag"_s));
    m_bodyField->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto *bodyInsertRow = new QHBoxLayout;
    m_insertRows << bodyInsertRow;
    bodyInsertRow->addWidget(new DownLeftArrow(this));
    bodyInsertRow->addWidget(m_insertBodyButton, 1);

    auto *rightWidget = new QWidget(this);
    rightWidget->setObjectName(u"CodeColumn"_s);
    m_codeColumn = rightWidget;
    auto *right = new QVBoxLayout(rightWidget);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(4);
    m_headCaption = plainLabel(
        u"You must insert this code \r\nbetween <head> and \r\n</head> tags of target\r\nHTML page"_s,
        this);
    m_headCaption->setObjectName(u"HeadCodeCaption"_s);
    right->addWidget(m_headCaption);
    right->addWidget(m_headPane);
    right->addLayout(headInsertRow);
    right->addSpacing(12);
    m_bodyCaption = plainLabel(
        u"Insert this code into \r\n<body ...> tag of\r\ntarget page (BEFORE\r\nthe closing bracket)"_s,
        this);
    m_bodyCaption->setObjectName(u"BodyCodeCaption"_s);
    right->addWidget(m_bodyCaption);
    right->addLayout(bodyRow);
    right->addLayout(bodyInsertRow);
    right->addSpacing(12);
    // The code for today's browsers, from the viewer's other tab: it belongs in <head> and
    // needs nothing in the body tag.
    m_insertModernButton->setAutoDefault(false);
    HintText::apply(*m_insertModernButton,
        u"Insert the modern code (for Chromium browsers, Safari and Firefox)\r\n"
        u"where the cursor is placed, between <head> and </head>"_s);
    right->addWidget(m_insertModernButton);
    right->addStretch(1);
    fitCodeColumn();

    auto *content = new QHBoxLayout;
    content->setSpacing(4);
    content->addLayout(centre, 1);
    content->addWidget(rightWidget);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_closeButton->setAccessibleName(u"Close"_s);
    bottom->addWidget(m_closeButton);
    // Enter runs the focused button itself, never a default of the window; anywhere else (the
    // body field) it does nothing, and so does not close the editor.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);
    new EnterKeyBlocker(*this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 6);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_toolBar);
    layout->addLayout(content, 1);
    layout->addLayout(bottom);

    connect(
        m_goToHeadButton, &QPushButton::clicked, this, [this] { navigate(TagSearch::goToHead); });
    connect(m_goBeforeHeadEndButton, &QPushButton::clicked, this,
        [this] { navigate(TagSearch::goBeforeHeadEnd); });
    connect(m_goInsideBodyButton, &QPushButton::clicked, this,
        [this] { navigate(TagSearch::goInsideBody); });
    connect(m_insertHeadButton, &QPushButton::clicked, this, &TForm4::insertHeadCode);
    connect(m_insertBodyButton, &QPushButton::clicked, this, &TForm4::insertBodyAttribute);
    connect(m_insertModernButton, &QPushButton::clicked, this, &TForm4::insertModernCode);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tabs, &QTabWidget::currentChanged, this, &TForm4::tabChanged);
    connect(m_editor, &HtmlDocumentEditor::clicked, this, [this] { setInsertEnabled(true); });

    // The session's reports: the document, the page being read, file errors, the preview file.
    new LoadingIndication(*m_session, *this, *m_editor->viewport());
    connect(m_session, &HtmlDocumentSession::documentReplaced, this, &TForm4::updateCaption);
    connect(m_session, &HtmlDocumentSession::saved, this, &TForm4::updateCaption);
    connect(m_session, &HtmlDocumentSession::loadingStarted, this, &TForm4::updateLoadingState);
    connect(m_session, &HtmlDocumentSession::loadingEnded, this, &TForm4::updateLoadingState);
    connect(m_session, &HtmlDocumentSession::fileError, this,
        [this](const QString &message) { m_dialogs.showFileError(message); });
    connect(m_session, &HtmlDocumentSession::previewWritten, this,
        [this](const QString &path) { m_preview->navigateToUrl(QUrl::fromLocalFile(path)); });

    setNaturalTabOrder();
    connect(m_preview, &PreviewView::focusTargetChanged, this, &TForm4::setNaturalTabOrder);
    AccessibleRole::nameCaptions(*this);

    resize(651, 493);
    startNewDocument();
}

TForm4::~TForm4()
{
    // While the window is whole: the session's last report reaches it.
    m_session->abandonLoading();
}

int TForm4::execOver(QWidget &window, const ViewerCode &code)
{
    m_over = &window;
    setViewerCode(code);
    return exec();
}

void TForm4::setNaturalTabOrder()
{
    // Left to right: the document with its tag buttons, then the code column, then Close.
    QList<QWidget *> order { m_tabs->tabBar(), m_editor, m_preview };
    if (m_preview->focusTarget() != m_preview)
        order << m_preview->focusTarget();
    for (QPushButton *button : navigationButtons())
        order << button;
    order << m_headPane << m_insertHeadButton << m_bodyField << m_insertBodyButton << m_closeButton;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

QAction *TForm4::createCommand(
    const QString &icon, const QString &text, const QString &hint, const QKeySequence &shortcut)
{
    auto *action = new QAction(EditorIcons::icon(icon), text, this);
    HintText::apply(*action, hint);
    action->setShortcut(shortcut);
    return action;
}

void TForm4::buildCommands()
{
    m_newAction = createCommand(
        u"new"_s, u"&New"_s, u"Clear editor and create\r\nempty HTML file"_s, QKeySequence());
    m_openAction = createCommand(u"open"_s, u"&Open"_s, u"Open existing HTML\r\nfile for editing"_s,
        QKeySequence(Qt::CTRL | Qt::Key_O));
    // The toolbar's Save is Save As.
    m_saveAction = createCommand(
        u"save"_s, u"Save &As"_s, u"Save current file"_s, QKeySequence(Qt::CTRL | Qt::Key_S));
    m_cutAction = createCommand(
        u"cut"_s, u"Cu&t"_s, u"Cut Selected Text"_s, QKeySequence(Qt::CTRL | Qt::Key_X));
    m_copyAction = createCommand(u"copy"_s, u"&Copy"_s, u"Copy Selected Text\r\nto clipboard"_s,
        QKeySequence(Qt::CTRL | Qt::Key_C));
    m_pasteAction = createCommand(
        u"paste"_s, u"&Paste"_s, u"Paste clipboard content"_s, QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(m_newAction, &QAction::triggered, this, &TForm4::newDocument);
    connect(m_openAction, &QAction::triggered, this, &TForm4::openFile);
    connect(m_saveAction, &QAction::triggered, this, &TForm4::saveAs);
    connect(m_cutAction, &QAction::triggered, m_editor, &QsciScintilla::cut);
    connect(m_copyAction, &QAction::triggered, m_editor, &QsciScintilla::copy);
    connect(m_pasteAction, &QAction::triggered, m_editor, &QsciScintilla::paste);
}

void TForm4::buildToolBar()
{
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->addAction(m_newAction);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_openAction);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_saveAction);
    m_toolBar->addSeparator();
    m_toolBar->addActions({ m_cutAction, m_copyAction, m_pasteAction });
    // The buttons' tool tips are markup; a screen reader gets the hint as plain text.
    for (QAction *action : m_toolBar->actions()) {
        if (QWidget *button = m_toolBar->widgetForAction(action); button && !action->isSeparator())
            AccessibleRole::describe(*button, HintText::of(*action));
    }
}

void TForm4::buildMenus()
{
    // Opening the "File" menu only opens it; New document is its own entry.
    QMenu *file = m_menuBar->addMenu(u"&File"_s);
    file->addActions({ m_newAction, m_openAction, m_saveAction });
    file->addSeparator();
    // Ctrl+X stays with Cut; closing takes the usual Ctrl+W.
    QAction *closeAction = file->addAction(u"C&lose Editor"_s);
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(closeAction, &QAction::triggered, this, &QDialog::reject);

    QMenu *edit = m_menuBar->addMenu(u"&Edit"_s);
    edit->addActions({ m_cutAction, m_copyAction, m_pasteAction });
    edit->addSeparator();
    QAction *undo = edit->addAction(u"&Undo"_s);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undo, &QAction::triggered, m_editor, &QsciScintilla::undo);
    QAction *redo = edit->addAction(u"&Redo"_s);
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(redo, &QAction::triggered, m_editor, &QsciScintilla::redo);
    m_editActions = { m_cutAction, m_copyAction, m_pasteAction, undo, redo };
    m_editKeys = new CommandKeyFilter(*this, *m_editor, m_editActions);

    QMenu *find = m_menuBar->addMenu(u"Fin&d..."_s);
    QAction *goToHead = find->addAction(u"&Go to <HEAD> tag"_s);
    connect(goToHead, &QAction::triggered, this, [this] { navigate(TagSearch::goToHead); });
    QAction *goBeforeHeadEnd = find->addAction(u"Go &before closing </head> tag"_s);
    connect(goBeforeHeadEnd, &QAction::triggered, this,
        [this] { navigate(TagSearch::goBeforeHeadEnd); });
    QAction *goInsideBody = find->addAction(u"Go to &inside <body> tag"_s);
    connect(goInsideBody, &QAction::triggered, this, [this] { navigate(TagSearch::goInsideBody); });
    m_findActions = { goToHead, goBeforeHeadEnd, goInsideBody };
}

QList<QPushButton *> TForm4::navigationButtons() const
{
    return { m_goToHeadButton, m_goBeforeHeadEndButton, m_goInsideBodyButton };
}

void TForm4::setVisible(bool visible)
{
    // The preview's rendering widget must be in place before this window gets its native
    // window, or the first Preview tab would have the window rebuilt (see prepareSurface()).
    if (visible && !testAttribute(Qt::WA_WState_Created))
        m_preview->prepareSurface();
    QDialog::setVisible(visible);
}

void TForm4::fitCodeColumn()
{
    // 173 pixels, or as wide as the captions and the buttons under them are at a larger font;
    // the body field takes what is left.
    int width = codeColumnWidth;
    for (const QWidget *widget : { static_cast<QWidget *>(m_headCaption),
             static_cast<QWidget *>(m_bodyCaption), static_cast<QWidget *>(m_insertModernButton) })
        width = qMax(width, widget->sizeHint().width());
    for (QLayout *row : m_insertRows)
        width = qMax(width, row->sizeHint().width());
    m_codeColumn->setFixedWidth(width);
}

void TForm4::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Once every control has taken the new font.
    if (event->type() == QEvent::FontChange)
        QMetaObject::invokeMethod(this, &TForm4::fitCodeColumn, Qt::QueuedConnection);
}

void TForm4::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This window is a child of the designer window; it still opens over the viewer.
    if (m_over && m_over->isVisible() && m_over->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(m_over->windowHandle());
    if (event->spontaneous())
        return;
    // The edit keys belong to the document editor: the other fields of this window would take
    // them for themselves first.
    QCoreApplication::instance()->installEventFilter(m_editKeys);
    m_headPane->setPaneLines(m_code.headLines);
    m_bodyField->setText(m_code.bodyAttribute);
    m_bodyField->setCursorPosition(0);
    // What the last showing left behind was settled when the window closed.
    startNewDocument();
    // The viewer's modern code may have come or gone since the last showing.
    m_insertModernButton->setEnabled(
        m_insertHeadButton->isEnabled() && !m_code.modernCode.isEmpty());
    m_editor->setFocus(Qt::OtherFocusReason);
}

void TForm4::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        QCoreApplication::instance()->removeEventFilter(m_editKeys);
        m_session->abandonLoading();
    }
}

void TForm4::done(int result)
{
    // Closing gives up a page still being read; the unsaved edits are asked about as ever.
    m_session->abandonLoading();
    if (!m_session->maybeSave())
        return;
    QDialog::done(result);
}

void TForm4::newDocument()
{
    m_session->abandonLoading();
    m_tabs->setCurrentIndex(codeViewTab);
    if (!m_session->maybeSave())
        return;
    startNewDocument();
}

void TForm4::startNewDocument()
{
    m_session->abandonLoading();
    m_tabs->setCurrentIndex(codeViewTab);
    m_session->startNew(m_headPane->paneLines(), m_bodyField->text());
}

void TForm4::openFile()
{
    m_session->abandonLoading();
    m_tabs->setCurrentIndex(codeViewTab);
    m_session->open();
}

bool TForm4::saveAs()
{
    return m_session->saveAs();
}

void TForm4::updateLoadingState()
{
    const bool loading = m_session->isLoading();
    m_editor->setReadOnly(loading);
    for (QAction *action : { m_newAction, m_openAction, m_saveAction })
        action->setEnabled(!loading);
    for (QAction *action : m_editActions + m_findActions)
        action->setEnabled(!loading);
    m_tabs->setTabEnabled(previewTab, !loading);
    if (loading || m_tabs->currentIndex() == codeViewTab) {
        setNavigationEnabled(!loading);
        setInsertEnabled(!loading);
    }
}

void TForm4::updateCaption()
{
    const QString path = m_session->file().filePath();
    const QString shown = path.isEmpty()
        ? u"Untitled"_s
        : QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    setWindowTitle(captionStart + shown + u']');
}

void TForm4::tabChanged(int index)
{
    const bool codeView = index != previewTab;
    setNavigationEnabled(codeView);
    setInsertEnabled(codeView);
    if (!codeView)
        m_session->writePreview();
}

void TForm4::setNavigationEnabled(bool enabled)
{
    for (QPushButton *button : navigationButtons())
        button->setEnabled(enabled);
}

void TForm4::setInsertEnabled(bool enabled)
{
    m_insertHeadButton->setEnabled(enabled);
    m_insertBodyButton->setEnabled(enabled);
    m_insertModernButton->setEnabled(enabled && !m_code.modernCode.isEmpty());
}

void TForm4::navigate(const TagCommand &command)
{
    if (m_session->isLoading())
        return;
    if (!m_editor->goToTag(command.searched))
        m_dialogs.showMessage(command.message.toString());
    m_editor->setFocus();
}

void TForm4::insertHeadCode()
{
    insertAtCaret(m_headPane->linesText());
}

void TForm4::insertModernCode()
{
    if (!m_code.modernCode.isEmpty())
        insertAtCaret(m_code.modernCode);
}

void TForm4::insertBodyAttribute()
{
    insertAtCaret(m_bodyField->text());
}

void TForm4::insertAtCaret(const QString &code)
{
    if (m_session->isLoading())
        return;
    m_editor->replaceSelection(code);
    m_editor->setFocus();
}
