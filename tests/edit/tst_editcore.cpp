// SPDX-License-Identifier: GPL-3.0-or-later
#include "EncodingFiles.h"
#include "HtmlDocumentFile.h"
#include "HtmlTemplate.h"
#include "LocalFile.h"
#include "RoundTripFiles.h"
#include "SmallFileSystem.h"
#include "TagSearch.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Checks the tag search, the template for new pages, and how HTML documents are decoded, loaded
// and saved on a Unix file system. Most tests follow bytes around a circle: they are written to a
// temporary folder, turned into text by HtmlDocumentFile, saved again and compared with the bytes
// then on disk. A document gets its state from load(), take() or startUntitled() before it is
// saved, and that start decides its encoding and how its line ends are treated. Failure tests also
// check that the old file, the caller's text and the document's path survive. The class has no
// fields, so no test relies on another having run.
class TestEditCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its table by name alone: find_data() fills the rows and find()
    // runs once for each of them. Renaming one without the other cuts the link, and QFETCH then
    // finds no data.
    void find_data();
    void find();
    void commands_haveTheirTextsAndMessages();
    void lineAt_countsEveryKindOfBreak();

    void newDocument_template();

    void decode_data();
    void decode();
    void loadThenSave_roundTrip_data();
    void loadThenSave_roundTrip();
    void read_onManyThreadsAtOnce_data();
    void read_onManyThreadsAtOnce();
    void load_tellsFirstLineBreak_data();
    void load_tellsFirstLineBreak();
    void loadUnreadable_keepsDocument_data();
    void loadUnreadable_keepsDocument();
    void saveUnwritable_keepsOldFile_data();
    void saveUnwritable_keepsOldFile();
    void save_replacesFileAndTakesItsPath();
    void saveForeignCharacter_writesOnlyWhenUtf8Chosen();
    void encodings_showTheirCharacters_data();
    void encodings_showTheirCharacters();
    void encodings_keepTheirBytesWhenEdited_data();
    void encodings_keepTheirBytesWhenEdited();
    void loadNotARegularFile_refusesAtOnce_data();
    void loadNotARegularFile_refusesAtOnce();
    void saveOntoNotARegularFile_leavesItAlone_data();
    void saveOntoNotARegularFile_leavesItAlone();
    void saveOnSmallFileSystem_keepsOldFile_data();
    void saveOnSmallFileSystem_keepsOldFile();
    void untitled_writesSystemEncoding();
    void saveNewDocument_endsEveryLineWithCrLf_data();
    void saveNewDocument_endsEveryLineWithCrLf();
    void save_keepsEveryNameOwnerAndGroup_data();
    void save_keepsEveryNameOwnerAndGroup();
    void save_refusesReadOnlyFile();
    void save_linkToNothing_isAnError();
    void saveAs_linkPutThereAfterChoosing_isNotFollowed_data();
    void saveAs_linkPutThereAfterChoosing_isNotFollowed();
    void writeLines_replacesALinkNeverItsTarget();
    void isForeignFile_data();
    void isForeignFile();
    void save_keepsPermissionsAndLinks();
    void saveInFolderWithoutWriteAccess_writesExistingFileInPlace();
    void writeLines_endsEveryLineWithCrLf_data();
    void writeLines_endsEveryLineWithCrLf();
};

void TestEditCore::find_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("endLine");

    const QString page
        = u"<html>\r\n<head>\r\n<title>x</title></head>\r\n<body bgcolor=white>\r\n</body>"_s;
    QTest::newRow("nominal: head start") << page << u"<head>"_s << true << 8 << 1;
    QTest::newRow("nominal: head end on a title line") << page << u"</head"_s << true << 32 << 2;
    QTest::newRow("nominal: body with attributes") << page << u"<body "_s << true << 41 << 3;
    QTest::newRow("case: capital tags")
        << u"<HTML>\n<HEAD>\n</HEAD>"_s << u"<head>"_s << true << 7 << 1;
    QTest::newRow("case: mixed case") << u"x<HeAd>"_s << u"<head>"_s << true << 1 << 0;
    // The search is plain text and does not parse HTML, so the tag inside the comment wins: it
    // starts at 5, right after "<!-- ", although a real tag follows on the next line.
    QTest::newRow("order: tag in a comment comes first")
        << u"<!-- <head> -->\n<head>"_s << u"<head>"_s << true << 5 << 0;
    // The searched text ends in a space, so a bare "<body>" does not match and the result is a
    // miss.
    QTest::newRow("missing: body without attributes")
        << u"<head></head>\r\n<body>\r\n</body>"_s << u"<body "_s << false << 0 << 0;
    QTest::newRow("missing: empty document") << QString() << u"<head>"_s << false << 0 << 0;
    QTest::newRow("breaks: LF lines") << u"a\nb\nc <head>"_s << u"<head>"_s << true << 6 << 2;
    QTest::newRow("breaks: lone CR lines") << u"a\rb\rc <head>"_s << u"<head>"_s << true << 6 << 2;
    QTest::newRow("breaks: mixed") << u"a\r\nb\rc\n<head>"_s << u"<head>"_s << true << 7 << 3;
    // The match ends exactly where the text ends, 8 + 6 = 14, so this row catches a search that
    // stops one character early.
    QTest::newRow("text: match at the very end")
        << u"<html>\r\n</head"_s << u"</head"_s << true << 8 << 1;
}

// Each match is checked from two sides: by its numbers, and by cutting it out of the document
// again with those numbers.
void TestEditCore::find()
{
    QFETCH(QString, document);
    QFETCH(QString, searched);
    QFETCH(bool, found);
    QFETCH(int, start);
    QFETCH(int, endLine);

    const TagMatch match = TagSearch::find(document, searched);
    QCOMPARE(match.found, found);
    // This is checked for misses too: caretLine() must give a usable line, 0, when nothing was
    // found. The other fields of a miss are left unchecked.
    QCOMPARE(TagSearch::caretLine(match), endLine);
    if (found) {
        QCOMPARE(match.start, start);
        QCOMPARE(match.end, start + searched.size());
        // The cut-out text keeps the document's capitals, while the searched texts are all in
        // lower case, so only the document's side is lowered.
        QCOMPARE(document.mid(match.start, match.end - match.start).toLower(), searched);
        QCOMPARE(match.endLine, endLine);
    }
}

// The searched texts differ in how much of the tag they hold: "<head>" is complete, "</head"
// leaves out its bracket, and "<body " needs a space after the name. The messages are compared to
// the last character, so a change of wording has to be made here as well.
void TestEditCore::commands_haveTheirTextsAndMessages()
{
    QCOMPARE(TagSearch::goToHead.searched, u"<head>");
    QCOMPARE(TagSearch::goToHead.message, u"Can not find <HEAD> tag>");
    QCOMPARE(TagSearch::goBeforeHeadEnd.searched, u"</head");
    QCOMPARE(TagSearch::goBeforeHeadEnd.message, u"Can not find closing </HEAD> tag>");
    QCOMPARE(TagSearch::goInsideBody.searched, u"<body ");
    QCOMPARE(TagSearch::goInsideBody.message, u"Can not find <BODY> tag>");
}

// A line number is the count of breaks that end before the offset. CR LF must count once, and a
// lone LF or a lone CR must count like it, or the caret would land on the wrong line in files with
// mixed breaks.
void TestEditCore::lineAt_countsEveryKindOfBreak()
{
    const QString text = u"a\r\nb\nc\rd"_s;
    QCOMPARE(TagSearch::lineAt(text, 0), 0);
    QCOMPARE(TagSearch::lineAt(text, 1), 0); // on the CR of CR LF
    QCOMPARE(TagSearch::lineAt(text, 3), 1);
    QCOMPARE(TagSearch::lineAt(text, 5), 2);
    QCOMPARE(TagSearch::lineAt(text, 7), 3);
}

// The caller's head lines go between the meta line and "</head>", one for one and with their blank
// lines kept. The body attributes are put after "<body " as they are, so attributes that start
// with a space give two spaces in the tag.
void TestEditCore::newDocument_template()
{
    const QStringList head { QString(), u"   <style>"_s, QString() };
    const QStringList lines = HtmlTemplate::newDocumentLines(head, u" onload=\"fader()\""_s);
    const QStringList expected {
        u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"_s,
        u"<html>"_s,
        u"<head>"_s,
        u"<title>Untitled Document</title>"_s,
        u"<meta http-equiv=\"Content-Type\" content=\"text/html\">"_s,
        QString(),
        u"   <style>"_s,
        QString(),
        u"</head>"_s,
        QString(),
        u"<body  onload=\"fader()\">"_s,
        QString(),
        u"</body>"_s,
        u"</html>"_s,
    };
    QCOMPARE(lines, expected);
    // Without head lines "</head>" moves up to index 5 and a blank line takes 6, so the body tag
    // is at 7. Its space stays even without attributes, which lets the search for "<body " find it
    // in a new page.
    QCOMPARE(HtmlTemplate::newDocumentLines({}, QString()).at(7), u"<body >"_s);
}

// The rows fix the order in which evidence counts: first a byte order mark, then a charset
// declared near the start, then whether the bytes read as UTF-8. Windows-1252 is the result when
// UTF-8 does not fit. The column bom tells whether a mark was found; the mark itself is not part
// of the text.
void TestEditCore::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("bom");

    const auto utf8 = int(HtmlDocumentFile::Encoding::Utf8);
    const auto windows1252 = int(HtmlDocumentFile::Encoding::Windows1252);
    const auto utf16le = int(HtmlDocumentFile::Encoding::Utf16LittleEndian);
    const auto utf16be = int(HtmlDocumentFile::Encoding::Utf16BigEndian);
    const auto utf8Stray = int(HtmlDocumentFile::Encoding::Utf8WithStrayBytes);
    QTest::newRow("ascii") << QByteArray("<p>a</p>") << u"<p>a</p>"_s << utf8 << false;
    QTest::newRow("utf-8 umlaut") << QByteArray("\xC3\xA4") << u"\u00E4"_s << utf8 << false;
    QTest::newRow("utf-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBFok") << u"ok"_s << utf8 << true;
    // Only the first mark is taken off. The second is kept as the character U+FEFF, or a save
    // would write three bytes fewer than were read.
    QTest::newRow("two byte order marks keep the second")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFok") << u"\uFEFFok"_s << utf8 << true;
    QTest::newRow("latin-1 byte invalid in utf-8")
        << QByteArray("caf\xE9") << u"caf\u00E9"_s << windows1252 << false;
    // A byte that is no valid UTF-8 becomes the character U+EF00 plus its value, here 0xFF to
    // U+EFFF. This keeps the byte recoverable, where the usual replacement character U+FFFD would
    // lose it.
    QTest::newRow("byte order mark then invalid bytes: utf-8, the stray byte kept")
        << QByteArray("\xEF\xBB\xBF\xFF") << u"\uEFFF"_s << utf8Stray << true;
    QTest::newRow("declared: utf-8 with a stray byte keeps its utf-8 text")
        << QByteArray("<meta charset=utf-8>Caf\xC3\xA9 \xE9")
        << u"<meta charset=utf-8>Caf\u00E9 \uEFE9"_s << utf8Stray << false;
    // E2 82 AC is a whole euro sign. The E2 82 after it lacks its third byte, so both bytes are
    // kept one by one as U+EFE2 and U+EF82.
    QTest::newRow("declared: utf-8, a cut sequence at the end")
        << QByteArray("<meta charset=\"UTF-8\">\xE2\x82\xAC\xE2\x82")
        << u"<meta charset=\"UTF-8\">\u20AC\uEFE2\uEF82"_s << utf8Stray << false;
    // Without a declaration the two readings are weighed: two valid sequences, C3 BC and C3 9F,
    // stand against one stray FC, so the text is taken as UTF-8.
    QTest::newRow("undeclared: utf-8 text outweighs a stray byte")
        << QByteArray("gr\xC3\xBC\xC3\x9F \xFC") << u"gr\u00FC\u00DF \uEFFC"_s << utf8Stray
        << false;
    // Here one valid sequence stands against two stray bytes, so the same weighing goes the other
    // way and C3 A9 is read as two Windows-1252 characters.
    QTest::newRow("undeclared: more stray bytes than utf-8 is windows-1252") << QByteArray(
        "\xC3\xA9 \xE9\xE8") << u"\u00C3\u00A9 \u00E9\u00E8"_s << windows1252 << false;
    // EE BF A9 is valid UTF-8 for U+EFE9, the very character that would stand for a stray E9. With
    // both in one file a save could not tell which bytes to write, so the file is read as
    // Windows-1252 in spite of its declaration.
    QTest::newRow("declared: utf-8 whose own text holds a stray byte's character")
        << QByteArray("<meta charset=utf-8>\xEE\xBF\xA9 \xE9")
        << u"<meta charset=utf-8>\u00EE\u00BF\u00A9 \u00E9"_s << windows1252 << false;
    QTest::newRow("windows-1252: 0x80 to 0x9F are its own characters")
        << QByteArray("\x80\x85\x8A\x91\x92\x93\x94\x96\x97\x99\x9F")
        << u"\u20AC\u2026\u0160\u2018\u2019\u201C\u201D\u2013\u2014\u2122\u0178"_s << windows1252
        << false;
    QTest::newRow("declared: windows-1252 wins over valid utf-8")
        << QByteArray("<meta charset=windows-1252>\xC3\xA9")
        << u"<meta charset=windows-1252>\u00C3\u00A9"_s << windows1252 << false;
    // The label latin1 is read as Windows-1252: 0x80 becomes the euro sign and not the control
    // character it is in ISO 8859-1.
    QTest::newRow("declared: latin1 label")
        << QByteArray("<meta charset='latin1'>\x80") << u"<meta charset='latin1'>\u20AC"_s
        << windows1252 << false;
    QTest::newRow("declared: utf8 label over bytes that are utf-8")
        << QByteArray("<meta charset=utf8>\xC3\xA9") << u"<meta charset=utf8>\u00E9"_s << utf8
        << false;
    QTest::newRow("declared: in a comment, not a declaration")
        << QByteArray("<!-- <meta charset=iso-8859-1> -->\xC3\xA9")
        << u"<!-- <meta charset=iso-8859-1> -->\u00E9"_s << utf8 << false;
    // The 1024 spaces put the declaration at offset 1024, the first byte outside the part that is
    // searched, so the valid UTF-8 decides.
    QTest::newRow("declared: beyond the first 1024 bytes, not looked at")
        << QByteArray(1024, ' ') + "<meta charset=iso-8859-1>\xC3\xA9"
        << QString(1024, u' ') + u"<meta charset=iso-8859-1>\u00E9"_s << utf8 << false;
    QTest::newRow("byte order mark wins over a declaration")
        << QByteArray("\xEF\xBB\xBF<meta charset=iso-8859-1>\xC3\xA9")
        << u"<meta charset=iso-8859-1>\u00E9"_s << utf8 << true;
    // The length 6 is needed in both UTF-16 rows: the text holds zero bytes, and without a length
    // QByteArray would stop at the first of them.
    QTest::newRow("utf-16 little endian")
        << QByteArray("\xFF\xFEo\0k\0", 6) << u"ok"_s << utf16le << true;
    QTest::newRow("utf-16 big endian")
        << QByteArray("\xFE\xFF\0o\0k", 6) << u"ok"_s << utf16be << true;
    QTest::newRow("empty") << QByteArray() << QString() << utf8 << false;
}

// decode() is called on the class with bytes alone, so the rows need neither a file nor a document
// object.
void TestEditCore::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QFETCH(bool, bom);

    const HtmlDocumentFile::Decoded decoded = HtmlDocumentFile::decode(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(int(decoded.encoding), encoding);
    QCOMPARE(decoded.byteOrderMark, bom);
}

void TestEditCore::loadThenSave_roundTrip_data()
{
    addRoundTripFiles();
}

// The bytes can only come back the same if the document remembers what the text alone does not
// tell, such as the encoding and the byte order mark. Saving to a second file makes sure that the
// bytes compared were written by saveAs() and are not the source left untouched. A successful save
// also moves the document to the new path.
void TestEditCore::loadThenSave_roundTrip()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(u"source.htm"_s);
    const QString target = dir.filePath(u"target.htm"_s);
    QVERIFY(writeBytes(source, bytes));

    HtmlDocumentFile file;
    QString text;
    QVERIFY2(file.load(source, text), qPrintable(file.errorString()));
    QCOMPARE(file.filePath(), source);
    QVERIFY(file.saveAs(target, text));
    QCOMPARE(readAll(target), bytes);
    QCOMPARE(file.filePath(), target);
}

void TestEditCore::read_onManyThreadsAtOnce_data()
{
    addRoundTripFiles();
}

// read() works without a document object and returns a Contents value, so it can run on worker
// threads; take() then hands that value to a document. The test loads the page once in the normal
// way and expects each parallel read to agree with it.
void TestEditCore::read_onManyThreadsAtOnce()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"page.htm"_s);
    QVERIFY(writeBytes(path, bytes));
    HtmlDocumentFile loaded;
    QString loadedText;
    QVERIFY(loaded.load(path, loadedText));

    // Read on several threads at once, many times over: each time as load() reads it.
    QList<HtmlDocumentFile::Contents> results(200);
    // The pool is declared after the results and the path that its tasks refer to, so it is
    // destroyed before them.
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    // Each task gets a reference to its own element, so the threads share no result and need no
    // lock. The list must keep its 200 elements until the tasks are done: growing or copying it
    // could move the elements away from under them.
    for (HtmlDocumentFile::Contents &result : results)
        pool.start([&result, &path] { result = HtmlDocumentFile::read(path); });
    // This wait has to come before the loop below, which would otherwise read elements that a
    // worker is still writing.
    pool.waitForDone();
    for (const HtmlDocumentFile::Contents &read : results) {
        QVERIFY(read.isRead);
        QCOMPARE(read.path, path);
        QCOMPARE(read.text, loadedText);
        QCOMPARE(read.encoding, loaded.encoding());
        QCOMPARE(read.byteOrderMark, loaded.hasByteOrderMark());
        QCOMPARE(read.lineBreak, loaded.lineBreak());
        // Where the file holds the text as UTF-8, that is the text as the editor holds it.
        if (!read.textUtf8.isNull())
            QCOMPARE(read.textUtf8, read.text.toUtf8());
    }

    // Taken by a document, and written back byte for byte.
    HtmlDocumentFile file;
    QString text;
    // The text is handed over in the second argument, as with load(), and the document takes the
    // path, so the later saveAs() has all it needs without reading the file again.
    QVERIFY(file.take(results.first(), text));
    QCOMPARE(text, loadedText);
    QCOMPARE(file.filePath(), path);
    const QString copy = dir.filePath(u"copy.htm"_s);
    QVERIFY(file.saveAs(copy, text));
    QCOMPARE(readAll(copy), bytes);

    // A file that cannot be read is taken by no document.
    HtmlDocumentFile other;
    QString untouched = u"kept"_s;
    // read() reports a failure inside its result, and take() passes it on: it returns false and
    // sets the error text, while the caller's string and the empty path stay as they were.
    QVERIFY(!other.take(HtmlDocumentFile::read(dir.filePath(u"missing.htm"_s)), untouched));
    QVERIFY(other.errorString().contains(u"No such file or directory"_s));
    QCOMPARE(untouched, u"kept"_s);
    QVERIFY(other.filePath().isEmpty());
}

// The first break in the file decides, whatever follows: "a\r\nb\n" gives CR LF and "a\nb\r\n"
// gives LF. A file without a break gets CR LF.
void TestEditCore::load_tellsFirstLineBreak_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("lineBreak");

    QTest::newRow("CR LF") << QByteArray("a\r\nb\n") << u"\r\n"_s;
    QTest::newRow("LF") << QByteArray("a\nb\r\n") << u"\n"_s;
    QTest::newRow("CR") << QByteArray("a\rb") << u"\r"_s;
    QTest::newRow("none defaults to CR LF") << QByteArray("a") << u"\r\n"_s;
}

void TestEditCore::load_tellsFirstLineBreak()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, lineBreak);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.htm"_s);
    QVERIFY(writeBytes(path, bytes));
    HtmlDocumentFile file;
    QString text;
    QVERIFY(file.load(path, text));
    QCOMPARE(file.lineBreak(), lineBreak);
}

// The three rows fail for different reasons: there is no such file, no such folder on the way to
// it, or a folder where a file is expected.
void TestEditCore::loadUnreadable_keepsDocument_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("missing file") << u"missing.htm"_s;
    QTest::newRow("path under a missing folder") << u"nowhere/page.htm"_s;
    QTest::newRow("a folder in place of the file") << u"folder.htm"_s;
}

// A failed load must change nothing, so that the user can go on with the page that is open. The
// good page uses LF on purpose: CR LF is what a page without breaks gets, so a reset to that value
// would show.
void TestEditCore::loadUnreadable_keepsDocument()
{
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"folder.htm"_s));
    const QString good = dir.filePath(u"good.htm"_s);
    QVERIFY(writeBytes(good, "x\ny\n"));

    HtmlDocumentFile file;
    QString text;
    QVERIFY(file.load(good, text));
    // The spy is created after the good load, so it counts only signals sent by the load that
    // fails.
    QSignalSpy pathSpy(&file, &HtmlDocumentFile::filePathChanged);

    QString failedText = u"untouched"_s;
    QVERIFY(!file.load(dir.filePath(relativePath), failedText));
    QVERIFY(!file.errorString().isEmpty());
    QCOMPARE(failedText, u"untouched"_s);
    QCOMPARE(file.filePath(), good);
    QCOMPARE(file.lineBreak(), u"\n"_s);
    QCOMPARE(pathSpy.count(), 0);
}

void TestEditCore::saveUnwritable_keepsOldFile_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("path under a missing folder") << u"nowhere/page.htm"_s;
    QTest::newRow("a folder in place of the file") << u"folder.htm"_s;
}

// A failed save must leave the target, the open file and the document's path as they were. The
// file inside the folder shows that the folder was neither emptied nor replaced.
void TestEditCore::saveUnwritable_keepsOldFile()
{
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"folder.htm"_s));
    QVERIFY(writeBytes(dir.filePath(u"folder.htm/inside.txt"_s), "keep"));
    const QString old = dir.filePath(u"old.htm"_s);
    QVERIFY(writeBytes(old, "old\r\n"));

    HtmlDocumentFile file;
    QString text;
    QVERIFY(file.load(old, text));
    // The list is taken when the setup is complete and before the save, so any name added later
    // comes from saveAs().
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QVERIFY(!file.saveAs(dir.filePath(relativePath), u"new text"_s));
    QVERIFY(!file.errorString().isEmpty());
    QCOMPARE(file.filePath(), old);
    QCOMPARE(readAll(old), QByteArray("old\r\n"));
    QVERIFY(QFileInfo(dir.filePath(u"folder.htm"_s)).isDir());
    QCOMPARE(readAll(dir.filePath(u"folder.htm/inside.txt"_s)), QByteArray("keep"));
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// The old content is longer than the new, so a save that wrote over it without cutting it off
// would leave its tail behind. The path changes from empty to the saved file, which must send
// exactly one signal.
void TestEditCore::save_replacesFileAndTakesItsPath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    QVERIFY(writeBytes(path, "a much longer old content that must vanish completely\r\n"));
    HtmlDocumentFile file;
    file.startUntitled();
    QSignalSpy pathSpy(&file, &HtmlDocumentFile::filePathChanged);
    // The text already ends in CR LF. An untitled document would otherwise get a last break added,
    // and the bytes would differ from the text.
    QVERIFY(file.saveAs(path, u"<html>\r\n"_s));
    QCOMPARE(readAll(path), QByteArray("<html>\r\n"));
    QCOMPARE(file.filePath(), path);
    QCOMPARE(pathSpy.count(), 1);
}

// A character the file's encoding lacks is a hard stop for saveAs(). Only saveAsUtf8() changes the
// encoding, and the document keeps that choice for later saves.
void TestEditCore::saveForeignCharacter_writesOnlyWhenUtf8Chosen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"latin.htm"_s);
    QVERIFY(writeBytes(path, "caf\xE9\r\n"));
    HtmlDocumentFile file;
    QString text;
    QVERIFY(file.load(path, text));
    QCOMPARE(file.encoding(), HtmlDocumentFile::Encoding::Windows1252);

    // Windows-1252 has no arrow: nothing is written, no '?', no silent UTF-8.
    QString edited = text + u"\u2192"_s;
    QVERIFY(!file.canEncode(edited));
    // The result is a whole code point and not a UTF-16 unit, hence the U prefix on the expected
    // character.
    QCOMPARE(file.firstForeignCharacter(edited), U'\u2192');
    QVERIFY(!file.saveAs(path, edited));
    QVERIFY2(file.errorString().contains(u"Windows-1252"_s), qPrintable(file.errorString()));
    QCOMPARE(readAll(path), QByteArray("caf\xE9\r\n"));
    QCOMPARE(file.encoding(), HtmlDocumentFile::Encoding::Windows1252);

    // Chosen: UTF-8, with a byte order mark as the page declares no charset.
    QVERIFY(file.saveAsUtf8(path, edited));
    // saveAsUtf8() can change the text it is given, because a charset declaration in it has to
    // match the new encoding. This page has none, so the text stays the same.
    QCOMPARE(edited, text + u"\u2192"_s);
    // The byte literal is split after the mark because c, a and f are hexadecimal digits: written
    // in one piece, "\xBFcaf" would be read as one long escape. The arrow is E2 86 92 and the
    // letter after "caf" becomes C3 A9.
    QCOMPARE(readAll(path),
        QByteArray("\xEF\xBB\xBF"
                   "caf\xC3\xA9\r\n\xE2\x86\x92"));
    QCOMPARE(file.encoding(), HtmlDocumentFile::Encoding::Utf8);
    QVERIFY(file.hasByteOrderMark());
    // From then on it stays UTF-8.
    QVERIFY(file.saveAs(path, edited + u"\u00E9"_s));
    QCOMPARE(readAll(path),
        QByteArray("\xEF\xBB\xBF"
                   "caf\xC3\xA9\r\n\xE2\x86\x92\xC3\xA9"));
}

void TestEditCore::encodings_showTheirCharacters_data()
{
    addEncodingFiles();
}

// The rows are shared with the next test, and this one uses only the bytes and the text they
// should show. Saving over the same path checks the way back as well.
void TestEditCore::encodings_showTheirCharacters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    QVERIFY(writeBytes(path, bytes));
    HtmlDocumentFile file;
    QString text;
    QVERIFY(file.load(path, text));
    QCOMPARE(text, shown);
    // Unedited, it goes back as it came.
    QVERIFY(file.saveAs(path, text));
    QCOMPARE(readAll(path), bytes);
}

void TestEditCore::encodings_keepTheirBytesWhenEdited_data()
{
    addEncodingFiles();
}

// The expected columns are of two kinds: insideBytes holds only what is added to the end of the
// file, while outsideBytes is the whole file, since choosing UTF-8 can change bytes from the start
// on.
void TestEditCore::encodings_keepTheirBytesWhenEdited()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, inside);
    QFETCH(QByteArray, insideBytes);
    QFETCH(QString, outside);
    QFETCH(bool, asks);
    QFETCH(QByteArray, outsideBytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    const QString copy = dir.filePath(u"copy.htm"_s);
    QVERIFY(writeBytes(path, bytes));
    HtmlDocumentFile file;
    QString text;
    QVERIFY(file.load(path, text));
    const HtmlDocumentFile::Encoding encoding = file.encoding();

    // A character the encoding holds is written in it.
    QVERIFY(file.canEncode(text + inside));
    // This save goes to a copy so that the first file keeps its bytes for the second half. It
    // moves the document to the copy's path, but the encoding stays, and the next save names its
    // path itself.
    QVERIFY2(file.saveAs(copy, text + inside), qPrintable(file.errorString()));
    QCOMPARE(readAll(copy), bytes + insideBytes);
    QCOMPARE(file.encoding(), encoding);

    // One it lacks is refused until UTF-8 is chosen.
    QString edited = text + outside;
    // The column asks is true where the encoding lacks the character, so that the user has to
    // choose. Where it is false the plain save further down must succeed.
    QCOMPARE(!file.canEncode(edited), asks);
    if (asks) {
        QVERIFY(!file.saveAs(path, edited));
        QCOMPARE(readAll(path), bytes);
        QVERIFY2(file.saveAsUtf8(path, edited), qPrintable(file.errorString()));
        QCOMPARE(file.encoding(), HtmlDocumentFile::Encoding::Utf8);
        // The declaration in the document changed with the file.
        QString expected = outsideBytes.startsWith("\xEF\xBB\xBF")
            ? QString::fromUtf8(outsideBytes.sliced(3))
            : QString::fromUtf8(outsideBytes);
        // The byte order mark is cut off the expected bytes first, as it belongs to the file and
        // not to the text in the editor.
        QCOMPARE(edited, expected);
    } else {
        QVERIFY2(file.saveAs(path, edited), qPrintable(file.errorString()));
    }
    QCOMPARE(readAll(path), outsideBytes);
}

// These are things that open without being a page. Reading a pipe waits for a writer, and
// /dev/zero never comes to an end, so they have to be told apart before their content is read.
void TestEditCore::loadNotARegularFile_refusesAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("named pipe") << u"fifo"_s << u"It is a named pipe (FIFO), not a regular file."_s;
    QTest::newRow("link to a named pipe")
        << u"link"_s << u"It is a named pipe (FIFO), not a regular file."_s;
    QTest::newRow("device that never ends: /dev/zero")
        << u"/dev/zero"_s << u"It is a device, not a regular file."_s;
    QTest::newRow("folder") << u"folder"_s << u"It is a folder, not a file."_s;
    // One byte over the limit is the smallest size that must be refused. It still rounds to 64.0
    // MiB, so the exact count in the message shows what is wrong. That count is grouped by the
    // locale, and the expected text has to use the same one.
    const qint64 size = HtmlDocumentFile::maxFileSize + 1;
    QTest::newRow("oversized file")
        << u"huge"_s
        << u"It is 64.0 MiB (%1 bytes); files up to 64 MiB can be opened."_s.arg(
               QLocale().toString(size));
}

// Nothing writes to the pipe here, so a load that waited on it would hang the test instead of
// failing it. All kinds are created for each row, and kind only picks the one to load.
void TestEditCore::loadNotARegularFile_refusesAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString good = dir.filePath(u"good.htm"_s);
    QVERIFY(writeBytes(good, "x\ny\n"));
    const QString fifo = dir.filePath(u"fifo"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QVERIFY(QFile::link(fifo, dir.filePath(u"link"_s)));
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    // Sparse: the size costs no room.
    QFile huge(dir.filePath(u"huge"_s));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(HtmlDocumentFile::maxFileSize + 1));
    huge.close();

    HtmlDocumentFile file;
    QString text;
    QVERIFY(file.load(good, text));
    QSignalSpy pathSpy(&file, &HtmlDocumentFile::filePathChanged);
    QString failedText = u"untouched"_s;
    // A kind that starts with a slash is a path outside the temporary folder and is used as it is;
    // the others are names inside it.
    QVERIFY(!file.load(kind.startsWith(u'/') ? kind : dir.filePath(kind), failedText));
    QCOMPARE(file.errorString(), message);
    QCOMPARE(failedText, u"untouched"_s);
    QCOMPARE(file.filePath(), good);
    QCOMPARE(pathSpy.count(), 0);
}

void TestEditCore::saveOntoNotARegularFile_leavesItAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("named pipe") << u"fifo"_s << u"It is a named pipe (FIFO), not a regular file."_s;
    QTest::newRow("link to a named pipe")
        << u"link"_s << u"It is a named pipe (FIFO), not a regular file."_s;
    QTest::newRow("folder") << u"folder"_s << u"It is a folder, not a file."_s;
}

// A save that replaced the pipe or the link by a regular file would seem to succeed, so the test
// checks both the error and that each is still what it was.
void TestEditCore::saveOntoNotARegularFile_leavesItAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"fifo"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QVERIFY(QFile::link(fifo, dir.filePath(u"link"_s)));
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    // QDir leaves out pipes and other special files unless System is given, so without that flag
    // their loss would not show in the list.
    const QStringList before
        = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

    HtmlDocumentFile file;
    file.startUntitled();
    QVERIFY(!file.saveAs(dir.filePath(kind), u"<html>"_s));
    QCOMPARE(file.errorString(), message);
    // The preview file is not followed through a link (see writeLines_replacesALinkNeverItsTarget).
    if (kind != u"link") {
        QVERIFY(!file.writeLines(dir.filePath(kind), u"<html>"_s));
        QCOMPARE(file.errorString(), message);
    }
    QCOMPARE(file.filePath(), QString());
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    // The list compares only names, so this makes sure that the name still belongs to a pipe.
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    QVERIFY(QFileInfo(dir.filePath(u"link"_s)).isSymLink());
}

// A save by temporary file needs a folder that takes new files, a free inode and room for the new
// text. Where no temporary file can be made, an existing page is written in place, and then only
// the room beyond the old page counts. The rows combine these limits, and saved tells whether the
// new text must arrive; otherwise the old page must stay complete.
void TestEditCore::saveOnSmallFileSystem_keepsOldFile_data()
{
    QTest::addColumn<bool>("fillBlocks");
    QTest::addColumn<bool>("fillInodes");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("newSize");
    QTest::addColumn<bool>("saved");

    // One byte more than the whole file system of 1 MiB holds, so this text cannot fit, however it
    // is written.
    const int larger = 1024 * 1024 + 1;
    QTest::newRow("writable folder: new text larger than the disk")
        << false << false << false << false << larger << false;
    // Although 1000 bytes would fit into the old page's own room, this save must fail: the folder
    // takes a temporary file, and when that cannot be filled the old page is left alone.
    QTest::newRow("writable folder: full disk") << true << false << false << false << 1000 << false;
    QTest::newRow("read-only folder: new text larger than the free room")
        << false << false << true << false << larger << false;
    // The old page has 300,055 bytes, so writing 400,000 in place needs about 100,000 more, which
    // a full disk does not have. This has to be noticed before the old text is destroyed.
    QTest::newRow("read-only folder: full disk")
        << true << false << true << false << 400000 << false;
    // The shorter text needs no new room, because 1000 bytes fit into what the old page already
    // takes up.
    QTest::newRow("read-only folder: full disk, shorter text written in place")
        << true << false << true << false << 1000 << true;
    QTest::newRow("read-only folder: room enough, written in place")
        << false << false << true << false << 400000 << true;
    QTest::newRow("no inode for a temporary file, full disk")
        << true << true << false << false << 400000 << false;
    // Writing in place needs no new inode, and about 748,000 bytes are free beside the old page,
    // so 400,000 fit.
    QTest::newRow("no inode for a temporary file: written in place")
        << false << true << false << false << 400000 << true;
    QTest::newRow("editor preview file: read-only folder, full disk")
        << true << false << true << true << 400000 << false;
}

// The work is done in a function that is run on the small file system and returns an empty text
// for success or else the reason for the failure. QVERIFY and QCOMPARE are not used inside it,
// since they leave by a plain return, which does not suit a function with a result.
void TestEditCore::saveOnSmallFileSystem_keepsOldFile()
{
    QFETCH(bool, fillBlocks);
    QFETCH(bool, fillInodes);
    QFETCH(bool, readOnlyFolder);
    QFETCH(bool, preview);
    QFETCH(int, newSize);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"small"_s);
    QVERIFY(QDir(dir.path()).mkdir(u"small"_s));
    // The page of the report: 300,055 bytes, on a file system of 1 MiB.
    QByteArray old;
    for (int i = 0; old.size() < 300055; ++i)
        old += "<p>line " + QByteArray::number(i) + " of the old page</p>\r\n";
    old.truncate(300055);
    // The letter n is a single byte in UTF-8, so newSize is also the size of the file.
    const QString newText = QString(newSize, u'n');
    // writeLines() gives the last line its CR LF. saveAs() does not, as the page was loaded from a
    // file and is not a new document.
    const QByteArray newBytes = preview ? newText.toUtf8() + "\r\n" : newText.toUtf8();

    const SmallFileSystem::Result result
        = SmallFileSystem::run(folder, "size=1m,nr_inodes=64", [&]() -> QByteArray {
              const QString page = QDir(folder).filePath(preview ? u"tmp.tmp"_s : u"page.htm"_s);
              if (!writeBytes(page, old))
                  return "cannot write the old page";
              HtmlDocumentFile file;
              QString text;
              if (!file.load(page, text))
                  return "cannot read the old page: " + file.errorString().toUtf8();
              // The order of the steps matters: the page is written and loaded while there is
              // still room, and the disk is filled while the folder still takes new files. Only
              // then is the folder closed.
              if (fillBlocks && !SmallFileSystem::fillBlocks(folder))
                  return "cannot fill the disk";
              if (fillInodes && !SmallFileSystem::fillInodes(folder))
                  return "cannot use up the inodes";
              if (readOnlyFolder) {
                  // The mode alone is not enough, because a privileged process may write in spite
                  // of it. The override is therefore given up, and the probe after it makes sure
                  // that the folder really refuses new files.
                  if (::chmod(QFile::encodeName(folder).constData(), 0555) != 0
                      || !SmallFileSystem::dropPermissionOverride())
                      return "cannot make the folder read-only";
                  if (QFile(QDir(folder).filePath(u"probe"_s)).open(QIODevice::WriteOnly))
                      return "the read-only folder takes new files";
              }
              // Taken after the filling, so files made to use up the space count as known and only
              // leftovers of the save would differ.
              const QStringList before = QDir(folder).entryList(QDir::Files);

              const bool written
                  = preview ? file.writeLines(page, newText) : file.saveAs(page, newText);
              if (written != saved)
                  return "written: " + QByteArray::number(written) + ", "
                      + file.errorString().toUtf8();
              if (!saved && file.errorString() != u"No space left on device"_s)
                  return "error: " + file.errorString().toUtf8();
              const QByteArray now = readAll(page);
              if (now != (saved ? newBytes : old))
                  return "the page holds " + QByteArray::number(now.size()) + " bytes";
              if (QDir(folder).entryList(QDir::Files) != before)
                  return "files left behind: "
                      + QDir(folder).entryList(QDir::Files).join(u' ').toUtf8();
              return QByteArray();
          });
    // Being unable to mount is a matter of the machine and not of the code under test, so it skips
    // the row; any other bad outcome fails with the message from the function.
    if (result.outcome == SmallFileSystem::Outcome::Unavailable)
        QSKIP(qPrintable(u"No file system of its own can be mounted here: "_s
            + QString::fromUtf8(result.message)));
    QVERIFY2(result.outcome == SmallFileSystem::Outcome::Passed, result.message.constData());
}

// The expected bytes come from toLocal8Bit(), so the test follows the locale of the machine it
// runs on instead of assuming UTF-8.
void TestEditCore::untitled_writesSystemEncoding()
{
    HtmlDocumentFile file;
    file.startUntitled();
    QCOMPARE(file.encoding(), HtmlDocumentFile::Encoding::System);
    QCOMPARE(file.filePath(), QString());
    QCOMPARE(file.encode(u"<p>\u00E9</p>\r\n"_s), QString(u"<p>\u00E9</p>\r\n"_s).toLocal8Bit());
}

// In a document that did not come from a file, breaks of all three kinds are written as CR LF and
// a last line without a break gets one. A text that already ends in a break gets no second one.
void TestEditCore::saveNewDocument_endsEveryLineWithCrLf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("template: last line gets its break")
        << u"<html>\r\n<body >\r\n</html>"_s << QByteArray("<html>\r\n<body >\r\n</html>\r\n");
    QTest::newRow("typed break at the end stays one")
        << u"a\r\nb\r\n"_s << QByteArray("a\r\nb\r\n");
    QTest::newRow("pasted LF and CR become CR LF") << u"a\nb\rc"_s << QByteArray("a\r\nb\r\nc\r\n");
}

// Whether a document is new depends on where its text came from and not on whether it has a path.
// It stays new after two saves, and only load() ends that.
void TestEditCore::saveNewDocument_endsEveryLineWithCrLf()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"new.htm"_s);
    HtmlDocumentFile file;
    file.startUntitled();
    QVERIFY(file.isNewDocument());
    QVERIFY(file.saveAs(path, text));
    QCOMPARE(readAll(path), bytes);
    // Saving gives it a file, but it stays a new document for the next save.
    QCOMPARE(file.filePath(), path);
    QVERIFY(file.isNewDocument());
    QVERIFY(file.saveAs(path, text));
    QCOMPARE(readAll(path), bytes);

    // Read back from that file it is written as it came.
    QString read;
    QVERIFY(file.load(path, read));
    QVERIFY(!file.isNewDocument());
    // The added x has no break after it and none is written, which shows that the rule for new
    // documents no longer applies.
    QVERIFY(file.saveAs(path, read + u"x"_s));
    QCOMPARE(readAll(path), bytes + "x");
}

// A temporary file put in the page's place is a new inode: it would belong to whoever saves, and a
// second hard link would go on naming the old content. These rows hold the cases where that would
// show.
void TestEditCore::save_keepsEveryNameOwnerAndGroup_data()
{
    QTest::addColumn<bool>("secondName");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");

    const uint self = ::geteuid();
    const uint ownGroup = ::getegid();
    QTest::newRow("a second hard link") << true << self << ownGroup;
    // Root may save any file; the file stays its owner's.
    QTest::newRow("another owner") << false << 65534u << ownGroup;
    QTest::newRow("another owner and group") << false << 65534u << 65534u;
    QTest::newRow("another group") << false << self << 65534u;
}

// The file's identity is recorded before the save and compared afterwards, together with the
// content under both names.
void TestEditCore::save_keepsEveryNameOwnerAndGroup()
{
    QFETCH(bool, secondName);
    QFETCH(uint, owner);
    QFETCH(uint, group);
    // Giving a file to another owner or group needs root here, so those rows are skipped for other
    // users; the hard link row runs for everyone.
    if ((owner != ::geteuid() || group != ::getegid()) && ::geteuid() != 0)
        QSKIP("Only root can give a file to another owner or group");

    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    const QString other = dir.filePath(u"other name.htm"_s);
    QVERIFY(writeBytes(path, "old\r\n"));
    const QByteArray name = QFile::encodeName(path);
    if (secondName)
        QCOMPARE(::link(name.constData(), QFile::encodeName(other).constData()), 0);
    QCOMPARE(::chown(name.constData(), owner, group), 0);
    // The write bit for the group is there on purpose: with the common umask of 022 a newly
    // created file would come out as 0644, and the difference would be seen.
    QCOMPARE(::chmod(name.constData(), 0664), 0);
    struct stat before = {};
    QCOMPARE(::stat(name.constData(), &before), 0);

    HtmlDocumentFile file;
    QString text;
    QVERIFY(file.load(path, text));
    QVERIFY2(file.saveAs(path, u"new\r\n"_s), qPrintable(file.errorString()));
    QCOMPARE(readAll(path), QByteArray("new\r\n"));
    if (secondName)
        QCOMPARE(readAll(other), QByteArray("new\r\n"));
    struct stat after = {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QCOMPARE(uint(after.st_uid), owner);
    QCOMPARE(uint(after.st_gid), group);
    // The mask keeps the permission bits and leaves out the file type, which st_mode holds as
    // well.
    QCOMPARE(after.st_mode & 07777, mode_t(0664));
    QCOMPARE(after.st_nlink, before.st_nlink);
    // Hidden is included so that a leftover temporary file whose name starts with a dot is counted
    // too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), secondName ? 2 : 1);
}

// Replacing a file needs write access to its folder only, so the system would not stop a save from
// swapping out a read-only page. The refusal has to come from saveAs() itself.
void TestEditCore::save_refusesReadOnlyFile()
{
    // The folder lets anyone add and rename files, so only the file's own mode stands in the
    // way. Run as root, the author is the user "nobody" for the file system.
    const bool root = ::geteuid() == 0;
    const uid_t author = root ? 65534 : ::geteuid();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    QVERIFY(writeBytes(path, "read-only page\r\n"));
    const QByteArray name = QFile::encodeName(path);
    // A group of -1 tells chown to leave the group as it is.
    QCOMPARE(::chown(name.constData(), author, gid_t(-1)), 0);
    QCOMPARE(::chmod(name.constData(), 0444), 0);
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    struct stat before = {};
    QCOMPARE(::stat(name.constData(), &before), 0);

    HtmlDocumentFile file;
    QString text;
    QVERIFY(file.load(path, text));
    // The page was written and loaded under the normal user; from here on the file system treats
    // this thread as the author. No check that can return early may stand before the switch back,
    // or later tests would go on as that user, so the results are kept in variables first.
    if (root)
        ::setfsuid(author);
    const bool pageReachable = QFile(path).open(QIODevice::ReadOnly);
    const bool saved = pageReachable && file.saveAs(path, u"new\r\n"_s);
    if (root)
        ::setfsuid(0);
    if (!pageReachable)
        QSKIP("The temporary folder lies where the user nobody cannot reach it");

    QVERIFY(!saved);
    QCOMPARE(file.errorString(), u"Permission denied (the file is read-only)"_s);
    QCOMPARE(readAll(path), QByteArray("read-only page\r\n"));
    struct stat after = {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    // The same inode number shows that the file was not replaced by another one with the same
    // content.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode & 07777, mode_t(0444));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"page.htm"_s });
}

// Writing through such a link would create a file at a place the user did not name. The save fails
// instead, and neither the link nor the missing target is touched.
void TestEditCore::save_linkToNothing_isAnError()
{
    QTemporaryDir dir;
    const QString link = dir.filePath(u"link.htm"_s);
    const QString gone = dir.filePath(u"gone.htm"_s);
    QVERIFY(QFile::link(gone, link));

    HtmlDocumentFile file;
    file.startUntitled();
    QVERIFY(!file.saveAs(link, u"<html>"_s));
    QCOMPARE(file.errorString(),
        u"It is a link to %1, which does not exist."_s.arg(QDir::toNativeSeparators(gone)));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(!QFile::exists(gone));
    QCOMPARE(file.filePath(), QString());
}

void TestEditCore::saveAs_linkPutThereAfterChoosing_isNotFollowed_data()
{
    QTest::addColumn<bool>("existed");
    QTest::newRow("a new name") << false;
    QTest::newRow("an existing page") << true;
}

// The third argument of saveAs() is the file that the path stood for when the user chose it. If
// the path leads elsewhere by the time of the save, the save is refused and names the place it
// would have hit.
void TestEditCore::saveAs_linkPutThereAfterChoosing_isNotFollowed()
{
    QFETCH(bool, existed);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    const QString elsewhere = dir.filePath(u"elsewhere.htm"_s);
    QVERIFY(writeBytes(elsewhere, "someone else's\r\n"));
    if (existed)
        QVERIFY(writeBytes(path, "old\r\n"));
    const QString chosen = LocalFile::resolve(path);
    // For a path that is no link, resolve() gives just the absolute path, whether or not the file
    // exists.
    QCOMPARE(chosen, QFileInfo(path).absoluteFilePath());

    // The old page has to go first, since a link cannot be made under a name in use. In the row
    // without a page remove() fails, and that is accepted.
    QVERIFY(QFile::remove(path) || !existed);
    QVERIFY(QFile::link(elsewhere, path));
    HtmlDocumentFile file;
    file.startUntitled();
    QVERIFY(!file.saveAs(path, u"new"_s, chosen));
    QVERIFY2(file.errorString().contains(QDir::toNativeSeparators(elsewhere)),
        qPrintable(file.errorString()));
    QCOMPARE(readAll(elsewhere), QByteArray("someone else's\r\n"));
    QVERIFY(QFileInfo(path).isSymLink());

    // A link that was there when it was chosen is followed, as always.
    QVERIFY(file.saveAs(path, u"new"_s, LocalFile::resolve(path)));
    QCOMPARE(readAll(elsewhere), QByteArray("new\r\n"));
    QVERIFY(QFileInfo(path).isSymLink());
}

// The preview is treated differently from a page: saveAs() writes through a link, while
// writeLines() puts a regular file in the link's place. After that the file counts as the
// program's own.
void TestEditCore::writeLines_replacesALinkNeverItsTarget()
{
    QTemporaryDir dir;
    const QString preview = dir.filePath(u"tmp.tmp"_s);
    const QString target = dir.filePath(u"target.htm"_s);
    QVERIFY(writeBytes(target, "the target\r\n"));
    QVERIFY(QFile::link(target, preview));

    HtmlDocumentFile file;
    file.startUntitled();
    QVERIFY(file.isForeignFile(preview));
    QVERIFY2(file.writeLines(preview, u"<html>"_s), qPrintable(file.errorString()));
    QVERIFY(!QFileInfo(preview).isSymLink());
    QCOMPARE(readAll(preview), QByteArray("<html>\r\n"));
    QCOMPARE(readAll(target), QByteArray("the target\r\n"));
    QVERIFY(!file.isForeignFile(preview));
}

// A file is foreign when it may hold someone's work, so that the caller can ask before it is
// overwritten. A name with nothing under it is not foreign, and neither is a preview this program
// wrote.
void TestEditCore::isForeignFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("foreign");
    QTest::newRow("nothing there") << u"none"_s << false;
    QTest::newRow("written here") << u"ours"_s << false;
    QTest::newRow("written by another run") << u"earlier run"_s << false;
    QTest::newRow("the author's own file") << u"author"_s << true;
    QTest::newRow("our file, then rewritten by someone else") << u"swapped"_s << true;
    QTest::newRow("a link to our own file") << u"link"_s << true;
    // Never replaced, but not asked about: the write says why.
    QTest::newRow("a folder") << u"folder"_s << false;
}

// The kind chooses what is put at the preview path; "none" has no branch and leaves it empty.
void TestEditCore::isForeignFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, foreign);
    QTemporaryDir dir;
    const QString preview = dir.filePath(u"tmp.tmp"_s);
    HtmlDocumentFile file;
    file.startUntitled();
    if (kind == u"ours") {
        QVERIFY(file.writeLines(preview, u"a"_s));
    } else if (kind == u"earlier run") {
        // A second document object stands for the other run, so the first one has no memory of
        // having written the file. It can know it only by the mark kept in an extended attribute,
        // and where the file system drops that, the row is skipped.
        HtmlDocumentFile earlier;
        earlier.startUntitled();
        QVERIFY(earlier.writeLines(preview, u"a"_s));
        if (!LocalFile::isMarked(preview, "user.tarnix-quendrel.preview"))
            QSKIP("This file system keeps no extended attributes");
    } else if (kind == u"author") {
        QVERIFY(writeBytes(preview, "mine"));
    } else if (kind == u"swapped") {
        QVERIFY(file.writeLines(preview, u"a"_s));
        // The file is removed first so that the next one is a new file without the mark. Having
        // once written to this path must not be enough to call it ours.
        QVERIFY(QFile::remove(preview));
        QVERIFY(writeBytes(preview, "mine"));
    } else if (kind == u"link") {
        const QString ours = dir.filePath(u"ours.tmp"_s);
        QVERIFY(file.writeLines(ours, u"a"_s));
        QVERIFY(QFile::link(ours, preview));
    } else if (kind == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(u"tmp.tmp"_s));
    }
    QCOMPARE(file.isForeignFile(preview), foreign);
}

void TestEditCore::save_keepsPermissionsAndLinks()
{
    // The new file that takes the old one's place takes its permissions, and a link to the
    // page stays a link: the file it names is the one replaced.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    const QString link = dir.filePath(u"link.htm"_s);
    QVERIFY(writeBytes(path, "old\r\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(QFile::link(path, link));

    HtmlDocumentFile file;
    QString text;
    QVERIFY(file.load(link, text));
    // Both the load and the save go through the link, so the page's own path is not given to the
    // document at all.
    QVERIFY(file.saveAs(link, u"new\r\n"_s));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(path), QByteArray("new\r\n"));
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    // Read and write for the owner and read for the group make 0640.
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList { u"link.htm"_s, u"page.htm"_s }));
}

// When the folder refuses a temporary file, an existing page that the author may write is
// overwritten where it stands. The new text is shorter than the old, so the rest of the old page
// has to be cut off as well.
void TestEditCore::saveInFolderWithoutWriteAccess_writesExistingFileInPlace()
{
    // The folder lets nobody but its owner add files, so no temporary file can be made there;
    // the page itself belongs to the author. Run as root, the author is played by the user
    // "nobody" for the file system (root would be let in everywhere).
    const bool root = ::geteuid() == 0;
    const uid_t author = root ? 65534 : ::geteuid();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    QVERIFY(writeBytes(path, "an older and longer page\r\n"));
    HtmlDocumentFile file;
    QString text;
    QVERIFY(file.load(path, text));
    QVERIFY(::chown(QFile::encodeName(path).constData(), author, gid_t(-1)) == 0);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    const QFile::Permissions openFolder = QFile::permissions(dir.path());
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Run as root, the folder belongs to root and may keep its owner's write bit, because the
    // author then falls under the others, who may only read and enter. Otherwise the author owns
    // the folder, and the write bit must go.
    QVERIFY(QFile::setPermissions(dir.path(), root ? readOnly | QFile::WriteOwner : readOnly));
    if (root)
        ::setfsuid(author);
    const bool pageReachable = QFile(path).open(QIODevice::ReadOnly);
    // Opening for writing would create the file, so a failure proves that the folder is closed to
    // new files. Without this check the test could pass by way of a temporary file.
    const bool tempFileRefused = !QFile(dir.filePath(u"probe"_s)).open(QIODevice::WriteOnly);
    const bool saved = pageReachable && file.saveAs(path, u"new page\r\n"_s);
    if (root)
        ::setfsuid(0);
    // The folder is opened again before the checks, which can return early: the temporary folder
    // can only be cleared away when its entries may be removed.
    QFile::setPermissions(dir.path(), openFolder);

    if (!pageReachable)
        QSKIP("The temporary folder lies where the user nobody cannot reach it");
    QVERIFY(tempFileRefused);
    QVERIFY2(saved, qPrintable(file.errorString()));
    QCOMPARE(readAll(path), QByteArray("new page\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { u"page.htm"_s });
}

// The same line rules as for a new document, with one more case: an empty text gives an empty file
// and not a single break.
void TestEditCore::writeLines_endsEveryLineWithCrLf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF lines stay") << u"a\r\nb\r\n"_s << QByteArray("a\r\nb\r\n");
    QTest::newRow("LF and CR become CR LF") << u"a\nb\rc"_s << QByteArray("a\r\nb\r\nc\r\n");
    QTest::newRow("last line gets its break") << u"a"_s << QByteArray("a\r\n");
    QTest::newRow("empty document") << QString() << QByteArray();
}

// The old file was not written by writeLines() and is replaced all the same: asking about foreign
// files is left to the caller. Its longer text also shows that nothing of it remains.
void TestEditCore::writeLines_endsEveryLineWithCrLf()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tmp.tmp"_s);
    QVERIFY(writeBytes(path, "an older, longer preview"));
    HtmlDocumentFile file;
    file.startUntitled();
    QVERIFY(file.writeLines(path, text));
    QCOMPARE(readAll(path), bytes);
    // The preview is no save: the document keeps its own (here: no) file.
    QCOMPARE(file.filePath(), QString());
}

// The tests run on a QCoreApplication, so they need no display. The moc file has to be included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEditCore)
#include "tst_editcore.moc"
