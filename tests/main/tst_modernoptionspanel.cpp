/*
 * Sends key presses to the panel's widgets and checks what arrives in the design session's options
 * and generated code. Each test gets a fresh session and a shown panel, so expectations start from
 * default options. A choice passes from widget to panel to session, and the tests read it back
 * through modernOptions() or modernCode(). Selectors take a detour through a callback whose answer
 * the test sets beforehand, and colours come from a replaceable asker, so no real browser or
 * dialog is needed.
 */
#include "ColorInput.h"
#include "DesignSession.h"
#include "ModernOptionsPanel.h"

#include <memory>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The "Modern options" group driven from the keyboard, on a design session with the Standard
// 3D input alone; a selector is checked by a stand-in for the browser.
class TestModernOptionsPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Runs after each test, as init() runs before each.
    void cleanup();
    void keyboard_choicesReachTheSession();
    void selector_refusedInPlaceAcceptedOnceChecked();
    void firefoxButton_oneClickPicksAReadableTrack();
    void thumbColours_chosenOrCancelled();
    void darkDesign_switchesTheEditedSet();
    void accessibility_everyControlNamedWithoutMnemonic();

private:
    // Replaces the field's text and commits it with Return, as a user would.
    void typeSelector(const QString &selector);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<DesignSession> m_session;
    std::unique_ptr<ColorValueInput> m_overall;
    std::unique_ptr<ModernOptionsPanel> m_panel;
    bool m_browserTakes = true;
    QStringList m_checked;
};

void TestModernOptionsPanel::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_session = std::make_unique<DesignSession>(m_folder->path());
    m_overall = std::make_unique<ColorValueInput>(clGray);
    // The input is registered before start() and the first run(), so the session already has a
    // colour to generate from when the panel is built on it.
    m_session->addColorInput(Generator::Standard3D, *m_overall);
    m_session->start();
    m_session->run(Generator::Standard3D);
    m_browserTakes = true;
    m_checked.clear();
    m_panel = std::make_unique<ModernOptionsPanel>(
        *m_session,
        [this](const QString &selector, std::function<void(bool)> done) {
            m_checked << selector;
            // Answers within the call, so a test can check the outcome straight after
            // typeSelector() without waiting.
            done(m_browserTakes);
        },
        nullptr);
    m_panel->show();
    // The tests check isVisible() on child widgets, which stays false until the window itself is
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void TestModernOptionsPanel::cleanup()
{
    // Users go before what they use: the panel holds the session, and the session was given the
    // colour input and the folder's path. Leaving this to the members' destructors would destroy
    // m_overall before m_session, as they run in reverse order of declaration.
    m_panel.reset();
    m_session.reset();
    m_overall.reset();
    m_folder.reset();
}

void TestModernOptionsPanel::typeSelector(const QString &selector)
{
    QLineEdit *field = m_panel->selectorField();
    field->setFocus();
    // Without the selection, a second selector would be typed into the text left by the first.
    field->selectAll();
    QTest::keyClicks(field, selector);
    QTest::keyClick(field, Qt::Key_Return);
}

void TestModernOptionsPanel::keyboard_choicesReachTheSession()
{
    QCOMPARE(m_session->modernOptions(), ModernOptions());
    m_panel->lookBox()->setFocus();
    QTest::keyClick(m_panel->lookBox(), Qt::Key_Down);
    QCOMPARE(m_session->modernOptions().look, ModernOptions::Look::Flat);
    QVERIFY(m_panel->radiusBox()->isEnabled());
    QVERIFY(!m_panel->pixelsBox()->isEnabled());

    m_panel->widthBox()->setFocus();
    // End jumps to the last entry, so this expects Pixels to stay last in the box.
    QTest::keyClick(m_panel->widthBox(), Qt::Key_End);
    QCOMPARE(m_session->modernOptions().width, ModernOptions::Width::Pixels);
    QVERIFY(m_panel->pixelsBox()->isEnabled());
    m_panel->pixelsBox()->setFocus();
    QTest::keyClick(m_panel->pixelsBox(), Qt::Key_Up);
    // Compared with a default-constructed ModernOptions, so a changed default needs no edit here
    // as long as it leaves room for one step up.
    QCOMPARE(m_session->modernOptions().pixels, ModernOptions().pixels + 1);

    m_panel->radiusBox()->setFocus();
    QTest::keyClick(m_panel->radiusBox(), Qt::Key_Down);
    QCOMPARE(m_session->modernOptions().cornerRadius, ModernOptions().cornerRadius - 1);

    m_panel->gutterBox()->setFocus();
    QTest::keyClick(m_panel->gutterBox(), Qt::Key_Space);
    QVERIFY(m_session->modernOptions().stableGutter);

    m_panel->scopeBox()->setFocus();
    QTest::keyClick(m_panel->scopeBox(), Qt::Key_Down);
    QCOMPARE(m_session->modernOptions().scope, ModernOptions::Scope::PageOnly);
    QVERIFY(m_session->modernCode().contains(u":is(html,body)::-webkit-scrollbar"_s));
}

void TestModernOptionsPanel::selector_refusedInPlaceAcceptedOnceChecked()
{
    // The enum value serves as the index, so the box's entries must keep the order of
    // ModernOptions::Scope.
    m_panel->scopeBox()->setCurrentIndex(int(ModernOptions::Scope::Selector));
    // Nothing typed yet: the code keeps its scope, and the field says what it wants.
    QCOMPARE(m_session->modernOptions().scope, ModernOptions::Scope::EveryScroller);
    QVERIFY(m_panel->selectorMessage()->isVisible());
    QVERIFY(m_panel->selectorField()->isEnabled());

    // Text that cannot be written is refused before any browser is asked.
    typeSelector(u"pre{color:red}"_s);
    QVERIFY(m_checked.isEmpty());
    QVERIFY(m_panel->selectorMessage()->text().contains(u"pre{color:red}"_s));
    QCOMPARE(m_panel->selectorField()->accessibleDescription(), m_panel->selectorMessage()->text());
    QCOMPARE(m_session->modernOptions().scope, ModernOptions::Scope::EveryScroller);

    // The browser refuses: the code keeps its scope, the message says so in place.
    m_browserTakes = false;
    typeSelector(u"pre >"_s);
    // The list has not been cleared since init(), so one entry shows both that this text was asked
    // about once and that the earlier one never was.
    QCOMPARE(m_checked, QStringList { u"pre >"_s });
    QVERIFY(m_panel->selectorMessage()->isVisible());
    QVERIFY(m_panel->selectorMessage()->text().contains(u"not a selector the browser accepts"_s));
    QCOMPARE(m_session->modernOptions().scope, ModernOptions::Scope::EveryScroller);
    QVERIFY(!m_session->modernCode().contains(u"pre >"_s));

    m_browserTakes = true;
    typeSelector(u".sidebar, pre"_s);
    QVERIFY(!m_panel->selectorMessage()->isVisible());
    QCOMPARE(m_session->modernOptions().scope, ModernOptions::Scope::Selector);
    QCOMPARE(m_session->modernOptions().selector, u".sidebar, pre"_s);
    // The comma makes this a list of two selectors. Without :is(), the pseudo-element would attach
    // to "pre" alone and ".sidebar" would match the element itself.
    QVERIFY(m_session->modernCode().contains(u":is(.sidebar, pre)::-webkit-scrollbar"_s));
}

void TestModernOptionsPanel::firefoxButton_oneClickPicksAReadableTrack()
{
    // Gray's track tone is too close to its face for Firefox's pair.
    QVERIFY(m_session->firefoxTrackOffer().has_value());
    QPushButton *button = m_panel->firefoxButton();
    QVERIFY(button->isVisible());
    QVERIFY(button->text().contains(u"Firefox"_s));
    // Kept by value before the key press, to compare the session's choice with what was on offer
    // at that moment.
    const ModernOptions::FirefoxTrack offer = *m_session->firefoxTrackOffer();
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(m_session->modernOptions().firefoxTrack, offer);
    QVERIFY(!button->isVisible());
    QVERIFY(m_panel->firefoxLabel()->text().contains(ModernOptions::firefoxTrackName(offer)));
}

void TestModernOptionsPanel::thumbColours_chosenOrCancelled()
{
    std::optional<QColor> answer = QColor(0x12, 0x34, 0x56);
    // The asker captures the answer by reference, so changing the variable changes what the next
    // question returns.
    m_panel->setColorAsker([&](const QColor &) { return answer; });
    m_panel->hoverBox()->setFocus();
    QTest::keyClick(m_panel->hoverBox(), Qt::Key_Space);
    // The components pack with red highest: 0x12, 0x34 and 0x56 give 0x123456, which the box shows
    // as #123456.
    QCOMPARE(m_session->modernOptions().hover, std::optional<WebRgb>(0x123456));
    QVERIFY(m_panel->hoverBox()->text().endsWith(u"#123456"_s));
    // An empty optional plays the cancelled dialog. The box must then untick itself, or it would
    // show a colour the options don't hold.
    answer.reset();
    m_panel->pressedBox()->setFocus();
    QTest::keyClick(m_panel->pressedBox(), Qt::Key_Space);
    QVERIFY(!m_panel->pressedBox()->isChecked());
    QVERIFY(!m_session->modernOptions().pressed);
    // Unticked again: derived from the face.
    QTest::keyClick(m_panel->hoverBox(), Qt::Key_Space);
    QVERIFY(!m_session->modernOptions().hover);
}

void TestModernOptionsPanel::darkDesign_switchesTheEditedSet()
{
    // With no dark design there is only one set to edit, so the choice between sets is disabled.
    QVERIFY(!m_panel->schemeBox()->isEnabled());
    m_panel->darkBox()->setFocus();
    QTest::keyClick(m_panel->darkBox(), Qt::Key_Space);
    QVERIFY(m_session->modernOptions().darkScheme);
    QVERIFY(m_panel->schemeBox()->isEnabled());
    m_panel->schemeBox()->setFocus();
    QTest::keyClick(m_panel->schemeBox(), Qt::Key_Down);
    QCOMPARE(m_session->editedScheme(), DesignSession::Scheme::Dark);
    m_overall->setColorValue(clNavy);
    // The colour changes while the dark set is being edited; the run then has to produce code with
    // the dark media block.
    m_session->run(Generator::Standard3D);
    QVERIFY(m_session->modernCode().contains(u"@media (prefers-color-scheme:dark)"_s));
    // Without the dark design, the light one is edited again.
    m_panel->darkBox()->setFocus();
    QTest::keyClick(m_panel->darkBox(), Qt::Key_Space);
    QCOMPARE(m_session->editedScheme(), DesignSession::Scheme::Light);
    QCOMPARE(m_panel->schemeBox()->currentIndex(), 0);
    QVERIFY(!m_session->modernCode().contains(u"@media"_s));
}

void TestModernOptionsPanel::accessibility_everyControlNamedWithoutMnemonic()
{
    const QList<QWidget *> order = m_panel->tabOrder();
    // Adding a control to the tab order or removing one means updating this count.
    QCOMPARE(order.size(), 12);
    for (QWidget *control : order) {
        // Tests the bit rather than equality: StrongFocus (11) includes TabFocus (1) and passes,
        // while ClickFocus (2) fails.
        QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->objectName()));
        const QString name = control->accessibleName();
        QVERIFY2(!name.isEmpty(), control->metaObject()->className());
        // An ampersand marks the shortcut letter in a label, so a name copied from the label
        // unchanged would carry it to screen readers.
        QVERIFY2(!name.contains(u'&'), qPrintable(name));
    }
}

QTEST_MAIN(TestModernOptionsPanel)
#include "tst_modernoptionspanel.moc"
