#include "TForm4.h"

#include "AccessibleRole.h"
#include "DownLeftArrow.h"
#include "EnterKeyBlocker.h"
#include "HeadCodePane.h"
#include "HintText.h"
#include "HtmlDocumentEditor.h"
#include "HtmlTemplate.h"
#include "LineText.h"
#include "LocalFile.h"
#include "PageEncoding.h"
#include "PreviewView.h"
#include "TagSearch.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QtConcurrentRun>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

const QString captionStart = u"Internal HTML Editor - ["_s;
// Shown as "HTML Files" and "All Files (*.*)"; the last one matches every file, with or
// without a dot in its name.
const QString fileFilter = u"HTML Files (*.htm *.html);;All Files (*.*) (*)"_s;

// The desktop theme's icon where it has one; else our own, scalable when the SVG icon engine is
// installed so that it stays sharp at any scale, or the 16-pixel picture.
QIcon editIcon(const QString &name)
{
    static const bool scalable = QImageReader::supportedImageFormats().contains("svg");
    const QIcon own(u":/edit/"_s + name + (scalable ? u".svg"_s : u".xpm"_s));
    static const QHash<QString, QString> themeNames {
        { u"new"_s, u"document-new"_s },
        { u"open"_s, u"document-open"_s },
        { u"save"_s, u"document-save-as"_s },
        { u"cut"_s, u"edit-cut"_s },
        { u"copy"_s, u"edit-copy"_s },
        { u"paste"_s, u"edit-paste"_s },
    };
    const QString themeName = themeNames.value(name);
    return themeName.isEmpty() ? own : QIcon::fromTheme(themeName, own);
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString defaultFileDialogRun(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

// Pages the editor itself takes a while to take in and show, whatever time the reading took:
// here the editor takes in 60 MiB of short lines in about 1.4 s, and lays out a line of 5 MiB
// in about 1.8 s (it measures every character of a line it shows). Their loading indication
// comes up before they are handed to the editor.
constexpr qsizetype slowPageBytes = 16 * 1024 * 1024;
constexpr qsizetype slowLineBytes = 1024 * 1024;
// How long the loading indication may take to reach the screen before the editor goes on.
constexpr int loadProgressShowMs = 1000;

qsizetype longestLine(QByteArrayView bytes)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            longest = qMax(longest, i - start);
            start = i + 1;
        }
    }
    return qMax(longest, bytes.size() - start);
}

// A page read for the editor, away from the window's thread: the file's contents, and their
// text as the editor holds it.
struct ReadPage
{
    HtmlDocumentFile::Contents contents;
    QByteArray utf8;
    qsizetype longestLine = 0;
};

ReadPage readPage(const TForm4::FileReader &reader, const QString &path)
{
    ReadPage page;
    page.contents = reader ? reader(path) : HtmlDocumentFile::read(path);
    if (page.contents.isRead) {
        page.utf8 = page.contents.textUtf8.isNull() ? page.contents.text.toUtf8()
                                                    : std::move(page.contents.textUtf8);
        page.longestLine = longestLine(page.utf8);
    }
    return page;
}

// Calls back once a widget has been painted (and so is on the screen).
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget &widget, std::function<void()> painted)
        : m_painted(std::move(painted))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint, once it has gone to the window system.
            QTimer::singleShot(0, this, m_painted);
        }
        return false;
    }

private:
    std::function<void()> m_painted;
};

} // namespace

// The page openFile() is reading, known to the window while its thread waits in loadFile().
struct TForm4::Loading
{
    QFutureWatcher<ReadPage> watcher;
    QEventLoop loop;
    QPointer<QProgressDialog> progress;
    bool abandoned = false;
};

TForm4::TForm4(QWidget *parent)
    : QDialog(parent)
    , m_runFileDialog(defaultFileDialogRun)
    , m_menuBar(new QMenuBar(this))
    , m_toolBar(new QToolBar(this))
    , m_tabs(new QTabWidget(this))
    , m_editor(new HtmlDocumentEditor(this))
    , m_preview(new PreviewView(this))
    , m_headPane(new HeadCodePane(this))
    , m_bodyField(new QLineEdit(this))
    , m_goToHeadButton(new QPushButton(u"&Go to <head> tag"_s, this))
    , m_goBeforeHeadEndButton(new QPushButton(u"Go &before closing </head> tag"_s, this))
    , m_goInsideBodyButton(new QPushButton(u"Go inside <bod&y> tag"_s, this))
    , m_insertHeadButton(new QPushButton(u"&Insert ..."_s, this))
    , m_insertBodyButton(new QPushButton(u"I&nsert ..."_s, this))
    , m_closeButton(new QPushButton(u"C&lose"_s, this))
    , m_insertModernButton(new QPushButton(u"Insert &modern code"_s, this))
{
    setWindowTitle(u"Internal HTML Editor"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    buildCommands();
    buildMenus();
    buildToolBar();

    // Centre: the document in two views.
    m_tabs->addTab(m_editor, editIcon(u"codeview"_s), u"Code View"_s);
    m_tabs->addTab(m_preview, editIcon(u"preview"_s), u"Preview"_s);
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
    m_editor->setAccessibleDescription(u"Ctrl+Tab leaves the document"_s);
    m_headPane->setAccessibleName(u"Head code"_s);
    m_bodyField->setAccessibleName(u"Body attribute"_s);

    auto *headInsertRow = new QHBoxLayout;
    headInsertRow->addWidget(new DownLeftArrow(this));
    headInsertRow->addWidget(m_insertHeadButton, 1);

    auto *bodyRow = new QHBoxLayout;
    bodyRow->setSpacing(2);
    bodyRow->addWidget(plainLabel(u"<body "_s, this));
    bodyRow->addWidget(m_bodyField, 1);
    bodyRow->addWidget(plainLabel(u">"_s, this));
    m_bodyField->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto *bodyInsertRow = new QHBoxLayout;
    bodyInsertRow->addWidget(new DownLeftArrow(this));
    bodyInsertRow->addWidget(m_insertBodyButton, 1);

    auto *rightWidget = new QWidget(this);
    rightWidget->setFixedWidth(173);
    auto *right = new QVBoxLayout(rightWidget);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(4);
    right->addWidget(plainLabel(
        u"You must insert this code \r\nbetween <head> and \r\n</head> tags of target\r\nHTML page"_s,
        this));
    right->addWidget(m_headPane);
    right->addLayout(headInsertRow);
    right->addSpacing(12);
    right->addWidget(plainLabel(
        u"Insert this code into \r\n<body ...> tag of\r\ntarget page (BEFORE\r\nthe closing bracket)"_s,
        this));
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

    setNaturalTabOrder();
    connect(m_preview, &PreviewView::focusTargetChanged, this, &TForm4::setNaturalTabOrder);

    resize(651, 493);
    startNewDocument();
}

TForm4::~TForm4()
{
    abandonLoading();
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

QAction *TForm4::createCommand(const QString &icon, const QString &text, const QString &hint,
    const QKeySequence &shortcut, const std::function<void()> &run)
{
    auto *action = new QAction(editIcon(icon), text, this);
    HintText::apply(*action, hint);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, run);
    return action;
}

void TForm4::buildCommands()
{
    m_newAction = createCommand(u"new"_s, u"&New"_s,
        u"Clear editor and create\r\nempty HTML file"_s, QKeySequence(), [this] { newDocument(); });
    m_openAction = createCommand(u"open"_s, u"&Open"_s, u"Open existing HTML\r\nfile for editing"_s,
        QKeySequence(Qt::CTRL | Qt::Key_O), [this] { openFile(); });
    // The toolbar's Save is Save As.
    m_saveAction = createCommand(u"save"_s, u"Save &As"_s, u"Save current file"_s,
        QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveAs(); });
    m_cutAction = createCommand(u"cut"_s, u"Cu&t"_s, u"Cut Selected Text"_s,
        QKeySequence(Qt::CTRL | Qt::Key_X), [this] { m_editor->cut(); });
    m_copyAction = createCommand(u"copy"_s, u"&Copy"_s, u"Copy Selected Text\r\nto clipboard"_s,
        QKeySequence(Qt::CTRL | Qt::Key_C), [this] { m_editor->copy(); });
    m_pasteAction = createCommand(u"paste"_s, u"&Paste"_s, u"Paste clipboard content"_s,
        QKeySequence(Qt::CTRL | Qt::Key_V), [this] { m_editor->paste(); });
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

bool TForm4::eventFilter(QObject *watched, QEvent *event)
{
    // A field that claims an edit key for itself (ShortcutOverride) would keep it from the menu
    // command; refusing the claim lets the key reach the command, which acts on the document.
    if (event->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
    for (const QAction *action : std::as_const(m_editActions)) {
        if (action->shortcut() == pressed) {
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QList<QPushButton *> TForm4::navigationButtons() const
{
    return { m_goToHeadButton, m_goBeforeHeadEndButton, m_goInsideBodyButton };
}

QString TForm4::previewFileName()
{
    return u"tmp.tmp"_s;
}

void TForm4::setVisible(bool visible)
{
    // The preview's rendering widget must be in place before this window gets its native
    // window, or the first Preview tab would have the window rebuilt (see prepareSurface()).
    if (visible && !testAttribute(Qt::WA_WState_Created))
        m_preview->prepareSurface();
    QDialog::setVisible(visible);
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
    // them for themselves first. See eventFilter().
    QCoreApplication::instance()->installEventFilter(this);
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
        QCoreApplication::instance()->removeEventFilter(this);
        abandonLoading();
    }
}

void TForm4::done(int result)
{
    // Closing gives up a page still being read; the unsaved edits are asked about as ever.
    abandonLoading();
    if (!maybeSave())
        return;
    QDialog::done(result);
}

bool TForm4::isDocumentModified() const
{
    return m_editor->isModified() && m_editor->documentText() != m_savedText;
}

bool TForm4::maybeSave()
{
    if (!isDocumentModified())
        return true;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    if (m_prompt) {
        answer = m_prompt();
    } else {
        answer = QMessageBox::warning(this, QGuiApplication::applicationDisplayName(),
            u"The document has been modified.\nDo you want to save your changes?"_s,
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    }
    switch (answer) {
    case QMessageBox::Save:
        return saveAs();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

bool TForm4::confirmReplaceForeign(const QString &path)
{
    if (m_confirmReplaceForeign)
        return m_confirmReplaceForeign(path);
    const QFileInfo info(path);
    const QString what = info.isSymLink()
        ? u"%1\nis a link to %2, which this program did not make.\n\nReplace the link with "
          u"the preview file? Its target stays as it is."_s.arg(
              QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.symLinkTarget()))
        : u"%1\nalready exists and was not written by this program.\n\nReplace it with the "
          u"preview of this page?"_s.arg(QDir::toNativeSeparators(path));
    QMessageBox box(QMessageBox::Warning, u"Preview"_s, what, QMessageBox::Cancel, this);
    box.setTextFormat(Qt::PlainText);
    QPushButton *replace = box.addButton(u"&Replace"_s, QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == replace;
}

bool TForm4::confirmCreate(const QString &path)
{
    if (m_confirmCreate)
        return m_confirmCreate(path);
    QMessageBox box(QMessageBox::Question, u"Save As"_s,
        u"%1\nThis file does not exist.\nDo you want to create it?"_s.arg(
            QDir::toNativeSeparators(path)),
        QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

void TForm4::newDocument()
{
    abandonLoading();
    m_tabs->setCurrentIndex(codeViewTab);
    if (!maybeSave())
        return;
    startNewDocument();
}

void TForm4::startNewDocument()
{
    abandonLoading();
    m_tabs->setCurrentIndex(codeViewTab);
    const QStringList lines
        = HtmlTemplate::newDocumentLines(m_headPane->paneLines(), m_bodyField->text());
    m_file.startUntitled();
    // The editor shows the template's lines and no empty line after the last.
    setDocumentText(lines.join(LineText::lineBreak), LineText::lineBreak);
}

void TForm4::openFile()
{
    // A page chosen while another is read replaces that one, which the document never took.
    abandonLoading();
    m_tabs->setCurrentIndex(codeViewTab);
    if (!maybeSave())
        return;
    std::unique_ptr<QFileDialog> dialog(createOpenDialog());
    const QString path = m_runFileDialog(*dialog);
    dialog.reset();
    if (path.isEmpty())
        return;
    loadFile(path);
}

void TForm4::loadFile(const QString &path)
{
    const QPointer<TForm4> alive(this);
    Loading loading;
    m_loading = &loading;
    updateLoadingState();

    // A busy indication with a way out, over this window alone.
    auto *progress = new QProgressDialog(this);
    loading.progress = progress;
    progress->setWindowTitle(u"Open"_s);
    progress->setLabelText(u"Opening %1 ..."_s.arg(QFileInfo(path).fileName()));
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setRange(0, 0);
    progress->setMinimumDuration(loadProgressDelayMs);
    // The value at the minimum starts the dialog's clock.
    progress->setValue(0);
    // Its Cancel button, or Escape (which only rejects the dialog), give the reading up.
    connect(progress, &QProgressDialog::canceled, this, &TForm4::abandonLoading);
    connect(progress, &QDialog::rejected, this, &TForm4::abandonLoading);

    const auto finish = [this, &loading] {
        delete loading.progress.data();
        if (m_loading == &loading) {
            m_loading = nullptr;
            updateLoadingState();
        }
    };

    // The document stays as it is until the whole file has been read. Meanwhile the window
    // answers: it repaints, and it can be closed or the reading cancelled.
    connect(&loading.watcher, &QFutureWatcherBase::finished, &loading.loop, &QEventLoop::quit);
    loading.watcher.setFuture(QtConcurrent::run(readPage, m_readFile, path));
    loading.loop.exec();
    if (!alive)
        return;
    if (loading.abandoned || !loading.watcher.isFinished()) {
        finish();
        return;
    }

    ReadPage page = loading.watcher.future().takeResult();
    if (!page.contents.isRead) {
        finish();
        QString unused;
        m_file.take(std::move(page.contents), unused);
        showFileError(u"Cannot open %1:\n%2"_s, path);
        return;
    }
    if ((page.utf8.size() >= slowPageBytes || page.longestLine >= slowLineBytes)
        && !showLoadProgressNow(loading)) {
        if (alive)
            finish();
        return;
    }

    QString text;
    m_file.take(std::move(page.contents), text);
    m_editor->loadDocument(QByteArrayView(page.utf8), m_file.lineBreak());
    page.utf8.clear();
    m_savedText = text;
    updateCaption();
    // The page's first screen is laid out while the indication still shows.
    if (loading.progress && loading.progress->isVisible())
        m_editor->viewport()->repaint();
    finish();
}

bool TForm4::showLoadProgressNow(Loading &loading)
{
    QProgressDialog *progress = loading.progress;
    if (!progress || progress->isVisible())
        return !loading.abandoned;
    const QPointer<TForm4> alive(this);
    FirstPaintWatch painted(*progress, [&loading] { loading.loop.quit(); });
    QTimer::singleShot(loadProgressShowMs, &loading.loop, &QEventLoop::quit);
    progress->show();
    loading.loop.exec();
    return alive && !loading.abandoned;
}

void TForm4::abandonLoading()
{
    Loading *loading = std::exchange(m_loading, nullptr);
    if (!loading)
        return;
    loading->abandoned = true;
    if (QProgressDialog *progress = loading->progress) {
        progress->disconnect(this);
        progress->cancel();
    }
    loading->loop.quit();
    updateLoadingState();
}

void TForm4::updateLoadingState()
{
    const bool loading = isLoading();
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

bool TForm4::saveAs()
{
    // Nothing is saved while a page is read: the document is about to be replaced.
    if (isLoading())
        return false;
    std::unique_ptr<QFileDialog> dialog(createSaveDialog());
    const QString path = m_runFileDialog(*dialog);
    dialog.reset();
    if (path.isEmpty())
        return false;
    // Where the chosen name leads now; a link put there later does not take the page elsewhere.
    const QString chosenTarget = LocalFile::resolve(path);
    // The file dialog asks before overwriting but has no question for a new file.
    if (!QFileInfo::exists(path) && !confirmCreate(path))
        return false;

    QString text = m_editor->documentText();
    if (m_file.canEncode(text)) {
        if (!m_file.saveAs(path, text, chosenTarget)) {
            showFileError(u"Cannot save %1:\n%2"_s, path);
            return false;
        }
    } else {
        if (!askToSaveAsUtf8(text))
            return false;
        if (!m_file.saveAsUtf8(path, text, chosenTarget)) {
            showFileError(u"Cannot save %1:\n%2"_s, path);
            return false;
        }
        m_editor->replaceDocumentText(text);
    }
    m_savedText = text;
    m_editor->setModified(false);
    updateCaption();
    return true;
}

bool TForm4::askToSaveAsUtf8(const QString &text)
{
    const char32_t foreign = m_file.firstForeignCharacter(text);
    const bool declares = PageEncoding::findDeclaration(text).found();
    const QString question
        = u"This page is written in %1, which cannot hold some of its characters, such as "
          u"\"%2\".\n\nSave it as UTF-8 instead? %3"_s.arg(
              PageEncoding::displayName(m_file.encoding()), QString::fromUcs4(&foreign, 1),
              declares ? u"The charset the page declares becomes \"utf-8\"."_s
                       : u"The file starts with a UTF-8 byte order mark, so that browsers "
                         u"read it as UTF-8."_s);
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), question,
        QMessageBox::Save | QMessageBox::Cancel, this);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Save)->setText(u"Save as UTF-8"_s);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Save;
}

QFileDialog *TForm4::createFileDialog(
    const QString &caption, QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode)
{
    auto *dialog = new QFileDialog(this, caption);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Choosing a file changes no other: the dialog's own Delete and Rename are off. (Its New
    // Folder goes with them in Qt's dialog.)
    dialog->setOption(QFileDialog::ReadOnly);
    dialog->setAcceptMode(acceptMode);
    dialog->setFileMode(fileMode);
    dialog->setNameFilter(fileFilter);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    return dialog;
}

QFileDialog *TForm4::createOpenDialog()
{
    return createFileDialog(u"Open"_s, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

QFileDialog *TForm4::createSaveDialog()
{
    auto *dialog = createFileDialog(u"Save As"_s, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    dialog->setDefaultSuffix(u"htm"_s);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->setSizeGripEnabled(true);
    if (!m_file.filePath().isEmpty())
        dialog->selectFile(m_file.filePath());
    return dialog;
}

void TForm4::setDocumentText(const QString &text, QStringView lineBreak)
{
    m_editor->loadDocument(text, lineBreak);
    m_savedText = text;
    updateCaption();
}

void TForm4::updateCaption()
{
    const QString path = m_file.filePath();
    const QString shown = path.isEmpty()
        ? u"Untitled"_s
        : QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    setWindowTitle(captionStart + shown + u']');
}

void TForm4::tabChanged(int index)
{
    if (index == previewTab) {
        showPreview();
    } else {
        setNavigationEnabled(true);
        setInsertEnabled(true);
    }
}

void TForm4::showPreview()
{
    setNavigationEnabled(false);
    setInsertEnabled(false);

    QString folder = QDir::currentPath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString path = folder + previewFileName();
    // The preview file is this program's; one of the same name that it did not write is the
    // author's own, or planted, and is not replaced unasked.
    if (m_file.isForeignFile(path) && !confirmReplaceForeign(path))
        return;
    if (!m_file.writeLines(path, m_editor->documentText())) {
        showFileError(u"Cannot write %1:\n%2"_s, path);
        return;
    }
    m_preview->navigateToUrl(QUrl::fromLocalFile(path));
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
    if (isLoading())
        return;
    if (!m_editor->goToTag(command.searched))
        showPlainMessage(command.message.toString());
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
    if (isLoading())
        return;
    m_editor->replaceSelection(code);
    m_editor->setFocus();
}

void TForm4::showPlainMessage(const QString &message)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), message,
        QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TForm4::showFileError(const QString &what, const QString &path)
{
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
        what.arg(QDir::toNativeSeparators(path), m_file.errorString()), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
