// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibilityTree.h"
#include "GradientBand.h"
#include "Identity.h"
#include "LinkLabel.h"
#include "QtColors.h"
#include "TForm5.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

using LabelOf = LinkLabel *(TForm5::*)() const;
Q_DECLARE_METATYPE(LabelOf)

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void window_captionSizeAndBackground();
    void productAndVersion();
    void version_isTheOneTheCommandLineGives();
    void closeLink_looksLikeALink();
    void exec_endsWhenCloseIsClicked();
    void exec_otherLinksDoNothingWhenClicked();

    void hover_underlinesWhileMouseIsOver_data();
    void hover_underlinesWhileMouseIsOver();
    void hover_followsTheRealPointer();

    void makerAddresses_useReservedExampleDomains();
    void rightsBand_hasFourteenStepsFromAccentColour();
    void programIcon_hasItsSizes();

    void keyboard_closeIsReachedAndPressed_data();
    void keyboard_closeIsReachedAndPressed();
    void accessibility_closeIsANamedButton();
    void artwork_drawnForThePixelRatio();

private:
    static void enter(QWidget *widget);
    static void leave(QWidget *widget);
};

void TestAbout::enter(QWidget *widget)
{
    const QPointF inside(2, 2);
    QEnterEvent event(inside, widget->mapTo(widget->window(), inside), widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &event);
}

void TestAbout::leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void TestAbout::window_captionSizeAndBackground()
{
    TForm5 form;
    QCOMPARE(form.windowTitle(), u"About Tarnix Quendrel"_s);
    QCOMPARE(form.size(), QSize(416, 341));
    QVERIFY(form.isModal());
    const QColor accent(0xD6, 0xDF, 0xF7);
    QCOMPARE(form.palette().color(QPalette::Window), accent);
    // What is drawn, not only what is set: a blank spot right of the legal notice.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage();
    QCOMPARE(
        shot.pixelColor(form.width() - 4, form.legalNotice()->geometry().bottom() + 4), accent);
}

void TestAbout::productAndVersion()
{
    TForm5 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The project's name and version, shown as the window has always shown them ("v.1.9").
    QCOMPARE(form.productNameLabel()->text(), QStringLiteral(QUENDREL_PRODUCT_NAME));
    QCOMPARE(form.versionLabel()->text(), QStringLiteral("v." QUENDREL_VERSION));
    QVERIFY(form.versionLabel()->font().bold());
    QCOMPARE(form.versionLabel()->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(!form.versionLabel()->font().underline());
    // The version line sits under the product name.
    QVERIFY(form.versionLabel()->geometry().top() > form.productNameLabel()->geometry().bottom());
}

void TestAbout::version_isTheOneTheCommandLineGives()
{
    QProcess program;
    program.start(QStringLiteral(QUENDREL_PROGRAM_PATH), { u"--version"_s });
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    const QByteArray line = program.readAllStandardOutput();
    QCOMPARE(line, QByteArray(QUENDREL_PRODUCT_NAME " " QUENDREL_VERSION "\n"));

    // "Tarnix Quendrel 1.9" on the command line, "Tarnix Quendrel" over "v.1.9" in About.
    TForm5 form;
    const QString name = form.productNameLabel()->text();
    QVERIFY(line.startsWith(name.toUtf8() + ' '));
    QCOMPARE(u"v."_s + QString::fromUtf8(line.sliced(name.size() + 1).chopped(1)),
        form.versionLabel()->text());
}

void TestAbout::closeLink_looksLikeALink()
{
    TForm5 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    LinkLabel *close = form.closeLink();
    QCOMPARE(close->text(), u"Close "_s);
    QCOMPARE(close->accessibleName(), u"Close"_s);
    QCOMPARE(close->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(close->font().bold());
    QCOMPARE(close->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // Lower right corner of the window.
    const QRect where = close->geometry();
    QVERIFY(where.left() > form.width() / 2);
    QVERIFY(where.top() > form.height() * 3 / 4);
    QVERIFY(form.rect().contains(where));
}

void TestAbout::exec_endsWhenCloseIsClicked()
{
    TForm5 form;
    bool wasModal = false;
    QTimer::singleShot(0, &form, [&] {
        wasModal = QApplication::activeModalWidget() == &form;
        QTest::mouseClick(form.closeLink(), Qt::LeftButton);
    });
    // Keeps a broken link from hanging the test; its result would fail the comparison below.
    QTimer::singleShot(5000, &form, [&] { form.done(42); });

    QCOMPARE(form.exec(), int(QDialog::Accepted));
    QVERIFY(wasModal);
    QVERIFY(!form.isVisible());
}

void TestAbout::keyboard_closeIsReachedAndPressed_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestAbout::keyboard_closeIsReachedAndPressed()
{
    QFETCH(int, key);
    TForm5 form;
    QWidget *focusAtStart = nullptr;
    QStringList walk;
    QTimer::singleShot(0, &form, [&] {
        if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }))
            return;
        focusAtStart = QApplication::focusWidget();
        // The one control: Tab comes back to it, no other stop, no trap.
        walk = AccessibilityTree::tabWalk();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    QTimer::singleShot(5000, &form, [&] { form.done(42); });

    QCOMPARE(form.exec(), int(QDialog::Accepted));
    QCOMPARE(focusAtStart, form.closeLink());
    QCOMPARE(walk, QStringList { u"Close"_s });
}

void TestAbout::accessibility_closeIsANamedButton()
{
    TForm5 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList faults = AccessibilityTree::faults(&form);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QAccessibleInterface *close = QAccessible::queryAccessibleInterface(form.closeLink());
    QCOMPARE(close->role(), QAccessible::Button);
    QCOMPARE(close->text(QAccessible::Name), u"Close"_s);
    QVERIFY(close->state().focusable);
    QVERIFY(close->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    QSignalSpy clicked(form.closeLink(), &LinkLabel::clicked);
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(clicked.count(), 1);
}

void TestAbout::artwork_drawnForThePixelRatio()
{
    // Each picture carries as many pixels as the screen shows, so that nothing is scaled up.
    TForm5 form;
    const qreal ratio = qGuiApp->devicePixelRatio();
    int pictures = 0;
    for (QLabel *label : form.findChildren<QLabel *>()) {
        if (label->pixmap().isNull())
            continue;
        ++pictures;
        const QPixmap picture = label->pixmap();
        QCOMPARE(picture.devicePixelRatio(), ratio);
        QCOMPARE(picture.deviceIndependentSize().toSize(), label->size());
    }
    QCOMPARE(pictures, 3);
    if (const QString shots = qEnvironmentVariable("QUENDREL_SCREENSHOTS"); !shots.isEmpty()) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.grab().save(shots + u"/about-%1x.png"_s.arg(ratio)));
    }
}

void TestAbout::exec_otherLinksDoNothingWhenClicked()
{
    TForm5 form;
    bool stillOpen = false;
    QTimer::singleShot(0, &form, [&] {
        for (LinkLabel *label : { form.productNameLabel(), form.versionLabel(),
                 form.siteAddressLabel(), form.contactMailLabel(), form.contactWebLabel() })
            QTest::mouseClick(label, Qt::LeftButton);
        QApplication::processEvents();
        stillOpen = form.isVisible() && QApplication::activeModalWidget() == &form;
        QTest::mouseClick(form.closeLink(), Qt::LeftButton);
    });
    QTimer::singleShot(5000, &form, [&] { form.done(42); });

    QCOMPARE(form.exec(), int(QDialog::Accepted));
    QVERIFY(stillOpen);
}

void TestAbout::hover_underlinesWhileMouseIsOver_data()
{
    QTest::addColumn<LabelOf>("labelOf");
    QTest::newRow("product name") << &TForm5::productNameLabel;
    QTest::newRow("version line") << &TForm5::versionLabel;
    QTest::newRow("site address") << &TForm5::siteAddressLabel;
    QTest::newRow("contact address") << &TForm5::contactMailLabel;
    QTest::newRow("contact web address") << &TForm5::contactWebLabel;
    QTest::newRow("close link") << &TForm5::closeLink;
}

void TestAbout::hover_underlinesWhileMouseIsOver()
{
    QFETCH(LabelOf, labelOf);
    TForm5 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    LinkLabel *label = (form.*labelOf)();
    const bool bold = label->font().bold();

    QVERIFY(!label->font().underline());
    enter(label);
    QVERIFY(label->isHovered());
    QVERIFY(label->font().underline());
    QCOMPARE(label->font().bold(), bold);
    leave(label);
    QVERIFY(!label->isHovered());
    QVERIFY(!label->font().underline());
    // And again: the underline follows every enter and leave, not only the first.
    enter(label);
    QVERIFY(label->font().underline());
    leave(label);
    QVERIFY(!label->font().underline());
}

void TestAbout::hover_followsTheRealPointer()
{
    TForm5 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    LinkLabel *version = form.versionLabel();
    QTest::mouseMove(&form, QPoint(form.width() - 4, form.height() / 2));
    QTest::mouseMove(version, version->rect().center());
    QTRY_VERIFY(version->font().underline());
    QTest::mouseMove(&form, QPoint(form.width() - 4, form.height() / 2));
    QTRY_VERIFY(!version->font().underline());
}

void TestAbout::makerAddresses_useReservedExampleDomains()
{
    TForm5 form;
    for (LinkLabel *label :
        { form.siteAddressLabel(), form.contactMailLabel(), form.contactWebLabel() }) {
        QVERIFY2(label->text().contains(u".example.com"_s), qPrintable(label->text()));
        QCOMPARE(label->accessibleName(), label->text());
    }
    QVERIFY(form.contactMailLabel()->text().contains(u'@'));
    QVERIFY(!form.legalNotice()->text().isEmpty());
    QVERIFY(form.rightsBand()->text().contains(u"All rights reserved."_s));
}

void TestAbout::rightsBand_hasFourteenStepsFromAccentColour()
{
    TForm5 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QColor accent(0xD6, 0xDF, 0xF7);
    QCOMPARE(GradientBand::steps, 14);

    // The same band without its text, so that the middle steps are not hidden behind letters.
    GradientBand bare(QString(), accentColor());
    bare.resize(form.rightsBand()->size());
    const QImage image = bare.grab().toImage();

    // From the top left corner to the middle: the colour changes in 14 steps, each one lighter.
    QList<QColor> seen;
    const int n = 400;
    for (int i = 0; i <= n; ++i) {
        const QPoint p(image.width() / 2 * i / n, image.height() / 2 * i / n);
        const QColor c = image.pixelColor(p);
        if (seen.isEmpty() || seen.last() != c)
            seen << c;
    }
    QCOMPARE(seen.size(), 14);
    QCOMPARE(seen.first(), accent);
    QCOMPARE(seen.last(), QColor(Qt::white));
    for (qsizetype i = 1; i < seen.size(); ++i)
        QVERIFY(seen[i].red() > seen[i - 1].red() && seen[i].blue() >= seen[i - 1].blue());
    // The rim colour runs along the edges too.
    QCOMPARE(image.pixelColor(0, image.height() / 2), accent);
}

void TestAbout::programIcon_hasItsSizes()
{
    const QIcon icon = TForm5::programIcon();
    QVERIFY(!icon.isNull());
    for (int size : { 16, 32, 48, 64, 128, 256 }) {
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.pixelColor(size / 2, size / 2).alpha() == 255);
    }
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
