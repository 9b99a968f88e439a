// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewView.h"

#include "PreviewCompatibilityLayer.h"
#include "PreviewPage.h"
#include "PreviewRepaintHold.h"
#include "PreviewSchemeHandler.h"
#include "PreviewTransition.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPointer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The in-place update: a function of the update's pieces, applied in a world of its own,
// invisible to the page's scripts (resources/web/preview/update-in-place.js).
const QString &updateScript()
{
    static const QString script = [] {
        QFile file(u":/web/preview/update-in-place.js"_s);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the preview's update script is missing from the program's resources");
        return QString::fromUtf8(file.readAll());
    }();
    return script;
}

QJsonArray attributes(const QList<std::pair<QString, QString>> &list)
{
    QJsonArray array;
    for (const auto &[name, value] : list)
        array.append(QJsonArray { name, value });
    return array;
}

} // namespace

PreviewView::PreviewView(QWidget *parent)
    : QWebEngineView(parent)
    , m_repaintHold(new PreviewRepaintHold(this))
{
    // The engine makes the page only when it is first used; its console goes to the program's
    // log of previewed pages.
    m_ownPage = new PreviewPage(u"preview"_s, this);
    setPage(m_ownPage);
    PreviewSchemeHandler::installOnDefaultProfile();
    // On the profile rather than on this view's page, so that the pages the views are
    // given later take it too.
    PreviewCompatibilityLayer::installOn(QWebEngineProfile::defaultProfile());
    // A place in the window's Tab order of its own; the inner view takes the focus from it.
    setFocusPolicy(Qt::StrongFocus);
}

PreviewView::~PreviewView()
{
    // Where the view's own page went before: with the view, ahead of its children. A page
    // given to the view later belongs to whoever made it.
    delete m_ownPage;
    for (const QString &path : std::as_const(m_provided))
        PreviewSchemeHandler::withdraw(path);
}

void PreviewView::provide(const QString &filePath, const QByteArray &bytes)
{
    PreviewSchemeHandler::provide(filePath, bytes);
    if (!m_provided.contains(filePath))
        m_provided.append(filePath);
}

void PreviewView::prepareApplication()
{
    // The embedded browser shares its GL contexts with the widgets. (Qt Quick's software scene
    // graph would spare the whole-window composition of every animated preview frame, but on
    // Qt 6.4 under X11 every other window of the program then shows black.)
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void PreviewView::warmUp()
{
    if (m_navigationCount != 0)
        return;
    followPage();
    m_warmingUp = true;
    load(QUrl(QStringLiteral("about:blank")));
}

void PreviewView::prepareSurface()
{
    // Any use of the page sets it up at once; an empty script loads nothing.
    page()->runJavaScript(QString());
}

void PreviewView::navigate(const QString &filePath)
{
    navigateToUrl(QUrl::fromLocalFile(filePath));
}

void PreviewView::navigateToUrl(const QUrl &url)
{
    followPage();
    QUrl target = url;
    if (target.isLocalFile())
        target.setScheme(QString::fromLatin1(PreviewSchemeHandler::schemeName));
    ++m_navigationCount;
    m_awaitingStart = true;
    m_fileUrl = target;
    m_shown = false;
    if (page()->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        page()->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    Q_EMIT navigationRequested(target);
    // Not before the warm-up's empty page has ended loading: the engine would report the two
    // as one load, at times ended under the empty page's address before the file is in place,
    // and the file's own end would never be reported (Qt WebEngine 6.8).
    m_loadAfterWarmUp = m_warmingUp;
    if (!m_loadAfterWarmUp) {
        m_repaintHold->hold();
        load(target);
    }
}

QWidget *PreviewView::focusTarget() const
{
    const QList<QWidget *> inner = findChildren<QWidget *>();
    for (QWidget *widget : inner) {
        if (widget->focusPolicy() & Qt::TabFocus)
            return widget;
    }
    return const_cast<PreviewView *>(this);
}

bool PreviewView::event(QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        if (auto *inner = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child())) {
            inner->installEventFilter(this);
            m_repaintHold->watchSurface(inner);
            // Once the inner view is set up (and the window has named this one): a screen
            // reader names the inner view, which has the focus, as this one; the window puts
            // it in its Tab order.
            QMetaObject::invokeMethod(
                this,
                [this, inner = QPointer<QWidget>(inner)] {
                    if (inner)
                        inner->setAccessibleName(accessibleName());
                    emit focusTargetChanged();
                },
                Qt::QueuedConnection);
        }
    }
    return QWebEngineView::event(event);
}

void PreviewView::followPage()
{
    if (m_followedPage == page())
        return;
    if (m_followedPage)
        disconnect(m_followedPage, nullptr, this, nullptr);
    m_followedPage = page();
    m_warmingUp = false;
    connect(m_followedPage, &QWebEnginePage::loadingChanged, this, &PreviewView::loadingChanged);
}

void PreviewView::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (m_warmingUp) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        m_warmingUp = false;
        if (std::exchange(m_loadAfterWarmUp, false))
            load(m_fileUrl);
        return;
    }
    // The document is in place when a load of the file ends well after the last load issued
    // has started: the end of an earlier load, reported late, does not count. (Each load of the
    // same file keeps the same address: a new address for each would make the engine keep the
    // pages it leaves, and loads would take several times as long.)
    if (info.url() != m_fileUrl)
        return;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_awaitingStart = false;
        m_shown = false;
    } else if (!m_awaitingStart) {
        m_shown = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
    }
}

bool PreviewView::updateInPlace(const QString &filePath, const PreviewUpdate &update)
{
    QUrl fileUrl = QUrl::fromLocalFile(filePath);
    fileUrl.setScheme(QString::fromLatin1(PreviewSchemeHandler::schemeName));
    if (!m_shown || m_followedPage != page() || fileUrl != m_fileUrl
        || page()->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        return false;

    const QJsonObject pieces { { u"styles"_s, QJsonArray::fromStringList(update.styleTexts) },
        { u"body"_s, attributes(update.bodyColors) },
        { u"shownStyles"_s, QJsonArray::fromStringList(update.shownStyleTexts) },
        { u"shownBody"_s, attributes(update.shownBodyColors) } };
    const QString script = u"("_s + updateScript() + u")("_s
        + QString::fromUtf8(QJsonDocument(pieces).toJson(QJsonDocument::Compact)) + u")"_s;

    ++m_inPlaceUpdateCount;
    m_repaintHold->hold();
    const int navigation = m_navigationCount;
    page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
        [view = QPointer(this), navigation](const QVariant &applied) {
            if (!view)
                return;
            if (applied.toBool()) {
                Q_EMIT view->updatedInPlace();
                return;
            }
            // No frame of this change will come.
            view->m_repaintHold->release();
            // The page did not show the document the update starts from (a load still under
            // way, its renderer gone, another page): show the file afresh, unless a newer load
            // is on its way.
            if (view->m_navigationCount == navigation)
                view->navigateToUrl(view->m_fileUrl);
        });
    return true;
}

void PreviewView::hideEvent(QHideEvent *event)
{
    QWebEngineView::hideEvent(event);
    updateLifecycle();
}

void PreviewView::showEvent(QShowEvent *event)
{
    QWebEngineView::showEvent(event);
    // Minimising may come as a change of the window's state alone.
    window()->removeEventFilter(this);
    window()->installEventFilter(this);
    updateLifecycle();
}

bool PreviewView::eventFilter(QObject *watched, QEvent *event)
{
    // Watched: the inner view for its keys, the window for being minimised.
    if (watched == window()) {
        if (event->type() == QEvent::WindowStateChange)
            updateLifecycle();
        return QWebEngineView::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (plain && tab) {
            if (event->type() == QEvent::KeyPress) {
                const bool forward
                    = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                QWidget::focusNextPrevChild(forward);
            }
            event->accept();
            return true;
        }
    }
    return QWebEngineView::eventFilter(watched, event);
}

void PreviewView::updateLifecycle()
{
    // A preview nobody can see runs nothing: its effect scripts' timers and frames stop until
    // it is shown again.
    const bool seen = isVisible() && !window()->isMinimized();
    const auto wanted
        = seen ? QWebEnginePage::LifecycleState::Active : QWebEnginePage::LifecycleState::Frozen;
    if (page()->lifecycleState() == wanted)
        return;
    if (wanted == QWebEnginePage::LifecycleState::Frozen && page()->isVisible())
        return;
    page()->setLifecycleState(wanted);
}
