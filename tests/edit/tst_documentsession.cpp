// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlDocumentSession.h"
#include "HtmlDocumentText.h"
#include "HtmlPageReader.h"
#include "HtmlTemplate.h"
#include "LineText.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

using UnsavedChoice = HtmlDocumentPrompts::UnsavedChoice;
// Test data columns carry their values by metatype, which is how the enums get from the _data
// functions to QFETCH. The macro has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(UnsavedChoice)
Q_DECLARE_METATYPE(PageEncoding::Encoding)

namespace {

// The document as a plain string: edited by the test, loaded and replaced by the session.
class StringDocument : public HtmlDocumentText
{
public:
    QString documentText() const override { return m_text; }
    // A plain flag, not a comparison: putting the same text back still counts as an edit here. The
    // "undone" row relies on this, as the session must then find by the text that nothing changed.
    bool hasEdits() const override { return m_edited; }
    void markSaved() override { m_edited = false; }
    // Loading starts afresh: the text is new and no edit is pending. The line break is copied out
    // of its view, so it stays valid after the call.
    void loadDocument(QByteArrayView utf8, QStringView lineBreak) override
    {
        m_text = QString::fromUtf8(utf8);
        this->lineBreak = lineBreak.toString();
        m_edited = false;
    }
    // Leaves the document edited, unlike loading. A save that changes the text, such as the
    // declared charset, therefore has to end in markSaved(), which the UTF-8 test checks through
    // hasEdits().
    void replaceDocumentText(const QString &text) override
    {
        m_text = text;
        m_edited = true;
    }

    // An edit by the author.
    void edit(const QString &text)
    {
        m_text = text;
        m_edited = true;
    }

    QString lineBreak;

private:
    QString m_text;
    bool m_edited = false;
};

// Reads pages and holds each until let go (for ten seconds at most), so that a test acts while
// a page is being read.
class HeldReader : public HtmlPageReader
{
public:
    HeldReader() = default;
    // A read may still wait on the semaphore in a pool thread, so it has to finish before the
    // semaphore is destroyed. Letting go comes first; otherwise waitForDone() would sit out the
    // rest of the ten seconds.
    ~HeldReader() override
    {
        letGo();
        QThreadPool::globalInstance()->waitForDone();
    }

    HtmlDocumentFile::Contents read(const QString &path) const override
    {
        // The result is ignored on purpose of the time limit: when the ten seconds pass without a
        // permit, the page is read all the same and the test cannot hang.
        m_letGo.tryAcquire(1, 10000);
        return HtmlDocumentFile::read(path);
    }
    // Each read takes one permit, so this many leave the reader open for later reads too, not just
    // for the one waiting now.
    void letGo() { m_letGo.release(1000); }

private:
    // Mutable because read() is const but takes a permit.
    mutable QSemaphore m_letGo;
};

// A session over a string document in a folder of its own, noting the signals it sends.
class SessionFixture
{
public:
    SessionFixture()
    {
        // Makes a slot for each name that appends it to reports, so a test can compare the signals
        // and their order with one list. The name is captured by value, as the slot runs long
        // after note() has returned.
        const auto note
            = [this](const QString &name) { return [this, name] { reports.append(name); }; };
        QObject::connect(&session, &HtmlDocumentSession::documentReplaced, note(u"replaced"_s));
        QObject::connect(&session, &HtmlDocumentSession::saved, note(u"saved"_s));
        QObject::connect(&session, &HtmlDocumentSession::loadingStarted, note(u"started"_s));
        QObject::connect(&session, &HtmlDocumentSession::loadingEnded, note(u"ended"_s));
        QObject::connect(&session, &HtmlDocumentSession::previewWritten, note(u"preview"_s));
        // Messages go to a list of their own, so the expected reports need no error texts.
        QObject::connect(&session, &HtmlDocumentSession::fileError,
            [this](const QString &message) { errors.append(message); });
    }

    QString path(const QString &name) const { return folder.filePath(name); }
    // Opens the page at path through the session, as the author would.
    void open(const QString &path)
    {
        // Replaces any path left from an earlier call. An empty path is handed out like any other
        // and looks to the session just like a cancelled dialog.
        prompts.openChoices = { path };
        session.open();
    }

    QTemporaryDir folder;
    StringDocument document;
    ScriptedPrompts prompts;
    // The session is built from the document and the prompts, so both are declared before it;
    // members are destroyed in reverse order, and they outlive it.
    HtmlDocumentSession session { document, prompts };
    QStringList reports;
    QStringList errors;
};

// The current folder for as long as it lives.
class CurrentFolder
{
public:
    // The current folder belongs to the whole process, so the previous one is remembered before
    // the change and set again at the end, even when a failed check returns from the test early.
    explicit CurrentFolder(const QString &path)
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }
    // A copy would set the previous folder again at a time of its own.
    Q_DISABLE_COPY_MOVE(CurrentFolder)

private:
    QString m_previous;
};

const QByteArray otherPage = "<p>other</p>\r\n";

} // namespace

// Each test function takes its rows from the function of the same name ending in _data and builds
// a new SessionFixture for each row, so no row sees the files, answers or signals of another.
// Answers are scripted first, then one session call is made, then the questions asked, the
// signals, the bytes on disk and the document are compared. QTest runs initTestCase() before all
// of them.
class TestDocumentSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void startNew_isTheTemplateUnmodified();
    void unsavedEdits_answerDecides_data();
    void unsavedEdits_answerDecides();
    void saveFailure_keepsDocumentModified_data();
    void saveFailure_keepsDocumentModified();
    void utf8Question_answerDecides_data();
    void utf8Question_answerDecides();
    void createQuestion_onlyForNewFiles_data();
    void createQuestion_onlyForNewFiles();
    void foreignPreviewFile_replacedOnlyWhenAgreed_data();
    void foreignPreviewFile_replacedOnlyWhenAgreed();
    void open_readsAwayAndReports_data();
    void open_readsAwayAndReports();
};

void TestDocumentSession::initTestCase()
{
    // Points the standard locations to test folders, so that the tests leave the user's own
    // settings and data alone.
    QStandardPaths::setTestModeEnabled(true);
}

void TestDocumentSession::startNew_isTheTemplateUnmodified()
{
    SessionFixture f;
    f.session.startNew({ u"<!-- head -->"_s }, u" onload=\"x()\""_s);
    const QStringList lines
        = HtmlTemplate::newDocumentLines({ u"<!-- head -->"_s }, u" onload=\"x()\""_s);
    // The lines are joined, not each ended: the text of a new document has no break after its last
    // line.
    QCOMPARE(f.document.documentText(), lines.join(u"\r\n"_s));
    QCOMPARE(f.document.lineBreak, u"\r\n"_s);
    QVERIFY(!f.session.isModified());
    QVERIFY(f.session.file().filePath().isEmpty());
    QVERIFY(f.session.file().isNewDocument());
    // A new document is not read from a file, so neither "started" nor "ended" is reported.
    QCOMPARE(f.reports, QStringList { u"replaced"_s });
}

void TestDocumentSession::unsavedEdits_answerDecides_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<UnsavedChoice>("answer");
    // Where the save dialog saves, in the fixture's folder; empty: the dialog is cancelled.
    QTest::addColumn<QString>("saveTo");
    // The three flags are separate outcomes: whether the question came, whether the session went
    // on to the open dialog and the page, and whether saved.htm was written.
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("saved");

    const auto cancel = UnsavedChoice::Cancel;
    const auto save = UnsavedChoice::Save;
    QTest::newRow("unchanged: no question, the page opens")
        << QString() << cancel << QString() << false << true << false;
    QTest::newRow("edited and undone: no question, the page opens")
        << u"undone"_s << cancel << QString() << false << true << false;
    QTest::newRow("edited, save: written, then the page opens")
        << u"typed"_s << save << u"saved.htm"_s << true << true << true;
    QTest::newRow("edited, save cancelled in the dialog: the edits stay")
        << u"typed"_s << save << QString() << true << false << false;
    // The folder "missing" does not exist, so the dialog is answered but the write fails. It must
    // stop the opening just as a cancelled dialog does.
    QTest::newRow("edited, save fails: the edits stay")
        << u"typed"_s << save << u"missing/saved.htm"_s << true << false << false;
    QTest::newRow("edited, discard: the page opens, nothing written")
        << u"typed"_s << UnsavedChoice::Discard << QString() << true << true << false;
    QTest::newRow("edited, cancel: the edits stay")
        << u"typed"_s << cancel << QString() << true << false << false;
}

void TestDocumentSession::unsavedEdits_answerDecides()
{
    QFETCH(QString, edit);
    QFETCH(UnsavedChoice, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, asked);
    QFETCH(bool, opens);
    QFETCH(bool, saved);

    SessionFixture f;
    const QString other = f.path(u"other.htm"_s);
    QVERIFY(writeBytes(other, otherPage));
    // A new document has no path, so answering Save leads to the save dialog and its scripted
    // path.
    f.session.startNew({ u"<!-- head -->"_s }, QString());
    const QString started = f.document.documentText();
    if (edit == u"undone"_s)
        f.document.edit(started);
    else if (!edit.isEmpty())
        f.document.edit(started + u"<!-- edit -->"_s);
    const QString edited = f.document.documentText();
    // Only "typed" differs from the text at the start. In the "undone" row the document has its
    // edit flag set, yet the session must not call it modified.
    QCOMPARE(f.session.isModified(), edit == u"typed"_s);
    f.prompts.unsavedAnswer = answer;
    if (!saveTo.isEmpty())
        f.prompts.saveChoices = { f.path(saveTo) };

    f.open(other);

    // One call may ask twice: first about the edits, then for the page. The second dialog must not
    // come when the edits were neither saved nor discarded.
    QCOMPARE(f.prompts.unsavedAsked, asked ? 1 : 0);
    QCOMPARE(f.prompts.openDialogs, opens ? 1 : 0);
    const QString savedPath = f.path(u"saved.htm"_s);
    // The edit was added to a last line without a break, and saving ends that line too, hence the
    // extra CR LF.
    if (saved)
        QCOMPARE(readAll(savedPath), (edited + u"\r\n"_s).toLocal8Bit());
    else
        QVERIFY(!QFile::exists(savedPath));
    // A failed write is reported, but a cancelled dialog is the author's own choice and gives no
    // message.
    QCOMPARE(f.errors.size(), saveTo.startsWith(u"missing/"_s) ? 1 : 0);
    if (opens) {
        QCOMPARE(f.document.documentText().toUtf8(), otherPage);
        QCOMPARE(f.session.file().filePath(), other);
        QVERIFY(!f.session.isModified());
    } else {
        // The edits, the missing path and the modified state must all survive, so that the author
        // can try again.
        QCOMPARE(f.document.documentText(), edited);
        QVERIFY(f.session.file().filePath().isEmpty());
        QVERIFY(f.session.isModified());
    }
}

void TestDocumentSession::saveFailure_keepsDocumentModified_data()
{
    QTest::addColumn<QString>("target");
    // A part of the message that tells this cause from the others.
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder in place of the file") << u"folder.htm"_s << u"folder"_s;
    QTest::newRow("path under a missing folder")
        << u"nowhere/page.htm"_s << u"No such file or directory"_s;
    QTest::newRow("a named pipe in place of the file") << u"pipe.htm"_s << u"named pipe (FIFO)"_s;
}

void TestDocumentSession::saveFailure_keepsDocumentModified()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    SessionFixture f;
    QVERIFY(QDir(f.folder.path()).mkdir(u"folder.htm"_s));
    // Opening a pipe for writing normally waits for a reader, and none comes here, so the session
    // has to see what the target is before it writes.
    QCOMPARE(::mkfifo(QFile::encodeName(f.path(u"pipe.htm"_s)).constData(), 0644), 0);
    const QString old = f.path(u"old.htm"_s);
    QVERIFY(writeBytes(old, "old page\r\n"));
    // The document gets a file of its own first, so that the end of the test can show that a
    // failed save under another name left that path unchanged.
    f.open(old);
    f.document.edit(u"new old page\r\n"_s);
    // Drops the signals of opening the page; from here on a report could only come from the save.
    f.reports.clear();
    f.prompts.saveChoices = { f.path(target) };

    // The fixture answers yes to creating files by default, so the target that does not exist is
    // not turned down at that question.
    QVERIFY(!f.session.saveAs());

    QCOMPARE(f.errors.size(), 1);
    const QString &message = f.errors.first();
    QVERIFY2(message.startsWith(u"Cannot save "_s + QDir::toNativeSeparators(f.path(target))),
        qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    // The message ends with the file's own error text, so session and file must tell the same
    // cause.
    QVERIFY(message.endsWith(f.session.file().errorString()));
    QCOMPARE(f.reports, QStringList());
    QCOMPARE(readAll(old), QByteArray("old page\r\n"));
    QVERIFY(QFileInfo(f.path(u"folder.htm"_s)).isDir());
    QCOMPARE(f.document.documentText(), u"new old page\r\n"_s);
    QVERIFY(f.session.isModified());
    QCOMPARE(f.session.file().filePath(), old);
}

void TestDocumentSession::utf8Question_answerDecides_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    // Looked at only in rows where the question is asked.
    QTest::addColumn<bool>("declares");
    QTest::addColumn<QByteArray>("written");
    // The document's text after the attempt: a refusal keeps the typed character on screen though
    // the file stays as it was, and agreeing may change the declared charset here too. A byte
    // order mark is written to the file but never shown.
    QTest::addColumn<QString>("shown");

    QTest::newRow("windows-1252, agreed: UTF-8 behind a byte order mark")
        << QByteArray("<p>caf\xE9</p>\r\n") << u"\u2192"_s << true << true << false
        << QByteArray("\xEF\xBB\xBF<p>caf\xC3\xA9</p>\r\n\xE2\x86\x92")
        << u"<p>caf\u00E9</p>\r\n\u2192"_s;
    QTest::newRow("windows-1252, refused: nothing written")
        << QByteArray("<p>caf\xE9</p>\r\n") << u"\u2192"_s << false << true << false
        << QByteArray("<p>caf\xE9</p>\r\n") << u"<p>caf\u00E9</p>\r\n\u2192"_s;
    QTest::newRow("declared latin-1, agreed: the page declares utf-8")
        << QByteArray("<meta charset=\"iso-8859-1\"><p>caf\xE9</p>") << u"\u0100"_s << true << true
        << true << QByteArray("<meta charset=\"utf-8\"><p>caf\xC3\xA9</p>\xC4\x80")
        << u"<meta charset=\"utf-8\"><p>caf\u00E9</p>\u0100"_s;
    // U+2192 fits the page's encoding, so the answer "no" is never used and the save goes through.
    QTest::newRow("utf-8 page: no question")
        << QByteArray("<p>\xC3\xA9</p>") << u"\u2192"_s << false << false << false
        << QByteArray("<p>\xC3\xA9</p>\xE2\x86\x92") << u"<p>\u00E9</p>\u2192"_s;
}

void TestDocumentSession::utf8Question_answerDecides()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, typed);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, declares);
    QFETCH(QByteArray, written);
    QFETCH(QString, shown);
    SessionFixture f;
    const QString page = f.path(u"page.htm"_s);
    QVERIFY(writeBytes(page, bytes));
    f.open(page);
    f.document.edit(f.document.documentText() + typed);
    f.prompts.utf8Answer = answer;
    // Saves over the page that was opened, so the bytes compared below show whether it was
    // replaced.
    f.prompts.saveChoices = { page };
    f.reports.clear();

    // For the three windows-1252 rows the answer decides; for the UTF-8 row it is !asked that
    // makes this true.
    const bool saved = !asked || answer;
    QCOMPARE(f.session.saveAs(), saved);

    QCOMPARE(f.prompts.utf8Asked.size(), asked ? 1 : 0);
    if (asked) {
        const ScriptedPrompts::Utf8Question &question = f.prompts.utf8Asked.first();
        QCOMPARE(question.encoding, PageEncoding::Encoding::Windows1252);
        // The question names the character by its code point, U+2192 or U+0100 here, not by a
        // UTF-16 unit.
        QCOMPARE(question.foreign, typed.toUcs4().first());
        QCOMPARE(question.declaresCharset, declares);
    }
    // Saved over itself: no create question.
    QCOMPARE(f.prompts.createAsked, QStringList());
    QCOMPARE(readAll(page), written);
    QCOMPARE(f.document.documentText(), shown);
    QCOMPARE(f.session.isModified(), !saved);
    // Saved, the document starts counting its edits afresh.
    QCOMPARE(f.document.hasEdits(), !saved);
    QCOMPARE(f.reports, saved ? QStringList { u"saved"_s } : QStringList());
    // The encoding must follow the agreed change, as the file on disk now holds UTF-8.
    if (asked && answer)
        QCOMPARE(f.session.file().encoding(), PageEncoding::Encoding::Utf8);
}

void TestDocumentSession::createQuestion_onlyForNewFiles_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");
    QTest::newRow("a new file, yes: created") << false << true << true << true;
    QTest::newRow("a new file, no: nothing written") << false << false << true << false;
    // The scripted answer is "no", so a question asked here by mistake would stop the save and
    // fail the row.
    QTest::newRow("an existing file: no question, replaced") << true << false << false << true;
}

void TestDocumentSession::createQuestion_onlyForNewFiles()
{
    QFETCH(bool, exists);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    SessionFixture f;
    const QString path = f.path(u"created.htm"_s);
    if (exists)
        QVERIFY(writeBytes(path, "old"));
    f.session.startNew({ u"<!-- head -->"_s }, QString());
    f.prompts.createAnswer = answer;
    f.prompts.saveChoices = { path };

    // The file's existence alone sets the rows apart; the document is a new, untitled one in each.
    QCOMPARE(f.session.saveAs(), written);

    // An untitled document offers no name in the save dialog.
    QCOMPARE(f.prompts.saveOffered, QStringList { QString() });
    // Compared as a list, which checks both the number of questions and the path asked about.
    QCOMPARE(f.prompts.createAsked, asked ? QStringList { path } : QStringList());
    if (written) {
        // The document's lines, each followed by a line break.
        QCOMPARE(readAll(path), (f.document.documentText() + u"\r\n"_s).toLocal8Bit());
        QCOMPARE(f.session.file().filePath(), path);
        // The next save offers the document's file.
        f.session.saveAs();
        QCOMPARE(f.prompts.saveOffered, (QStringList { QString(), path }));
    } else {
        // Saying no must not leave even an empty file behind, nor give the document a path.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(f.session.file().filePath().isEmpty());
    }
}

void TestDocumentSession::foreignPreviewFile_replacedOnlyWhenAgreed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");
    QTest::newRow("nothing there: written") << u"none"_s << false << false << true;
    QTest::newRow("a link to a page, kept") << u"link"_s << false << true << false;
    QTest::newRow("a link to a page, replaced") << u"link"_s << true << true << true;
    QTest::newRow("the author's own tmp.tmp, kept") << u"file"_s << false << true << false;
    QTest::newRow("the author's own tmp.tmp, replaced") << u"file"_s << true << true << true;
    QTest::newRow("the preview written before: replaced unasked")
        << u"ours"_s << false << false << true;
}

void TestDocumentSession::foreignPreviewFile_replacedOnlyWhenAgreed()
{
    QFETCH(QString, kind);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    SessionFixture f;
    // The preview has a fixed name and goes into the current folder, where a file of that name may
    // already belong to the author.
    const QString tmp = f.path(HtmlDocumentSession::previewFileName());
    const QString page = f.path(u"page.htm"_s);
    const QByteArray pageBytes = "the author's page\r\n";
    QVERIFY(writeBytes(page, pageBytes));
    if (kind == u"link")
        QVERIFY(QFile::link(page, tmp));
    else if (kind == u"file")
        QVERIFY(writeBytes(tmp, pageBytes));
    f.session.startNew({ u"<!-- head -->"_s }, QString());
    f.prompts.foreignAnswer = answer;
    // Declared after the fixture, so it is destroyed first: the process leaves the temporary
    // folder before that is removed.
    const CurrentFolder current(f.folder.path());
    // The first preview makes the file the session's own. The second one, below, may then replace
    // it without asking, even though the scripted answer is "no".
    if (kind == u"ours")
        QVERIFY(f.session.writePreview());
    // Lines in LF, each written followed by CR LF.
    f.document.edit(u"<p>preview</p>\n<p>caf\u00E9</p>"_s);
    // Drops "replaced" from startNew() and, in the "ours" row, the "preview" of the first writing.
    f.reports.clear();

    QCOMPARE(f.session.writePreview(), written);

    QCOMPARE(f.prompts.foreignAsked, asked ? QStringList { tmp } : QStringList());
    QCOMPARE(f.reports, written ? QStringList { u"preview"_s } : QStringList());
    QCOMPARE(readAll(page), pageBytes);
    // Replacing means that a plain file takes the place of the link; only a refusal leaves the
    // link there.
    QCOMPARE(QFileInfo(tmp).isSymLink(), kind == u"link" && !written);
    if (written)
        QCOMPARE(readAll(tmp), LineText::toLocal8Bit(u"<p>preview</p>\r\n<p>caf\u00E9</p>\r\n"_s));
    else
        QCOMPARE(readAll(tmp), pageBytes);
    // The preview is not the document's file.
    QVERIFY(f.session.file().filePath().isEmpty());
    // Writing a preview saves nothing, so the edits still have to count as unsaved.
    QVERIFY(f.session.isModified());
}

void TestDocumentSession::open_readsAwayAndReports_data()
{
    QTest::addColumn<QString>("kind");
    // "ended" follows each "started", also when no page comes of it; "replaced" stands between
    // them only when the page was read and taken.
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<bool>("opened");
    QTest::newRow("a page: it becomes the document")
        << u"page"_s << QStringList { u"started"_s, u"replaced"_s, u"ended"_s } << true;
    QTest::newRow("a folder: said why, the document stays")
        << u"folder"_s << QStringList { u"started"_s, u"ended"_s } << false;
    QTest::newRow("the dialog cancelled: nothing read") << u"cancel"_s << QStringList() << false;
    QTest::newRow("given up while read: the document stays")
        << u"given up"_s << QStringList { u"started"_s, u"ended"_s } << false;
}

// Opening runs an event loop until the read has ended or was given up, so the reports can be
// compared as soon as open() returns.
void TestDocumentSession::open_readsAwayAndReports()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, reports);
    QFETCH(bool, opened);
    SessionFixture f;
    HeldReader reader;
    // Only this row reads through the held reader. Without the hold, a small page could be read
    // before the timer gives up on it.
    if (kind == u"given up"_s) {
        f.session.setReader(&reader);
        // Given up from the event loop that runs while the page is read.
        QObject::connect(&f.session, &HtmlDocumentSession::loadingStarted, &f.session,
            [&f] { QTimer::singleShot(0, &f.session, &HtmlDocumentSession::abandonLoading); });
    } else {
        reader.letGo();
    }
    const QString page = f.path(u"page.htm"_s);
    QVERIFY(writeBytes(page, "<html>\n<body>caf\xC3\xA9</body>\n</html>\n"));
    QVERIFY(QDir(f.folder.path()).mkdir(u"folder.htm"_s));
    f.session.startNew({}, QString());
    // The unsaved text stands in for the document that must stay. Discard lets the opening go on,
    // but the text may be dropped only once a page is there to replace it.
    f.document.edit(u"before"_s);
    f.reports.clear();
    f.prompts.unsavedAnswer = UnsavedChoice::Discard;
    const QString chosen = kind == u"page"_s || kind == u"given up"_s ? page
        : kind == u"folder"_s                                         ? f.path(u"folder.htm"_s)
                                                                      : QString();

    f.open(chosen);
    // After giving up, the read still waits in its thread. It is let go and waited for here, so
    // the checks below are made once it has truly finished.
    reader.letGo();
    QThreadPool::globalInstance()->waitForDone();

    QCOMPARE(f.reports, reports);
    QVERIFY(!f.session.isLoading());
    // Giving up is no error and gives no message; only the folder, which cannot be read as a page,
    // does.
    QCOMPARE(f.errors.size(), kind == u"folder"_s ? 1 : 0);
    if (opened) {
        QCOMPARE(f.document.documentText(), u"<html>\n<body>caf\u00E9</body>\n</html>\n"_s);
        // New lines follow the page's own line break.
        QCOMPARE(f.document.lineBreak, u"\n"_s);
        QCOMPARE(f.session.file().filePath(), page);
        QVERIFY(!f.session.isModified());
    } else {
        // A failed or abandoned read must leave text, path and modified state alone, although the
        // answer was to discard the edits.
        QCOMPARE(f.document.documentText(), u"before"_s);
        QVERIFY(f.session.file().filePath().isEmpty());
        QVERIFY(f.session.isModified());
    }
    if (kind == u"folder"_s) {
        QVERIFY2(f.errors.first().startsWith(u"Cannot open "_s), qPrintable(f.errors.first()));
        // The file keeps the error of the failed read even though its path stays empty.
        QVERIFY(f.errors.first().endsWith(f.session.file().errorString()));
    }
}

// Starts the tests with a core application: the timer and the event loop need one, but no display
// is needed.
QTEST_GUILESS_MAIN(TestDocumentSession)
#include "tst_documentsession.moc"
