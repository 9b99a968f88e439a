// SPDX-License-Identifier: GPL-3.0-or-later
// Measures how fast the preview follows the author's hand, how fast the program starts and how
// much memory it holds, side by side with a bare web view of the same engine loading the same
// documents. The parent process runs the measured program and the bare engine as child
// processes of this same binary and prints one table.

#include "ColorRow.h"
#include "ColorRowDefinition.h"
#include "EffectCosts.h"
#include "HtmlDocumentDialogs.h"
#include "HtmlDocumentEditor.h"
#include "HtmlDocumentSession.h"
#include "LineText.h"
#include "ModernScrollbarCode.h"
#include "PreviewCompatibilityLayer.h"
#include "PreviewSchemeHandler.h"
#include "PreviewTransition.h"
#include "PreviewView.h"
#include "ProcessStats.h"
#include "QtColors.h"
#include "StyleDocument.h"
#include "TForm1.h"
#include "TForm4.h"
#include "TJvColorComboBox.h"
#include "TJvColorSquare.h"
#include "TJvGammaPanel.h"
#include "TJvSpinEdit.h"
#include "WindowSet.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// The longest wait for a page load or for an expected colour, and the time after which a start-up
// child ends by itself.
constexpr int loadTimeoutMs = 10000;

// Where the preview sits in the designer window; the bare view takes the same place in a
// window of the same size. The program's run reports it; these are the defaults.
struct Layout
{
    QSize window { 602, 476 };
    QRect view { 375, 75, 221, 300 };

    // Written by the program's run and carried to the bare-view children as the --layout argument.
    // The order must stay the one fromText() reads: window width and height, then the view's x, y,
    // width and height. The defaults give "602,476,375,75,221,300".
    QString toText() const
    {
        return u"%1,%2,%3,%4,%5,%6"_s.arg(window.width())
            .arg(window.height())
            .arg(view.x())
            .arg(view.y())
            .arg(view.width())
            .arg(view.height());
    }
    // Text that does not split into exactly six parts, as when no --layout was given, leaves the
    // default layout. Within six parts, one that is not a number becomes 0.
    static Layout fromText(const QString &text)
    {
        const QStringList parts = text.split(u',');
        Layout layout;
        if (parts.size() == 6) {
            layout.window = QSize(parts[0].toInt(), parts[1].toInt());
            layout.view
                = QRect(parts[2].toInt(), parts[3].toInt(), parts[4].toInt(), parts[5].toInt());
        }
        return layout;
    }
};

// A bare web view in a window of the designer's size, where the designer has its preview.
class FloorWindow
{
public:
    // The view gets a fixed place and no layout manager, so it keeps the size taken over from the
    // designer. It is a child of the window member, which deletes it.
    explicit FloorWindow(const Layout &layout)
    {
        window.resize(layout.window);
        view = new QWebEngineView(&window);
        view->setGeometry(layout.view);
    }
    QWidget window;
    QWebEngineView *view;
};

// Writes one JSON object as one line on standard output, the channel on which runChild() listens.
// Compact JSON holds no line breaks, so a newline marks the end of a message. The flush matters
// for the start-up events: a pipe is buffered in blocks, and the parent takes the time at which a
// line arrives.
void report(const QJsonObject &object)
{
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Goes through nanoseconds because elapsed() counts whole milliseconds, too coarse beside a limit
// of 16.7 ms.
double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Waits for the view's next load to finish; false on time-out.
bool waitForLoad(QWebEngineView *view, int timeoutMs = loadTimeoutMs)
{
    QEventLoop loop;
    bool finished = false;
    // The signal's success flag is not looked at, so a load that ended in an error counts as
    // finished too. A load whose signal came before this connection is missed, which is why
    // callers wait directly after the step that starts the load.
    const auto connection = QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // With the loop as context object, the pending timer is dropped when the loop goes out of
    // scope after an early finish.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return finished;
}

// Lets the event loop run for a while so that late work (a second navigation, paint) shows;
// sleeps in the event loop rather than spinning, so that idle stays idle.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The folder of the binary itself. Parent and children run the same binary, so they agree on where
// the floor documents and the manifest lie without passing the folder along.
QString documentFolder()
{
    return QCoreApplication::applicationDirPath();
}

// Index 0 is the start document; the pages saved after each user action are numbered from 1.
QString floorDocumentPath(int index)
{
    return QDir(documentFolder()).filePath(u"floor-%1.html"_s.arg(index));
}

// Adds up the peak of each process that is alive at the time of the call. The peaks need not have
// happened at the same moment, and pages shared between processes count once for each of them, so
// the sum is a figure for comparing two runs rather than the memory in use at one time.
qint64 peakMemoryKiB(bool withHelpers)
{
    const qint64 self = QCoreApplication::applicationPid();
    qint64 total = ProcessStats::peakResidentKiB(self);
    if (withHelpers) {
        for (const qint64 pid : ProcessStats::descendants(self))
            total += ProcessStats::peakResidentKiB(pid);
    }
    return total;
}

// A running total since the processes started. It means something only as the difference between
// two readings, which is how the idle measurement uses it.
qint64 cpuTimeWithHelpersMs()
{
    const qint64 self = QCoreApplication::applicationPid();
    qint64 total = ProcessStats::cpuTimeMs(self);
    for (const qint64 pid : ProcessStats::descendants(self))
        total += ProcessStats::cpuTimeMs(pid);
    return total;
}

// The colour on screen at a point of a top-level window, as the X server holds it: what the
// user sees, after the engine, Qt and the window system have each done their part. Read from
// the screen at the window's place, whichever X window the pixel belongs to.
QColor screenPixel(QWidget *window, QPoint at)
{
    // Window id 0 makes grabWindow() read from the whole screen, so the point has to be turned
    // into global coordinates first. One pixel is grabbed to keep the reading cheap.
    const QPoint global = window->mapToGlobal(at);
    return window->screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0);
}

// Calls `frame` after each frame the view draws, once it has reached the window system.
// Frames are not polled for: watching the screen every millisecond would take the very time
// the frames need.
class FrameWatch : public QObject
{
public:
    // The filter sits on the application object and therefore sees the events of all widgets,
    // including children that are added to the view later.
    FrameWatch(QWidget *view, std::function<void()> frame)
        : m_view(view)
        , m_frame(std::move(frame))
    {
        // The engine may put a new surface into the view with a new page.
        qApp->installEventFilter(this);
    }
    // Calls still waiting in a zero timer are dropped as well, since the timer has this object as
    // its context. The callback may therefore refer to locals of the function that holds the
    // watch.
    ~FrameWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the widget gets its paint event, so calling the callback here
        // would look at the previous frame. The zero timer puts the call off until control is back
        // in the event loop. The type test comes first because it makes the cast to QWidget valid.
        // Returning false lets the paint go ahead.
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (watched == m_view || m_view->isAncestorOf(static_cast<QWidget *>(watched))))
            QTimer::singleShot(0, this, [this] { m_frame(); });
        return false;
    }

private:
    QWidget *m_view;
    std::function<void()> m_frame;
};

// Waits until a frame of the view shows `expected` at `at` on screen; ms on `timer` then, or
// -1.
double waitForPixel(const QElapsedTimer &timer, QWidget *view, QWidget *window, QPoint at,
    const QColor &expected, int timeoutMs)
{
    QEventLoop loop;
    double found = -1;
    const auto check = [&] {
        // Several paints can be queued when the colour appears. The test on found keeps the time
        // of the first match. The comparison is exact, without any tolerance for a nearly equal
        // colour.
        if (found < 0 && screenPixel(window, at) == expected) {
            found = elapsedMs(timer);
            loop.quit();
        }
    };
    FrameWatch watch(view, check);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // The colour may already be on screen before the watch was installed, and then no further
    // frame need come. Without this first look the wait would run to its time-out.
    check();
    // A quit() before exec() has no effect, so the loop must not be entered when the first look
    // succeeded.
    if (found < 0)
        loop.exec();
    return found;
}

// CPU use over `ms` of this process and of its helpers (the browser engine's processes), in
// per cent of one core.
std::pair<double, double> cpuPercentOver(int ms)
{
    const qint64 self = QCoreApplication::applicationPid();
    // Lists the descendants anew at each call, so a helper started during the interval is in the
    // second sum with all of its CPU time.
    const auto helpers = [self] {
        qint64 total = 0;
        for (const qint64 pid : ProcessStats::descendants(self))
            total += ProcessStats::cpuTimeMs(pid);
        return total;
    };
    const qint64 selfBefore = ProcessStats::cpuTimeMs(self);
    const qint64 helpersBefore = helpers();
    QElapsedTimer clock;
    clock.start();
    settle(ms);
    // Divides by the time that really passed, as the settling may overrun its request. With 250 ms
    // of CPU time in 5000 ms the result is 5 per cent; several busy processes together can exceed
    // 100.
    const double elapsed = double(clock.elapsed());
    return { 100.0 * double(ProcessStats::cpuTimeMs(self) - selfBefore) / elapsed,
        100.0 * double(helpers() - helpersBefore) / elapsed };
}

// ---- fair floors: what the engine alone needs for the same change ------------------------

// The pause between two repetitions: 30 ms and a random part longer than one display period,
// so that the changes meet the display's refresh at every phase rather than at one.
int spacingMs()
{
    static QRandomGenerator random(22);
    return 30 + int(random.bounded(20));
}

// Counts the resizes of a widget: a preview that changes size takes an engine frame more.
class ResizeCount : public QObject
{
public:
    explicit ResizeCount(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~ResizeCount() override { m_widget->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Resize)
            ++count;
        return false;
    }

private:
    QWidget *m_widget;
};

// Waits for the view's next frame on the window system; ms on `timer` then, or -1.
double waitForFrame(const QElapsedTimer &timer, QWidget *view, int timeoutMs)
{
    QEventLoop loop;
    double found = -1;
    FrameWatch watch(view, [&] {
        if (found < 0) {
            found = elapsedMs(timer);
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return found;
}

QString writeFloorDocument(const QString &name, const QString &document)
{
    const QString path = QDir(documentFolder()).filePath(u"floor-%1.html"_s.arg(name));
    QFile::remove(path);
    const QByteArray bytes = LineText::toLocal8Bit(document);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString readFloorDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromLocal8Bit(file.readAll());
}

// The bare view's own change in place: every style element's text and the body's colour
// attributes of `document` set by a script, in a world of its own, with nothing checked first.
QString floorChangeScript(const QString &document)
{
    const PreviewPieces pieces = PreviewPieces::of(document);
    QJsonArray body;
    for (const auto &[name, value] : pieces.bodyColors)
        body.append(QJsonArray { name, value });
    const QJsonObject change { { u"styles"_s, QJsonArray::fromStringList(pieces.styleTexts) },
        { u"body"_s, body } };
    return uR"((function (u) {
    const styles = document.getElementsByTagName('style');
    for (let i = 0; i < styles.length && i < u.styles.length; ++i) {
        if (styles[i].textContent !== u.styles[i])
            styles[i].textContent = u.styles[i];
    }
    for (const [name, value] of u.body) {
        if (document.body.getAttribute(name) !== value)
            document.body.setAttribute(name, value);
    }
})()"_s + QString::fromUtf8(QJsonDocument(change).toJson(QJsonDocument::Compact))
        + u")"_s;
}

// A bare web view where the designer has its preview, running the preview's compatibility
// layer as the program's view does (without it the generated code draws nothing and its
// effects do not run), on the same profile.
class FairFloorWindow : public FloorWindow
{
public:
    explicit FairFloorWindow(const Layout &layout)
        : FloorWindow(layout)
    {
        PreviewCompatibilityLayer::installOn(QWebEngineProfile::defaultProfile());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the floor window did not show");
    }

    void load(const QString &path)
    {
        view->load(QUrl::fromLocalFile(path));
        if (!waitForLoad(view))
            qFatal("floor: %s did not load", qPrintable(path));
        settle(300);
    }
};

// A style-sheet action: the documents after each repetition changed in place, each timed to
// the colour the program showed at the same point.
QJsonObject floorStyleAction(FairFloorWindow &floor, const QJsonObject &action)
{
    floor.load(action.value(u"start"_s).toString());
    const QJsonArray at = action.value(u"at"_s).toArray();
    const QPoint point(at.at(0).toInt(), at.at(1).toInt());
    const QJsonArray colors = action.value(u"colors"_s).toArray();
    const QJsonArray documents = action.value(u"documents"_s).toArray();
    QJsonArray times;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const QString script = floorChangeScript(readFloorDocument(documents.at(i).toString()));
        const QColor expected(colors.at(i).toString());
        QElapsedTimer timer;
        timer.start();
        floor.view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
        const double shown
            = waitForPixel(timer, floor.view, &floor.window, point, expected, loadTimeoutMs);
        if (shown < 0)
            qFatal("floor: %s never showed %s", qPrintable(action.value(u"action"_s).toString()),
                qPrintable(expected.name()));
        times.append(shown);
        settle(spacingMs());
    }
    return { { u"ms"_s, times } };
}

// A script-mode action: the same file reloaded with each new document, timed to the end of the
// load and to the first frame after it. One address throughout, as the program's view keeps.
QJsonObject floorScriptAction(FairFloorWindow &floor, const QJsonObject &action)
{
    const QString reloaded = QDir(documentFolder()).filePath(u"floor-reloaded.html"_s);
    const auto put = [&reloaded](const QString &path) {
        QFile::remove(reloaded);
        if (!QFile::copy(path, reloaded))
            qFatal("cannot copy %s", qPrintable(path));
    };
    put(action.value(u"start"_s).toString());
    floor.load(reloaded);
    QJsonArray loads;
    QJsonArray frames;
    for (const QJsonValue &path : action.value(u"documents"_s).toArray()) {
        put(path.toString());
        QElapsedTimer timer;
        timer.start();
        floor.view->load(QUrl::fromLocalFile(reloaded));
        if (!waitForLoad(floor.view))
            qFatal("floor: the document did not load");
        loads.append(elapsedMs(timer));
        frames.append(waitForFrame(timer, floor.view, 2000));
        settle(spacingMs());
    }
    return { { u"ms"_s, loads }, { u"frameMs"_s, frames } };
}

// The same stream of colours as the program's colour dialog gives, changed in place every
// 8 ms for 3 s: new frames a second with new colours at the point the program's run watched.
double floorLiveRate(FairFloorWindow &floor, const QJsonObject &live)
{
    const QString start = live.value(u"document"_s).toString();
    floor.load(start);
    const QJsonArray at = live.value(u"at"_s).toArray();
    const QPoint point(at.at(0).toInt(), at.at(1).toInt());
    const QString document = readFloorDocument(start);
    static const QRegularExpression base(u"scrollbar-base-color:[0-9A-Fa-f]{6}"_s);
    QStringList scripts;
    for (const QJsonValue &color : live.value(u"colors"_s).toArray()) {
        QString changed = document;
        changed.replace(
            base, u"scrollbar-base-color:"_s + QColor(color.toString()).name().mid(1).toUpper());
        scripts.append(floorChangeScript(changed));
    }
    int frames = 0;
    qsizetype next = 0;
    QColor last = screenPixel(&floor.window, point);
    QEventLoop loop;
    QTimer move;
    move.setTimerType(Qt::PreciseTimer);
    move.setInterval(8);
    QObject::connect(&move, &QTimer::timeout, &loop, [&] {
        floor.view->page()->runJavaScript(
            scripts.at(next++ % scripts.size()), QWebEngineScript::ApplicationWorld);
    });
    FrameWatch watch(floor.view, [&] {
        const QColor now = screenPixel(&floor.window, point);
        if (now != last) {
            ++frames;
            last = now;
        }
    });
    QElapsedTimer clock;
    clock.start();
    move.start();
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    return frames / (double(clock.elapsed()) / 1000.0);
}

// Runs the floor of each action the program's run listed, then of live choosing and of a
// running Fader, in a window of the designer's size.
int runFairFloors(const QString &manifestPath, const Layout &layout)
{
    QFile manifestFile(manifestPath);
    if (!manifestFile.open(QIODevice::ReadOnly))
        qFatal("no manifest");
    const QJsonObject manifest = QJsonDocument::fromJson(manifestFile.readAll()).object();

    FairFloorWindow floor(layout);
    for (const QJsonValue &value : manifest.value(u"actions"_s).toArray()) {
        const QJsonObject action = value.toObject();
        QJsonObject line = action.value(u"onScreen"_s).toBool() ? floorStyleAction(floor, action)
                                                                : floorScriptAction(floor, action);
        line.insert(u"action"_s, action.value(u"action"_s));
        report(line);
    }
    const double liveRate = floorLiveRate(floor, manifest.value(u"live"_s).toObject());

    floor.load(manifest.value(u"fader"_s).toString());
    settle(700);
    const auto [program, helpers] = cpuPercentOver(5000);
    report({ { u"memoryKiB"_s, double(peakMemoryKiB(true)) },
        { u"liveFramesPerSecond"_s, liveRate }, { u"faderPercent"_s, program + helpers } });
    return 0;
}

// The colour row captioned `label`: the designer names its list and square from it ("1:" is
// "Blinker color 1").
const ColorRowDefinition &rowCaptioned(const QString &label)
{
    for (const ColorRowDefinition &definition : colorRowTable) {
        if (label == QLatin1StringView(definition.label))
            return definition;
    }
    qFatal("no colour row captioned %s", qPrintable(label));
}

QString listName(const QString &label)
{
    return ColorRow::listName(rowCaptioned(label));
}

QString squareName(const QString &label)
{
    return ColorRow::squareName(rowCaptioned(label));
}

// Takes the first match among all descendants of type T. A missing control ends the process, so
// callers use the pointer without a check; the return after qFatal() is there for the compiler.
template<typename T> T *findByName(QWidget *root, const QString &accessibleName)
{
    for (T *widget : root->findChildren<T *>()) {
        if (widget->accessibleName() == accessibleName)
            return widget;
    }
    qFatal("no control named %s", qPrintable(accessibleName));
    return nullptr;
}

// Waits for the designer's preview to show a preview file; the first load may be the engine's
// warm-up page, and the preview follows it.
void waitForFirstPreview(PreviewView *view)
{
    // The address is tested before each wait, so a preview that is already there returns at once.
    // A finished load of some other page leads to another wait with a fresh time-out.
    while (view->url().scheme() != QLatin1StringView(PreviewSchemeHandler::schemeName)) {
        if (!waitForLoad(view))
            qFatal("the first preview did not load");
    }
}

// Leaves the Fader page running "Default Blue", chosen after another preset as a user would
// switch to it, and lets it run for a second.
void startDefaultBlueFader(TForm1 &designer, PreviewView *view)
{
    // Tab 3 is the Fader page. The results of the waits in this function are ignored: when a step
    // causes no load, because the tab was already open for instance, it costs two seconds and the
    // next step goes ahead.
    designer.findChild<QTabWidget *>()->setCurrentIndex(3);
    waitForLoad(view, 2000);
    QTest::mouseClick(findByName<QAbstractButton>(&designer, u"Quick Green"_s), Qt::LeftButton);
    waitForLoad(view, 2000);
    QTest::mouseClick(findByName<QAbstractButton>(&designer, u"Default Blue"_s), Qt::LeftButton);
    waitForLoad(view, 2000);
    settle(1000);
}

// One kind of user action, repeated with alternating inputs so each repetition changes
// something.
struct Action
{
    // Also the key by which runParent() finds the bare view's times for the same action, so no two
    // actions may share a name.
    QString name;
    int page;
    // Called with 0, 1, 2 and so on. Even and odd numbers give opposite inputs.
    std::function<void(int repetition)> perform;
    // Where the new colours show and which colour, read after the action; none for actions
    // whose preview reloads (script modes), which are timed to the end of the load.
    std::function<std::optional<std::pair<QPoint, QColor>>()> shows;
};

// ---- child: the start-up of the real program --------------------------------------------

int runProgramStartup()
{
    WindowSet windows;
    TForm1 &designer = windows.designer();
    auto *view = designer.findChild<PreviewView *>();
    // Connected before the window is shown so that the first load cannot be missed. Loads with
    // another scheme, such as a warm-up page, are passed over: the event stands for the first real
    // preview.
    QObject::connect(view, &QWebEngineView::loadFinished, qApp, [view] {
        if (view->url().scheme() == QLatin1StringView(PreviewSchemeHandler::schemeName)) {
            report({ { u"event"_s, u"loaded"_s } });
            QCoreApplication::quit();
        }
    });
    windows.show();
    // Sent as soon as show() returns and before the event loop runs, at the same point as in
    // runFloorStartup(), so the two times compare.
    report({ { u"event"_s, u"shown"_s } });
    // Ends the child when no preview arrives, as the parent waits for it without a limit of its
    // own.
    QTimer::singleShot(loadTimeoutMs, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

// ---- child: large pages opened in the internal HTML editor ----------------------------------

struct EditorPage
{
    // Travels in the report line and serves runParent() as the key for finding the page's result.
    QString name;
    // The least size in bytes. Generation stops after the first paragraph that reaches it, so the
    // page comes out slightly larger.
    qsizetype size;
    bool oneLine;
    double budgetMs;
};

// Read by the child that opens the pages and by the parent that checks the budgets. Both are the
// same binary, so names and limits agree.
const QList<EditorPage> editorPages {
    { u"5 MiB page on one line"_s, 5 * 1024 * 1024, true, 2000 },
    { u"60 MiB page"_s, 60 * 1024 * 1024, false, 4000 },
};

// A page of varied tags, attributes and words, so that few pieces of it measure alike: on one
// line, or in lines of some 80 characters.
QByteArray editorPageBytes(const EditorPage &page)
{
    static const std::array<QByteArrayView, 16> words { "alpha", "beta", "gamma", "delta", "lorem",
        "ipsum", "dolor", "sit", "amet", "colour", "scroll", "bar", "page", "author", "width",
        "height" };
    // The fixed seed yields the same bytes in every run, which keeps the times of different runs
    // comparable.
    QRandomGenerator random(7);
    QByteArray bytes = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Large "
                       "page</title></head><body>";
    if (!page.oneLine)
        bytes += '\n';
    // The extra 200 bytes cover the overshoot. A last paragraph takes at most 124 bytes: 16 for
    // the opening tag, 103 for eight words with their numbers and spaces, 4 for the closing tag
    // and 1 for the line break. The end of the page adds up to 15 more, so the array need not grow
    // while it is filled.
    bytes.reserve(page.size + 200);
    while (bytes.size() < page.size) {
        bytes += "<p class=\"c" + QByteArray::number(random.bounded(1000)) + "\">";
        // The upper bound is exclusive, so a paragraph has 3 to 8 pairs of a word and a number. A
        // space separates the pairs, with none after the last one.
        for (int i = random.bounded(3, 9); i > 0; --i) {
            bytes += words[random.bounded(int(words.size()))];
            bytes += ' ';
            bytes += QByteArray::number(random.bounded(100000));
            bytes += i > 1 ? " " : "";
        }
        bytes += "</p>";
        if (!page.oneLine)
            bytes += '\n';
    }
    bytes += "</body></html>";
    if (!page.oneLine)
        bytes += '\n';
    return bytes;
}

// The editor's dialogs, with the open dialog choosing path at once.
class ChosenPage : public HtmlDocumentDialogs
{
public:
    explicit ChosenPage(TForm4 &editor)
        : HtmlDocumentDialogs(editor)
    {
        // Registers this object as the one that answers the session's prompts, so the Open command
        // gets its file name from runFileDialog() below.
        editor.session().setPrompts(*this);
    }

    // Must be set before each openFile(), since it is the answer the open dialog will give.
    QString path;

protected:
    // Leaves the dialog it is given unused and returns at once, so no time for showing or closing
    // a dialog enters the measurement.
    QString runFileDialog(QFileDialog &) override { return path; }
};

// Opens each page through the editor's Open command: the time from the command to the page
// in the editor, editable and painted, and the longest the window went without answering
// (the longest gap between the ticks of a 10 ms timer).
int runEditorOpen()
{
    WindowSet windows;
    TForm4 &editor = windows.editor();
    ChosenPage chosen(editor);
    editor.show();
    // The first exposure and the pause after it keep the cost of bringing up the window out of the
    // first page's time.
    if (!QTest::qWaitForWindowExposed(&editor))
        qFatal("the editor window did not show");
    settle(300);
    QTemporaryDir folder;
    for (const EditorPage &page : editorPages) {
        // Both pages use the same file name; opening for writing empties the file before the next
        // page goes in.
        const QString path = folder.filePath(u"large.htm"_s);
        const QByteArray bytes = editorPageBytes(page);
        {
            // The inner block destroys the QFile, which closes it and writes out its buffer before
            // the editor reads the path.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write %s", qPrintable(path));
        }
        chosen.path = path;
        // Lets the work left over from building and writing the page pass before the clock starts.
        settle(300);

        QElapsedTimer clock;
        double lastTick = 0;
        double longestGap = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(10);
        // Each tick measures the distance to the one before. Ticks at 10, 20 and 480 ms give a
        // longest gap of 460 ms, the time in which the window could not have answered a key.
        QObject::connect(&tick, &QTimer::timeout, qApp, [&] {
            const double now = elapsedMs(clock);
            longestGap = std::max(longestGap, now - lastTick);
            lastTick = now;
        });
        clock.start();
        tick.start();
        editor.openFile();
        // The paint the new page asked for.
        QCoreApplication::processEvents();
        const double editable = elapsedMs(clock);
        // Closes the last interval. If opening the page never let the event loop run, no tick came
        // before the end and this line turns the whole duration into the gap.
        longestGap = std::max(longestGap, editable - lastTick);
        tick.stop();
        // Scintilla gives the length in bytes and the generated page is plain ASCII, so it can be
        // compared directly with the size of the file. A page that is cut short or read-only ends
        // the run instead of passing as a quick one.
        const auto length = editor.editor().SendScintilla(QsciScintilla::SCI_GETLENGTH);
        if (length != bytes.size() || editor.editor().isReadOnly())
            qFatal("%s: not in the editor (%ld of %lld bytes)", qPrintable(page.name), long(length),
                static_cast<long long>(bytes.size()));
        report({ { u"editorPage"_s, page.name }, { u"ms"_s, editable },
            { u"longestStallMs"_s, longestGap } });
        // Leaves the large page before the next round, so that the next opening does not include
        // discarding it.
        editor.newDocument();
        settle(300);
    }
    return 0;
}

// ---- child: the start-up of a bare view on the same start document -------------------------

int runFloorStartup(const Layout &layout)
{
    // Needs the start document that runProgramActions() leaves behind, so that child has to run
    // earlier.
    FloorWindow floor(layout);
    // No test of the address is needed here, unlike in runProgramStartup(): the document loaded
    // below is the first page this view is given.
    QObject::connect(floor.view, &QWebEngineView::loadFinished, qApp, [] {
        report({ { u"event"_s, u"loaded"_s } });
        QCoreApplication::quit();
    });
    floor.window.show();
    report({ { u"event"_s, u"shown"_s } });
    floor.view->load(QUrl::fromLocalFile(floorDocumentPath(0)));
    QTimer::singleShot(loadTimeoutMs, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

// ---- child: user actions in the real program ----------------------------------------------

// ---- child: where a running Fader preview spends its time, process by process ---------------

// CPU of a bare view showing `page`, for comparison with the Fader preview.
int runPageCpu(int seconds, const QString &page)
{
    // Uses the default layout, as this child is started by hand and not with a layout measured in
    // the program.
    FloorWindow floor { Layout() };
    floor.window.show();
    floor.view->load(QUrl::fromLocalFile(page));
    waitForLoad(floor.view);
    // Keeps the cost of loading the page out of the measured interval.
    settle(1000);
    const auto [program, helpers] = cpuPercentOver(seconds * 1000);
    report({ { u"program"_s, program }, { u"helpers"_s, helpers } });
    return 0;
}

int runFaderCpu(int seconds, const QString &shot)
{
    WindowSet windows;
    TForm1 &designer = windows.designer();
    auto *view = designer.findChild<PreviewView *>();
    windows.show();
    waitForFirstPreview(view);
    startDefaultBlueFader(designer, view);
    // The picture is taken before the CPU readings begin, so saving it does not count as work of
    // the preview.
    if (!shot.isEmpty())
        designer.screen()->grabWindow(designer.winId()).save(shot);

    const qint64 self = QCoreApplication::applicationPid();
    // The list is fixed here, and the same processes are read before and after. A helper started
    // during the interval does not appear in the result.
    QList<qint64> pids { self };
    pids += ProcessStats::descendants(self);
    QHash<qint64, qint64> before;
    for (const qint64 pid : pids)
        before.insert(pid, ProcessStats::cpuTimeMs(pid));
    QElapsedTimer clock;
    clock.start();
    settle(seconds * 1000);
    const double elapsed = double(clock.elapsed());
    QJsonObject usage;
    for (const qint64 pid : pids) {
        QFile cmdline(u"/proc/%1/cmdline"_s.arg(pid));
        cmdline.open(QIODevice::ReadOnly);
        // The arguments in cmdline are separated by NUL bytes. The first is the path of the
        // program, of which the part after the last slash is kept.
        const QList<QByteArray> words = cmdline.readAll().split('\0');
        QString kind = QString::fromLocal8Bit(words.value(0)).section(u'/', -1);
        for (const QByteArray &word : words) {
            // The browser engine tells its helpers apart by this argument. Dropping its first
            // seven characters turns "--type=renderer" into "renderer".
            if (word.startsWith("--type="))
                kind += u' ' + QString::fromLatin1(word.mid(7));
        }
        // The pid in the key keeps two helpers of the same type apart; with the type alone the
        // second would replace the first.
        usage.insert(u"%1 %2"_s.arg(pid).arg(kind),
            100.0 * double(ProcessStats::cpuTimeMs(pid) - before.value(pid)) / elapsed);
    }
    report({ { u"faderCpuPercent"_s, usage } });
    return 0;
}

int runProgramActions(int repetitions)
{
    WindowSet windows;
    TForm1 &designer = windows.designer();
    StyleDocument &document = designer.document();
    auto *view = designer.findChild<PreviewView *>();
    auto *pages = designer.findChild<QTabWidget *>();
    windows.show();
    waitForFirstPreview(view);
    settle(300);
    Layout layout;
    layout.window = designer.size();
    layout.view = QRect(view->mapTo(&designer, QPoint(0, 0)), view->size());
    report({ { u"layout"_s, layout.toText() } });
    // The up button's face of the preview's vertical bar, and the page's background.
    const QPoint barFace = view->mapTo(&designer, QPoint(view->width() - 16 + 3, 3));
    const QPoint background = view->mapTo(&designer, QPoint(3, 3));

    // The start document, for the bare engine's start-up.
    QFile::remove(floorDocumentPath(0));
    {
        QFile start(floorDocumentPath(0));
        start.open(QIODevice::WriteOnly);
        start.write(LineText::toLocal8Bit(document.previewPage().text()));
    }

    const auto step
        = [](int repetition) { return repetition % 2 == 0 ? Qt::Key_Down : Qt::Key_Up; };
    const auto comboAction = [&](const QString &label) {
        auto *combo = findByName<TJvColorComboBox>(&designer, listName(label));
        return [combo, step](int repetition) { QTest::keyClick(combo, step(repetition)); };
    };
    const auto showsIn = [&](const QString &label, QPoint at) {
        auto *combo = findByName<TJvColorComboBox>(&designer, listName(label));
        return [combo, at]() -> std::optional<std::pair<QPoint, QColor>> {
            return std::pair { at, toQColor(combo->colorValue()) };
        };
    };
    auto *gamma = designer.findChild<TJvGammaPanel *>();
    auto *count = findByName<TJvSpinEdit>(&designer, u"Number of colors blinking"_s);

    const QList<Action> actions {
        { u"Standard 3D colour"_s, 0, comboAction(u"Overall Color:"_s),
            showsIn(u"Overall Color:"_s, barFace) },
        { u"Flat Style colour"_s, 1, comboAction(u"Color:"_s), showsIn(u"Color:"_s, barFace) },
        { u"Advanced 3D colour"_s, 2, comboAction(u"Face Color:"_s),
            showsIn(u"Face Color:"_s, barFace) },
        { u"Fader preset click"_s, 3,
            [&](int repetition) {
                const QString caption = repetition % 2 == 0 ? u"Quick Green"_s : u"Default Blue"_s;
                QTest::mouseClick(findByName<QAbstractButton>(&designer, caption), Qt::LeftButton);
            },
            {} },
        { u"Fader gradient pick"_s, 3,
            [&](int repetition) {
                const QRect area = gamma->gradientRect();
                const QPoint point(area.center().x(),
                    area.top() + (repetition % 2 == 0 ? area.height() / 4 : area.height() * 3 / 4));
                QTest::mouseClick(gamma, Qt::LeftButton, {}, point);
            },
            {} },
        { u"Blinker colour"_s, 4, comboAction(u"1:"_s), {} },
        { u"Blinker count"_s, 4,
            [&](int repetition) {
                QTest::keyClick(count, repetition % 2 == 0 ? Qt::Key_Up : Qt::Key_Down);
            },
            {} },
        { u"Preview colour"_s, 0, comboAction(u"Background:"_s),
            showsIn(u"Background:"_s, background) },
    };

    QJsonArray documents;
    int documentIndex = 1;
    for (const Action &action : actions) {
        pages->setCurrentIndex(action.page);
        waitForLoad(view, 2000);
        settle(200);
        if (action.name == u"Preview colour"_s) {
            // The first preview colour after a script mode also takes the onload call that mode
            // left out of the body tag: a reload, and the slow frame after it, where the floor
            // changes the colours in place. That change is made first, untimed.
            action.perform(1);
            waitForLoad(view, 2000);
            settle(300);
        }

        QJsonArray times;
        QJsonArray frameTimes;
        QJsonArray colors;
        QPoint shownAt;
        const ResizeCount resizes(view);
        const QString start
            = writeFloorDocument(u"%1-start"_s.arg(documentIndex), document.previewPage().text());
        int writes = 0;
        const int navigationsBefore = view->navigationCount();
        const int inPlaceBefore = view->inPlaceUpdateCount();
        const int rebuildsBefore = document.rebuildCount();
        const auto counter = QObject::connect(
            &document, &StyleDocument::previewWritten, qApp, [&writes] { ++writes; });
        for (int repetition = 0; repetition < repetitions; ++repetition) {
            QElapsedTimer timer;
            timer.start();
            action.perform(repetition);
            if (action.shows) {
                const auto [at, expected] = *action.shows();
                const double shown
                    = waitForPixel(timer, view, &designer, at, expected, loadTimeoutMs);
                if (shown < 0)
                    qFatal("%s: the new colour %s never showed (%s on screen, %s in the view)",
                        qPrintable(action.name), qPrintable(expected.name()),
                        qPrintable(screenPixel(&designer, at).name()),
                        qPrintable(view->grab()
                                       .toImage()
                                       .pixelColor(view->mapFrom(&designer, at))
                                       .name()));
                times.append(shown);
                colors.append(expected.name());
                shownAt = at;
            } else {
                if (!waitForLoad(view))
                    qFatal("%s: the preview did not load", qPrintable(action.name));
                times.append(elapsedMs(timer));
                frameTimes.append(waitForFrame(timer, view, 2000));
            }
            settle(spacingMs()); // a late second navigation would show here

            const QString path = floorDocumentPath(documentIndex++);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(LineText::toLocal8Bit(document.previewPage().text()));
            documents.append(path);
        }
        QObject::disconnect(counter);
        report({ { u"action"_s, action.name }, { u"ms"_s, times },
            { u"writes"_s, double(writes) / repetitions },
            { u"navigations"_s, double(view->navigationCount() - navigationsBefore) / repetitions },
            { u"inPlace"_s, double(view->inPlaceUpdateCount() - inPlaceBefore) / repetitions },
            { u"onScreen"_s, bool(action.shows) },
            { u"rebuilds"_s, double(document.rebuildCount() - rebuildsBefore) / repetitions },
            { u"documents"_s, documents }, { u"start"_s, start }, { u"colors"_s, colors },
            { u"at"_s, QJsonArray { shownAt.x(), shownAt.y() } }, { u"frameMs"_s, frameTimes },
            { u"resizes"_s, double(resizes.count) / repetitions } });
        documents = QJsonArray();
    }

    // Live choosing: the shared dialog's colour moves at twice the display's rate while the
    // preview's bar is watched on screen; every change seen there is a new frame.
    pages->setCurrentIndex(0);
    waitForLoad(view, 2000);
    settle(300);
    report({ { u"live"_s,
        QJsonObject {
            { u"document"_s, writeFloorDocument(u"live"_s, document.previewPage().text()) },
            { u"at"_s, QJsonArray { barFace.x(), barFace.y() } },
            { u"colors"_s,
                QJsonArray { u"#ff0000"_s, u"#00ff00"_s, u"#0000ff"_s, u"#ffff00"_s, u"#00ffff"_s,
                    u"#ff00ff"_s, u"#800000"_s, u"#008000"_s, u"#000080"_s, u"#808000"_s,
                    u"#008080"_s, u"#800080"_s } } } } });
    int liveFrames = 0;
    double liveSeconds = 0;
    auto *modalPoll = new QTimer(qApp);
    modalPoll->setInterval(10);
    QObject::connect(modalPoll, &QTimer::timeout, qApp, [&] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        modalPoll->stop();
        // Beside the designer, so that the preview stays in sight.
        dialog->move(designer.frameGeometry().right() + 20, 0);
        settle(300);
        const QList<QColor> colors { Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan,
            Qt::magenta, Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkYellow, Qt::darkCyan,
            Qt::darkMagenta };
        int next = 0;
        QColor last = screenPixel(&designer, barFace);
        QEventLoop loop;
        QTimer move;
        move.setTimerType(Qt::PreciseTimer);
        move.setInterval(8);
        QObject::connect(&move, &QTimer::timeout, &loop,
            [&] { dialog->setCurrentColor(colors.at(next++ % colors.size())); });
        FrameWatch watch(view, [&] {
            const QColor now = screenPixel(&designer, barFace);
            if (now != last) {
                ++liveFrames;
                last = now;
            }
        });
        QElapsedTimer clock;
        clock.start();
        move.start();
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        liveSeconds = double(clock.elapsed()) / 1000.0;
        dialog->reject();
    });
    modalPoll->start();
    QTest::mouseClick(
        findByName<TJvColorSquare>(&designer, squareName(u"Overall Color:"_s)), Qt::LeftButton);
    delete modalPoll;
    settle(300);

    // A running Fader preview, left alone, and then out of sight.
    startDefaultBlueFader(designer, view);
    report({ { u"fader"_s, writeFloorDocument(u"fader"_s, document.previewPage().text()) } });
    const auto [faderProgram, faderHelpers] = cpuPercentOver(5000);
    designer.showMinimized();
    settle(300);
    // Without a window manager nothing minimises; hiding the window stands in for it.
    const bool minimised = designer.isMinimized() && !view->isVisible();
    if (!minimised)
        designer.hide();
    settle(1000);
    const auto [hiddenProgram, hiddenHelpers] = cpuPercentOver(3000);
    designer.showNormal();
    settle(500);

    // Idle in a CSS mode: our own timers, and CPU time over two quiet stretches. The engine
    // does some work of its own a few seconds after a page is replaced (its old page goes, its
    // memory is collected), so the first stretch, right after the switch, is reported apart.
    pages->setCurrentIndex(0);
    waitForLoad(view, 2000);
    settle(500);
    int timers = 0;
    for (QWidget *widget : QApplication::allWidgets()) {
        timers += QAbstractEventDispatcher::instance()->registeredTimers(widget).size();
        for (QObject *child : widget->children())
            timers += QAbstractEventDispatcher::instance()->registeredTimers(child).size();
    }
    const auto idleCpuOver = [](int ms) {
        const qint64 before = cpuTimeWithHelpersMs();
        QElapsedTimer idle;
        idle.start();
        settle(ms);
        return 100.0 * double(cpuTimeWithHelpersMs() - before) / double(idle.elapsed());
    };
    const double switchCpuPercent = idleCpuOver(5000);
    const double cpuPercent = idleCpuOver(5000);

    report({ { u"idleTimers"_s, timers }, { u"idleCpuPercent"_s, cpuPercent },
        { u"switchCpuPercent"_s, switchCpuPercent },
        { u"memoryKiB"_s, double(peakMemoryKiB(true)) },
        { u"liveFramesPerSecond"_s, liveSeconds > 0 ? liveFrames / liveSeconds : 0.0 },
        { u"faderProgramPercent"_s, faderProgram }, { u"faderHelpersPercent"_s, faderHelpers },
        { u"hiddenPercent"_s, hiddenProgram + hiddenHelpers },
        { u"hiddenBy"_s, minimised ? u"minimised"_s : u"hidden"_s } });
    return 0;
}

// ---- parent: runs the children and prints the table ----------------------------------------

struct ChildRun
{
    // All lines of the child in the order in which they came, the event lines included.
    QList<QJsonObject> lines;
    // Milliseconds from the child's start to each event it announced.
    QHash<QString, double> eventTimes;
};

ChildRun runChild(const QStringList &arguments)
{
    ChildRun run;
    QProcess process;
    // Passes the child's error output straight through, so the message of a qFatal() in a child
    // can be read on the parent's terminal.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    QByteArray pending;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [&] {
        // Taken before any parsing, as it stands for the moment of arrival. Lines that come in one
        // piece share the same time.
        const double now = elapsedMs(timer);
        pending += process.readAllStandardOutput();
        qsizetype end;
        // A piece of output may end in the middle of a line. Complete lines are cut off the front,
        // and the rest stays in pending until the next piece brings its newline.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QJsonObject line = QJsonDocument::fromJson(pending.left(end)).object();
            pending.remove(0, end + 1);
            // Keeps the first time for each event name; a repeated event does not move it.
            if (line.contains(u"event"_s)
                && !run.eventTimes.contains(line.value(u"event"_s).toString()))
                run.eventTimes.insert(line.value(u"event"_s).toString(), now);
            run.lines.append(line);
        }
    });
    // Started before the process is created, so the start-up times include loading the binary and
    // setting up the application.
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForStarted())
        qFatal("cannot start %s", qPrintable(arguments.join(u' ')));
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // A qFatal() in a child ends it abnormally. The whole benchmark stops then, rather than print
    // a table with missing figures.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("child %s failed", qPrintable(arguments.join(u' ')));
    return run;
}

double percentile(QList<double> values, double fraction)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const double position = fraction * double(values.size() - 1);
    const auto lower = qsizetype(position);
    // Held at the last element, so a fraction of 1 or a list with a single value stays within
    // bounds.
    const qsizetype upper = std::min(lower + 1, values.size() - 1);
    return values[lower] + (values[upper] - values[lower]) * (position - double(lower));
}

QList<double> toList(const QJsonArray &array)
{
    QList<double> values;
    for (const QJsonValue &value : array)
        values.append(value.toDouble());
    return values;
}

// One row of a Markdown table: the cells "a" and "b" become "| a | b |". The rows of one table
// must have the same number of cells, which is why unused ones are passed as empty text.
QString row(const QStringList &cells)
{
    return u"| "_s + cells.join(u" | "_s) + u" |"_s;
}

// One decimal place without a unit. It formats the MiB figures as well.
QString ms(double value)
{
    return QString::number(value, 'f', 1);
}

// The modern code's style sheet in bytes on each mode's first values, in the classic 3D and the
// flat look: at most 3 KB and 1 KB. Also on its own: `quendrel_bench --modern-code-sizes`.
bool printModernCodeSizes(QTextStream &out)
{
    ModernOptions flat;
    flat.look = ModernOptions::Look::Flat;
    // The blinker takes a full array of twelve colours, whatever number of them is in use.
    std::array<TColor, 12> silver;
    silver.fill(clSilver);
    // Each entry pairs a mode's name with a function of the options alone, so the same first
    // values can be rendered in both looks.
    const std::array<std::pair<QString, std::function<QString(const ModernOptions &)>>, 5> modes {
        { { u"Standard 3D"_s,
              [](const ModernOptions &o) { return ModernScrollbarCode::standard3D(clGray, o); } },
            { u"Flat Style"_s,
                [](const ModernOptions &o) {
                    return ModernScrollbarCode::flatStyle(clRed, clSilver, clWhite, clWhite, o);
                } },
            { u"Advanced 3D"_s,
                [](const ModernOptions &o) {
                    return ModernScrollbarCode::advanced3D(
                        clSilver, clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen, o);
                } },
            { u"Fader (Default Blue)"_s,
                [](const ModernOptions &o) {
                    return ModernScrollbarCode::fader(u"13"_s, u"2000050"_s, u"70"_s, u"1"_s, o);
                } },
            { u"Blinker"_s,
                [silver](const ModernOptions &o) {
                    return ModernScrollbarCode::blinker(u"2"_s, u"255"_s, silver, o);
                } } }
    };
    // Cuts the code after the closing style tag and its line break, which are 8 + 2 = 10
    // characters, and counts the bytes in UTF-8.
    const auto styleBytes = [](const QString &code) {
        return code.left(code.indexOf(u"</style>\r\n"_s) + 10).toUtf8().size();
    };
    out << "\nModern code on each mode's first values, in bytes (style element; the effect's "
           "script apart):\n\n"
        << row({ u"mode"_s, u"classic 3D style"_s, u"flat style"_s, u"script"_s }) << '\n'
        << row({ u"---"_s, u"---:"_s, u"---:"_s, u"---:"_s }) << '\n';
    bool within = true;
    for (const auto &[name, code] : modes) {
        const QString classic = code({});
        const qsizetype classicBytes = styleBytes(classic);
        const qsizetype flatBytes = styleBytes(code(flat));
        // One mode over its limit makes the result false for good, but the loop goes on so that
        // the table shows all modes. The limits are 3072 and 1024 bytes.
        within = within && classicBytes <= 3 * 1024 && flatBytes <= 1024;
        out << row({ name, QString::number(classicBytes), QString::number(flatBytes),
            QString::number(ModernScrollbarCode::files(classic).script.toUtf8().size()) })
            << '\n';
    }
    return within;
}

// The floors' lines, by action, and their summary.
struct FairFloors
{
    QHash<QString, QJsonObject> actions;
    QJsonObject summary;
};

FairFloors runFairFloorChild(const QJsonObject &manifest, const QString &layout)
{
    const QString manifestPath = QDir(documentFolder()).filePath(u"floor-manifest.json"_s);
    {
        QFile file(manifestPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(manifest).toJson()) <= 0)
            qFatal("cannot write %s", qPrintable(manifestPath));
    }
    const ChildRun floor = runChild(
        { u"--child"_s, u"actions-floor"_s, u"--manifest"_s, manifestPath, u"--layout"_s, layout });
    FairFloors floors;
    for (const QJsonObject &line : floor.lines) {
        if (line.contains(u"action"_s))
            floors.actions.insert(line.value(u"action"_s).toString(), line);
        else
            floors.summary = line;
    }
    return floors;
}

// One row per style-sheet action and two per script-mode action (to the end of the load, to
// the first frame after it), each against its floor; the budget lines they give.
QStringList actionRows(
    QTextStream &out, const QJsonArray &actions, const FairFloors &floors, bool &oneWrite)
{
    QStringList budget;
    const auto line = [&budget](bool pass, const QString &text) {
        budget.append(u"- "_s + (pass ? u"pass"_s : u"MISS"_s) + u": "_s + text);
    };
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        const QString name = action.value(u"action"_s).toString();
        const bool onScreen = action.value(u"onScreen"_s).toBool();
        const QJsonObject floor = floors.actions.value(name);
        const double writes = action.value(u"writes"_s).toDouble();
        const double navigations = action.value(u"navigations"_s).toDouble();
        const double inPlace = action.value(u"inPlace"_s).toDouble();
        oneWrite = oneWrite && writes == 1.0 && navigations + inPlace == 1.0;
        const auto measure = [&](const QString &what, const QString &key, bool counts) {
            const QList<double> ours = toList(action.value(key).toArray());
            const QList<double> bare = toList(floor.value(key).toArray());
            const double median = percentile(ours, 0.5);
            const double p90 = percentile(ours, 0.9);
            const double floorMedian = percentile(bare, 0.5);
            const double floorP90 = percentile(bare, 0.9);
            const double ratio = median / floorMedian;
            out << row({ name + what, ms(median), ms(p90), ms(floorMedian), ms(floorP90),
                QString::number(ratio, 'f', 2),
                counts ? QString::number(writes, 'g', 3) : QString(),
                counts ? QString::number(navigations, 'g', 3) : QString(),
                counts ? QString::number(inPlace, 'g', 3) : QString(),
                counts ? QString::number(action.value(u"rebuilds"_s).toDouble(), 'g', 3)
                       : QString(),
                counts ? QString::number(action.value(u"resizes"_s).toDouble(), 'g', 3)
                       : QString() })
                << '\n';
            if (onScreen) {
                line(median <= floorMedian + 3 && p90 <= 1.2 * floorP90,
                    u"%1%2: median %3 at most the floor's %4 + 3, p90 %5 at most 1.2 x %6"_s.arg(
                        name, what, ms(median), ms(floorMedian), ms(p90), ms(floorP90)));
            } else {
                line(ratio <= 1.2,
                    u"%1%2: median at most 1.2 x the floor (%3)"_s.arg(
                        name, what, QString::number(ratio, 'f', 2)));
            }
        };
        if (onScreen) {
            measure(u" to new colours on screen"_s, u"ms"_s, true);
        } else {
            measure(u" to preview loaded"_s, u"ms"_s, true);
            measure(u" to first frame after the load"_s, u"frameMs"_s, false);
        }
    }
    return budget;
}

int runParent(int repetitions, int starts, bool effectCosts)
{
    QTextStream out(stdout);
    QStringList budget;
    const auto check = [&budget](bool pass, const QString &line) {
        budget.append(u"- "_s + (pass ? u"pass"_s : u"MISS"_s) + u": "_s + line);
    };

    // User actions first: they also leave the start document for the bare start-up.
    const ChildRun program = runChild(
        { u"--child"_s, u"actions-program"_s, u"--repetitions"_s, QString::number(repetitions) });
    QJsonArray actions;
    QJsonObject manifest;
    QJsonObject programSummary;
    QString layout = Layout().toText();
    for (const QJsonObject &line : program.lines) {
        if (line.contains(u"action"_s))
            actions.append(line);
        else if (line.contains(u"layout"_s))
            layout = line.value(u"layout"_s).toString();
        else if (line.contains(u"live"_s) || line.contains(u"fader"_s))
            manifest.insert(line.begin().key(), line.begin().value());
        else
            programSummary = line;
    }
    manifest.insert(u"actions"_s, actions);
    const FairFloors floors = runFairFloorChild(manifest, layout);
    const double floorMemory = floors.summary.value(u"memoryKiB"_s).toDouble();

    // Large pages in the editor.
    const ChildRun editorRun = runChild({ u"--child"_s, u"editor-open"_s });
    QHash<QString, QJsonObject> editorTimes;
    for (const QJsonObject &line : editorRun.lines)
        editorTimes.insert(line.value(u"editorPage"_s).toString(), line);

    // Start-up, alternating program and bare engine.
    QList<double> shown, loaded, floorShown, floorLoaded;
    for (int i = 0; i < starts; ++i) {
        const ChildRun ours = runChild({ u"--child"_s, u"startup-program"_s });
        shown.append(ours.eventTimes.value(u"shown"_s));
        loaded.append(ours.eventTimes.value(u"loaded"_s));
        const ChildRun bare = runChild({ u"--child"_s, u"startup-floor"_s, u"--layout"_s, layout });
        floorShown.append(bare.eventTimes.value(u"shown"_s));
        floorLoaded.append(bare.eventTimes.value(u"loaded"_s));
    }

    out << "Tarnix Quendrel benchmark: " << repetitions << " repetitions per action, " << starts
        << " starts; times in ms (median / 90th percentile). The floors are bare web views in a "
           "window of the designer's size, where the designer has its preview, measured in the "
           "same run (see the README).\n\n";
    out << row({ u"measure"_s, u"ours median"_s, u"ours p90"_s, u"floor median"_s, u"floor p90"_s,
        u"ours / floor"_s, u"writes"_s, u"navigations"_s, u"in place"_s, u"literal rebuilds"_s,
        u"view resizes"_s })
        << '\n'
        << row({ u"---"_s, u"---:"_s, u"---:"_s, u"---:"_s, u"---:"_s, u"---:"_s, u"---:"_s,
               u"---:"_s, u"---:"_s, u"---:"_s, u"---:"_s })
        << '\n';
    const double startShownRatio = percentile(shown, 0.5) / percentile(floorShown, 0.5);
    const double startLoadedRatio = percentile(loaded, 0.5) / percentile(floorLoaded, 0.5);
    out << row({ u"start to window shown"_s, ms(percentile(shown, 0.5)), ms(percentile(shown, 0.9)),
        ms(percentile(floorShown, 0.5)), ms(percentile(floorShown, 0.9)),
        QString::number(startShownRatio, 'f', 2), u""_s, u""_s, u""_s, u""_s, u""_s })
        << '\n';
    out << row({ u"start to first preview loaded"_s, ms(percentile(loaded, 0.5)),
        ms(percentile(loaded, 0.9)), ms(percentile(floorLoaded, 0.5)),
        ms(percentile(floorLoaded, 0.9)), QString::number(startLoadedRatio, 'f', 2), u""_s, u""_s,
        u""_s, u""_s, u""_s })
        << '\n';

    bool oneWrite = true;
    const QStringList actionBudget = actionRows(out, actions, floors, oneWrite);

    const double memory = programSummary.value(u"memoryKiB"_s).toDouble();
    out << row({ u"peak resident memory, program + browser processes (MiB)"_s, ms(memory / 1024),
        u""_s, ms(floorMemory / 1024), u""_s, QString::number(memory / floorMemory, 'f', 2), u""_s,
        u""_s, u""_s, u""_s, u""_s })
        << '\n';
    const double idleCpu = programSummary.value(u"idleCpuPercent"_s).toDouble();
    const double switchCpu = programSummary.value(u"switchCpuPercent"_s).toDouble();
    const int idleTimers = programSummary.value(u"idleTimers"_s).toInt();
    const double liveRate = programSummary.value(u"liveFramesPerSecond"_s).toDouble();
    const double faderProgram = programSummary.value(u"faderProgramPercent"_s).toDouble();
    const double faderHelpers = programSummary.value(u"faderHelpersPercent"_s).toDouble();
    const double hidden = programSummary.value(u"hiddenPercent"_s).toDouble();
    const QString hiddenBy = programSummary.value(u"hiddenBy"_s).toString();
    out << "\nIdle in Standard 3D: " << idleTimers << " timers of our own, "
        << QString::number(idleCpu, 'f', 2)
        << "% CPU (program and browser processes) from 5 to 10 s after switching to it from the "
           "Fader; "
        << QString::number(switchCpu, 'f', 2) << "% in the 5 s before\n";
    const double floorLiveRate = floors.summary.value(u"liveFramesPerSecond"_s).toDouble();
    const double floorFader = floors.summary.value(u"faderPercent"_s).toDouble();
    out << "Live choosing: " << QString::number(liveRate, 'f', 1)
        << " preview frames a second with new colours while the dialog's colour moves (floor "
        << QString::number(floorLiveRate, 'f', 1) << ")\n";
    out << "Fader \"Default Blue\" running: "
        << QString::number(faderProgram + faderHelpers, 'f', 1) << "% of one core (program "
        << QString::number(faderProgram, 'f', 1) << "%, browser processes "
        << QString::number(faderHelpers, 'f', 1) << "%; floor "
        << QString::number(floorFader, 'f', 1) << "%); window " << hiddenBy << ": "
        << QString::number(hidden, 'f', 1) << "%\n\n";

    check(oneWrite,
        u"one preview file write and one navigation or in-place update per user action"_s);
    budget += actionBudget;
    check(liveRate >= 0.9 * floorLiveRate,
        u"live choosing at least 0.9 x the floor's frames a second"_s);
    check(faderProgram + faderHelpers <= 1.1 * floorFader && hidden < 1,
        u"Fader preview at most 1.1 x the floor's CPU; 0 when minimised (window "_s + hiddenBy
            + u")"_s);
    check(startLoadedRatio <= 1.3, u"start to first preview loaded at most 1.3 x the floor"_s);
    check(idleTimers == 0 && idleCpu < 1.0,
        u"no timers of our own and under 1% CPU while idle in a CSS mode"_s);
    check(memory <= floorMemory + 40 * 1024, u"memory at most the floor plus 40 MiB"_s);
    for (const EditorPage &page : editorPages) {
        const QJsonObject times = editorTimes.value(page.name);
        const double opened = times.value(u"ms"_s).toDouble(-1);
        check(opened >= 0 && opened <= page.budgetMs,
            u"%1 open in the editor to editable in %2 ms, at most %3 ms (the window went at "
            u"most %4 ms without answering)"_s.arg(page.name, ms(opened), ms(page.budgetMs),
                ms(times.value(u"longestStallMs"_s).toDouble())));
    }
    check(printModernCodeSizes(out),
        u"modern style sheet at most 3 KB (classic 3D) and 1 KB (flat) on each mode's first "
        u"values"_s);
    if (effectCosts)
        budget += EffectCosts::measure(out, 3);
    out << "Budget:\n" << budget.join(u'\n') << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The program's graphics set-up, for the bare views too: what differs is the preview.
    PreviewView::prepareApplication();
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const auto option = [&](const QString &name, const QString &fallback) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
    };
    const QString child = option(u"--child"_s, QString());
    const int repetitions = option(u"--repetitions"_s, u"30"_s).toInt();

    if (arguments.contains(u"--effect-costs"_s)) {
        QTextStream out(stdout);
        const QStringList budget
            = EffectCosts::measure(out, option(u"--repetitions"_s, u"3"_s).toInt());
        out << "Budget:\n" << budget.join(u'\n') << '\n';
        return 0;
    }
    if (arguments.contains(u"--modern-code-sizes"_s)) {
        QTextStream out(stdout);
        return printModernCodeSizes(out) ? 0 : 1;
    }
    if (child == u"startup-program")
        return runProgramStartup();
    const Layout layout = Layout::fromText(option(u"--layout"_s, QString()));
    if (child == u"startup-floor")
        return runFloorStartup(layout);
    if (child == u"actions-program")
        return runProgramActions(repetitions);
    if (child == u"page-cpu")
        return runPageCpu(option(u"--seconds"_s, u"5"_s).toInt(), option(u"--page"_s, QString()));
    if (child == u"fader-cpu")
        return runFaderCpu(option(u"--seconds"_s, u"5"_s).toInt(), option(u"--shot"_s, QString()));
    if (child == u"editor-open")
        return runEditorOpen();
    if (child == u"actions-floor")
        return runFairFloors(option(u"--manifest"_s, QString()), layout);
    return runParent(repetitions, option(u"--starts"_s, u"10"_s).toInt(),
        !arguments.contains(u"--without-effect-costs"_s));
}
