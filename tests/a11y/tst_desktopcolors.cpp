// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on the desktop's palette: on a dark one every label reads at 4.5:1 or more
// against what it is drawn on, measured on screenshots, and the code is coloured for a dark
// paper; on the light one the classic colours stay exactly as they were.

#include "Contrast.h"
#include "GradientBand.h"
#include "HeadCodePane.h"
#include "HtmlDocumentEditor.h"
#include "LinkLabel.h"
#include "PreviewView.h"
#include "QtColors.h"
#include "TarnixLogo.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TJvAppearingLabel.h"
#include "ViewRetirement.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const bool sharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// A dark scheme as a platform theme gives it.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x3C, 0x3C, 0x3C));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::ToolTipBase, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::ToolTipText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    dark.setColor(QPalette::HighlightedText, QColor(0x11, 0x11, 0x11));
    dark.setColor(QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
    dark.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    dark.setColor(QPalette::Mid, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        dark.setColor(QPalette::Disabled, role, QColor(0x90, 0x90, 0x90));
    return dark;
}

// The text's contrast in an area of a screenshot: the colour most of the area shows is the
// background, the colour that stands out most from it the text.
double textContrast(const QImage &shot, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shot.pixel(x, y)];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = qMax(best, Contrast::ratio(QColor(it.key()), QColor(background)));
    return best;
}

// Every label and check box caption the window shows now, with its contrast. A disabled
// control's caption is left out, as the guidelines leave it out (WCAG 1.4.3).
QStringList unreadableLabels(QWidget *window, double *lowest)
{
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shot.devicePixelRatio();
    QStringList faults;
    const auto measure = [&](QWidget *widget, const QRect &local, const QString &text) {
        const QRect area(widget->mapTo(window, local.topLeft()) * ratio, local.size() * ratio);
        const double contrast = textContrast(shot, area);
        *lowest = qMin(*lowest, contrast);
        if (contrast < 4.5)
            faults << u"%1: %2:1"_s.arg(text.simplified().left(40)).arg(contrast, 0, 'f', 2);
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisible() || !label->isEnabled() || label->text().trimmed().isEmpty()
            || label->window() != window)
            continue;
        measure(label, label->contentsRect(), label->text());
    }
    // The banner's product name, drawn by the logo.
    for (TarnixLogo *logo : window->findChildren<TarnixLogo *>()) {
        if (logo->isVisible())
            measure(logo, logo->nameRect(), u"Tarnix Quendrel logo"_s);
    }
    for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
        if (!box->isVisible() || !box->isEnabled() || box->window() != window)
            continue;
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        measure(box, text, box->text());
    }
    return faults;
}

// Each style of the editor as Scintilla draws it: readable on its paper, and on the palette's.
QStringList unreadableStyles(QsciScintilla &editor, const QColor &expectedPaper)
{
    QStringList faults;
    QsciLexer *lexer = editor.lexer();
    for (int style = 0; style < 128; ++style) {
        if (lexer->description(style).isEmpty())
            continue;
        const auto bgr = [](long value) {
            return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
        };
        const QColor fore = bgr(editor.SendScintilla(QsciScintilla::SCI_STYLEGETFORE, style));
        const QColor back = bgr(editor.SendScintilla(QsciScintilla::SCI_STYLEGETBACK, style));
        const double contrast = Contrast::ratio(fore, back);
        if (contrast < 4.5 || back != expectedPaper) {
            faults << u"%1 (%2): %3 on %4, %5:1"_s.arg(lexer->description(style))
                          .arg(style)
                          .arg(fore.name(), back.name())
                          .arg(contrast, 0, 'f', 2);
        }
    }
    return faults;
}

// Whether every sliding label the window shows has reached its place: each slides in as it is
// shown, so grabbing earlier catches it on the way.
bool labelsInPlace(const QWidget *window)
{
    const QList<TJvAppearingLabel *> labels = window->findChildren<TJvAppearingLabel *>();
    return std::all_of(labels.cbegin(), labels.cend(),
        [](const TJvAppearingLabel *label) { return !label->isVisible() || label->hasAppeared(); });
}

} // namespace

class TestDesktopColors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void darkPalette_everyLabelOfEveryWindowReadable_data();
    void darkPalette_everyLabelOfEveryWindowReadable();
    void darkPalette_codeColouredForDarkPaper();
    void lightPalette_keepsTheClassicColours();
    void paletteSwitch_openWindowsFollow_data();
    void paletteSwitch_openWindowsFollow();

private:
    QPalette m_lightPalette;
    QFont m_font;
};

void TestDesktopColors::init()
{
    m_lightPalette = QApplication::palette();
    m_font = QApplication::font();
}

void TestDesktopColors::cleanup()
{
    QApplication::setPalette(m_lightPalette);
    QApplication::setFont(m_font);
}

void TestDesktopColors::darkPalette_everyLabelOfEveryWindowReadable_data()
{
    QTest::addColumn<QString>("window");
    for (const char *name : { "designer", "code viewer", "editor", "about", "parts reference" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestDesktopColors::darkPalette_everyLabelOfEveryWindowReadable()
{
    QFETCH(QString, window);
    QApplication::setPalette(darkPalette());
    QStringList faults;
    double lowest = 21.0;
    if (window == u"designer"_s || window == u"code viewer"_s) {
        auto *designer = new TForm1;
        designer->show();
        QVERIFY(QTest::qWaitForWindowExposed(designer));
        if (window == u"designer"_s) {
            for (int page = 0; page < designer->pageControl()->count(); ++page) {
                designer->pageControl()->setCurrentIndex(page);
                QTRY_VERIFY(labelsInPlace(designer));
                faults << unreadableLabels(designer, &lowest);
            }
        } else {
            TForm3 viewer(designer->document());
            viewer.show();
            QVERIFY(QTest::qWaitForWindowExposed(&viewer));
            QTRY_VERIFY(labelsInPlace(&viewer));
            faults << unreadableLabels(&viewer, &lowest);
            viewer.codeTabs().setCurrentIndex(1);
            faults << unreadableLabels(&viewer, &lowest);
            viewer.hide();
        }
        retire(designer);
    } else if (window == u"editor"_s) {
        auto *editor = new TForm4;
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        faults << unreadableLabels(editor, &lowest);
        editor->hide();
        retire(editor);
    } else if (window == u"about"_s) {
        TForm5 about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        faults << unreadableLabels(&about, &lowest);
        // The rights line is drawn on its band.
        GradientBand *band = about.rightsBand();
        const QImage shot = band->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double rights = textContrast(shot, shot.rect());
        lowest = qMin(lowest, rights);
        if (rights < 4.5)
            faults << u"rights line: %1:1"_s.arg(rights, 0, 'f', 2);
    } else {
        TForm2 reference;
        reference.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reference));
        faults << unreadableLabels(&reference, &lowest);
    }
    qInfo("%s: lowest label contrast %.2f:1", qPrintable(window), lowest);
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestDesktopColors::darkPalette_codeColouredForDarkPaper()
{
    const QPalette dark = darkPalette();
    QApplication::setPalette(dark);
    const QColor paper = dark.color(QPalette::Base);
    HtmlDocumentEditor document;
    QStringList faults = unreadableStyles(document, paper);
    HeadCodePane pane;
    faults << unreadableStyles(pane, paper);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestDesktopColors::lightPalette_keepsTheClassicColours()
{
    QVERIFY(Contrast::luminance(QApplication::palette().color(QPalette::Window)) > 0.5);
    const QColor accent(0xD6, 0xDF, 0xF7);
    QCOMPARE(toQColor(clAccent), accent);

    // The panels, the page and the text colours of today.
    auto *designer = new TForm1;
    QCOMPARE(designer->palette().color(QPalette::Window), QColor(Qt::white));
    for (const char *panel :
        { "Banner", "HintsStrip", "BottomBar", "PreviewPanel", "PreviewColorsPanel" }) {
        auto *widget = designer->findChild<QWidget *>(QString::fromLatin1(panel));
        QVERIFY2(widget, panel);
        QCOMPARE(widget->palette().color(QPalette::Window), accent);
    }
    QCOMPARE(designer->designChecksLabel()->palette().color(QPalette::WindowText),
        QColor(0x99, 0x33, 0x00));
    TForm3 viewer(designer->document());
    QCOMPARE(viewer.palette().color(QPalette::Window), accent);
    TForm5 about;
    QCOMPARE(about.palette().color(QPalette::Window), accent);
    QCOMPARE(about.productNameLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
    QCOMPARE(about.siteAddressLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    QCOMPARE(about.legalNotice()->palette().color(QPalette::WindowText), QColor(0x40, 0x40, 0x40));

    // The code colours: the HTML lexer's own, the head code's navy identifiers on white.
    HtmlDocumentEditor document;
    QsciLexerHTML classic;
    for (int style = 0; style < 128; ++style) {
        if (classic.description(style).isEmpty())
            continue;
        QCOMPARE(document.lexer()->color(style), classic.color(style));
        QCOMPARE(document.lexer()->paper(style), classic.paper(style));
    }
    HeadCodePane pane;
    QCOMPARE(pane.lexer()->paper(QsciLexerJavaScript::Default), QColor(Qt::white));
    QCOMPARE(pane.lexer()->color(QsciLexerJavaScript::Identifier), QColor(0, 0, 0x80));
    retire(designer);
}

void TestDesktopColors::paletteSwitch_openWindowsFollow_data()
{
    QTest::addColumn<QString>("window");
    for (const char *name : { "designer", "code viewer", "editor", "about" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestDesktopColors::paletteSwitch_openWindowsFollow()
{
    // Opened on the light palette, then the desktop goes dark while they show, then light again.
    QFETCH(QString, window);
    std::unique_ptr<TForm1> designer;
    std::unique_ptr<TForm3> viewer;
    std::unique_ptr<TForm4> editor;
    std::unique_ptr<TForm5> about;
    QWidget *shown = nullptr;
    QList<QsciScintilla *> code;
    if (window == u"designer"_s || window == u"code viewer"_s) {
        designer = std::make_unique<TForm1>();
        shown = designer.get();
        if (window == u"code viewer"_s) {
            designer->show();
            QVERIFY(QTest::qWaitForWindowExposed(designer.get()));
            viewer = std::make_unique<TForm3>(designer->document());
            shown = viewer.get();
            code << &viewer->headCodePane() << &viewer->modernCodePane();
        }
    } else if (window == u"editor"_s) {
        editor = std::make_unique<TForm4>();
        shown = editor.get();
        code << &editor->editor() << &editor->headCodePane();
    } else {
        about = std::make_unique<TForm5>();
        shown = about.get();
    }
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QTRY_VERIFY(labelsInPlace(shown));

    // What the light palette shows: each label and panel, and the code's colours.
    const auto looks = [shown] {
        QCoreApplication::processEvents();
        QList<QImage> images;
        for (QWidget *widget : shown->findChildren<QWidget *>()) {
            if (widget->isVisible() && widget->window() == shown
                && (qobject_cast<QLabel *>(widget) || qobject_cast<QCheckBox *>(widget)
                    || (!widget->objectName().isEmpty() && widget->autoFillBackground())))
                images << widget->grab().toImage();
        }
        return images;
    };
    const auto codeColours = [&code] {
        QStringList colours;
        for (QsciScintilla *editor : std::as_const(code)) {
            for (int style = 0; style < 128; ++style) {
                if (editor->lexer()->description(style).isEmpty())
                    continue;
                colours << editor->lexer()->color(style).name()
                        + editor->lexer()->paper(style).name();
            }
            colours << QString::number(editor->SendScintilla(
                QsciScintilla::SCI_STYLEGETBACK, QsciScintilla::STYLE_LINENUMBER));
        }
        return colours;
    };
    const QList<QImage> light = looks();
    const QStringList lightCode = codeColours();
    QVERIFY(light.size() >= 3);

    const QPalette dark = darkPalette();
    QApplication::setPalette(dark);
    double lowest = 21.0;
    QStringList faults;
    QTRY_VERIFY2((lowest = 21.0, faults = unreadableLabels(shown, &lowest), faults.isEmpty()),
        qPrintable(faults.join(u'\n')));
    if (designer && shown == designer.get()) {
        for (int page = 1; page < designer->pageControl()->count(); ++page) {
            designer->pageControl()->setCurrentIndex(page);
            QTRY_VERIFY(labelsInPlace(designer.get()));
            faults << unreadableLabels(designer.get(), &lowest);
        }
        designer->pageControl()->setCurrentIndex(0);
        QTRY_VERIFY(labelsInPlace(designer.get()));
    }
    for (QsciScintilla *editor : std::as_const(code))
        faults << unreadableStyles(*editor, dark.color(QPalette::Base));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    qInfo("%s after the switch: lowest label contrast %.2f:1", qPrintable(window), lowest);
    if (const QString shots = qEnvironmentVariable("QUENDREL_SCREENSHOTS"); !shots.isEmpty())
        QVERIFY(shown->grab().save(
            shots + u"/dark-switch-"_s + QString(window).replace(u' ', u'-') + u".png"_s));

    // And back: exactly the light look of before.
    QApplication::setPalette(m_lightPalette);
    QTRY_COMPARE(codeColours(), lightCode);
    QTRY_VERIFY(looks() == light);
    shown->hide();
    viewer.reset();
    if (editor)
        retire(editor);
    if (designer)
        retire(designer);
}

QTEST_MAIN(TestDesktopColors)
#include "tst_desktopcolors.moc"
