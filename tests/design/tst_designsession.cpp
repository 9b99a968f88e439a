// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlinkerEffect.h"
#include "ColorInput.h"
#include "ColorRowDefinition.h"
#include "DesignSession.h"
#include "FaderEffect.h"
#include "FakePages.h"
#include "ModernScrollbarCode.h"
#include "ScrollbarCssStyles.h"
#include "StyleDocument.h"

#include <array>
#include <memory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs a design session on colour inputs and pages that have no widgets, and checks what comes
// out: the classic code in the document's head and body, the modern code beside it, and the
// warnings. A fresh session is built, given its inputs and started before a test; the test then
// sets colours or fields, runs a generator or sends a page event, and reads the result back from
// the session. The session and the tests hold the same input objects, so a colour set through
// m_byMode is what the next run reads. Setting a colour does not write code by itself: a run has
// to follow. The metatype lets Generator be a column of the data tables.
Q_DECLARE_METATYPE(Generator)

namespace {

// The colour values each row sets, distinct within a mode so that inputs taken in the wrong
// order show in the code.
const QList<TColor> flatColors { clRed, clSilver, clWhite, clBlack };
// The order counts: the last entry, maroon, is expected back as scrollbar-darkshadow-color:800000,
// and entry 2 is the 3D-light colour in the draft test.
const QList<TColor> advancedColors { clSilver, clGray, clBlack, clWhite, clYellow, clNavy,
    clMaroon };

// The head a mode's generator writes for these inputs, run directly on a document of its own.
QString generatedHead(Generator generator, const QList<TColor> &colors)
{
    // Declared before the document so that it is destroyed after it: the document works in this
    // folder.
    QTemporaryDir folder;
    StyleDocument document(folder.path());
    // Empty for the script modes, whose values are set in their own branches. For the others at()
    // throws when a colour is missing instead of reading past the end.
    std::vector<ColorValueInput> inputs(colors.begin(), colors.end());
    // PreviewColors has no branch, as its code goes into the body tag; asked for it, this function
    // would return the head of a document no generator has written to.
    if (generator == Generator::Standard3D) {
        ScrollbarCssStyles::standard3DGenerate(document, inputs.at(0));
    } else if (generator == Generator::FlatStyle) {
        ScrollbarCssStyles::flatStyleGenerate(
            document, { inputs.at(0), inputs.at(1), inputs.at(2), inputs.at(3) });
    } else if (generator == Generator::Advanced3D) {
        ScrollbarCssStyles::advanced3DGenerate(document,
            { inputs.at(0), inputs.at(1), inputs.at(2), inputs.at(3), inputs.at(4), inputs.at(5),
                inputs.at(6) });
    } else if (generator == Generator::Fader) {
        // The preset reaches the document through the page: applyPreset() is given no document,
        // yet the head read at the end has to hold the Fader's script.
        FakeFaderPage page(document);
        FaderEffect::applyPreset(page, FaderEffect::presets[0]);
    } else if (generator == Generator::Blinker) {
        // Interval and colours must stay equal to those in setScriptFields(), and the preset above
        // to the one used there, or the run test compares two different designs.
        FakeBlinkerPage page;
        page.interval = u"100"_s;
        page.colors[0] = ColorValueInput(clBlack);
        page.colors[1] = ColorValueInput(clWhite);
        BlinkerEffect::generate(document, page);
    }
    // Head alone: the body tag that a script mode also writes is checked in the tests of the
    // modern document.
    return document.head().text();
}

} // namespace

// The design session without a window: the table of modes run against inputs without widgets.
class TestDesignSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no row sees the
    // code or options another one left.
    void init();
    void cleanup();

    void run_writesWhatEachModeGenerates_data();
    void run_writesWhatEachModeGenerates();
    void modernCode_followsTheLastCodeGenerator();
    void codeIsCurrent_data();
    void codeIsCurrent();
    void pageEvents_runTheModesTheirPagesRun_data();
    void pageEvents_runTheModesTheirPagesRun();
    void modernDocument_replacesOnlyTheScriptsBodyTag_data();
    void modernDocument_replacesOnlyTheScriptsBodyTag();
    void liveDraft_showsAColourWithoutCommitting_data();
    void liveDraft_showsAColourWithoutCommitting();
    void faderStartAndBlinkerCount_makeTheirModeCurrent();
    void detachedInputs_runNothing();
    void modernOptions_changeTheModernCodeOnly();
    void modernOptions_refuseASelectorThatCannotBeWritten();
    void firefoxTrackOffer_oneClickMakesThePairReadable_data();
    void firefoxTrackOffer_oneClickMakesThePairReadable();
    void editScheme_keepsTheOtherSetForTheDarkRules();
    void modernFiles_andSummary();

private:
    // Sets the mode's colour inputs, in the order its generator takes them.
    void setColors(Generator generator, const QList<TColor> &colors);
    // Gives the script pages the values the rows of the run test use.
    void setScriptFields();
    // Read from the document at each call, so a text kept from before a step can be compared with
    // the one after it.
    QString head() const { return m_session->document().head().text(); }
    QString body() const { return m_session->document().body().text(); }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // pages go before the session and the session before its folder, as in cleanup().
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<DesignSession> m_session;
    std::unique_ptr<FakeFaderPage> m_fader;
    std::unique_ptr<FakeBlinkerPage> m_blinker;
    // The colour inputs of every mode but the Blinker, whose inputs are its page's slots.
    std::array<ColorValueInput, colorRowTable.size()> m_colors;
    // Indexed by the Generator value, then by the row's place within its mode. The pointers lead
    // into m_colors or into the Blinker page's slots, so they are good only until that page is
    // replaced.
    std::array<std::vector<ColorInput *>, DesignMode::count> m_byMode;
};

// The steps build on each other: the session needs the folder, the Fader page needs the session's
// document, and start() comes once all inputs are known to the session.
void TestDesignSession::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_session = std::make_unique<DesignSession>(m_folder->path());
    m_fader = std::make_unique<FakeFaderPage>(m_session->document());
    m_blinker = std::make_unique<FakeBlinkerPage>();
    // The same test object serves all tests. Without this, Standard 3D's single input would be
    // listed twice in the second test, one colour would no longer match the size, and setColors()
    // would fail.
    m_byMode = {};
    // As the window does: every row of the table, the Blinker's rows being its page's slots.
    int slot = 0;
    // Table order decides which colour means what: the inputs are registered in it, and
    // setColors() hands out its list in the same order.
    for (std::size_t i = 0; i < colorRowTable.size(); ++i) {
        const ColorRowDefinition &row = colorRowTable.at(i);
        ColorInput *input = nullptr;
        if (row.generator == Generator::Blinker) {
            // Counts Blinker rows only, so the first of them takes slot 0 wherever it stands in
            // the table. More rows than slots would make at() throw.
            input = &m_blinker->colors.at(std::size_t(slot++));
        } else {
            // Starts from the table's initial colour, which tests that run a mode without setting
            // colours rely on, such as gray for Standard 3D. The entries at Blinker rows stay
            // unused.
            m_colors.at(i) = ColorValueInput(row.initial);
            input = &m_colors.at(i);
        }
        // The session and m_byMode get the same object. That is also what lets a test ask for the
        // live draft of an input it picks from m_byMode.
        m_session->addColorInput(row.generator, *input);
        m_byMode.at(std::size_t(row.generator)).push_back(input);
    }
    m_session->setFaderInputs(*m_fader);
    m_session->setBlinkerInputs(*m_blinker);
    // Leaves the head as an empty <head></head> and the modern code empty until a generator runs.
    m_session->start();
}

void TestDesignSession::cleanup()
{
    // The Fader page was made on the session's document, so it goes while that document still
    // exists.
    m_fader.reset();
    m_blinker.reset();
    m_session.reset();
    m_folder.reset();
}

void TestDesignSession::setColors(Generator generator, const QList<TColor> &colors)
{
    const std::vector<ColorInput *> &inputs = m_byMode.at(std::size_t(generator));
    // On a mismatch QCOMPARE returns from this helper before a colour is set; the test that called
    // it is marked as failed but runs on.
    QCOMPARE(std::size_t(colors.size()), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i)
        static_cast<ColorValueInput *>(inputs.at(i))->setColorValue(colors.at(qsizetype(i)));
}

// Changes only the fields of the two script pages; the inputs in m_colors keep their colours.
void TestDesignSession::setScriptFields()
{
    // The Default Blue preset; a Blinker flashing black and white ten times a second.
    FaderEffect::applyPreset(*m_fader, FaderEffect::presets[0]);
    m_blinker->interval = u"100"_s;
    // Two colours are enough: the count stays as the page starts it, and the run test expects
    // "const count = 2" from it.
    m_blinker->colors[0] = ColorValueInput(clBlack);
    m_blinker->colors[1] = ColorValueInput(clWhite);
}

// An empty colour list marks a script mode, whose values come from setScriptFields(). The warnings
// are given by how they begin, in the order the session lists them, so a changed order fails as
// well.
void TestDesignSession::run_writesWhatEachModeGenerates_data()
{
    QTest::addColumn<Generator>("generator");
    QTest::addColumn<QList<TColor>>("colors");
    QTest::addColumn<QString>("classicLine");
    QTest::addColumn<QString>("modernLine");
    QTest::addColumn<QStringList>("warningStarts");

    const QString endless = u"The effect runs as long as the page is open"_s;
    const QString firefox = u"Firefox shows only thumb and track"_s;
    const QString everyScroller = u"With \"every scroller\", each step of the effect"_s;
    QTest::newRow("Standard 3D: gray, its checker track too close to the face")
        << Generator::Standard3D << QList<TColor> { clGray }
        << u"              scrollbar-base-color:808080;"_s << u"--scrollbar-face:#808080;"_s
        << QStringList { u"Thumb against track: contrast"_s, firefox };
    // The four colours are face, track, border and arrow as far as the expected lines show:
    // silver, the second, becomes the track C0C0C0, and black, the last, the arrow 000000.
    QTest::newRow("Flat Style: red on a silver track, black arrows")
        << Generator::FlatStyle << flatColors << u"              scrollbar-arrow-color:000000;"_s
        << u"--scrollbar-track:#C0C0C0"_s
        << QStringList { u"Thumb against track: contrast 2.1:1"_s, firefox };
    QTest::newRow("Advanced 3D: seven colours, white arrows on a silver face")
        << Generator::Advanced3D << advancedColors
        << u"              scrollbar-darkshadow-color:800000;"_s
        << u"--scrollbar-darkshadow:#800000;"_s
        << QStringList { u"Thumb against track: contrast 2.1:1"_s,
               u"Arrows against button face: contrast 1.8:1"_s, firefox };
    // The start is a colour written as a decimal number: 2000050 is 0x1E84B2. The range of 70 fits
    // in its blue byte, 178 + 70 = 248, so green and red are not touched by a carry.
    QTest::newRow("Fader: Default Blue, slow enough, but endless")
        << Generator::Fader << QList<TColor> {}
        << u" <script language=\"JavaScript\">var sleeping = 13;var starting=2000050;var peep=70;"_s
        << u"    const start = 2000050, range = 70, step = 1, delay = 13;"_s
        << QStringList { u"Thumb against track: contrast 1.6:1 at its lowest"_s, endless, firefox,
               everyScroller };
    // The two scripts differ on purpose in this row: the classic one keeps the 100 ms entered,
    // while the modern one is expected at 334 ms, just under three changes a second (1000 / 334 =
    // 2.99).
    QTest::newRow("Blinker: black and white every 100 ms")
        << Generator::Blinker << QList<TColor> {} << u"timer=setTimeout('blinker()', 100);"_s
        << u"    const count = 2, interval = 334;"_s
        << QStringList { u"Thumb against track: contrast 1.0:1 at its lowest"_s,
               u"Colours 1 and 2 flash: every 100 ms"_s, endless, firefox, everyScroller };
}

void TestDesignSession::run_writesWhatEachModeGenerates()
{
    QFETCH(Generator, generator);
    QFETCH(QList<TColor>, colors);
    QFETCH(QString, classicLine);
    QFETCH(QString, modernLine);
    QFETCH(QStringList, warningStarts);

    if (colors.isEmpty())
        setScriptFields();
    else
        setColors(generator, colors);
    m_session->run(generator);

    // The classic code is the mode's own generator's, for the same inputs.
    QCOMPARE(head(), generatedHead(generator, colors));
    // Checks the text itself as well: the comparison above calls the same generator on both sides
    // and would still hold if that generator wrote something wrong.
    QVERIFY2(head().contains(classicLine), qPrintable(head()));
    // Beside it, the modern code of the same design.
    const QString modern = m_session->modernCode();
    QVERIFY2(modern.contains(modernLine), qPrintable(modern));
    // Holds for the script modes too: their style sheet comes before the script.
    QVERIFY(modern.startsWith(u"<style>"_s));
    // And the checks of that design.
    const QStringList warnings = m_session->designWarnings();
    // Compared before the loop, so that a surplus warning is noticed and a missing one does not
    // lead at() past the end.
    QCOMPARE(warnings.size(), warningStarts.size());
    for (qsizetype i = 0; i < warnings.size(); ++i)
        QVERIFY2(warnings.at(i).startsWith(warningStarts.at(i)), qPrintable(warnings.at(i)));
}

// Runs the modes one after the other on the colours init() left, so each expected value is built
// from the table's initial colours or the pages' initial fields.
void TestDesignSession::modernCode_followsTheLastCodeGenerator()
{
    QVERIFY(m_session->modernCode().isEmpty());
    QVERIFY(m_session->designWarnings().isEmpty());
    m_session->run(Generator::Standard3D);
    QCOMPARE(m_session->modernCode(), ModernScrollbarCode::standard3D(clGray));
    m_session->run(Generator::FlatStyle);
    QCOMPARE(
        m_session->modernCode(), ModernScrollbarCode::flatStyle(clRed, clSilver, clWhite, clWhite));
    m_session->run(Generator::Blinker);
    // All twelve slots are handed over although the count is 2; silver is what the fake page
    // starts them with.
    std::array<TColor, 12> silver;
    silver.fill(clSilver);
    QCOMPARE(m_session->modernCode(), ModernScrollbarCode::blinker(u"2"_s, u"255"_s, silver));
    // Fader fields start at 0: the classic script is written; the modern code is the style
    // sheet alone, as the colour never changes.
    m_session->run(Generator::Fader);
    const QString fader = ModernScrollbarCode::fader(u"0"_s, u"0"_s, u"0"_s, u"0"_s);
    QCOMPARE(m_session->modernCode(), fader);
    QVERIFY(fader.startsWith(u"<style>"_s) && !fader.contains(u"<script>"_s));
    // The preview colours write no code in head: the modern code stays the Fader's.
    m_session->run(Generator::PreviewColors);
    QCOMPARE(m_session->modernCode(), fader);
    QVERIFY(body().startsWith(u"<body bgcolor=FFFFFF text=000000>"_s));
}

// A style sheet mode has its code in the head alone, so it outlasts the preview colours. A script
// mode also needs its onload in the body tag, which the preview colours replace, so its code stops
// being current.
void TestDesignSession::codeIsCurrent_data()
{
    QTest::addColumn<QList<Generator>>("runs");
    QTest::addColumn<Generator>("asked");
    QTest::addColumn<bool>("current");

    QTest::newRow("nothing run yet") << QList<Generator> {} << Generator::Standard3D << false;
    QTest::newRow("style sheet mode, just run")
        << QList<Generator> { Generator::FlatStyle } << Generator::FlatStyle << true;
    QTest::newRow("style sheet mode, preview colours since: its code stands")
        << QList<Generator> { Generator::Advanced3D, Generator::PreviewColors }
        << Generator::Advanced3D << true;
    QTest::newRow("script mode, just run")
        << QList<Generator> { Generator::Blinker } << Generator::Blinker << true;
    QTest::newRow("script mode, preview colours since: its body tag is gone")
        << QList<Generator> { Generator::Fader, Generator::PreviewColors } << Generator::Fader
        << false;
    QTest::newRow("another mode since")
        << QList<Generator> { Generator::Standard3D, Generator::Blinker } << Generator::Standard3D
        << false;
}

void TestDesignSession::codeIsCurrent()
{
    QFETCH(QList<Generator>, runs);
    QFETCH(Generator, asked);
    QFETCH(bool, current);

    // Run in list order; the last one in the list decides what the head or the body tag holds when
    // the question is asked.
    for (Generator generator : runs)
        m_session->run(generator);
    QCOMPARE(m_session->codeIsCurrent(asked), current);

    // Entering the page reruns its generator only when its code is not current: the rerun
    // takes the body tag back from the preview colours.
    const int rebuilds = m_session->document().rebuildCount();
    m_session->pageEntered(asked);
    // An unchanged count means nothing was written again. For Fader followed by preview colours,
    // current is false, so the count has to have moved.
    QCOMPARE(m_session->document().rebuildCount() == rebuilds, current);
    QVERIFY(m_session->codeIsCurrent(asked));
}

// Showing a page and making it the active one are separate events. The Fader reacts to the second
// only, the style sheet modes to the first only, and the Blinker to both.
void TestDesignSession::pageEvents_runTheModesTheirPagesRun_data()
{
    QTest::addColumn<Generator>("generator");
    QTest::addColumn<bool>("runsWhenShown");
    QTest::addColumn<bool>("runsWhenActivated");
    QTest::addColumn<QString>("headStart");

    QTest::newRow("Standard 3D") << Generator::Standard3D << true << false
                                 << u"<head>\r\n   <style>"_s;
    QTest::newRow("Flat Style") << Generator::FlatStyle << true << false
                                << u"<head>\r\n   <style>"_s;
    QTest::newRow("Advanced 3D") << Generator::Advanced3D << true << false
                                 << u"<head>\r\n   <style>"_s;
    QTest::newRow("Fader: no show handler, the active-page rule runs it")
        << Generator::Fader << false << true << u" <head>\r\n <script"_s;
    QTest::newRow("Blinker") << Generator::Blinker << true << true << u" <head>\r\n<script"_s;
}

void TestDesignSession::pageEvents_runTheModesTheirPagesRun()
{
    QFETCH(Generator, generator);
    QFETCH(bool, runsWhenShown);
    QFETCH(bool, runsWhenActivated);
    QFETCH(QString, headStart);

    // After the start, head is empty until a generator runs.
    const QString empty = u"<head></head>"_s;
    QCOMPARE(head(), empty);
    m_session->pageShown(generator);
    QCOMPARE(head().startsWith(headStart), runsWhenShown);
    // Where no run is expected the head must still be the empty one; not starting with headStart
    // would also be true of another mode's code.
    QCOMPARE(head() == empty, !runsWhenShown);

    // Starting again empties the head, so the second event is judged without the code the first
    // may have written.
    m_session->start();
    m_session->pageActivated(generator);
    QCOMPARE(head().startsWith(headStart), runsWhenActivated);
    QCOMPARE(head() == empty, !runsWhenActivated);
}

void TestDesignSession::modernDocument_replacesOnlyTheScriptsBodyTag_data()
{
    QTest::addColumn<QList<Generator>>("runs");
    QTest::addColumn<QString>("classicBodyTag");
    QTest::addColumn<QString>("modernBodyTag");

    QTest::newRow("Fader") << QList<Generator> { Generator::Fader }
                           << u"<body onload=\"fader()\">"_s << u"<body>"_s;
    QTest::newRow("Blinker") << QList<Generator> { Generator::Blinker }
                             << u"<body onload=\"blinker()\">"_s << u"<body>"_s;
    QTest::newRow("preview colours stay")
        << QList<Generator> { Generator::Standard3D, Generator::PreviewColors }
        << u"<body bgcolor=FFFFFF text=000000>"_s << u"<body bgcolor=FFFFFF text=000000>"_s;
}

// Takes the modern page apart and compares all of it, so anything added around the sample content
// shows up here.
void TestDesignSession::modernDocument_replacesOnlyTheScriptsBodyTag()
{
    QFETCH(QList<Generator>, runs);
    QFETCH(QString, classicBodyTag);
    QFETCH(QString, modernBodyTag);

    for (Generator generator : runs)
        m_session->run(generator);
    const QString content = m_session->document().sampleContent().text();
    QVERIFY(!content.isEmpty());
    QCOMPARE(body(), classicBodyTag + content);

    QString page = QString::fromUtf8(m_session->modernDocument());
    // First in the page, an element that scrolls of its own, to show the scope on.
    const QString inner = u"\r\n<pre class=\"inner-scroller\""_s;
    // The inner element has to follow the body tag directly: with "<body>", 6 characters long, it
    // starts 6 places after the tag does.
    QCOMPARE(page.indexOf(inner), page.indexOf(modernBodyTag) + modernBodyTag.size());
    // Cuts the inner element out so that the rest can be compared in one piece. The 8 is the
    // length of "</pre>" and its line end, 6 + 2, which are removed too.
    page.remove(page.indexOf(inner), page.indexOf(u"</pre>\r\n"_s) + 8 - page.indexOf(inner));
    QCOMPARE(page,
        u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Preview</title>\r\n"_s
            + m_session->modernCode() + u"</head>\r\n"_s + modernBodyTag + content
            + u"</body>\r\n</html>\r\n"_s);
    // In the preview colours row both tags are the same text, so looking for the classic one would
    // find the tag that belongs there.
    if (modernBodyTag != classicBodyTag)
        QVERIFY(!page.contains(classicBodyTag));
    QVERIFY(page.contains(u"--scrollbar-face:#"_s));
}

// The number is the input's place within its mode, as in m_byMode. An empty shown text stands for
// a mode that offers no draft.
void TestDesignSession::liveDraft_showsAColourWithoutCommitting_data()
{
    QTest::addColumn<Generator>("generator");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Standard 3D: the overall colour")
        << Generator::Standard3D << 0 << u"scrollbar-base-color:0000FF;"_s;
    QTest::newRow("Flat Style: the border colour, in both of its properties")
        << Generator::FlatStyle << 2 << u"scrollbar-shadow-color:0000FF;"_s;
    QTest::newRow("Advanced 3D: the 3D-light colour")
        << Generator::Advanced3D << 2 << u"scrollbar-3dlight-color:0000FF;"_s;
    QTest::newRow("preview colours: the background")
        << Generator::PreviewColors << 1 << u"<body bgcolor=0000FF text=000000>"_s;
    QTest::newRow("Blinker: a script mode, no draft") << Generator::Blinker << 0 << QString();
}

void TestDesignSession::liveDraft_showsAColourWithoutCommitting()
{
    QFETCH(Generator, generator);
    QFETCH(int, input);
    QFETCH(QString, shown);

    m_session->run(generator);
    const QString committedHead = head();
    const QString committedBody = body();
    const QString committedPreview = m_session->document().previewPage().text();
    // The draft is a function from a colour to a whole document text; it is empty when the input's
    // mode has none.
    const DesignSession::Draft draft
        = m_session->liveDraft(*m_byMode.at(std::size_t(generator)).at(std::size_t(input)));
    if (shown.isEmpty()) {
        QVERIFY(!draft);
        return;
    }
    QVERIFY(draft);
    const QString document = draft(clBlue);
    QVERIFY2(document.contains(shown), qPrintable(document));
    // Makes the check above mean something: the blue line must come from the draft and not have
    // been in the committed preview already.
    QVERIFY(!committedPreview.contains(shown));
    // Nothing is committed: slots, preview and the input itself are as they were.
    QCOMPARE(head(), committedHead);
    QCOMPARE(body(), committedBody);
    QCOMPARE(m_session->document().previewPage().text(), committedPreview);
    QVERIFY(m_byMode.at(std::size_t(generator)).at(std::size_t(input))->colorValue() != clBlue);
}

// Both calls do two things at once: they take over a changed field and run that field's mode, so
// no run() is needed after them.
void TestDesignSession::faderStartAndBlinkerCount_makeTheirModeCurrent()
{
    m_session->run(Generator::Standard3D);
    m_session->pickFaderStartColor(clRed);
    // Red as the Fader's decimal colour number: 0xFF0000.
    QCOMPARE(m_fader->fieldText(FaderField::Start), u"16711680"_s);
    QVERIFY(m_session->codeIsCurrent(Generator::Fader));
    // The other fields are 0: the colour never changes, so the sheet shows it without a script.
    QVERIFY(m_session->modernCode().contains(u"--scrollbar-face:#FF0000;"_s));
    QVERIFY(!m_session->modernCode().contains(u"<script>"_s));

    // The count and the third colour are put in place first, as the session reads the page when it
    // is told of the change.
    m_blinker->count = u"3"_s;
    m_blinker->colors[2] = ColorValueInput(clBlue);
    m_session->blinkerCountChanged();
    QCOMPARE(m_blinker->visibleCount(), 3);
    QVERIFY(m_session->codeIsCurrent(Generator::Blinker));
    QVERIFY(head().contains(u"if (i>3) i=0;"_s));
    QVERIFY(m_session->modernCode().contains(u"const count = 3,"_s));
}

// Each call after the detaching would otherwise write code. The head must stay as it was, while
// the modern code and the warnings, which were there after the run, come back empty.
void TestDesignSession::detachedInputs_runNothing()
{
    m_session->run(Generator::Standard3D);
    const QString before = head();
    m_session->detachInputs();
    setColors(Generator::Standard3D, { clRed });
    m_session->run(Generator::Standard3D);
    m_session->pageShown(Generator::FlatStyle);
    m_session->pageActivated(Generator::Blinker);
    m_session->pickFaderStartColor(clRed);
    m_session->blinkerCountChanged();
    QCOMPARE(head(), before);
    QVERIFY(m_session->modernCode().isEmpty());
    QVERIFY(m_session->designWarnings().isEmpty());
}

void TestDesignSession::modernOptions_changeTheModernCodeOnly()
{
    setColors(Generator::Standard3D, { clGray });
    m_session->run(Generator::Standard3D);
    const QString classic = head();
    QCOMPARE(m_session->modernCode(), ModernScrollbarCode::standard3D(clGray));
    // Made after the first run, so that it counts only the signals the options cause.
    QSignalSpy changed(m_session.get(), &DesignSession::modernCodeChanged);
    ModernOptions options;
    options.look = ModernOptions::Look::Flat;
    options.width = ModernOptions::Width::Thin;
    QVERIFY(m_session->setModernOptions(options));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_session->modernCode(), ModernScrollbarCode::standard3D(clGray, options));
    // The same value again changes nothing; the classic code never changes with the options.
    QVERIFY(m_session->setModernOptions(options));
    // Still 1: equal options are accepted, with true as the answer, but not announced again.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(head(), classic);
}

void TestDesignSession::modernOptions_refuseASelectorThatCannotBeWritten()
{
    m_session->run(Generator::Standard3D);
    ModernOptions options;
    options.scope = ModernOptions::Scope::Selector;
    // The braces would open and close a rule in the middle of the selector and so break the style
    // sheet.
    options.selector = u"pre{} div"_s;
    QVERIFY(!m_session->setModernOptions(options));
    // A refusal leaves the options as a whole at their old value, here the defaults, and the code
    // below keeps its rules for the page.
    QCOMPARE(m_session->modernOptions(), ModernOptions());
    QVERIFY(m_session->modernCode().contains(u"\r\n::-webkit-scrollbar-thumb,"_s));
    // A list is allowed: it is wrapped in :is(), so the scrollbar part after it applies to each
    // selector and not just to the last one.
    options.selector = u".sidebar, pre"_s;
    QVERIFY(m_session->setModernOptions(options));
    QVERIFY(m_session->modernCode().contains(u":is(.sidebar, pre)::-webkit-scrollbar-thumb,"_s));
}

void TestDesignSession::firefoxTrackOffer_oneClickMakesThePairReadable_data()
{
    QTest::addColumn<Generator>("generator");
    QTest::newRow("Standard 3D gray") << Generator::Standard3D;
    QTest::newRow("Fader Default Blue, over its whole range") << Generator::Fader;
}

void TestDesignSession::firefoxTrackOffer_oneClickMakesThePairReadable()
{
    QFETCH(Generator, generator);
    // Both designs are filled in for either row; only the generator that is run decides which of
    // them counts.
    setColors(Generator::Standard3D, { clGray });
    setScriptFields();
    m_session->run(generator);
    // Asks the session anew at each call. The list is kept in a local so that begin and end belong
    // to the same copy.
    const auto firefoxWarnings = [this] {
        const QStringList warnings = m_session->designWarnings();
        return std::count_if(warnings.begin(), warnings.end(),
            [](const QString &warning) { return warning.startsWith(u"Firefox"_s); });
    };
    QCOMPARE(firefoxWarnings(), 1);
    // Held by value, as the session has no offer left once it is accepted and the checks below
    // still need to know which part colour it was.
    const std::optional<ModernOptions::FirefoxTrack> offer = m_session->firefoxTrackOffer();
    QVERIFY(offer.has_value());
    m_session->acceptFirefoxTrackOffer();
    QCOMPARE(m_session->modernOptions().firefoxTrack, *offer);
    QCOMPARE(firefoxWarnings(), 0);
    QVERIFY(!m_session->firefoxTrackOffer());
    // Kept in the code: Firefox pairs the thumb with that part colour.
    QVERIFY(m_session->modernCode().contains(u"scrollbar-color:var(--scrollbar-face) var(%1)"_s.arg(
        ModernOptions::firefoxTrackProperty(*offer))));
}

void TestDesignSession::editScheme_keepsTheOtherSetForTheDarkRules()
{
    // The session passes in each input with the colour it should take; the caller sets it, as only
    // the caller knows what kind of input it is.
    const auto write = [](ColorInput &input, TColor color) {
        static_cast<ColorValueInput &>(input).setColorValue(color);
    };
    setColors(Generator::Standard3D, { clGray });
    m_session->run(Generator::Standard3D);
    ModernOptions options;
    options.darkScheme = true;
    QVERIFY(m_session->setModernOptions(options));
    // No dark set yet: no dark rules.
    QVERIFY(!m_session->modernCode().contains(u"@media"_s));

    m_session->editScheme(DesignSession::Scheme::Dark, write);
    QCOMPARE(m_session->editedScheme(), DesignSession::Scheme::Dark);
    // The dark set starts as the light one; now it is edited like any design.
    setColors(Generator::Standard3D, { clNavy });
    m_session->run(Generator::Standard3D);
    // The classic code follows the set being edited, here the dark one: navy is 000080.
    QVERIFY(head().contains(u"scrollbar-base-color:000080;"_s));
    const QString code = m_session->modernCode();
    QCOMPARE(code,
        ModernScrollbarCode::standard3D(
            clGray, options, ScrollbarColours::standard3DColors(clNavy)));
    // The modern preview shows the design being edited.
    QVERIFY(QString::fromUtf8(m_session->modernDocument()).contains(u"@media all{"_s));

    // The return to light puts the inputs back through write and renews the head by itself: gray,
    // 808080, is there again without setColors() or run().
    m_session->editScheme(DesignSession::Scheme::Light, write);
    QCOMPARE(m_byMode.at(0).front()->colorValue(), clGray);
    QVERIFY(head().contains(u"scrollbar-base-color:808080;"_s));
    // The same text as while the dark set was edited: the modern code holds both sets, whichever
    // of them is being worked on.
    QCOMPARE(m_session->modernCode(), code);
    QVERIFY(!QString::fromUtf8(m_session->modernDocument()).contains(u"@media all"_s));
    // Without the option, the dark set is kept but not written.
    options.darkScheme = false;
    QVERIFY(m_session->setModernOptions(options));
    QCOMPARE(m_session->modernCode(), ModernScrollbarCode::standard3D(clGray, options));
}

void TestDesignSession::modernFiles_andSummary()
{
    setScriptFields();
    m_session->run(Generator::Fader);
    // The style sheet and the script come as separate texts for files of their own, so the first
    // starts with its rule and not with a style tag.
    const ModernScrollbarCode::Files files = m_session->modernFiles();
    QVERIFY(files.css.startsWith(u":root{"_s));
    QVERIFY(files.script.contains(u"const start = 2000050"_s));
    QCOMPARE(m_session->modernPreviewSummary(),
        u"As Chromium shows the modern code: Classic 3D, 16 px, on the page and every scrolling "
        u"element. Firefox: thumb and track colour only."_s);
    ModernOptions options;
    options.look = ModernOptions::Look::Flat;
    options.width = ModernOptions::Width::Pixels;
    options.scope = ModernOptions::Scope::Selector;
    // The blanks around the selector are there on purpose: it is accepted, and the summary names
    // it as plain "pre".
    options.selector = u" pre "_s;
    QVERIFY(m_session->setModernOptions(options));
    QCOMPARE(m_session->modernPreviewSummary(),
        u"As Chromium shows the modern code: Flat, 10 px, on pre. Firefox: thumb and track "
        u"colour only."_s);
}

// Runs with a QCoreApplication only, which is enough as no test makes a widget. The moc file is
// included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestDesignSession)
#include "tst_designsession.moc"
