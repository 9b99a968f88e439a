// SPDX-License-Identifier: GPL-3.0-or-later
// The modern export in the browsers it is written for: Debian's chromium and firefox-esr, each
// started once, headless, on one page that holds every case in a frame of its own.
#include "ClassicBarProbes.h"
#include "ModernScrollbarCode.h"
#include "ScrollbarColours.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int cellWidth = 160;
constexpr int cellHeight = 140;
constexpr int columns = 8;
constexpr int bar = ClassicBarProbes::thickness;
// Virtual time the pages run before Chromium's screenshot: the Blinker below has stepped to
// its second colour and the Fader has stepped a dozen times or so.
constexpr int virtualTime = 1500;

enum class Mode { Standards, Quirks };

struct Case
{
    QString name;
    QString code;
    Mode mode = Mode::Standards;
    // The bar expected; for the Fader the face is read from the screenshot.
    ScrollbarPartColors colors;
};

// A page as an author would write it around the code: the editor's quirks-mode template or a
// standards-mode page, with content taller than the frame.
QByteArray page(const Case &c)
{
    QString text = c.mode == Mode::Standards
        ? u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>t</title>\r\n"_s
        : u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 "
          u"Transitional//EN\">\r\n<html>\r\n<head>\r\n"
          "<title>Untitled Document</title>\r\n"_s;
    text += c.code
        + u"</head>\r\n<body>\r\n<div style=\"height:600px\">Test Line 1</div>\r\n</body>\r\n</html>\r\n"_s;
    return text.toUtf8();
}

QString hex(WebRgb rgb)
{
    return ScrollbarColours::hexText(rgb);
}

WebRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

QString findBrowser(const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace

Q_DECLARE_METATYPE(ScrollbarPartColors)

class tst_Engines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void chromium_drawsEveryPart_data();
    void chromium_drawsEveryPart();
    void chromium_stepsTheScripts();
    void chromium_reducedMotion_showsTheFirstColour();
    void chromium_consoleIsClean();
    void firefox_coloursThumbAndTrack_data();
    void firefox_coloursThumbAndTrack();
    void firefox_runsTheScripts();

private:
    void addCases();
    QRect cell(int index) const
    {
        return { (index % columns) * cellWidth, (index / columns) * cellHeight, cellWidth,
            cellHeight };
    }
    int indexOf(const QString &name) const;
    bool writeGrid(const QString &fileName);
    QString barMismatch(const QImage &image, const QRect &cell, const ScrollbarPartColors &c);

    QTemporaryDir m_dir;
    QList<Case> m_cases;
    QImage m_chromium;
    QImage m_stillChromium;
    QString m_chromiumLog;
    QImage m_firefox;
};

void tst_Engines::addCases()
{
    const auto both
        = [this](const QString &name, const QString &code, const ScrollbarPartColors &colors) {
              m_cases << Case { name + u" (standards)"_s, code, Mode::Standards, colors };
              m_cases << Case { name + u" (quirks)"_s, code, Mode::Quirks, colors };
          };
    both(u"standard 3D: page default gray"_s, ModernScrollbarCode::standard3D(clGray),
        ScrollbarColours::standard3DColors(clGray));
    both(u"standard 3D: red"_s, ModernScrollbarCode::standard3D(clRed),
        ScrollbarColours::standard3DColors(clRed));
    both(u"standard 3D: black"_s, ModernScrollbarCode::standard3D(clBlack),
        ScrollbarColours::standard3DColors(clBlack));
    both(u"standard 3D: system colour"_s, ModernScrollbarCode::standard3D(systemColor(5)),
        ScrollbarColours::standard3DColors(systemColor(5)));
    both(u"flat style: page defaults"_s,
        ModernScrollbarCode::flatStyle(clRed, clSilver, clWhite, clWhite),
        ScrollbarColours::flatStyleColors(clRed, clSilver, clWhite, clWhite));
    both(u"flat style: navy, yellow, aqua, lime"_s,
        ModernScrollbarCode::flatStyle(clNavy, clYellow, clAqua, clLime),
        ScrollbarColours::flatStyleColors(clNavy, clYellow, clAqua, clLime));
    both(u"advanced 3D: page defaults"_s,
        ModernScrollbarCode::advanced3D(
            clSilver, clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen),
        ScrollbarColours::advanced3DColors(
            clSilver, clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen));
    both(u"advanced 3D: seven other colours"_s,
        ModernScrollbarCode::advanced3D(
            clCream, clPurple, clYellow, clBlue, clFuchsia, clTeal, clMaroon),
        ScrollbarColours::advanced3DColors(
            clCream, clPurple, clYellow, clBlue, clFuchsia, clTeal, clMaroon));

    both(u"standard 3D: clNone, written as the classic code does"_s,
        ModernScrollbarCode::standard3D(clNone), ScrollbarColours::standard3DColors(clNone));
    both(u"standard 3D: clDefault, written as the classic code does"_s,
        ModernScrollbarCode::standard3D(clDefault), ScrollbarColours::standard3DColors(clDefault));

    std::array<TColor, 12> blinker;
    blinker.fill(clSilver);
    blinker[0] = clRed;
    blinker[1] = clBlue;
    // Ticks at 0 (red) and 1000 ms (blue); the screenshot comes between 1000 and 2000 ms.
    m_cases << Case { u"blinker: red, blue, 1000 ms"_s,
        ModernScrollbarCode::blinker(u"2"_s, u"1000"_s, blinker), Mode::Quirks,
        ScrollbarColours::derivedColors(0x0000FF) };
    // 41 ticks a round, as the classic script counts: all twelve slots (the hidden ones
    // silver), then ticks that change nothing; at the screenshot it keeps slot 12's silver.
    m_cases << Case { u"blinker: count 40, every 50 ms"_s,
        ModernScrollbarCode::blinker(u"40"_s, u"50"_s, blinker), Mode::Quirks,
        ScrollbarColours::derivedColors(0xC0C0C0) };
    // Emptied fields: count 2, the minimum interval, raised to 334 ms as black and white flash.
    std::array<TColor, 12> flashing = blinker;
    flashing[0] = clBlack;
    flashing[1] = clWhite;
    m_cases << Case { u"blinker: emptied fields, black and white"_s,
        ModernScrollbarCode::blinker(QString(), QString(), flashing), Mode::Quirks,
        ScrollbarColours::derivedColors(0x000000) };
    m_cases << Case { u"fader: all fields 0"_s,
        ModernScrollbarCode::fader(u"0"_s, u"0"_s, u"0"_s, u"0"_s), Mode::Standards,
        ScrollbarColours::derivedColors(0x000000) };
    // Steps of 0x10 every 100 ms from 0x800000.
    m_cases << Case { u"fader: 100 ms steps of 16"_s,
        ModernScrollbarCode::fader(u"100"_s, u"8388608"_s, u"100000"_s, u"16"_s), Mode::Quirks,
        ScrollbarColours::derivedColors(0x800000) };
}

int tst_Engines::indexOf(const QString &name) const
{
    for (int i = 0; i < m_cases.size(); ++i) {
        if (m_cases[i].name == name)
            return i;
    }
    return -1;
}

// One page that writes every case into a frame of its own as it is parsed: the frames are
// complete before the engine's clock starts, which loading them as files would not ensure.
// Each case keeps its document mode: a written document takes the mode of its doctype.
bool tst_Engines::writeGrid(const QString &fileName)
{
    QJsonArray pages;
    for (const Case &c : std::as_const(m_cases))
        pages.append(QString::fromUtf8(page(c)));
    QString json = QString::fromUtf8(QJsonDocument(pages).toJson(QJsonDocument::Compact));
    json.replace(u"</"_s, u"<\\/"_s);
    const QString grid = u"<!DOCTYPE html>\n<html><head><style>body{margin:0}iframe{border:0;"
                         "display:block;float:left;width:%1px;height:%2px}</style></head><body>\n"
                         "<script>\nfor (const html of %3) {\n"
                         "    const frame = document.createElement('iframe');\n"
                         "    document.body.appendChild(frame);\n"
                         "    frame.contentDocument.open();\n"
                         "    frame.contentDocument.write(html);\n"
                         "    frame.contentDocument.close();\n"
                         "}\n</script>\n</body></html>\n"_s.arg(cellWidth)
                             .arg(cellHeight)
                             .arg(json);
    QFile file(m_dir.filePath(fileName));
    return file.open(QIODevice::WriteOnly) && file.write(grid.toUtf8()) > 0;
}

void tst_Engines::initTestCase()
{
    QVERIFY(m_dir.isValid());
    addCases();
    QVERIFY(writeGrid(u"grid.html"_s));
    const int rows = int((m_cases.size() + columns - 1) / columns);
    const QString size = u"%1,%2"_s.arg(columns * cellWidth).arg(rows * cellHeight);
    const QString url = QUrl::fromLocalFile(m_dir.filePath(u"grid.html"_s)).toString();

    const QString chromium = findBrowser({ u"chromium"_s, u"chromium-browser"_s });
    QVERIFY2(!chromium.isEmpty(), "chromium is missing: ./build.sh installs it");
    const auto runChromium = [&](const QString &name, const QStringList &extra, QImage &shot) {
        QStringList args { u"--headless"_s, u"--disable-gpu"_s, u"--no-first-run"_s,
            u"--user-data-dir="_s + m_dir.filePath(name + u"-profile"_s),
            u"--window-size="_s + size, u"--virtual-time-budget=%1"_s.arg(virtualTime),
            u"--enable-logging=stderr"_s, u"--v=0"_s,
            u"--screenshot="_s + m_dir.filePath(name + u".png"_s) };
        args << extra << url;
        // Chromium's sandbox cannot run as root (CI runs the tests as root).
        if (runningAsRoot())
            args.prepend(u"--no-sandbox"_s);
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(chromium, args);
        if (!process.waitForFinished(120000))
            return u"chromium did not finish"_s;
        const QString log = QString::fromLocal8Bit(process.readAllStandardError());
        m_chromiumLog += log;
        return shot.load(m_dir.filePath(name + u".png"_s)) ? QString() : log;
    };
    QString failure = runChromium(u"chromium"_s, {}, m_chromium);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // A second start, for visitors who ask for reduced motion.
    failure = runChromium(
        u"chromium-reduced-motion"_s, { u"--force-prefers-reduced-motion"_s }, m_stillChromium);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const QString firefox = findBrowser({ u"firefox-esr"_s, u"firefox"_s });
    QVERIFY2(!firefox.isEmpty(), "firefox-esr is missing: ./build.sh installs it");
    const QString profile = m_dir.filePath(u"firefox-profile"_s);
    QVERIFY(QDir().mkpath(profile));
    QFile prefs(profile + u"/user.js"_s);
    QVERIFY(prefs.open(QIODevice::WriteOnly));
    // Classic (not overlay) scroll bars that stay drawn.
    prefs.write("user_pref(\"widget.gtk.overlay-scrollbars.enabled\", false);\n"
                "user_pref(\"layout.testing.overlay-scrollbars.always-visible\", true);\n");
    prefs.close();
    QProcess fx;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, m_dir.path());
    fx.setProcessEnvironment(env);
    fx.start(firefox,
        { u"--headless"_s, u"--no-remote"_s, u"--profile"_s, profile, u"--window-size="_s + size,
            u"--screenshot"_s, m_dir.filePath(u"firefox.png"_s), url });
    QVERIFY2(fx.waitForFinished(120000), "firefox did not finish");
    QVERIFY2(
        m_firefox.load(m_dir.filePath(u"firefox.png"_s)), fx.readAllStandardError().constData());

    const QString shots = qEnvironmentVariable("QUENDREL_ENGINE_SHOTS");
    if (!shots.isEmpty()) {
        m_dir.setAutoRemove(false);
        qInfo("pages kept in %s", qPrintable(m_dir.path()));
        m_chromium.save(QDir(shots).filePath(u"chromium.png"_s));
        m_firefox.save(QDir(shots).filePath(u"firefox.png"_s));
    }
}

// Every part of the vertical bar of the frame `cell`: up button (glyph, four rings, face),
// thumb (four rings, face), track, and the down button's glyph.
QString tst_Engines::barMismatch(
    const QImage &image, const QRect &cell, const ScrollbarPartColors &c)
{
    using ClassicBarProbes::Part;
    const int left = cell.right() + 1 - bar;
    const int top = cell.top();
    const int bottom = cell.bottom() + 1 - bar;
    struct Probe
    {
        const char *name;
        int x;
        int y;
        WebRgb expected;
    };
    const auto colourOf = [&c](Part part) {
        switch (part) {
        case Part::Face:
            return c.face;
        case Part::Arrow:
            return c.arrow;
        case Part::Light3d:
            return c.light3d;
        case Part::Highlight:
            return c.highlight;
        case Part::Shadow:
            return c.shadow;
        case Part::DarkShadow:
            return c.darkShadow;
        }
        return WebRgb();
    };
    QList<Probe> probes;
    for (const ClassicBarProbes::Probe &probe : ClassicBarProbes::upper)
        probes.append({ probe.name, left + probe.dx, top + probe.dy, colourOf(probe.part) });
    // The down button too: the other engines draw both ends themselves.
    probes.append({ "down arrow glyph", left + 7, bottom + 9, c.arrow });
    probes.append({ "down arrow glyph", left + 4, bottom + 6, c.arrow });
    probes.append({ "down button face", left + 4, bottom + 9, c.face });
    probes.append({ "down button 3D-shadow ring", left + 15, bottom + 15, c.darkShadow });
    for (const Probe &probe : std::as_const(probes)) {
        const WebRgb actual = at(image, probe.x, probe.y);
        if (actual != probe.expected) {
            return u"%1 at (%2, %3): %4, expected %5"_s.arg(QLatin1StringView(probe.name))
                .arg(probe.x - cell.left())
                .arg(probe.y - cell.top())
                .arg(hex(actual), hex(probe.expected));
        }
    }
    const int trackRow = bottom - 4;
    const WebRgb a = at(image, left + 7, trackRow);
    const WebRgb b = at(image, left + 8, trackRow);
    const WebRgb below = at(image, left + 7, trackRow + 1);
    const WebRgb *track = c.track ? &*c.track : nullptr;
    if (!ClassicBarProbes::trackMatches(a, b, below, track, c.face, c.highlight))
        return u"track: %1 %2 / %3"_s.arg(hex(a), hex(b), hex(below));
    return QString();
}

void tst_Engines::chromium_drawsEveryPart_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < m_cases.size(); ++i) {
        if (m_cases[i].name.startsWith(u"standard"_s) || m_cases[i].name.startsWith(u"flat"_s)
            || m_cases[i].name.startsWith(u"advanced"_s))
            QTest::newRow(qPrintable(m_cases[i].name)) << i;
    }
}

void tst_Engines::chromium_drawsEveryPart()
{
    QFETCH(int, index);
    const QString mismatch = barMismatch(m_chromium, cell(index), m_cases[index].colors);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_Engines::chromium_stepsTheScripts()
{
    // The Blinker has moved on to its second colour, with all its derived parts.
    const int blinker = indexOf(u"blinker: red, blue, 1000 ms"_s);
    QVERIFY(blinker >= 0);
    QString mismatch = barMismatch(m_chromium, cell(blinker), m_cases[blinker].colors);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // The Fader's face is its start plus whole steps, more than one of them, and the other
    // parts are derived from that face.
    const int fader = indexOf(u"fader: 100 ms steps of 16"_s);
    QVERIFY(fader >= 0);
    const QRect frame = cell(fader);
    const WebRgb face = at(m_chromium, frame.right() + 1 - bar + 3, frame.top() + 3);
    const qint64 steps = (qint64(face) - 0x800000) / 16;
    QVERIFY2(face >= 0x800000 && (face - 0x800000) % 16 == 0 && steps >= 2 && steps <= 20,
        qPrintable(hex(face)));
    mismatch = barMismatch(m_chromium, frame, ScrollbarColours::derivedColors(face));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // Odd settings give running code: the long round keeps its last colour, the fields at
    // 0 keep black, and emptied Blinker fields alternate black and white (every 334 ms).
    for (const QString &name : { u"blinker: count 40, every 50 ms"_s, u"fader: all fields 0"_s }) {
        const int index = indexOf(name);
        QVERIFY(index >= 0);
        mismatch = barMismatch(m_chromium, cell(index), m_cases[index].colors);
        QVERIFY2(mismatch.isEmpty(), qPrintable(name + u": "_s + mismatch));
    }
    const int emptied = indexOf(u"blinker: emptied fields, black and white"_s);
    const QRect emptiedFrame = cell(emptied);
    const WebRgb emptiedFace
        = at(m_chromium, emptiedFrame.right() + 1 - bar + 3, emptiedFrame.top() + 3);
    QVERIFY2(emptiedFace == 0x000000 || emptiedFace == 0xFFFFFF, qPrintable(hex(emptiedFace)));
    mismatch = barMismatch(m_chromium, emptiedFrame, ScrollbarColours::derivedColors(emptiedFace));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_Engines::chromium_reducedMotion_showsTheFirstColour()
{
    // The scripts do not start: each bar keeps the colour the style sheet gives it.
    for (const QString &name :
        { u"blinker: red, blue, 1000 ms"_s, u"fader: 100 ms steps of 16"_s }) {
        const int index = indexOf(name);
        QVERIFY(index >= 0);
        const WebRgb first = name.startsWith(u"blinker"_s) ? 0xFF0000 : 0x800000;
        const QString mismatch
            = barMismatch(m_stillChromium, cell(index), ScrollbarColours::derivedColors(first));
        QVERIFY2(mismatch.isEmpty(), qPrintable(name + u": "_s + mismatch));
    }
    // The style sheets are the same for everyone.
    const int gray = indexOf(u"standard 3D: page default gray (standards)"_s);
    QVERIFY(barMismatch(m_stillChromium, cell(gray), m_cases[gray].colors).isEmpty());
}

void tst_Engines::chromium_consoleIsClean()
{
    // Console messages reach the log as CONSOLE lines; the code writes none.
    static const QRegularExpression console(
        u"^.*CONSOLE.*$"_s, QRegularExpression::MultilineOption);
    QStringList found;
    for (const QRegularExpressionMatch &match : console.globalMatch(m_chromiumLog))
        found << match.captured();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

void tst_Engines::firefox_coloursThumbAndTrack_data()
{
    chromium_drawsEveryPart_data();
}

void tst_Engines::firefox_coloursThumbAndTrack()
{
    QFETCH(int, index);
    // Firefox draws its own thumb (narrower than the track, rounded) without buttons: down
    // the middle of the bar, the thumb near the top and the track around it.
    const QRect frame = cell(index);
    const ScrollbarPartColors &colors = m_cases[index].colors;
    const int x = frame.right() + 1 - bar / 2;
    int thumb = 0;
    int track = 0;
    for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
        const WebRgb pixel = at(m_firefox, x, y);
        thumb += pixel == colors.face;
        track += pixel == colors.trackTone();
    }
    QVERIFY2(thumb >= 8 && track >= 40,
        qPrintable(u"thumb %1 pixels of %2, track %3 of %4"_s.arg(thumb)
                       .arg(hex(colors.face))
                       .arg(track)
                       .arg(hex(colors.trackTone()))));
}

void tst_Engines::firefox_runsTheScripts()
{
    // Firefox shoots at once after the load: the scripts have made their first step, which the
    // Fader takes on DOMContentLoaded past its start colour (the style sheet's own). The thumb
    // and the track wear that base colour and the track tone derived from it.
    struct Effect
    {
        const char *name;
        QList<WebRgb> bases;
    };
    QList<WebRgb> faderSteps;
    for (int k = 1; k <= 20; ++k)
        faderSteps << WebRgb(0x800000 + 16 * k);
    for (const Effect &effect : { Effect { "blinker: red, blue, 1000 ms", { 0xFF0000, 0x0000FF } },
             Effect { "fader: 100 ms steps of 16", faderSteps } }) {
        const int index = indexOf(QString::fromLatin1(effect.name));
        QVERIFY(index >= 0);
        const QRect frame = cell(index);
        const int x = frame.right() + 1 - bar / 2;
        bool found = false;
        for (const WebRgb base : effect.bases) {
            const ScrollbarPartColors colors = ScrollbarColours::derivedColors(base);
            int thumb = 0;
            int track = 0;
            for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
                const WebRgb pixel = at(m_firefox, x, y);
                thumb += pixel == colors.face;
                track += pixel == colors.trackTone();
            }
            found = found || (thumb >= 8 && track >= 40);
        }
        QVERIFY2(found, effect.name);
    }
}

QTEST_MAIN(tst_Engines)
#include "tst_engines.moc"
